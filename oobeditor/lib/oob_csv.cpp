/*
 * Turns a loaded file into three comma-separated texts, for units, weapons and formations, and
 * writes them to disk. Each text starts with a header line, followed by one line per record
 * number, used or not, so a line's place gives its slot. The text functions send their fields
 * through a Row, which owns the tail of the text until it is destroyed. The dump functions on top
 * build the file names, count successes and collect failure messages.
 */
#include "oobeditor/lib/oob_csv.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "oobeditor/lib/oob_io.h"
#include "oobeditor/lib/oob_vocab.h"

namespace {

// At least two digits: nation 7 gives "07", so its unit file is "obatDUMP07unit.csv".
std::string two(int nation) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2d", nation);
    return buf;
}

// Lines of fields, each followed by a comma, gathered in a buffer that goes onto the text when it is
// full and when the row is done: a dump has a few thousand lines of some seventy fields, and an
// append to the text for each field cost more than the fields.
class Row {
  public:
    explicit Row(std::string& out) : out_(out) {}
    // The last part of the text reaches the string only here, so the text is complete once the Row
    // has gone out of scope.
    ~Row() { flush(); }
    // A copy would hold the same waiting characters and add them to the text a second time.
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;
    Row& add(std::string_view s) {
        put(s);
        return put(',');
    }
    Row& add(int v) {
        char buf[16];
        char* e = buf + sizeof buf;
        char* p = e;
        // Negating as unsigned keeps the lowest int valid, whose positive value does not fit an
        // int.
        unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        // Digits come out last first, so they are written backwards from the end of the buffer:
        // -45 stores 5, then 4, then the sign. The loop body runs once even for 0, which gives "0"
        // and not an empty field.
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        if (v < 0) *--p = '-';
        return add(std::string_view(p, static_cast<size_t>(e - p)));
    }
    // "[name]," as one field.
    Row& addBracketed(std::string_view s) {
        put('[');
        put(s);
        put(']');
        return put(',');
    }
    // The fields every line starts with: nation, nation name, slot.
    Row& start(std::string_view nationFields, int slot) {
        // Uses put and not add, because the prepared nation fields already end with their comma.
        put(nationFields);
        return add(slot);
    }
    // Adds no comma before the line end: the last field has already brought its own.
    void endLine(std::string_view tail = {}) {
        put(tail);
        put('\r');
        put('\n');
    }

  private:
    Row& put(char c) {
        // Makes room before storing, so used_ stays within 0..4096 and the subtraction in the
        // other put cannot go below zero.
        if (used_ == sizeof buf_) flush();
        buf_[used_++] = c;
        return *this;
    }
    void put(std::string_view s) {
        if (s.empty()) return; // an empty field may have no text at all (memcpy takes no null)
        // Text that does not fit sends the waiting characters out first, which keeps the order.
        // Only a piece longer than the whole buffer then goes straight to the string; one of
        // exactly 4096 characters still fits.
        if (s.size() > sizeof buf_ - used_) {
            flush();
            if (s.size() > sizeof buf_) {
                out_ += s;
                return;
            }
        }
        std::memcpy(buf_ + used_, s.data(), s.size());
        used_ += s.size();
    }
    void flush() {
        out_.append(buf_, used_);
        used_ = 0;
    }
    std::string& out_;
    size_t used_ = 0;
    char buf_[4096];
};

// Room for a dump's lines in one allocation: unused records take about half of this.
void reserveLines(std::string& out, int lines, size_t longestUnused) {
    // Only a size hint: a longer dump still works, with further allocations.
    out.reserve(out.size() + static_cast<size_t>(lines) * 2 * longestUnused);
}

// Built once per dump and repeated on each line, which saves looking up the nation's name for
// every record.
std::string nationFields(const OobFile& f) {
    return std::to_string(f.nation) + "," + NationName(f.nation) + ",";
}

void headerLine(std::string& out, const std::vector<const char*>& names, bool commaAfterLast) {
    for (size_t i = 0; i < names.size(); ++i) {
        out += names[i];
        if (i + 1 < names.size() || commaAfterLast) out += ',';
    }
    out += "\r\n";
}

// Most records of a file are unused: the end of their line is put on in one piece.
void unusedLine(Row& row, int fillers) {
    // Made once at the longest length and then cut to size, so fillers may not exceed 128.
    static const std::string tail = [] {
        std::string t = "XUNUSEDX,";
        for (int i = 0; i < 128; ++i)
            t += "-,";
        return t;
    }();
    // "XUNUSEDX," takes 9 characters and each filler 2. With 12 fillers, 9 + 24 = 33 characters
    // are put on.
    row.endLine(std::string_view(tail).substr(0, 9 + 2 * static_cast<size_t>(fillers)));
}

// Weapon number 0 or one beyond the table gives an empty field. The view points into f, so it
// holds only while f is unchanged.
std::string_view weaponNameOf(const OobFile& f, int w) {
    return (w >= 1 && w <= oobl::kMaxWeapon) ? std::string_view(f.weapons[w].name) : std::string_view();
}

// On failure the message is filled in only if the caller asked for one.
bool writeText(const std::string& path, const std::string& text, std::string* message) {
    if (oobWriteFileAtomic(path, text.data(), text.size())) return true;
    if (message) *message = "Unable to open csv output file " + path;
    return false;
}

} // namespace

std::string CsvUnitFileName(int nation) {
    return "obatDUMP" + two(nation) + "unit.csv";
}
std::string CsvWeaponFileName(int nation) {
    return "obatDUMP" + two(nation) + "wpns.csv";
}
std::string CsvFormationFileName(int nation) {
    return "obatDUMP" + two(nation) + "fmns.csv";
}

std::string CsvUnitsText(const OobFile& f) {
    std::string out;
    CsvUnitsText(f, &out);
    return out;
}

// Replaces whatever the string held, so a caller can use one string for several dumps.
void CsvUnitsText(const OobFile& f, std::string* text) {
    std::string& out = *text;
    out.clear();
    headerLine(out,
               {"Nation ID",
                "Nationality",
                "OB Slot No",
                "Name",
                "Nation",
                "Class ID",
                "Class",
                "Cost",
                "Size",
                "Crew",
                "Speed",
                "Swim Spd",
                "Move Class ID",
                "Move Class",
                "Radio%",
                "Survivability",
                "Lift Cap",
                "Load Cost",
                "1st Month Avail",
                "1st Year Avail",
                "Last Month Avail",
                "Last Year Avail",
                "Fire Control",
                "Stabiliser",
                "Vision",
                "Nr S/D",
                "Rate of Fire",
                "EW",
                "Range Finder",
                "Weapon 1",
                "Wpn 1 Name",
                "Wpn1 HE Rds",
                "Wpn1 AP Rds",
                "Wpn1 HEAT Rds",
                "Wpn1 SABOT Rds",
                "Wpn1 Sound",
                "Weapon 2",
                "Wpn 2 Name",
                "Wpn2 HE Rds",
                "Wpn2 AP Rds",
                "Wpn2 Sound",
                "Weapon 3",
                "Wpn 3 Name",
                "Wpn3 HE Rds",
                "Wpn3 AP Rds",
                "Wpn3 Sound",
                "Weapon 4",
                "Wpn 4 Name",
                "Wpn4 HE Rds",
                "Wpn4 AP Rds",
                "Wpn4 Sound",
                "Steel HF",
                "Steel HS",
                "Steel HR",
                "Steel TF",
                "Steel TS",
                "Steel TR",
                "Steel Top",
                "HEAT HF",
                "HEAT HS",
                "HEAT HR",
                "HEAT TF",
                "HEAT TS",
                "HEAT TR",
                "HEAT Top",
                "ERA HF",
                "ERA HS",
                "ERA HR",
                "ERA TF",
                "ERA TS",
                "ERA TR",
                "ERA Top",
                "Unit Sound",
                "Graphic (Icon) ID",
                "Picture (LBM) ID"},
               false);
    reserveLines(out, oobl::kMaxUnit, 192);
    // The header goes onto the string directly, so it must be finished before the Row starts.
    // While the Row lives, nothing else may append to the string, or the order of the text would
    // break.
    const std::string lead = nationFields(f);
    Row row(out);
    for (int i = 1; i <= oobl::kMaxUnit; ++i) {
        const OobUnit& u = f.units[i];
        row.start(lead, i);
        // An empty name marks an unused record. The marker plus 71 fillers make 72 fields, the
        // same count a used unit writes after its slot number, so the columns stay in line.
        if (u.name.empty()) {
            unusedLine(row, 71);
            continue;
        }
        // From here the order of the calls is the column order of the header; a field added or
        // moved in one needs the same change in the other.
        row.add(u.name).add(u.nation).add(u.classId).add(UnitClassName(u.classId)).add(u.cost);
        row.add(u.size)
            .add(u.crew)
            .add(u.speed)
            .add(u.swimSpeed)
            .add(u.moveClass)
            .add(MoveClassName(u.moveClass));
        row.add(u.radio).add(u.survivability).add(u.liftCapacity).add(u.loadCost);
        row.add(u.firstMonth).add(u.firstYear).add(u.lastMonth).add(u.lastYear);
        row.add(u.fireControl).add(u.stabiliser).add(u.vision).add(u.smokeDischargers).add(u.rateOfFire);
        row.add(u.ew).add(u.rangeFinder);
        for (int w = 0; w < 4; ++w) {
            row.add(u.weapon[w]).add(weaponNameOf(f, u.weapon[w])).add(u.rounds[w][0]).add(u.rounds[w][1]);
            // Only weapon 1 has HEAT and SABOT columns, and they stand between its rounds and its
            // sound.
            if (w == 0) row.add(u.heatRounds).add(u.sabotRounds);
            row.add(u.weaponSound[w]);
        }
        // Row 0 fills the Steel columns and row 1 the HEAT columns, each with the seven faces from
        // HF to Top.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 7; ++k)
                row.add(u.armour[r][k]);
        for (int k = 0; k < 7; ++k)
            row.add(u.era[k]);
        row.add(u.unitSound).add(u.icon).add(u.picture);
        row.endLine();
    }
}

std::string CsvWeaponsText(const OobFile& f) {
    std::string out;
    CsvWeaponsText(f, &out);
    return out;
}

void CsvWeaponsText(const OobFile& f, std::string* text) {
    std::string& out = *text;
    out.clear();
    headerLine(out,
               {"Nation ID", "Nationality", "OB Slot No", "Name", "Weapon Class", "Weapon Size",
                "Warhead Size", "HE Pen", "HE Kill", "AP Pen", "AP Kill", "Accuracy", "Range", "Sabot Range",
                "Sabot Pen", "HEAT Pen"},
               true);
    reserveLines(out, oobl::kMaxWeapon, 64);
    const std::string lead = nationFields(f);
    Row row(out);
    for (int i = 1; i <= oobl::kMaxWeapon; ++i) {
        const OobWeapon& w = f.weapons[i];
        row.start(lead, i);
        if (w.name.empty()) {
            // The marker and 12 fillers match the 13 fields of a used weapon.
            unusedLine(row, 12);
            continue;
        }
        row.add(w.name).add(w.weaponClass).add(w.size).add(w.warheadSize).add(w.hePen).add(w.heKill);
        row.add(w.apPen)
            .add(w.apKill)
            .add(w.accuracy)
            .add(w.range)
            .add(w.sabotRange)
            .add(w.sabotPen)
            .add(w.heatPen);
        row.endLine();
    }
}

std::string CsvFormationsText(const OobFile& f) {
    std::string out;
    CsvFormationsText(f, &out);
    return out;
}

void CsvFormationsText(const OobFile& f, std::string* text) {
    std::string& out = *text;
    out.clear();
    // Put together on the first call and kept, since the text does not depend on the file.
    static const std::string header = [] {
        std::vector<std::string> names = {"Nation ID",   "Nationality",   "OB Slot No",    "Name",
                                          "Country",     "Form Type",     "FT Desc",       "Buy Page",
                                          "BP Desc",     "Avail From Mo", "Avail From Yr", "Avail To Mo",
                                          "Avail To Yr", "Exp Mod",       "Mor Mod"};
        for (int s = 1; s <= 9; ++s) {
            names.push_back("Subunit 0" + std::to_string(s));
            names.push_back("Description" + std::to_string(s));
        }
        // The tenth pair stands outside the loop because the loop's "0" prefix would turn 10 into
        // "010"; its description column also carries no number.
        names.push_back("Subunit 10");
        names.push_back("Description");
        // The pointers lead into the strings of names, so they are taken only after the last
        // push_back. Growing the vector later could move the strings and leave the pointers
        // dangling.
        std::vector<const char*> ptrs;
        for (const std::string& n : names)
            ptrs.push_back(n.c_str());
        std::string h;
        headerLine(h, ptrs, true);
        return h;
    }();
    out += header;
    reserveLines(out, oobl::kMaxFormation, 112);
    const std::string lead = nationFields(f);
    Row row(out);
    for (int i = 1; i <= oobl::kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        row.start(lead, i);
        if (r.name.empty()) {
            // The marker and 31 fillers equal a used line's 12 fields plus two for each of the ten
            // slots.
            unusedLine(row, 31);
            continue;
        }
        row.add(r.name).add(r.country).add(r.formationType).add(FormationTypeName(r.formationType));
        row.add(r.buyPage)
            .add(BuyPageName(r.buyPage))
            .add(r.fromMonth)
            .add(r.fromYear)
            .add(r.toMonth)
            .add(r.toYear);
        row.add(r.expMod).add(r.morMod);
        // Each code gives two fields, the number and a name. Code 5 gives "5," and unit 5's name
        // in brackets; code 1005 gives "1005," and formation 5's name without them. Codes that
        // name neither, such as 0 or 1000, still get an empty second field to hold the column.
        for (uint16_t code : r.slot) {
            row.add(code);
            if (code >= 1 && code <= 999)
                row.addBracketed(f.units[code].name);
            else if (code >= 1001 && code <= 1999)
                row.add(f.formations[code - 1000].name);
            else
                row.add(std::string_view());
        }
        row.endLine();
    }
}

bool DumpUnitsCsv(const OobFile& f, const std::string& path, std::string* message) {
    return writeText(path, CsvUnitsText(f), message);
}
bool DumpWeaponsCsv(const OobFile& f, const std::string& path, std::string* message) {
    return writeText(path, CsvWeaponsText(f), message);
}
bool DumpFormationsCsv(const OobFile& f, const std::string& path, std::string* message) {
    return writeText(path, CsvFormationsText(f), message);
}

// Returns how many of the three files were written, 0 to 3. A failed file does not stop the
// others. The copy lets the nation be changed without touching the caller's file.
int DumpObatCsv(const OobFile& f, int nation, const std::string& folder, std::vector<std::string>* messages) {
    // The rows carry the nation the dump is made for.
    auto copy = std::make_unique<OobFile>(f);
    copy->nation = static_cast<uint16_t>(nation);
    int written = 0;
    std::string msg;
    // The dump call is an argument, so it has run and filled msg before this body reads it.
    // Without a message list, a failure shows only in the lower count.
    auto note = [&](bool ok) {
        if (ok)
            ++written;
        else if (messages)
            messages->push_back(msg);
    };
    note(DumpUnitsCsv(*copy, oobJoin(folder, CsvUnitFileName(nation)), &msg));
    note(DumpWeaponsCsv(*copy, oobJoin(folder, CsvWeaponFileName(nation)), &msg));
    note(DumpFormationsCsv(*copy, oobJoin(folder, CsvFormationFileName(nation)), &msg));
    return written;
}

// Uses f as working space, reading one nation after another into it, so the caller should not pass
// a file whose records are still needed. Returns the number of nations read and dumped.
int DumpAllObatCsv(OobFile& f, const std::string& folder, std::vector<std::string>* messages,
                   const std::function<void(const std::string&)>& progress) {
    int dumped = 0;
    for (int n = 1; n <= 99; ++n) {
        // Numbers without a file are passed over without a message, while a file that exists but
        // cannot be read is reported.
        if (!ObatFileExists(folder, n)) continue;
        std::string msg;
        if (ReadObatFile(f, folder, n, &msg) != OobStatus::Ok) {
            if (messages) messages->push_back(msg);
            continue;
        }
        // The count of files written is not used here: a nation whose files could not be written
        // still counts as dumped, and only the messages tell of it.
        DumpObatCsv(f, n, folder, messages);
        ++dumped;
        // Tested first because calling an empty std::function throws. The call comes after the
        // nation's files have been handled, and not for one that failed to read.
        if (progress) progress("Processing OOB Number " + std::to_string(n));
    }
    return dumped;
}
