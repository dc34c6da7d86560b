#pragma once
// The record pages as texts: what showing a record puts in the edits, what a commit stores from them,
// Erase, and the transfer between a page and a transfer record. The form holds the edits; these
// functions hold the rules.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_checks.h"
#include "oobeditor/lib/oob_file.h"

struct UnitPageTexts {
    std::string name, nation, classId, moveClass, firstYear, lastYear, cost, crew, size, liftCapacity,
        loadCost, picture, speed, swimSpeed, ew, radio, vision, icon, winterIcon, desertIcon, fireControl,
        rateOfFire, smokeDischargers, rangeFinder, stabiliser, sabotRounds, heatRounds, survivability;
    std::array<std::string, 4> weapon;
    std::array<std::array<std::string, 2>, 4> rounds; // per weapon: HE, AP
    std::array<std::array<std::string, 7>, 2> armour; // steel, HEAT
    std::array<std::string, 7> era;
    std::string firstMonth, lastMonth, unitSound;
    std::array<std::string, 4> weaponSound;
    bool operator==(const UnitPageTexts&) const = default;
};

struct WeaponPageTexts {
    std::string name, weaponClass, size, warheadSize, hePen, heKill, apPen, apKill, sabotPen, sabotRange,
        heatPen, range, accuracy;
    bool operator==(const WeaponPageTexts&) const = default;
};

struct FormationPageTexts {
    std::string name, country, fromYear, fromMonth, toYear, toMonth, buyPage, formationType, expMod, morMod;
    std::array<std::string, 10> slot;
    bool operator==(const FormationPageTexts&) const = default;
};

// Show: the record's values in decimal, names trimmed, modifiers signed.
UnitPageTexts ShowUnitTexts(const OobUnit& u);
WeaponPageTexts ShowWeaponTexts(const OobWeapon& w);
FormationPageTexts ShowFormationTexts(const OobFormation& r);

// Commit: every value held to its range through ClampTextToRange. On a text that is no number the
// record is left unchanged and `error` names the text; nothing is stored half.
bool SaveUnitTexts(const UnitPageTexts& t, OobUnit& u, std::string* error = nullptr);
bool SaveWeaponTexts(const WeaponPageTexts& t, OobWeapon& w, std::string* error = nullptr);
bool SaveFormationTexts(const FormationPageTexts& t, OobFormation& r, std::string* error = nullptr);
// The comment as typed, at most 80 characters.
void SaveInfoText(const std::string& text, OobFile& f);

// Erase: the page texts after the Erase command (the unit's winter and desert icons stay as shown).
UnitPageTexts EraseUnitTexts(const UnitPageTexts& shown);
WeaponPageTexts EraseWeaponTexts();
// The formation edits after Erase and the change handlers that refill nation, purchase page, type and
// slots with "0".
FormationPageTexts EraseFormationTexts();

// Formations other than 1 may not be of type 5: sets the type to 2 in memory and gives the message.
bool ApplyBnHqRule(OobFile& f, int formation, std::string* message);
// Units a slot value stands for (sub-formations counted one level deep); codes naming no formation count 0.
int Totalise(const OobFile& f, int slotValue);
// The "Total units" count of a shown formation: slot 1's text, then the record's slots 2..10.
int FormationTotal(const OobFile& f, const std::string& slot1Text, const OobFormation& r);

// ---- transfer records ----
struct XferUnit {
    OobUnit record;
    int32_t sourceNation = 0;
};
struct XferWeapon {
    OobWeapon record;
    int32_t sourceNation = 0;
};
struct XferFormation {
    OobFormation record;
    int32_t sourceNation = 0;
};

// The page's edits into the transfer record with the copy ranges (unit months 0..12, 16-bit and byte
// fields keep their low bits). Fields without an edit (the reserved bytes) come from `current`, the
// record the page shows, so a copy carries that record's own bytes. nullopt on a text that is no number.
std::optional<XferUnit> FillXferBufferUnit(const UnitPageTexts& t, const OobUnit& current, int currentNation,
                                           std::string* error = nullptr);
std::optional<XferWeapon> FillXferBufferWpn(const WeaponPageTexts& t, int currentNation,
                                            std::string* error = nullptr);
std::optional<XferFormation> FillXferBufferFormation(const FormationPageTexts& t, int currentNation,
                                                     std::string* error = nullptr);

// The transfer record into the page's texts. With armourOnly only the 21 armour edits change; with
// asNation the nation edit shows currentNation.
UnitPageTexts PasteToUnit(const XferUnit& x, const UnitPageTexts& shown, bool armourOnly, bool asNation,
                          int currentNation);
WeaponPageTexts PasteToWeapon(const XferWeapon& x);
FormationPageTexts PasteToFormation(const XferFormation& x);
