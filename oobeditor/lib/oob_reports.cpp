/*
 * Builds report lines by scanning the numbered units, formations and weapons of a loaded file from
 * record 1 upward. The slot code is what ties the records together: 1..999 names a unit,
 * 1001..1999 names formation code - 1000, and a code is tested against these ranges before it is
 * used as an index. The date check first condenses the units into an availability table and then
 * asks that table per slot and month, with ClassAvailableAt as the slower way to the same answer.
 * No report keeps state between calls, but class and nation names come from the shared tables
 * behind oob_vocab, so those must be filled first for real names to appear.
 */
#include "oobeditor/lib/oob_reports.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <memory>

#include "oobeditor/lib/oob_vocab.h"
#include "state/aircraft_classes.h"

using namespace oobl;

namespace {

// The format must take exactly one int. With "%.2d" the number is padded, never cut: 5 gives "05"
// and 123 gives "123".
std::string fmt(const char* format, int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
std::string num(int v) {
    return std::to_string(v);
}

// Compares raw slot codes, so a unit is asked for by its number and a formation by 1000 plus its
// number. A code held in several slots still gives one yes, which is why the "used in" reports
// list a formation once.
bool holdsCode(const OobFormation& r, int code) {
    return std::find(r.slot.begin(), r.slot.end(), code) != r.slot.end();
}

// 1000 is left out because it would lead to formation 0, and 2000 upward because it would run past
// the last formation. Callers may subtract 1000 and index only after this test.
bool validFormationCode(int code) {
    return code >= 1001 && code <= 1999;
}

// Availability of each class at each stored year and month, built once per report.
class Availability {
  public:
    // Sets a bit for each month in which at least one named unit of a class can be had, so units
    // sharing a class merge. Each unit is tried at 256 * 12 = 3072 dates, a cost paid once instead
    // of a scan of the units for every question. classId indexes bits_ directly and must lie in
    // 0..255.
    explicit Availability(const OobFile& f) {
        for (int i = 1; i <= kMaxUnit; ++i) {
            const OobUnit& u = f.units[i];
            if (u.name.empty()) continue;
            for (int y = 0; y <= 255; ++y)
                for (int m = 1; m <= 12; ++m)
                    if (unitAvailable(u, y, m)) bits_[u.classId].set(y * 13 + m);
        }
    }
    // Months 1..12 come from the table; any other month a file holds is answered unit by unit.
    bool at(const OobFile& f, int classId, int year, int month) const {
        // The month test matters as much as the array bounds: month 13 of year 50 would land on 50
        // * 13 + 13 = 663, which is the unused month 0 of year 51.
        if (classId >= 0 && classId <= 255 && year >= 0 && year <= 255 && month >= 1 && month <= 12)
            return bits_[classId].test(year * 13 + month);
        return ClassAvailableAt(f, classId, year, month);
    }
    // Both end months count as available, and years strictly between the ends need no month test.
    // A unit from 3/50 to 6/52 is available in 50 from month 3, in the whole of 51, and in 52 up
    // to month 6. Equal years are handled before the single-end cases because such a unit must
    // satisfy both months at once.
    static bool unitAvailable(const OobUnit& u, int y, int m) {
        int fy = u.firstYear, ly = u.lastYear;
        if (fy < y && y < ly) return true;
        if (fy == ly) return y == fy && u.firstMonth <= m && m <= u.lastMonth;
        if (y == ly) return m <= u.lastMonth;
        if (y == fy) return m >= u.firstMonth;
        return false;
    }

  private:
    // One bitset per class, with the bit at year * 13 + month. Month 0 of each year stays unused
    // so that months need no shift. The whole table takes 256 * 3328 bits, about 104 KB.
    std::bitset<256 * 13> bits_[256];
};

} // namespace

// Looks only at the last decimal digit, so 3, 13 and 93 all count.
bool IsX3Unit(const OobUnit& u) {
    return u.radio % 10 == 3;
}

bool IsAircraftClass(int c) {
    return inAircraftSet(c);
}
bool IsAircraftUnit(const OobUnit& u) {
    return IsAircraftClass(u.classId);
}

// Starts at class 0, so the position of a line in the list equals its class number.
OobLines UnitClassListLines() {
    OobLines out;
    for (int c = 0; c <= 255; ++c)
        out.push_back(fmt("%.2d", c) + " - " + UnitClassName(c));
    return out;
}

// Looks at the formation's own unit slots only and does not follow sub-formations. Names are not
// checked, so an unnamed formation with a matching slot is listed and counted too. The closing
// count line is there even when nothing matched.
OobLines CheckUnitClassReport(const OobFile& f, int classId) {
    OobLines out;
    int found = 0;
    for (int i = 1; i <= kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        bool match = false, x3 = false;
        for (uint16_t code : r.slot) {
            if (code < 1 || code > 999 || f.units[code].classId != classId) continue;
            match = true;
            // Only units of the asked class reach this line, so an X3 unit of another class in the
            // same formation does not set the mark.
            x3 = x3 || IsX3Unit(f.units[code]);
        }
        if (!match) continue;
        ++found;
        out.push_back(fmt("%.3d", i) + "  " + r.name + (x3 ? " *X3 CODE*" : ""));
    }
    out.push_back(num(found) + " formations found using UC " + num(classId));
    return out;
}

// Gathers the classes of direct units and of the units one sub-formation down; deeper levels are
// reported, not followed. An invalid formation number gives false and leaves findings alone.
// Findings may be null, and they are added whatever the result, even on purchase page 5 where the
// answer is false.
bool HasMixedAirAndGround(const OobFile& f, int formation, OobLines* findings) {
    if (formation < 1 || formation > kMaxFormation) return false;
    const OobFormation& r = f.formations[formation];
    bool air = false, ground = false;
    // Indexes the units without a check, so it may be given codes 1..999 only.
    auto count = [&](int code) { (IsAircraftUnit(f.units[code]) ? air : ground) = true; };
    for (int s = 0; s < kFormationSlots; ++s) {
        int code = r.slot[s];
        if (code >= 1 && code <= 999) {
            count(code);
        } else if (validFormationCode(code)) {
            int n = code - 1000;
            const OobFormation& sub = f.formations[n];
            for (uint16_t c : sub.slot) {
                if (c >= 1 && c <= 999) {
                    count(c);
                } else if (c >= 1001) {
                    // Runs for each nested code, so a sub-formation holding three formations adds
                    // three lines for the one slot.
                    if (findings)
                        findings->push_back("Slot " + num(s + 1) + " points to sub formation " + num(n) +
                                            " " + sub.name + " which itself contains formations - ILLEGAL!");
                }
            }
        }
    }
    return air && ground && r.buyPage != 5;
}

// Unnamed formations are skipped as sources but reported as targets. The findings for one
// formation come in a fixed order: its nationality, nested sub-formations, the air and ground mix,
// then its slots from 1 up.
OobLines BrokenLinksReport(const OobFile& f, const std::string& startedAt) {
    OobLines out{"Started at " + startedAt};
    for (int i = 1; i <= kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        if (r.name.empty()) continue;
        std::string head = "Formation " + num(i) + " - " + r.name + " - ";
        if (r.country != f.nation)
            out.push_back(head + "Formation is not of this nationality ( is " + num(r.country) + " )");
        OobLines sub;
        bool mixed = HasMixedAirAndGround(f, i, &sub);
        for (const std::string& s : sub)
            out.push_back(head + s);
        if (mixed)
            out.push_back(head +
                          "Formation contains mixed air and ground units, but is NOT type 5 purchase screen");
        for (int s = 1; s <= kFormationSlots; ++s) {
            int code = r.slot[s - 1];
            if (code <= 0) continue;
            // Slot 1 has to hold a unit, so a formation code here gets this one line and its
            // target is not examined further.
            if (s == 1 && code >= 1000) {
                out.push_back(head + "Formation in slot 1 or unit>" + num(code));
                continue;
            }
            if (code <= 999) {
                if (f.units[code].name.empty())
                    out.push_back(head + "Slot " + num(s) + " Points to a non-existing unit " + num(code));
                continue;
            }
            int n = code - 1000;
            // The range test comes first so that the name lookup cannot leave the array. Code 1000
            // gives n = 0 and code 2000 gives n = 1000, and both are reported as non-existing.
            if (n < 1 || n > kMaxFormation || f.formations[n].name.empty()) {
                out.push_back(head + "Slot " + num(s) + " Points to a non-existing formation " + num(n));
            } else if (f.formations[n].country != f.nation) {
                const OobFormation& t = f.formations[n];
                out.push_back(head + "Slot " + num(s) +
                              " Points to a sub formation not of the parent nationality " + num(n) + " " +
                              t.name + " " + " (is nation " + num(t.country) + ")");
            }
        }
    }
    out.push_back("Run completed");
    return out;
}

// Writes a line for each unit number, named or not, so unit i stands at position i - 1 of the
// list.
OobLines TemplateUnitListLines(const OobFile& f) {
    // Marked in one pass over all slots, which spares a search of every formation for each unit.
    // It is indexed by unit number, so it needs room for 999.
    std::vector<bool> used(kUnitEntries, false);
    for (int i = 1; i <= kMaxFormation; ++i)
        for (uint16_t code : f.formations[i].slot)
            if (code >= 1 && code <= 999) used[code] = true;
    OobLines out;
    for (int i = 1; i <= kMaxUnit; ++i) {
        const OobUnit& u = f.units[i];
        std::string line = fmt("%.3d", i) + " - ";
        if (!u.name.empty()) {
            line += u.name;
            if (used[i]) {
                line += " - Template Unit ";
                if (IsX3Unit(u)) line += " (X3!)";
            }
        }
        out.push_back(line);
    }
    return out;
}

OobLines TemplateUnitReport(const OobFile& f, int unit) {
    if (unit < 1 || unit > kMaxUnit || f.units[unit].name.empty()) return {};
    const OobUnit& u = f.units[unit];
    OobLines out{"unit " + num(unit) + " " + u.name + (IsX3Unit(u) ? " has an X3 Radio Code" : "")};
    for (int i = 1; i <= kMaxFormation; ++i)
        if (holdsCode(f.formations[i], unit))
            out.push_back("Used in Formation " + num(i) + " " + f.formations[i].name);
    return out;
}

namespace {
// "NNN - ": the start of a line of the formation lists, built without a format call (the lists
// have a line for each of the 999 formations).
std::string listLineStart(int i) {
    const char text[] = {static_cast<char>('0' + i / 100 % 10),
                         static_cast<char>('0' + i / 10 % 10),
                         static_cast<char>('0' + i % 10),
                         ' ',
                         '-',
                         ' '};
    // The array has no terminating zero, so its length must be passed along.
    return std::string(text, sizeof text);
}
// Adds nothing when the country is the file's own nation, so callers may call it for every valid
// line.
void addForeignSuffix(std::string& line, const OobFile& f, int country) {
    if (country == f.nation) return;
    line += " - nation is ";
    line += num(country);
    line += '!';
}
// Every named formation whose type is not 2, 3 or 5 passes, which includes type 4 and types
// without a name of their own. Type 5 passes neither this test nor companyValid.
bool platoonValid(const OobFormation& r) {
    return !r.name.empty() && r.formationType != 2 && r.formationType != 3 && r.formationType != 5;
}
bool companyValid(const OobFormation& r) {
    return !r.name.empty() && (r.formationType == 2 || r.formationType == 3);
}
} // namespace

// Formations that do not qualify keep their line as "*INVALID*", so formation i remains at
// position i - 1.
OobLines PlatoonListLines(const OobFile& f) {
    OobLines out;
    out.reserve(kMaxFormation);
    for (int i = 1; i <= kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        std::string line = listLineStart(i);
        if (platoonValid(r)) {
            line += r.name;
            addForeignSuffix(line, f, r.country);
        } else {
            line += "*INVALID*";
        }
        out.push_back(std::move(line));
    }
    return out;
}

// Searches for the code 1000 + formation, so platoon 12 is looked up as 1012. The result is empty
// for a number out of range or a formation that PlatoonListLines marks invalid. The formations
// using it are listed whatever their type.
OobLines PlatoonReport(const OobFile& f, int formation) {
    if (formation < 1 || formation > kMaxFormation || !platoonValid(f.formations[formation])) return {};
    OobLines out{"Platoon " + num(formation) + " " + f.formations[formation].name +
                 " used in the following:"};
    for (int i = 1; i <= kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        if (holdsCode(r, 1000 + formation))
            out.push_back("Used in Formation " + num(i) + " " + r.name + " of type " + num(r.formationType) +
                          " - " + FormationTypeName(r.formationType));
    }
    return out;
}

// Keeps one line per formation number in the same way as PlatoonListLines, so the two lists line
// up with each other.
OobLines CompanyListLines(const OobFile& f) {
    OobLines out;
    out.reserve(kMaxFormation);
    for (int i = 1; i <= kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        std::string line = listLineStart(i);
        if (companyValid(r)) {
            line += r.name;
            line += " - ";
            line += FormationTypeName(r.formationType);
            addForeignSuffix(line, f, r.country);
        } else {
            line += "*INVALID*";
        }
        out.push_back(std::move(line));
    }
    return out;
}

// Gives one line per filled slot in slot order, so a platoon used three times appears three times.
// Broken targets get a line as well, and the result is empty for a formation that companyValid
// refuses.
OobLines CompanyReport(const OobFile& f, int formation) {
    if (formation < 1 || formation > kMaxFormation || !companyValid(f.formations[formation])) return {};
    const OobFormation& r = f.formations[formation];
    OobLines out{"Company " + num(formation) + " " + r.name +
                 " uses the following subordinate units or platoons:"};
    for (uint16_t code : r.slot) {
        if (code == 0) continue;
        if (validFormationCode(code)) {
            int n = code - 1000;
            const OobFormation& t = f.formations[n];
            std::string line = "Formation " + num(n) + " " + (t.name.empty() ? "BROKEN LINK!" : t.name) +
                               " (" + FormationTypeName(t.formationType) + ")";
            if (t.country != f.nation) line += " Wrong Country! (" + num(t.country) + ")";
            out.push_back(line);
        } else if (code == 1000) {
            // Code 1000 lies between the unit and formation ranges. It is caught here because the
            // last branch would otherwise name it formation 0.
            out.push_back("Template Unit " + num(code) + " " + "BROKEN LINK!");
        } else if (code <= 999) {
            const OobUnit& u = f.units[code];
            std::string line = "Template Unit " + num(code) + " " +
                               (u.name.empty() ? "BROKEN LINK!" : u.name) + " (class " + num(u.classId) +
                               " " + UnitClassName(u.classId) + ")";
            if (u.nation != f.nation) line += " Wrong Country! (" + num(u.nation) + ")";
            out.push_back(line);
        } else {
            // A formation number beyond the file: named, never looked up.
            out.push_back("Formation " + num(code - 1000) + " " + "BROKEN LINK!");
        }
    }
    return out;
}

// A unit passes when its service dates cover the whole life of the formation. The start and end
// tests are independent, so one slot can fail both, and their texts are then joined on one line.
// Each failing slot yields two lines, the place and then the reasons.
OobLines X3DatesReport(const OobFile& f) {
    OobLines out{" problem X3 template units in formations found:"};
    for (int i = 1; i <= kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        if (r.name.empty()) continue;
        for (int s = 1; s <= kFormationSlots; ++s) {
            int code = r.slot[s - 1];
            if (code < 1 || code > 999 || !IsX3Unit(f.units[code])) continue;
            const OobUnit& u = f.units[code];
            std::string text;
            bool fail = false;
            if (r.fromYear < u.firstYear) {
                text += " -- Unit start year (" + num(u.firstYear) + ") > formation start year (" +
                        num(r.fromYear) + ") ";
                // Months are compared only when the years are equal. A formation from 3/50 with a
                // unit from 6/50 fails because 3 < 6, while a formation from 3/51 with that unit
                // passes.
                fail = true;
            } else if (r.fromYear == u.firstYear && r.fromMonth < u.firstMonth) {
                text += " -- Start years equal(" + num(r.fromYear) + " }, but unit start month (" +
                        num(u.firstMonth) + ") > Formation start month (" + num(r.fromMonth) + ")";
                fail = true;
            }
            if (u.lastYear < r.toYear) {
                text += " -- Unit end year (" + num(u.lastYear) + ") < Formation end year (" + num(r.toYear) +
                        ") ";
                fail = true;
            } else if (u.lastYear == r.toYear && u.lastMonth < r.toMonth) {
                text += " -- End Years equal (" + num(u.lastYear) + "), but Unit End Month (" +
                        num(u.lastMonth) + ") is < Formation End Month (" + num(r.toMonth) + ")";
                fail = true;
            }
            if (!fail) continue;
            out.push_back("Formation " + num(i) + " " + r.name + " Slot " + num(s) + " " + u.name);
            out.push_back(" ==> " + text);
        }
    }
    return out;
}

// Scans the units up to the first match. Availability::at falls back on it for dates outside the
// table, so both must go on using the same unitAvailable rule.
bool ClassAvailableAt(const OobFile& f, int classId, int year, int month) {
    for (int i = 1; i <= kMaxUnit; ++i) {
        const OobUnit& u = f.units[i];
        if (!u.name.empty() && u.classId == classId && Availability::unitAvailable(u, year, month))
            return true;
    }
    return false;
}

// The check is by class, not by unit: a slot is fine at a date if any named unit of the same class
// is available then. Slots holding formations are passed over. Either callback may be empty.
OobLines FormationDateCheckReport(const OobFile& f, const std::function<void(const std::string&)>& status,
                                  const std::function<void(const std::string&)>& found) {
    // Kept on the heap because of its size, and built before the loop so that every formation
    // shares it.
    auto avail = std::make_unique<Availability>(f);
    OobLines out;
    auto add = [&](std::string line) {
        // The callback has to run before the move, which leaves the string without dependable
        // contents.
        if (found) found(line);
        out.push_back(std::move(line));
    };
    add("Checking gaps in formations");
    add("");
    for (int i = 1; i <= kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        if (r.name.empty()) continue;
        if (status) status("Checking " + num(i) + " == " + r.name);
        // Limits the check to the stored years 46..120, that is 1946..2020. A formation ending in
        // year 40 gives y0 = 46 and y1 = 40, so no month is checked.
        int y0 = std::max<int>(r.fromYear, 46), y1 = std::min<int>(r.toYear, 120);
        bool gap = false;
        for (int y = y0; y <= y1 && !gap; ++y) {
            // For a formation from 5/50 to 2/52 this gives months 5..12 in 50, 1..12 in 51 and
            // 1..2 in 52.
            int m0 = y == y0 ? r.fromMonth : 1, m1 = y == y1 ? r.toMonth : 12;
            for (int m = m0; m <= m1 && !gap; ++m) {
                // This loop does not stop on gap, so all slots missing in the first bad month are
                // reported together. Later months of the formation are then left out.
                for (int s = 1; s <= kFormationSlots; ++s) {
                    int code = r.slot[s - 1];
                    if (code < 1 || code > 999) continue;
                    int cls = f.units[code].classId;
                    if (avail->at(f, cls, y, m)) continue;
                    add("Formation " + num(i) + "  " + r.name + " - Slot " + num(s) + " " +
                        UnitClassName(cls) + " not available at date " + num(m) + "\\" + num(y + 1900));
                    gap = true;
                }
            }
        }
    }
    add("");
    add("============ run complete =========");
    add("");
    return out;
}

// Names are cut to 15 characters, and shorter ones are not padded. Years are printed as stored, so
// 1946 appears as "046".
OobLines FindUnitsReport(const OobFile& f, int classId) {
    OobLines out{"Searching for Units of class " + num(classId) + " " + UnitClassName(classId)};
    for (int i = 1; i <= kMaxUnit; ++i) {
        const OobUnit& u = f.units[i];
        if (u.name.empty() || u.classId != classId) continue;
        out.push_back(fmt("%.3d", i) + " - " + u.name.substr(0, 15) + " " + " - Available " +
                      fmt("%.2d", u.firstMonth) + "/" + fmt("%.3d", u.firstYear) + " to " +
                      fmt("%.2d", u.lastMonth) + "/" + fmt("%.3d", u.lastYear) + " " +
                      (IsX3Unit(u) ? "*has X3 Radio Code*" : ""));
    }
    return out;
}

// A unit is foreign when its own nation differs from the nation of the file; formations play no
// part here.
OobLines ForeignUnitsReport(const OobFile& f) {
    OobLines out{"Foreign uints found:"};
    for (int i = 1; i <= kMaxUnit; ++i) {
        const OobUnit& u = f.units[i];
        if (u.name.empty() || u.nation == f.nation) continue;
        out.push_back("Unit " + fmt("%.3d", i) + " - " + " " + u.name + " (class " + num(u.classId) + " " +
                      UnitClassName(u.classId) + ")" + " is assigned to nation " + num(u.nation) + " " +
                      NationName(u.nation));
    }
    return out;
}

// Unnamed weapons keep a line, so weapon w stands at position w - 1.
OobLines WeaponUserListLines(const OobFile& f) {
    OobLines out;
    for (int w = 1; w <= kMaxWeapon; ++w)
        out.push_back(fmt("%.3d", w) + " - " + f.weapons[w].name);
    return out;
}

OobLines WeaponUsersReport(const OobFile& f, int weapon) {
    if (weapon < 1 || weapon > kMaxWeapon || f.weapons[weapon].name.empty()) return {};
    OobLines out{"users of weapon ID " + num(weapon) + " " + f.weapons[weapon].name + ":"};
    for (int i = 1; i <= kMaxUnit; ++i) {
        const OobUnit& u = f.units[i];
        if (u.name.empty()) continue;
        // Writes a line per matching slot, so a unit carrying the weapon in slots 1 and 3 appears
        // twice, ending in ": 1" and ": 3".
        for (int k = 0; k < 4; ++k)
            if (u.weapon[k] == weapon) out.push_back(fmt("%.3d", i) + " - " + u.name + " : " + num(k + 1));
    }
    return out;
}

// Class 0 is left out, so the first line is class 1 and the position is the class number less one.
OobLines WeaponClassListLines() {
    OobLines out;
    for (int c = 1; c <= 21; ++c)
        out.push_back(fmt("%.3d", c) + " - " + WeaponClassName(c));
    return out;
}

// Does not look at names, so a record of this class without a name is listed as its number and " -
// ".
OobLines WeaponsByClassReport(const OobFile& f, int weaponClass) {
    OobLines out{"Weapons of weapon Class " + num(weaponClass) + ":"};
    for (int w = 1; w <= kMaxWeapon; ++w)
        if (f.weapons[w].weaponClass == weaponClass)
            out.push_back(fmt("%.3d", w) + " - " + f.weapons[w].name);
    return out;
}
