/*
 * Turns one nation's text source into an order-of-battle image and the texts of its pick lists,
 * and gathers the faults that should stop them from being written. forEachOobSource reads each
 * source and parseOobSource feeds it line by line to Parser, which fills one OobSource. The caller
 * then runs buildOobImage, which encodes and prices the records, and checkOobSource after it,
 * because the checks look at unit costs that the text does not supply. pickListFiles reads the
 * same OobSource and can run once the checks come back empty. Weapons and units must be defined
 * above the records that use them.
 */
#include "tools/makedata/oob_text.h"

#include "costcalc/price.h"
#include "oobeditor/lib/oob_checks.h"
#include "oobeditor/lib/oob_icons.h"
#include "oobeditor/lib/oob_reports.h"
#include "tools/makedata/art_units.h"
#include "tools/makedata/makedata.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

namespace makedata {
namespace {

struct Token {
    std::string key;   // empty for a positional token
    std::string value; // quotes removed
    // Set as soon as a double quote is met, even for an empty "" value. From then on "=" is
    // ordinary text, so "a=b" in quotes stays one positional value.
    bool quoted = false;
};

// Splits a line into blank-separated tokens; "key=value" tokens keep their key; double quotes
// group blanks (a quoted value may follow "key=").
bool tokenize(const std::string& line, std::vector<Token>* out, std::string* why) {
    // A carriage return counts as a blank here, so sources with Windows line ends give the same
    // tokens as those without.
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= n) break;
        Token t;
        std::string word;
        bool inQuote = false;
        // Quotes may open and close in the middle of a token, and blanks end it only outside them.
        // For example name="T 55" gives the key name and the value T 55.
        while (i < n && (inQuote || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
            const char c = line[i++];
            if (c == '"') {
                inQuote = !inQuote;
                t.quoted = true;
                continue;
            }
            // Only the first "=" splits a token: a=b=c gives the key a and the value b=c.
            if (c == '=' && !inQuote && t.key.empty() && !t.quoted) {
                t.key = word;
                word.clear();
                continue;
            }
            word += c;
        }
        // A quoted text cannot run on to the next line, since each line is split on its own.
        if (inQuote) {
            *why = "unclosed quote";
            return false;
        }
        t.value = word;
        out->push_back(t);
    }
    return true;
}

// Reads a whole decimal number within lo..hi. The end pointer must reach the end of the string, so
// "12a" and an empty string both fail. A number too large for long comes back clamped and then
// falls outside the limits. On failure *v keeps its old value.
bool toInt(const std::string& s, int lo, int hi, int* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || x < lo || x > hi) return false;
    *v = static_cast<int>(x);
    return true;
}

// Keeps empty parts: "1,,2" gives three parts and an empty string gives one empty part. The
// callers rely on this, as a missing number then fails in toInt instead of shifting the later ones
// forward.
std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

// "1962/6" -> years after 1900 and month.
bool toDate(const std::string& s, int* year, int* month) {
    std::vector<std::string> p = splitOn(s, '/');
    int y = 0, m = 0;
    // The allowed years become 1..120 after 1900 is taken off, so they fit the one-byte year
    // fields of units and formations. For example "1962/6" gives 62 and 6, and "2020/12" gives 120
    // and 12.
    if (p.size() != 2 || !toInt(p[0], 1901, 2020, &y) || !toInt(p[1], 1, 12, &m)) return false;
    *year = y - 1900;
    *month = m;
    return true;
}

// Needs exactly N numbers of 0..255, with no filling up of short lists. A bad number part way
// through leaves the earlier bytes already written to *out, so callers pass a local array and copy
// it only on success.
template <size_t N> bool toByteList(const std::string& s, std::array<uint8_t, N>* out) {
    std::vector<std::string> p = splitOn(s, ',');
    if (p.size() != N) return false;
    for (size_t k = 0; k < N; ++k) {
        int v = 0;
        if (!toInt(p[k], 0, 255, &v)) return false;
        (*out)[k] = static_cast<uint8_t>(v);
    }
    return true;
}

// Narrows without a check. Values from the text have been through toInt or toDate with limits that
// fit before they get here.
uint8_t u8(int v) {
    return static_cast<uint8_t>(v);
}

// A hand-written description paragraph: printable characters only, and none of the marks the text
// pages lay out by ("*" ends a line, "_" and a second "." show as blanks).
constexpr size_t kMaxDescriptionText = 600;
// Also refuses an empty text, so text="" is a fault and not a way to clear a description.
bool descriptionTextOk(const std::string& s) {
    if (s.empty() || s.size() > kMaxDescriptionText) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 32 || c > 126 || c == '*' || c == '_') return false;
        if (c == '.' && i > 0 && s[i - 1] == '.') return false;
    }
    return true;
}

// Default sounds (numbers of the sound list): a weapon by its class, a unit by how it moves.
int classWeaponSound(int weaponClass) {
    switch (weaponClass) {
    case 1:
        return 0; // rifle
    case 2:
        return 3; // machine gun
    case 3:
        return 8; // heavy machine gun
    case 4:
        return 85; // flak
    case 5:
        return 3;
    case 6:
        return 19; // light cannon
    case 7:
        return 18; // heavy cannon
    case 10:
        return 50; // artillery
    case 11:
        return 62;
    case 12:
    case 13:
    case 16:
    case 17:
    case 20:
    case 21:
        return 90; // missile
    case 14:
    case 15:
        return 72; // rockets
    case 19:
        return 150; // autocannon
    default:
        return 62; // flame, napalm: a small explosion
    }
}

// The class default movement (0 foot, 1 wheeled, 2 all-terrain, 3 tracked, 4 boat, 5 assault boat,
// 6 amphibious, 7 aircraft).
int classMovement(int c) {
    static const int wheeled[] = {26, 27, 28, 48, 49, 56, 109, 136, 172, 181, 187, 188};
    static const int allTerrain[] = {11, 23, 30, 52, 108, 126, 167, 183, 217, 219, 220, 237, 238, 239};
    static const int tracked[] = {12,  13,  14,  15,  17,  18,  19,  21,  22,  24,  25,  32,
                                  36,  37,  38,  39,  57,  59,  102, 103, 104, 105, 106, 107,
                                  120, 121, 122, 123, 124, 125, 127, 128, 129, 130, 131, 132,
                                  133, 134, 135, 137, 138, 139, 159, 175, 180, 245, 251};
    static const int boats[] = {41, 43, 46, 197, 198, 199};
    static const int air[] = {44, 47, 50, 53, 60, 61, 62, 203, 204, 205, 214, 215, 221, 222, 223, 253};
    for (int x : wheeled)
        if (x == c) return 1;
    for (int x : allTerrain)
        if (x == c) return 2;
    for (int x : tracked)
        if (x == c) return 3;
    for (int x : boats)
        if (x == c) return 4;
    for (int x : air)
        if (x == c) return 7;
    if (c == 42) return 5;
    if (c >= 33 && c <= 35) return 6;
    return 0;
}

// Works from the finished unit: class, move, speed and size can all change the answer, so unit()
// calls it after the last field has been read. A foot unit with speed 0 gets sound 0, one that can
// walk gets 36.
int movementSound(const OobUnit& u) {
    const int m = unitMovement(u);
    // Only matters for movement 7, where it picks the helicopter sound over the aircraft one.
    const bool rotor =
        u.classId == 53 || (u.classId >= 203 && u.classId <= 205) || u.classId == 221 || u.classId == 222;
    switch (m) {
    case 0:
        return u.speed == 0 ? 0 : 36; // infantry
    case 1:
    case 2:
    case 6:
        return 34; // wheels
    case 3:
        // Size 5 is the first that counts as heavy: a tracked unit of size 4 gets sound 31, one of
        // size 5 gets 33.
        return u.size >= 5 ? 33 : 31; // heavy or light tracks
    case 4:
    case 5:
        return 38; // boat
    case 7:
        return rotor ? 130 : 83; // helicopter, aircraft
    default:
        return 36;
    }
}

// Handles one record per line and writes straight into the OobSource it was given. The first fault
// ends the parse with its line number in *error. Neither pointer is owned, and both must outlive
// the parser.
class Parser {
  public:
    Parser(OobSource* out, std::string* error) : src_(out), error_(error) {}

    bool line(int number, const std::string& text) {
        lineNo_ = number;
        std::vector<Token> toks;
        std::string why;
        if (!tokenize(text, &toks, &why)) return fail(why);
        if (toks.empty()) return true;
        const std::string kw = toks[0].value;
        // The nation and comment records are tried before the check for a nation, so a comment may
        // stand above the nation record. All others must follow it, as unit() and form() copy the
        // nation number into their records.
        if (kw == "nation") return nation(toks);
        if (kw == "comment") return comment(toks);
        if (src_->nation == 0) return fail("the first record must be \"nation\"");
        if (kw == "weapon") return weapon(toks);
        if (kw == "unit") return unit(toks);
        if (kw == "form") return form(toks);
        if (kw == "pickset") return pickset(toks);
        if (kw == "window") return window(toks);
        if (kw == "table") return table(toks);
        return fail("unknown record \"" + kw + "\"");
    }

  private:
    // Returns false so that a caller can report and leave in one statement.
    bool fail(const std::string& why) {
        *error_ = "line " + std::to_string(lineNo_) + ": " + why;
        return false;
    }
    bool badValue(const Token& t) { return fail("bad value \"" + t.value + "\" for " + t.key); }

    bool nation(const std::vector<Token>& t) {
        int n = 0;
        if (t.size() != 2 || !toInt(t[1].value, 1, 99, &n)) return fail("nation needs a number 1..99");
        // Zero means that no nation has been read yet, which works because toInt has just refused
        // 0 as a number.
        if (src_->nation != 0) return fail("nation given twice");
        src_->nation = n;
        src_->file.nation = static_cast<uint16_t>(n);
        return true;
    }

    bool comment(const std::vector<Token>& t) {
        if (t.size() != 2) return fail("comment needs one quoted text");
        if (t[1].value.size() > oobl::kCommentLen) return fail("comment longer than 80 characters");
        src_->file.comment = t[1].value;
        return true;
    }

    // "<kind> <id> <name>" heads; returns false on a fault.
    bool head(const std::vector<Token>& t, int maxId, int* id, std::string* name) {
        // The number and the name must be positional. A token such as size=3 in either place means
        // that one of them was left out.
        if (t.size() < 3 || !t[1].key.empty() || !t[2].key.empty())
            return fail("expected: " + t[0].value + " <number> \"<name>\" ...");
        // The upper limit is also what keeps the id inside the tables that the callers index with
        // it.
        if (!toInt(t[1].value, 1, maxId, id)) return fail("number out of range 1.." + std::to_string(maxId));
        if (t[2].value.empty() || t[2].value.size() > oobl::kNameLen)
            return fail("name must have 1..15 characters");
        *name = t[2].value;
        return true;
    }

    bool weapon(const std::vector<Token>& t) {
        int id = 0;
        std::string name;
        if (!head(t, oobl::kMaxWeapon, &id, &name)) return false;
        if (src_->weaponDefined[id]) return fail("weapon " + std::to_string(id) + " defined twice");
        OobWeapon w;
        w.name = name;
        // Zero is a real sound number, so -1 marks "not given". After the loop it is replaced by
        // the default for the weapon's class.
        int snd = -1;
        for (size_t k = 3; k < t.size(); ++k) {
            const Token& tk = t[k];
            int v = 0;
            // Every weapon field is a single byte, so the value is checked once here, before the
            // field is looked up. An unknown field with a bad value is therefore reported as a bad
            // value.
            if (!toInt(tk.value, 0, 255, &v)) return badValue(tk);
            if (tk.key == "snd")
                snd = v;
            else if (tk.key == "class") {
                if (v < 1 || v > 21) return badValue(tk);
                w.weaponClass = u8(v);
            } else if (tk.key == "size")
                w.size = u8(v);
            else if (tk.key == "wh")
                w.warheadSize = u8(v);
            else if (tk.key == "hepen")
                w.hePen = u8(v);
            else if (tk.key == "hekill")
                w.heKill = u8(v);
            else if (tk.key == "appen")
                w.apPen = u8(v);
            else if (tk.key == "apkill")
                w.apKill = u8(v);
            else if (tk.key == "acc")
                w.accuracy = u8(v);
            else if (tk.key == "range")
                w.range = u8(v);
            else if (tk.key == "srange")
                w.sabotRange = u8(v);
            else if (tk.key == "spen")
                w.sabotPen = u8(v);
            else if (tk.key == "heat")
                w.heatPen = u8(v);
            else
                return fail("unknown weapon field \"" + tk.key + "\"");
        }
        // Class 0 cannot be entered, so a zero here means the record had no class field. The
        // default sound below depends on it.
        if (w.weaponClass == 0) return fail("weapon without class");
        src_->weaponSound[id] = snd >= 0 ? snd : classWeaponSound(w.weaponClass);
        // The weapon is stored and marked as defined only after all its fields have passed. A unit
        // slot tests that mark.
        src_->file.weapons[id] = w;
        src_->weaponDefined[id] = true;
        return true;
    }

    // Reads one weapon slot. For example w1=12:40/20 puts weapon 12 in the first slot with 40 and
    // 20 rounds, and w1=12:40 leaves the second count at 0. Both counts are written each time, so
    // a plain w1=12 after "like" also clears the copied rounds.
    bool weaponSlot(const Token& tk, int slot, OobUnit* u) {
        // "wpn[:he[/ap]]"
        std::vector<std::string> a = splitOn(tk.value, ':');
        int w = 0, he = 0, ap = 0;
        if (a.size() > 2 || !toInt(a[0], 0, oobl::kMaxWeapon, &w)) return badValue(tk);
        if (a.size() == 2) {
            std::vector<std::string> r = splitOn(a[1], '/');
            if (r.size() > 2 || !toInt(r[0], 0, 255, &he)) return badValue(tk);
            if (r.size() == 2 && !toInt(r[1], 0, 255, &ap)) return badValue(tk);
        }
        // Weapon 0 means an empty slot and needs no definition. Any other number must belong to a
        // weapon defined higher up in the source.
        if (w != 0 && !src_->weaponDefined[w]) return fail("weapon " + std::to_string(w) + " is not defined");
        u->weapon[slot] = u8(w);
        u->rounds[slot][0] = u8(he);
        u->rounds[slot][1] = u8(ap);
        return true;
    }

    bool unit(const std::vector<Token>& t) {
        int id = 0;
        std::string name;
        if (!head(t, oobl::kMaxUnit, &id, &name)) return false;
        if (src_->unitDefined[id]) return fail("unit " + std::to_string(id) + " defined twice");
        // The values set from here on are defaults for fields that the line leaves out. Unless it
        // says otherwise, a unit serves from January 1946 to December 2020, stored as year 120.
        OobUnit u;
        // The slopes are held beside the unit record, not in it. They must be copied and stored
        // separately, and buildOobImage writes them into the image by itself.
        std::array<int8_t, 6> slope{};
        u.nation = u8(src_->nation);
        u.firstYear = 46;
        u.firstMonth = 1;
        u.lastYear = 120;
        u.lastMonth = 12;
        // These flags record what this line itself gives. "like" does not set them, so looks and
        // sounds that were given by hand on the copied unit do not count as given here.
        bool winterGiven = false, desertGiven = false, iconGiven = false;
        bool soundGiven = false, weaponSoundGiven = false;
        std::string text;
        for (size_t k = 3; k < t.size(); ++k) {
            const Token& tk = t[k];
            if (tk.key == "text") {
                if (!descriptionTextOk(tk.value)) return badValue(tk);
                text = tk.value;
                continue;
            }
            // Copies the whole record and the slopes of an earlier unit. This replaces everything
            // read so far on the line, so "like" belongs before the fields that are meant to
            // differ. The description text is not copied, and the name is set again after the
            // loop.
            if (tk.key == "like") {
                int from = 0;
                if (!toInt(tk.value, 1, oobl::kMaxUnit, &from) || !src_->unitDefined[from])
                    return fail("like names no unit defined above");
                u = src_->file.units[from];
                slope = src_->slopes[from];
                continue;
            }
            int v = 0;
            const std::string& key = tk.key;
            // Matches only w1 to w4. The length test keeps longer keys that start the same way,
            // such as wsound, for the branches below.
            if (key.size() == 2 && key[0] == 'w' && key[1] >= '1' && key[1] <= '4') {
                if (!weaponSlot(tk, key[1] - '1', &u)) return false;
            } else if (key == "armour" || key == "heatarm" || key == "era") {
                std::array<uint8_t, 7> a{};
                if (!toByteList(tk.value, &a)) return badValue(tk);
                if (key == "armour")
                    u.armour[kArmourSteel] = a;
                else if (key == "heatarm")
                    u.armour[kArmourHeat] = a;
                else
                    u.era = a;
            } else if (key == "slope") {
                // Six angles in degrees from -89 to 89. They are signed, unlike the armour lists,
                // so toByteList cannot read them.
                std::vector<std::string> p = splitOn(tk.value, ',');
                if (p.size() != 6) return badValue(tk);
                for (size_t f = 0; f < 6; ++f) {
                    if (!toInt(p[f], -89, 89, &v)) return badValue(tk);
                    slope[f] = static_cast<int8_t>(v);
                }
            } else if (key == "wsound") {
                std::array<uint8_t, 4> a{};
                if (!toByteList(tk.value, &a)) return badValue(tk);
                u.weaponSound = a;
                weaponSoundGiven = true;
            } else if (key == "from" || key == "to") {
                int y = 0, m = 0;
                if (!toDate(tk.value, &y, &m)) return badValue(tk);
                if (key == "from") {
                    u.firstYear = u8(y);
                    u.firstMonth = u8(m);
                } else {
                    u.lastYear = u8(y);
                    u.lastMonth = u8(m);
                }
            } else if (key == "icon" || key == "winter" || key == "desert" || key == "pic") {
                // Icon and picture numbers are 16 bits wide and need their own range; the
                // remaining fields are single bytes.
                if (!toInt(tk.value, 0, 65535, &v)) return badValue(tk);
                if (key == "icon") {
                    u.icon = static_cast<uint16_t>(v);
                    iconGiven = true;
                } else if (key == "winter") {
                    u.winterIcon = static_cast<uint16_t>(v);
                    winterGiven = true;
                } else if (key == "desert") {
                    u.desertIcon = static_cast<uint16_t>(v);
                    desertGiven = true;
                } else {
                    u.picture = static_cast<uint16_t>(v);
                }
            } else {
                if (!toInt(tk.value, 0, 255, &v)) return badValue(tk);
                if (key == "class")
                    u.classId = u8(v);
                else if (key == "size")
                    u.size = u8(v);
                else if (key == "crew")
                    u.crew = u8(v);
                else if (key == "speed")
                    u.speed = u8(v);
                else if (key == "move") {
                    // The value is the movement kind plus one, as unitMovement reads it: move=4
                    // means kind 3, tracked. Zero leaves the choice to the class.
                    if (v > 9) return badValue(tk);
                    u.moveClass = u8(v);
                } else if (key == "swim")
                    u.swimSpeed = u8(v);
                else if (key == "sabot")
                    u.sabotRounds = u8(v);
                else if (key == "heat")
                    u.heatRounds = u8(v);
                else if (key == "radio")
                    u.radio = u8(v);
                else if (key == "vision")
                    u.vision = u8(v);
                else if (key == "fc")
                    u.fireControl = u8(v);
                else if (key == "rof")
                    u.rateOfFire = u8(v);
                else if (key == "stab")
                    u.stabiliser = u8(v);
                else if (key == "rf")
                    u.rangeFinder = u8(v);
                else if (key == "ew")
                    u.ew = u8(v);
                else if (key == "lift")
                    u.liftCapacity = u8(v);
                else if (key == "surv")
                    u.survivability = u8(v);
                else if (key == "load")
                    u.loadCost = u8(v);
                else if (key == "sd")
                    u.smokeDischargers = u8(v);
                else if (key == "sound") {
                    u.unitSound = u8(v);
                    soundGiven = true;
                } else if (key == "nation")
                    u.nation = u8(v);
                else
                    return fail("unknown unit field \"" + key + "\"");
            }
        }
        u.name = name;
        // Worked out after the loop because the weapon slots may come anywhere on the line. Each
        // slot takes the sound of its weapon, including one set by snd on the weapon record, and
        // an empty slot gets 0.
        if (!weaponSoundGiven)
            for (int k = 0; k < 4; ++k)
                u.weaponSound[k] = u8(u.weapon[k] ? src_->weaponSound[u.weapon[k]] : 0);
        if (!soundGiven) u.unitSound = u8(movementSound(u));
        // Winter and desert looks follow the summer icon of a paint scheme unless given.
        if (iconGiven || !winterGiven) {
            // An icon is a summer one when it lies in the first hundred of its scheme's block. One
            // at offset 42 gets its winter look at 142 and its desert look at 242. Icons at a
            // higher offset or beyond the last scheme get nothing derived.
            const bool summer =
                u.icon % art::kSchemeIconStep < 100 && u.icon / art::kSchemeIconStep < art::kSchemeCount;
            if (!winterGiven && summer) u.winterIcon = static_cast<uint16_t>(u.icon + 100);
            if (!desertGiven && summer) u.desertIcon = static_cast<uint16_t>(u.icon + 200);
        }
        // Starting and ending in the same month is allowed. From 1962/6 to 1962/5 is refused,
        // because the months are compared once the years are equal.
        if (u.firstYear > u.lastYear || (u.firstYear == u.lastYear && u.firstMonth > u.lastMonth))
            return fail("unit ends before it starts");
        src_->file.units[id] = u;
        src_->slopes[id] = slope;
        src_->unitDefined[id] = true;
        if (!text.empty()) src_->unitText[id] = text;
        return true;
    }

    bool form(const std::vector<Token>& t) {
        int id = 0;
        std::string name;
        if (!head(t, oobl::kMaxFormation, &id, &name)) return false;
        if (src_->formationDefined[id]) return fail("formation " + std::to_string(id) + " defined twice");
        // As with units, the dates start at the full span from January 1946 to December 2020, and
        // the country is the nation of the source unless the line names another.
        OobFormation f;
        f.name = name;
        f.country = u8(src_->nation);
        f.fromYear = 46;
        f.fromMonth = 1;
        f.toYear = 120;
        f.toMonth = 12;
        bool haveSlots = false;
        for (size_t k = 3; k < t.size(); ++k) {
            const Token& tk = t[k];
            int v = 0;
            if (tk.key == "text") {
                if (!descriptionTextOk(tk.value)) return badValue(tk);
                src_->formationText[id] = tk.value;
            } else if (tk.key == "from" || tk.key == "to") {
                int y = 0, m = 0;
                if (!toDate(tk.value, &y, &m)) return badValue(tk);
                if (tk.key == "from") {
                    f.fromYear = u8(y);
                    f.fromMonth = u8(m);
                } else {
                    f.toYear = u8(y);
                    f.toMonth = u8(m);
                }
            } else if (tk.key == "slots") {
                // Slots are filled from the first onwards and there are at most ten. An empty part
                // between two commas is a fault, not a gap.
                std::vector<std::string> p = splitOn(tk.value, ',');
                if (p.empty() || p.size() > 10) return badValue(tk);
                for (size_t s = 0; s < p.size(); ++s) {
                    const std::string& code = p[s];
                    // F before the number means another formation: F12 is stored as
                    // kFormationCodeBase + 12, which tells it apart from unit 12. Whether that
                    // formation is defined is not tested here, so it may stand further down in the
                    // source.
                    if (!code.empty() && (code[0] == 'F' || code[0] == 'f')) {
                        if (!toInt(code.substr(1), 1, oobl::kMaxFormation, &v)) return badValue(tk);
                        f.slot[s] = static_cast<uint16_t>(oobl::kFormationCodeBase + v);
                    } else {
                        // A plain number is a unit, which must already be defined above.
                        if (!toInt(code, 1, oobl::kMaxUnit, &v)) return badValue(tk);
                        if (!src_->unitDefined[v])
                            return fail("slot names unit " + code + ", not defined above");
                        f.slot[s] = static_cast<uint16_t>(v);
                    }
                }
                haveSlots = true;
            } else if (tk.key == "exp" || tk.key == "mor") {
                // Experience and morale changes may be negative, so they are kept apart from the
                // byte fields below, which start at 0.
                if (!toInt(tk.value, -25, 25, &v)) return badValue(tk);
                (tk.key == "exp" ? f.expMod : f.morMod) = static_cast<int8_t>(v);
            } else {
                if (!toInt(tk.value, 0, 255, &v)) return badValue(tk);
                if (tk.key == "type")
                    f.formationType = u8(v);
                else if (tk.key == "page")
                    f.buyPage = u8(v);
                else if (tk.key == "country")
                    f.country = u8(v);
                else
                    return fail("unknown formation field \"" + tk.key + "\"");
            }
        }
        if (!haveSlots) return fail("formation without slots");
        if (f.fromYear > f.toYear || (f.fromYear == f.toYear && f.fromMonth > f.toMonth))
            return fail("formation ends before it starts");
        src_->file.formations[id] = f;
        src_->formationDefined[id] = true;
        return true;
    }

    // Assigns pick sets to enemy nations. For example "pickset 2 enemy=5,7" gives set 2 to nations
    // 5 and 7, held at indexes 4 and 6.
    bool pickset(const std::vector<Token>& t) {
        int set = 0;
        if (t.size() < 2 || !t[1].key.empty() || !toInt(t[1].value, 1, 999, &set))
            return fail("pickset needs a set number 1..999");
        // Without enemies the set becomes the default for each nation that has none yet. Earlier
        // assignments stay, and a later enemy= line can still replace the default. A second plain
        // pickset changes nothing, as no zeros are left.
        if (t.size() == 2) {
            for (int& s : src_->enemySet)
                if (s == 0) s = set;
            return true;
        }
        for (size_t k = 2; k < t.size(); ++k) {
            if (t[k].key != "enemy") return fail("pickset takes enemy=a,b,c");
            for (const std::string& e : splitOn(t[k].value, ',')) {
                int n = 0;
                if (!toInt(e, 1, 99, &n)) return badValue(t[k]);
                src_->enemySet[n - 1] = set;
            }
        }
        return true;
    }

    // Windows keep the order of the source, and pickListFiles writes them in that order. The table
    // number is not looked up here, so the table may follow later; checkOobSource tests the link.
    bool window(const std::vector<Token>& t) {
        PickWindow w;
        for (size_t k = 1; k < t.size(); ++k) {
            const Token& tk = t[k];
            if (tk.key == "set") {
                if (!toInt(tk.value, 1, 999, &w.set)) return badValue(tk);
            } else if (tk.key == "table") {
                if (!toInt(tk.value, 1, 9999, &w.table)) return badValue(tk);
            } else if (tk.key == "from") {
                if (!toDate(tk.value, &w.fromYear, &w.fromMonth)) return badValue(tk);
            } else if (tk.key == "to") {
                if (!toDate(tk.value, &w.toYear, &w.toMonth)) return badValue(tk);
            } else {
                return fail("unknown window field \"" + tk.key + "\"");
            }
        }
        src_->windows.push_back(w);
        return true;
    }

    // The keys are slot numbers: "table 3 0=5 12=-40" sets slots 0 and 12 of table 3.
    bool table(const std::vector<Token>& t) {
        int number = 0;
        if (t.size() < 2 || !t[1].key.empty() || !toInt(t[1].value, 1, 9999, &number))
            return fail("table needs a number 1..9999");
        // A table may be spread over several lines with the same number. The first line creates it
        // with all slots zero, later ones add to it, and a slot given twice keeps the last value.
        auto it = src_->tables.find(number);
        if (it == src_->tables.end())
            it = src_->tables.emplace(number, std::array<int, kPurchaseSlots>{}).first;
        for (size_t k = 2; k < t.size(); ++k) {
            int slot = 0, v = 0;
            if (!toInt(t[k].key, 0, kPurchaseSlots - 1, &slot)) return fail("table entries are slot=value");
            if (!toInt(t[k].value, -99999, 99999, &v)) return badValue(t[k]);
            it->second[slot] = v;
        }
        return true;
    }

    OobSource* src_;
    std::string* error_;
    int lineNo_ = 0;
};

// Purchase-table slots that name formations (the others are thresholds, chances and counts).
const std::set<int>& formationSlots() {
    // Built once on the first call and then shared. checkOobSource uses it to decide which values
    // must be formation numbers, so a slot left out of this set is not checked for a missing
    // formation.
    static const std::set<int> s = [] {
        std::set<int> x = {1,   2,   5,   8,   9,   10,  13,  16,  17,  18,  19,  20,  22,  23,  27,
                           28,  29,  30,  31,  32,  33,  34,  35,  37,  38,  40,  41,  43,  44,  46,
                           47,  49,  51,  54,  56,  59,  61,  64,  66,  69,  72,  75,  78,  81,  82,
                           84,  87,  88,  89,  90,  102, 108, 109, 111, 112, 113, 115, 116, 117, 118,
                           119, 120, 127, 128, 130, 131, 133, 134, 135, 140, 141, 142, 143, 144, 145};
        for (int k = 91; k <= 100; ++k)
            x.insert(k);
        return x;
    }();
    return s;
}

std::string num(int v) {
    return std::to_string(v);
}

} // namespace

// The move field wins over the class when it is not 0. For example move 3 gives kind 2 whatever
// the class, and move 0 falls back on classMovement.
int unitMovement(const OobUnit& u) {
    return u.moveClass ? u.moveClass - 1 : classMovement(u.classId);
}

// Parses into a local source and moves it to *out at the very end, so *out is untouched when this
// returns false. The reason is then in *error.
bool parseOobSource(const std::string& text, OobSource* out, std::string* error) {
    OobSource src;
    Parser p(&src, error);
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank lines and notes are counted too, so the number in an error message is the line's
        // place in the text.
        ++n;
        size_t a = line.find_first_not_of(" \t\r");
        // "#" starts a note only as the first character that is not blank. Further along a line it
        // is part of a token.
        if (a == std::string::npos || line[a] == '#') continue;
        if (!p.line(n, line)) return false;
    }
    // The parser asks for a nation when it meets a record that needs one. A source that is empty
    // or holds just a comment gets past it and is caught here.
    if (src.nation == 0) {
        *error = "no nation record";
        return false;
    }
    // Zero means that no pickset line covered this enemy, and such nations use set 1.
    for (int& s : src.enemySet)
        if (s == 0) s = 1;
    *out = std::move(src);
    return true;
}

// The order matters. The image is cleared, then the records are encoded, then the slopes are
// added, and pricing comes last so that it works on complete units. A later change to a record
// would not reach the image without another encode.
void buildOobImage(OobSource& src) {
    OobFile& f = src.file;
    f.image.fill(0);
    f.nation = static_cast<uint16_t>(src.nation);
    f.loaded = true;
    oobEncodeAll(f);
    // The slopes are not part of the unit record, so they go into the image directly, one byte for
    // each face. Negative angles are stored in two's complement: -30 becomes 226.
    for (int i = 1; i <= oobl::kMaxUnit; ++i)
        for (int k = 0; k < oobl::kSlopeFaces; ++k)
            f.image[oobl::at(oobl::kUnitSlope, oobl::kUnitSlopeW, i) + k] =
                static_cast<uint8_t>(src.slopes[static_cast<size_t>(i)][k]);
    costcalc::priceOobFile(f, false, costcalc::PriceOptions{});
}

int purchaseSlotOfFileLine(int line) {
    if (line >= 54 && line <= 56) return line + 2;
    if (line == 57) return 54;
    if (line == 58) return 55;
    return line;
}

// Returns path and text pairs and writes nothing itself. There is one file of set numbers by
// enemy, one file of windows for each set in use, and one file for each purchase table.
std::vector<std::pair<std::string, std::string>> pickListFiles(const OobSource& src) {
    std::vector<std::pair<std::string, std::string>> files;
    char name[96];
    std::string setText;
    std::set<int> sets;
    for (int s : src.enemySet) {
        setText += num(s) + "\n";
        // Collects each set number once, so that a set shared by many enemies gives a single file.
        sets.insert(s);
    }
    // The nation is padded to three digits: nation 12 gives PK201200.dat. With nations limited to
    // 99 the set files below have a 0 in the place of this 2, so the names cannot clash.
    std::snprintf(name, sizeof(name), "game data/picklists/PK2%3.3d00.dat", src.nation);
    files.emplace_back(name, setText);
    for (int s : sets) {
        std::string text;
        // A window is one line of month, year, month, year and table, with years counted from
        // 1900: "6 62 12 65 3" runs from June 1962 to December 1965 and uses table 3. A set
        // without windows still gets its file, which is then empty.
        for (const PickWindow& w : src.windows)
            if (w.set == s)
                text += num(w.fromMonth) + " " + num(w.fromYear) + " " + num(w.toMonth) + " " +
                        num(w.toYear) + " " + num(w.table) + "\n";
        // For nation 12 and set 3 this gives PK012003.dat. The table files below use four digits
        // for the table, so table 7 gives P0120007.dat.
        std::snprintf(name, sizeof(name), "game data/picklists/PK%3.3d%3.3d.dat", src.nation, s);
        files.emplace_back(name, text);
    }
    for (const auto& [number, slots] : src.tables) {
        std::string text;
        for (int line = 0; line < kPurchaseSlots; ++line)
            text += num(slots[static_cast<size_t>(purchaseSlotOfFileLine(line))]) + "\n";
        std::snprintf(name, sizeof(name), "game data/picklists/P%3.3d%4.4d.dat", src.nation, number);
        files.emplace_back(name, text);
    }
    return files;
}

bool defaultIconExists(int icon) {
    return art::unitIconExists(icon);
}

// Photos 1 to 51 and 55 to 65 exist. Zero and the gap from 52 to 54 are refused.
bool defaultPhotoExists(int photo) {
    return (photo >= 1 && photo <= 51) || (photo >= 55 && photo <= 65);
}

// Collects all faults instead of stopping at the first, so one run shows everything wrong with a
// nation. An empty result means that the source may be written. It needs the costs that
// buildOobImage has filled in.
std::vector<std::string> checkOobSource(const OobSource& src) {
    std::vector<std::string> faults;
    const OobFile& f = src.file;
    auto fault = [&](const std::string& s) { faults.push_back("nation " + num(src.nation) + ": " + s); };

    // The editor's database checks.
    OobLines links = BrokenLinksReport(f, "build");
    // The first and last lines of this report are not faults and are skipped. Writing the test as
    // k + 1 < size also copes with an empty report, where size - 1 would wrap round.
    for (size_t k = 1; k + 1 < links.size(); ++k)
        fault(links[k]);
    // Other lines of this report carry no fault, so lines are picked by how they begin.
    for (const std::string& l : FormationDateCheckReport(f))
        if (l.rfind("Formation ", 0) == 0) fault(l);
    // Here just the first line is skipped; the last one counts.
    OobLines x3 = X3DatesReport(f);
    for (size_t k = 1; k < x3.size(); ++k)
        fault(x3[k]);

    // The special records the rules create units from.
    const struct {
        int index;
        int classId;
        const char* what;
    } special[] = {{246, 42, "the crossing boat"}, {247, 41, "the barge"}, {249, 54, "the crew"}};
    for (const auto& s : special)
        if (!src.unitDefined[s.index] || f.units[s.index].classId != s.classId)
            fault("unit " + num(s.index) + " must be " + s.what + " (class " + num(s.classId) + ")");

    for (int i = 1; i <= oobl::kMaxUnit; ++i) {
        if (!src.unitDefined[i]) continue;
        const OobUnit& u = f.units[i];
        const std::string who = "unit " + num(i) + " " + u.name + ": ";
        const std::string cls = num(u.classId);
        // The editor's checks take their numbers as text, so the weapon slots and the class are
        // converted first.
        std::array<std::string, 4> wt;
        for (int k = 0; k < 4; ++k)
            wt[k] = num(u.weapon[k]);
        std::vector<OobMessage> msgs;
        CheckUnitWeapons(f, cls, wt, &msgs);
        for (const OobMessage& m : msgs)
            fault(who + m.text);
        // A red mark from the editor is what counts as a fault; its other colours pass. The same
        // holds for the EW and rate of fire marks below.
        if (SmokeDischargerMark(cls, num(u.smokeDischargers)).edit == OobColour::Red)
            fault(who + "smoke dischargers on a class that may not carry them");
        if (EwMark(cls, num(u.ew)).edit == OobColour::Red) fault(who + "EW on a class that may not have it");
        if (RateOfFireMark(wt, num(u.rateOfFire)).edit == OobColour::Red)
            fault(who + "armed with rate of fire 1 or less");
        if (u.classId == 216) fault(who + "class 216 names no unit");
        if (u.nation != src.nation) fault(who + "belongs to another nation");
        const int fam = ClassIconFamily(u.classId);
        const bool figure = InfantryShapeNumber(u.classId, u.crew, src.nation) >= 0;
        // A unit with an infantry shape number is excused from the icon file check, unless its
        // icon family is 3. For the rest the summer, winter and desert icons must all exist,
        // including those that unit() derived.
        if (!figure || fam == 3) {
            for (int icon : {int(u.icon), int(u.winterIcon), int(u.desertIcon)})
                if (!defaultIconExists(icon))
                    fault(who + "icon " + num(icon) + " is not in the default icon files");
        }
        if (!defaultPhotoExists(u.picture)) fault(who + "photo " + num(u.picture) + " does not exist");
        // Classes 42 and 54 may cost less than 2. Any other unit below that is reported as not
        // priced, while the upper limit of 999 holds for these two as well.
        const bool free = u.classId == 42 || u.classId == 54;
        if (!free && u.cost < 2) fault(who + "not priced");
        if (u.cost > 999) fault(who + "cost above 999");
    }

    for (int i = 1; i <= oobl::kMaxFormation; ++i) {
        if (!src.formationDefined[i]) continue;
        const OobFormation& fm = f.formations[i];
        const std::string who = "formation " + num(i) + " " + fm.name + ": ";
        std::array<std::string, 10> st;
        for (int s = 0; s < 10; ++s)
            st[s] = num(fm.slot[s]);
        std::vector<OobMessage> msgs;
        // The messages count as faults only when the check as a whole fails. When it passes,
        // whatever it put in msgs is dropped.
        if (!CheckFormationRules(f, num(fm.formationType), st, &msgs))
            for (const OobMessage& m : msgs)
                fault(who + m.text);
        // Works both ways: formation 1 must have type 5, and no other formation may have it.
        if ((fm.formationType == 5) != (i == 1)) fault(who + "only formation 1 is the battalion HQ (type 5)");
        if (fm.formationType > 5) fault(who + "unknown formation type");
        if (fm.slot[0] == 0) fault(who + "slot 1 is empty");
    }
    // The stored years 46 and 120 are 1946 and 2020, the same span that form() sets when no dates
    // are given. Leaving the dates out is therefore enough to pass this part.
    if (!src.formationDefined[1] || f.formations[1].buyPage != 10 || f.formations[1].fromYear > 46 ||
        f.formations[1].toYear < 120)
        fault("formation 1 must be the battalion HQ on page 10 for every battle date");

    for (const auto& [number, slots] : src.tables)
        for (int s : formationSlots()) {
            const int v = slots[static_cast<size_t>(s)];
            // Zero and negative values name no formation and are passed over. Table values may go
            // up to 99999, so the upper limit has to be tested before the number is used as an
            // index.
            if (v > 0 && (v > oobl::kMaxFormation || !src.formationDefined[v]))
                fault("purchase table " + num(number) + " slot " + num(s) + " names formation " + num(v) +
                      ", which does not exist");
        }
    bool haveTable1 = false;
    for (const PickWindow& w : src.windows) {
        if (!src.tables.count(w.table)) fault("window names purchase table " + num(w.table) + ", not given");
        haveTable1 = haveTable1 || w.table == 1;
    }
    // Table 1 must exist even if no window names it.
    if (!src.tables.count(1)) fault("purchase table 1 (the fallback) is missing");
    (void)haveTable1;
    return faults;
}

// Runs the callback on each source that parses. A source that fails does not stop the others, but
// the result is then false. With no sources at all the result is true, which is why buildOobFiles
// keeps its own count.
bool forEachOobSource(const Ctx& ctx,
                      const std::function<bool(const std::string& name, OobSource& src)>& use) {
    bool ok = true;
    std::vector<std::string> names = ctx.listSources("oob");
    // Sorting makes the order of work and of the messages independent of how the directory was
    // listed.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The length test comes first because size() - 4 would wrap round on a shorter name.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
        std::string text;
        if (!ctx.readSource("oob/" + name, &text)) {
            ok = false;
            continue;
        }
        // Each source gets a fresh object, so no definitions carry over from one nation to the
        // next. It is released at the end of the round, so the callback must not keep the
        // reference.
        auto src = std::make_unique<OobSource>();
        std::string why;
        if (!parseOobSource(text, src.get(), &why)) {
            ctx.error("oob/" + name + ": " + why);
            ok = false;
            continue;
        }
        // The callback stands on the left of && so that it still runs after an earlier source has
        // failed.
        ok = use(name, *src) && ok;
    }
    return ok;
}

} // namespace makedata
