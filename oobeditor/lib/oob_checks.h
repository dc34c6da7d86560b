#pragma once
// Field checks of the Units and Formations pages: the colour marks shown while a field is edited and
// the rules a commit must pass. They read the page's texts (passed in) and, for references, the
// records of the loaded file. The form only shows what these return.
#include <array>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_file.h"

enum class OobColour { WindowText, Navy, Maroon, Blue, Red };

// An edit's text colour and, where the check has one, its caption's colour and text.
struct OobMark {
    OobColour edit = OobColour::WindowText;
    OobColour caption = OobColour::Navy;
    std::string captionText; // empty: the caption keeps its text
};

OobMark EraMark(const std::string& text);           // > 10 blue (advanced reactive armour)
OobMark VisionMark(const std::string& text);        // >= 40 blue, caption "TI/GSR" (else "Vision")
OobMark SurvivabilityMark(const std::string& text); // > 6 maroon
OobMark FireControlMark(const std::string& text);   // >= 100 blue, caption "AA Radar " + (v - 99)
OobMark SmokeDischargerMark(const std::string& classText, const std::string& countText);
OobMark RateOfFireMark(const std::array<std::string, 4>& weaponTexts, const std::string& rofText);

// The EW mark also drives the extra label LabelEW.
struct OobEwMark {
    OobColour edit = OobColour::WindowText;
    OobColour caption = OobColour::Navy; // Label42
    bool extraVisible = false;           // LabelEW
    OobColour extra = OobColour::Blue;
    std::string extraText;
};
OobEwMark EwMark(const std::string& classText, const std::string& ewText);

// Nation marks: the text the edit is repaired to ("0" for empty or non-number; otherwise unchanged)
// and the colours of the label and the edit.
struct OobNationMark {
    std::string text;
    OobColour label = OobColour::Navy;
    OobColour edit = OobColour::WindowText;
};
OobNationMark UnitNationMark(const std::string& nationText, const std::string& nameText,
                             const std::string& classText, int currentNation);
OobNationMark FormNationMark(const std::string& nationText, int currentNation);

// The purchase page edit: for a number of 0 or more, the text written back and the page's name.
struct OobPageMark {
    bool changed = false;
    std::string text;
    std::string label;
};
OobPageMark PurchasePageMark(const std::string& text);

// Formation kind of a type: company kind for 2, 3 and 5; sections only for 3.
struct OobFormationKind {
    bool takesFormations = false; // FormationTakesFormations
    bool sectionsOnly = false;    // FormationTakesSectionsOnly
    std::string label;            // LabelCo
};
OobFormationKind ShowFormationKindLabel(int formationType, int currentFormation);

// The formation type edit on leaving it: the repaired text, the number, its name.
struct OobTypeExit {
    std::string text;
    int type = 0;
    std::string label;
};
OobTypeExit FormTypeEditExit(const std::string& typeText);

// The three labels beside a slot (CheckFormationSlot) and the repaired slot text.
struct OobSlotLabels {
    std::string text;
    std::string name;
    std::string type;
    OobColour typeColour = OobColour::Navy;
    std::string date;
    OobColour dateColour = OobColour::Navy;
};
// slot 1..10; formationType the current type of the page.
OobSlotLabels CheckFormationSlot(const OobFile& f, int slot, const std::string& slotText, int formationType);

// One message box of a check.
struct OobMessage {
    enum Kind { Error, Warning } kind = Error;
    std::string text; // lines joined by CR LF
};

// CheckUnitWeapon for one weapon slot edit (slot 1..4): false when it refuses the commit.
bool CheckUnitWeapon(const OobFile& f, const std::string& classText, const std::string& weaponText, int slot,
                     std::vector<OobMessage>* messages);
// All four slots (always all four); true when none failed.
bool CheckUnitWeapons(const OobFile& f, const std::string& classText,
                      const std::array<std::string, 4>& weaponTexts, std::vector<OobMessage>* messages);

// Whether a slot's entry may stand in a formation of the given type.
bool SlotFitsFormationType(const OobFile& f, const std::string& slotText, int formationType);
// The commit rules of the Formations page: false with one error message when the page may not be stored.
bool CheckFormationRules(const OobFile& f, const std::string& typeText,
                         const std::array<std::string, 10>& slotTexts, std::vector<OobMessage>* messages);

// The warning after a refused formation commit.
inline constexpr const char* kFormationNotSavedText = "Formation data was NOT saved!";
