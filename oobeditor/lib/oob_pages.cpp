/*
 * Converts between records and the text fields of the editor's pages. The Show functions turn a
 * record into texts, and the Save functions parse the texts back through one Clamper, replacing
 * the record only if every number could be read. Copying fills a transfer record from a page, and
 * pasting shows that record as page texts, so a pasted page still has to be saved. The Erase
 * functions supply the texts of an emptied slot. The formation rule and the totals at the end work
 * on the loaded file instead.
 */
#include "oobeditor/lib/oob_pages.h"

#include <algorithm>
#include <memory>

#include "oobeditor/lib/oob_vocab.h"

namespace {

// The int parameter takes 8-bit fields as numbers, not characters: 65 gives "65" and a modifier of
// -5 gives "-5".
std::string dec(int v) {
    return std::to_string(v);
}

// Runs a page's texts through ClampTextToRange, remembering the first text that is no number.
class Clamper {
  public:
    // After the first failure later calls return 0 without parsing, so error_ keeps naming the
    // first bad text in call order. Callers can read all fields in a row and test once at the end.
    int get(const std::string& text, int lo, int hi) {
        if (!ok_) return 0;
        std::optional<int> v = ClampToRange(lo, hi, text);
        if (!v) {
            ok_ = false;
            error_ = oobConversionErrorText(text);
            return 0;
        }
        return *v;
    }
    // Keeps the low eight bits. This shows where the upper limit is above 255, as for a unit's
    // nation: 300 is stored as 44.
    uint8_t byte(const std::string& text, int lo = 0, int hi = 255) {
        return static_cast<uint8_t>(get(text, lo, hi) & 0xff);
    }
    bool ok() const { return ok_; }
    // Writes `error` only on failure; a caller's string is left as it was after success.
    bool finish(std::string* error) const {
        if (!ok_ && error) *error = error_;
        return ok_;
    }

  private:
    bool ok_ = true;
    std::string error_;
};

// Trims before cutting, so leading blanks do not use up the 15 characters. The cut itself may
// leave a blank at the end, which the Show functions trim again.
std::string cutName(const std::string& s) {
    std::string t = oobTrim(s);
    if (t.size() > oobl::kNameLen) t.resize(oobl::kNameLen);
    return t;
}

// transfer: the copy ranges (months 0..12, 16-bit values keep their low bits); otherwise the commit
// ranges (months 1..12, 16-bit values held to 65535).
bool unitFromTexts(const UnitPageTexts& t, OobUnit& u, bool transfer, std::string* error) {
    Clamper c;
    // Starts from the old record, because reservedA and reservedB have no text on the page and
    // would otherwise be reset to 0. Working on a copy also leaves `u` unchanged when a text is
    // bad.
    OobUnit r = u;
    // The two modes differ above 65535: 70000 becomes 4464 (70000 - 65536) in a transfer and 65535
    // in a commit.
    auto word = [&](const std::string& s) {
        int v = c.get(s, 0, 99999);
        return static_cast<uint16_t>(transfer ? (v & 0xffff) : std::min(v, 65535));
    };
    // A record may hold month 0, and a copy keeps it; the commit range starts at 1.
    const int monthLo = transfer ? 0 : 1;
    r.name = cutName(t.name);
    r.nation = c.byte(t.nation, 0, 999);
    r.classId = c.byte(t.classId);
    r.moveClass = c.byte(t.moveClass);
    r.firstYear = c.byte(t.firstYear, 0, 120);
    r.lastYear = c.byte(t.lastYear, 0, 120);
    // Needs the full 16 bits of the field, so it does not go through byte(), which would turn 300
    // into 44.
    r.cost = static_cast<uint16_t>(c.get(t.cost, 0, 999));
    r.crew = c.byte(t.crew);
    r.size = c.byte(t.size);
    r.liftCapacity = c.byte(t.liftCapacity);
    r.loadCost = c.byte(t.loadCost);
    r.picture = word(t.picture);
    r.speed = c.byte(t.speed);
    r.swimSpeed = c.byte(t.swimSpeed);
    r.ew = c.byte(t.ew);
    r.radio = c.byte(t.radio);
    r.vision = c.byte(t.vision);
    r.icon = word(t.icon);
    r.winterIcon = word(t.winterIcon);
    r.desertIcon = word(t.desertIcon);
    r.fireControl = c.byte(t.fireControl);
    r.rateOfFire = c.byte(t.rateOfFire);
    r.smokeDischargers = c.byte(t.smokeDischargers);
    r.rangeFinder = c.byte(t.rangeFinder);
    r.stabiliser = c.byte(t.stabiliser);
    r.sabotRounds = c.byte(t.sabotRounds);
    r.heatRounds = c.byte(t.heatRounds);
    r.survivability = c.byte(t.survivability);
    // Entry numbers stop at the last weapon, which keeps later lookups in the weapon table within
    // its bounds; 0 stands for an empty slot.
    for (int k = 0; k < 4; ++k)
        r.weapon[k] = c.byte(t.weapon[k], 0, oobl::kMaxWeapon);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            r.rounds[k][j] = c.byte(t.rounds[k][j]);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 7; ++k)
            r.armour[row][k] = c.byte(t.armour[row][k]);
    for (int k = 0; k < 7; ++k)
        r.era[k] = c.byte(t.era[k]);
    r.firstMonth = c.byte(t.firstMonth, monthLo, 12);
    r.lastMonth = c.byte(t.lastMonth, monthLo, 12);
    r.unitSound = c.byte(t.unitSound);
    for (int k = 0; k < 4; ++k)
        r.weaponSound[k] = c.byte(t.weaponSound[k]);
    // The only exit for bad input. By now `r` may hold zeros from the skipped texts, so it must
    // not reach `u`.
    if (!c.finish(error)) return false;
    u = std::move(r);
    return true;
}

bool weaponFromTexts(const WeaponPageTexts& t, OobWeapon& w, std::string* error) {
    Clamper c;
    // Starts blank, unlike the unit, because the page has a text for every field of the record. A
    // field added to OobWeapon without a line here would be reset on each save.
    OobWeapon r;
    r.name = cutName(t.name);
    r.weaponClass = c.byte(t.weaponClass);
    r.size = c.byte(t.size);
    r.warheadSize = c.byte(t.warheadSize);
    r.hePen = c.byte(t.hePen);
    r.heKill = c.byte(t.heKill);
    r.apPen = c.byte(t.apPen);
    r.apKill = c.byte(t.apKill);
    r.sabotPen = c.byte(t.sabotPen);
    r.sabotRange = c.byte(t.sabotRange);
    r.heatPen = c.byte(t.heatPen);
    r.range = c.byte(t.range);
    r.accuracy = c.byte(t.accuracy);
    if (!c.finish(error)) return false;
    w = std::move(r);
    return true;
}

bool formationFromTexts(const FormationPageTexts& t, OobFormation& out, std::string* error) {
    Clamper c;
    // Blank for the same reason as the weapon: all fields of the record are read below.
    OobFormation r;
    r.name = cutName(t.name);
    r.country = c.byte(t.country);
    r.fromYear = c.byte(t.fromYear, 0, 120);
    r.fromMonth = c.byte(t.fromMonth, 1, 12);
    r.toYear = c.byte(t.toYear, 0, 120);
    r.toMonth = c.byte(t.toMonth, 1, 12);
    r.buyPage = c.byte(t.buyPage);
    r.formationType = c.byte(t.formationType);
    // Signed, and limited to -25..25, so the value fits int8_t.
    r.expMod = static_cast<int8_t>(c.get(t.expMod, -25, 25));
    r.morMod = static_cast<int8_t>(c.get(t.morMod, -25, 25));
    // The upper limit admits sub-formation codes as well as units: 1999 is formation 999.
    for (int k = 0; k < 10; ++k)
        r.slot[k] = static_cast<uint16_t>(c.get(t.slot[k], 0, 1999));
    if (!c.finish(error)) return false;
    out = std::move(r);
    return true;
}

} // namespace

// Counterpart of unitFromTexts: a new field needs a line in both, or it will not reach the page or
// will not come back from it. Years are shown as stored, 48 for 1948. reservedA and reservedB are
// not shown, so code that moves a unit through texts has to carry them itself.
UnitPageTexts ShowUnitTexts(const OobUnit& u) {
    UnitPageTexts t;
    t.name = oobTrim(u.name);
    t.nation = dec(u.nation);
    t.classId = dec(u.classId);
    t.moveClass = dec(u.moveClass);
    t.firstYear = dec(u.firstYear);
    t.lastYear = dec(u.lastYear);
    t.cost = dec(u.cost);
    t.crew = dec(u.crew);
    t.size = dec(u.size);
    t.liftCapacity = dec(u.liftCapacity);
    t.loadCost = dec(u.loadCost);
    t.picture = dec(u.picture);
    t.speed = dec(u.speed);
    t.swimSpeed = dec(u.swimSpeed);
    t.ew = dec(u.ew);
    t.radio = dec(u.radio);
    t.vision = dec(u.vision);
    t.icon = dec(u.icon);
    t.winterIcon = dec(u.winterIcon);
    t.desertIcon = dec(u.desertIcon);
    t.fireControl = dec(u.fireControl);
    t.rateOfFire = dec(u.rateOfFire);
    t.smokeDischargers = dec(u.smokeDischargers);
    t.rangeFinder = dec(u.rangeFinder);
    t.stabiliser = dec(u.stabiliser);
    t.sabotRounds = dec(u.sabotRounds);
    t.heatRounds = dec(u.heatRounds);
    t.survivability = dec(u.survivability);
    for (int k = 0; k < 4; ++k)
        t.weapon[k] = dec(u.weapon[k]);
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 2; ++j)
            t.rounds[k][j] = dec(u.rounds[k][j]);
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 7; ++k)
            t.armour[row][k] = dec(u.armour[row][k]);
    for (int k = 0; k < 7; ++k)
        t.era[k] = dec(u.era[k]);
    t.firstMonth = dec(u.firstMonth);
    t.lastMonth = dec(u.lastMonth);
    t.unitSound = dec(u.unitSound);
    for (int k = 0; k < 4; ++k)
        t.weaponSound[k] = dec(u.weaponSound[k]);
    return t;
}

WeaponPageTexts ShowWeaponTexts(const OobWeapon& w) {
    WeaponPageTexts t;
    t.name = oobTrim(w.name);
    t.weaponClass = dec(w.weaponClass);
    t.size = dec(w.size);
    t.warheadSize = dec(w.warheadSize);
    t.hePen = dec(w.hePen);
    t.heKill = dec(w.heKill);
    t.apPen = dec(w.apPen);
    t.apKill = dec(w.apKill);
    t.sabotPen = dec(w.sabotPen);
    t.sabotRange = dec(w.sabotRange);
    t.heatPen = dec(w.heatPen);
    t.range = dec(w.range);
    t.accuracy = dec(w.accuracy);
    return t;
}

// Slots are shown as raw codes, so a sub-formation appears as 1000 plus its number.
FormationPageTexts ShowFormationTexts(const OobFormation& r) {
    FormationPageTexts t;
    t.name = oobTrim(r.name);
    t.country = dec(r.country);
    t.fromYear = dec(r.fromYear);
    t.fromMonth = dec(r.fromMonth);
    t.toYear = dec(r.toYear);
    t.toMonth = dec(r.toMonth);
    t.buyPage = dec(r.buyPage);
    t.formationType = dec(r.formationType);
    t.expMod = dec(r.expMod);
    t.morMod = dec(r.morMod);
    for (int k = 0; k < 10; ++k)
        t.slot[k] = dec(r.slot[k]);
    return t;
}

// Commits with the stricter ranges; FillXferBufferUnit uses the transfer ranges on the same texts.
bool SaveUnitTexts(const UnitPageTexts& t, OobUnit& u, std::string* error) {
    return unitFromTexts(t, u, false, error);
}
bool SaveWeaponTexts(const WeaponPageTexts& t, OobWeapon& w, std::string* error) {
    return weaponFromTexts(t, w, error);
}
bool SaveFormationTexts(const FormationPageTexts& t, OobFormation& r, std::string* error) {
    return formationFromTexts(t, r, error);
}

// Cuts but does not trim or parse, so it cannot fail; an empty text clears the comment.
void SaveInfoText(const std::string& text, OobFile& f) {
    f.comment = text.substr(0, oobl::kCommentLen);
}

// Makes a page, not a record: the caller saves it with SaveUnitTexts, which is why the number
// fields get "0" and are not left to chance. The seasonal icons are the exception and keep what
// the page shows.
UnitPageTexts EraseUnitTexts(const UnitPageTexts& shown) {
    UnitPageTexts t;
    auto zero = [](std::string& s) { s = "0"; };
    for (std::string* s :
         {&t.cost,        &t.crew,       &t.size,        &t.liftCapacity, &t.loadCost,
          &t.picture,     &t.speed,      &t.swimSpeed,   &t.ew,           &t.radio,
          &t.vision,      &t.icon,       &t.fireControl, &t.rateOfFire,   &t.smokeDischargers,
          &t.rangeFinder, &t.stabiliser, &t.sabotRounds, &t.heatRounds,   &t.survivability,
          &t.unitSound})
        zero(*s);
    for (auto& s : t.weapon)
        zero(s);
    for (auto& w : t.rounds)
        for (auto& s : w)
            zero(s);
    for (auto& row : t.armour)
        for (auto& s : row)
            zero(s);
    for (auto& s : t.era)
        zero(s);
    for (auto& s : t.weaponSound)
        zero(s);
    t.name = "";
    t.nation = "0";
    // The erased unit gets its own class and the widest span the page works with here, January
    // 1948 to December 2020, as years count from 1900.
    t.classId = "216";
    t.moveClass = "0";
    t.firstYear = "48";
    t.lastYear = "120";
    t.firstMonth = "1";
    t.lastMonth = "12";
    t.winterIcon = shown.winterIcon;
    t.desertIcon = shown.desertIcon;
    return t;
}

// An erased weapon is simply the page type's default texts.
WeaponPageTexts EraseWeaponTexts() {
    return WeaponPageTexts{};
}

// Only these texts are set; the name, the dates and both modifiers keep the defaults of the page
// type.
FormationPageTexts EraseFormationTexts() {
    FormationPageTexts t;
    t.country = "0";
    t.buyPage = "0";
    t.formationType = "0";
    for (auto& s : t.slot)
        s = "0";
    return t;
}

// Formation 1 is the one place where type 5 may stand; elsewhere it becomes type 2. Returns true
// only when the stored record was changed, and `message` is written only then, so callers can use
// the result to decide whether to show it.
bool ApplyBnHqRule(OobFile& f, int formation, std::string* message) {
    if (formation <= 1 || formation > oobl::kMaxFormation) return false;
    OobFormation& r = f.formations[formation];
    if (r.formationType != 5) return false;
    r.formationType = 2;
    if (message)
        *message = "Only the first formation can be the Bn HQ!\r\n\r\nThis formation code reset to " +
                   FormationTypeName(2);
    return true;
}

// Counts what one slot value brings: a unit counts 1, a sub-formation the number of its filled
// slots. It goes one level deep, so if formation 5 holds 12 and 1007, the value 1005 gives 2. As
// there is no recursion, formations that refer to each other cannot loop. 0, 1000 and values above
// 1999 count nothing.
int Totalise(const OobFile& f, int v) {
    if (v >= 1 && v <= 999) return 1;
    if (v >= 1001 && v <= 1999) {
        int n = 0;
        for (uint16_t s : f.formations[v - 1000].slot)
            n += s != 0;
        return n;
    }
    return 0;
}

// The first slot is taken from its text, so an edit not yet saved counts, and the other nine from
// the record. With "12" in the first slot, 1005 in the second (three filled slots in formation 5)
// and 40 in the third, the total is 1 + 3 + 1 = 5.
int FormationTotal(const OobFile& f, const std::string& slot1Text, const OobFormation& r) {
    std::optional<int> v = oobParseInt(slot1Text);
    // Only a unit number counts here; a sub-formation code or a text that is no number adds 0.
    int total = (v && *v >= 1 && *v <= 999) ? 1 : 0;
    for (int j = 1; j < 10; ++j)
        total += Totalise(f, r.slot[j]);
    return total;
}

std::optional<XferUnit> FillXferBufferUnit(const UnitPageTexts& t, const OobUnit& current, int currentNation,
                                           std::string* error) {
    XferUnit x;
    // Must come before the parse, which keeps the fields without a text: this is how reservedA and
    // reservedB travel with the copy.
    x.record = current;
    if (!unitFromTexts(t, x.record, true, error)) return std::nullopt;
    x.sourceNation = currentNation;
    return x;
}

std::optional<XferWeapon> FillXferBufferWpn(const WeaponPageTexts& t, int currentNation, std::string* error) {
    XferWeapon x;
    // Weapons have a single set of ranges, so a copied page meets the same limits as a saved one.
    if (!weaponFromTexts(t, x.record, error)) return std::nullopt;
    x.sourceNation = currentNation;
    return x;
}

std::optional<XferFormation> FillXferBufferFormation(const FormationPageTexts& t, int currentNation,
                                                     std::string* error) {
    XferFormation x;
    // Uses the commit ranges, unlike the unit copy, so month 0 is not kept in a copied formation.
    if (!formationFromTexts(t, x.record, error)) return std::nullopt;
    x.sourceNation = currentNation;
    return x;
}

UnitPageTexts PasteToUnit(const XferUnit& x, const UnitPageTexts& shown, bool armourOnly, bool asNation,
                          int currentNation) {
    UnitPageTexts from = ShowUnitTexts(x.record);
    // Armour and era replace those of the shown page and its other texts stay, edits included.
    // This branch returns before asNation is looked at, so the nation stays too.
    if (armourOnly) {
        UnitPageTexts t = shown;
        t.armour = from.armour;
        t.era = from.era;
        return t;
    }
    // Changes the pasted texts only. The transfer record keeps its nation, so it can be pasted
    // again elsewhere.
    if (asNation) from.nation = dec(currentNation);
    return from;
}

WeaponPageTexts PasteToWeapon(const XferWeapon& x) {
    return ShowWeaponTexts(x.record);
}
FormationPageTexts PasteToFormation(const XferFormation& x) {
    return ShowFormationTexts(x.record);
}
