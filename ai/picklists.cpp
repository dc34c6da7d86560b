/*
 * Finds and loads the numbers that steer the computer's purchases, going from nation and enemy to
 * a set, from set and battle date to a table, and from table to its slots. The parsers work on
 * text alone, while the readers build the file names, load the files and report bad contents.
 * selectPurchaseTable must come first, because its result names the file that readPurchaseTable
 * opens. Each step that fails falls back to set 0, table 1 or the built-in values, so the caller
 * gets a usable result in every case.
 */
#include "ai/picklists.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/files.h"
#include "platform/win/path.h"
#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"
#include "state/state.h"

namespace {

constexpr int kMaxFormation = 999; // formation numbers of an order-of-battle file
constexpr int kMaxSet = 999;       // "PK%3.3d%3.3d.dat"
constexpr int kMaxTable = 9999;    // "P%3.3d%4.4d.dat"
constexpr int kMaxWindowLines = 300;
constexpr size_t kMaxFileBytes = 64 * 1024; // far beyond any real list

// One line of text from pos; false at the end of the text.
bool nextLine(std::string_view text, size_t* pos, std::string_view* line) {
    // A final newline gives no extra line: "5\n" holds one line, while "5\n\n" holds two, the
    // second empty.
    if (*pos >= text.size()) return false;
    size_t end = text.find('\n', *pos);
    if (end == std::string_view::npos) end = text.size();
    *line = text.substr(*pos, end - *pos);
    *pos = end + 1;
    return true;
}

// Reads whitespace-separated decimal integers of one line; false when a word is not a number
// that fits 32 bits.
int lineNumbers(std::string_view line, long* out, int max) {
    // strtol needs a terminated string, which a view into the file text is not.
    std::string buf(line);
    const char* p = buf.c_str();
    int n = 0;
    while (true) {
        while (*p == ' ' || *p == '\t' || *p == '\r')
            ++p;
        if (*p == '\0') return n;
        // More words than asked for is an error, not a cut: "5 6" with max 1 gives -1. An empty
        // line gives 0, which callers that expect a fixed count refuse as well.
        if (n == max) return -1;
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(p, &end, 10);
        // No digits, an overflow, or a value that only a 64-bit long can hold all count as bad.
        if (end == p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return -1;
        // strtol stops at the first foreign character, so without this test "12abc" would pass as
        // 12.
        if (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\r') return -1;
        out[n++] = v;
        p = end;
    }
}

bool readListFile(const char* rel, std::string* data) {
    std::string path;
    if (!winResolvePath(gameFolder(), rel, &path)) return false;
    // The limit passed is one byte above the accepted size, which leaves the test below able to
    // see an oversized file. A file that cannot be read fails without a message.
    if (!winReadFile(path, data, kMaxFileBytes + 1)) return false;
    if (data->size() > kMaxFileBytes) {
        stateMessage("Pick list %s is too large; using the defaults\n", rel);
        return false;
    }
    return true;
}

} // namespace

// Slots not set here stay 0, which for a formation means none and for a chance means it does not
// come up.
PurchaseTable defaultPurchaseTable() {
    PurchaseTable t{};
    auto set = [&t](int s, int32_t v) { t.slot[static_cast<size_t>(s)] = v; };
    set(0, 1);
    set(1, 6), set(2, 7), set(3, 1600), set(4, 20);
    set(8, 39), set(9, 4), set(16, 37), set(17, 63), set(18, 41);
    set(19, 65), set(21, 4);
    set(22, 43), set(24, 2500), set(25, 10), set(26, 2);
    set(27, 30), set(28, 33), set(29, 18), set(31, 19), set(33, 20), set(34, 29), set(36, 20);
    set(37, 49), set(38, 55), set(39, 600), set(40, 50), set(41, 56), set(42, 1000);
    set(43, 51), set(44, 57), set(45, 1500), set(46, 47), set(47, 53), set(48, 1500);
    set(64, 9), set(65, 300), set(72, 2), set(73, 850), set(81, 15), set(88, 150), set(89, 150);
    set(90, 31), set(94, 81), set(98, 34), set(100, 17), set(101, 500);
    set(109, 80), set(111, 46), set(112, 45), set(114, 30), set(115, 35);
    set(117, 8), set(118, 16), set(122, 30), set(123, 60), set(126, 3);
    set(127, 21), set(129, 300), set(139, 2), set(140, 32), set(142, 42);
    return t;
}

// Only these slots are held to the formation limit. Others hold thresholds, chances or counts and
// may be larger, such as the 2500 in slot 24 of the defaults.
bool isFormationSlot(int s) {
    switch (s) {
    case 1:
    case 2:
    case 5:
    case 8:
    case 9:
    case 10:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
    case 23:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 37:
    case 38:
    case 40:
    case 41:
    case 43:
    case 44:
    case 46:
    case 47:
    case 49:
    case 51:
    case 54:
    case 56:
    case 59:
    case 61:
    case 64:
    case 66:
    case 69:
    case 72:
    case 75:
    case 78:
    case 81:
    case 82:
    case 84:
    case 87:
    case 102:
    case 108:
    case 109:
    case 111:
    case 112:
    case 113:
    case 115:
    case 116:
    case 117:
    case 118:
    case 119:
    case 120:
    case 127:
    case 128:
    case 130:
    case 131:
    case 133:
    case 134:
    case 135:
    case 140:
    case 141:
    case 142:
    case 143:
    case 144:
    case 145:
        return true;
    default:
        return s >= 88 && s <= 100;
    }
}

// Lines count from 0. The five moved lines fill exactly the five slots 54 to 58, so no slot is
// written twice or left out.
int purchaseSlotOfFileLine(int line) {
    if (line >= 54 && line <= 56) return line + 2;
    if (line == 57) return 54;
    if (line == 58) return 55;
    return line;
}

bool parsePickListSet(std::string_view text, int enemy, int16_t* set) {
    *set = 0;
    size_t pos = 0;
    std::string_view line;
    int16_t last = 0;
    for (int i = 0; i < enemy && nextLine(text, &pos, &line); ++i) {
        long v[1];
        if (lineNumbers(line, v, 1) != 1 || v[0] < 0 || v[0] > kMaxSet) return false;
        last = static_cast<int16_t>(v[0]);
    }
    *set = last;
    return true;
}

// The first window that holds the date wins, so the order of lines matters. Each line has four
// date values and a table number.
bool parsePurchaseWindows(std::string_view text, int16_t* table) {
    *table = 1;
    size_t pos = 0;
    std::string_view line;
    for (int i = 0; i < kMaxWindowLines && nextLine(text, &pos, &line); ++i) {
        long v[5];
        if (lineNumbers(line, v, 5) != 5) return true; // a line that does not parse ends the list
        // The range checks come before the date test, so a bad number in a window that does not
        // apply still refuses the text.
        if (v[4] < 0 || v[4] > kMaxTable) return false;
        bool fits = true;
        for (int k = 0; k < 4; ++k)
            if (v[k] < INT16_MIN || v[k] > INT16_MAX) fits = false;
        if (!fits) return false;
        if (isAvailableOnBattleDate(int16_t(v[0]), int16_t(v[1]), int16_t(v[2]), int16_t(v[3]))) {
            *table = static_cast<int16_t>(v[4]);
            return true;
        }
    }
    return true;
}

bool parsePurchaseTable(std::string_view text, PurchaseTable* table) {
    // Values go into a copy, so a refused text leaves the caller's table untouched. A short text
    // leaves the remaining slots as they were.
    PurchaseTable read = *table;
    size_t pos = 0;
    std::string_view line;
    for (int i = 0; i < kPurchaseSlots && nextLine(text, &pos, &line); ++i) {
        long v[1];
        if (lineNumbers(line, v, 1) != 1) return false;
        int s = purchaseSlotOfFileLine(i);
        // Only the upper bound is tested, because 0 and negative values stand for no formation.
        if (isFormationSlot(s) && v[0] > kMaxFormation) return false;
        read.slot[static_cast<size_t>(s)] = static_cast<int32_t>(v[0]);
    }
    // The beach assault buys slot 54 + a draw below slot 55: the whole run must name formations.
    if (read.slot[54] > 0 && read.slot[55] > 0 && int64_t(read.slot[54]) + read.slot[55] - 1 > kMaxFormation)
        return false;
    *table = read;
    return true;
}

int16_t readPickListSet(int16_t nation, int16_t enemy) {
    if (nation < 1 || nation > 99 || enemy < 1 || enemy > 99) return 0;
    char rel[64];
    // Nation 5 gives PK200500.dat.
    std::snprintf(rel, sizeof(rel), "game data\\picklists\\PK2%3.3d00.dat", nation);
    std::string data;
    if (!readListFile(rel, &data)) return 0;
    int16_t set = 0;
    if (!parsePickListSet(data, enemy, &set)) {
        stateMessage("Pick list %s holds a bad set number; using the defaults\n", rel);
        return 0;
    }
    return set;
}

// Set 0 is not an error here: nation 12 then reads PK012000.dat. Likewise the fallback 1 is an
// ordinary table number, for which readPurchaseTable still tries a file.
int16_t selectPurchaseTable(int16_t nation, int16_t enemy) {
    int16_t set = readPickListSet(nation, enemy);
    if (nation < 0 || nation > 999) return 1;
    char rel[64];
    std::snprintf(rel, sizeof(rel), "game data\\picklists\\PK%3.3d%3.3d.dat", nation, set);
    std::string data;
    if (!readListFile(rel, &data)) return 1;
    int16_t table = 1;
    if (!parsePurchaseWindows(data, &table)) {
        stateMessage("Pick list %s holds a bad window; using the defaults\n", rel);
        return 1;
    }
    return table;
}

PurchaseTable readPurchaseTable(int16_t nation, int16_t tableNumber) {
    PurchaseTable t = defaultPurchaseTable();
    if (nation < 0 || nation > 999 || tableNumber < 0 || tableNumber > kMaxTable) return t;
    char rel[64];
    // Nation 12 with table 1 gives P0120001.dat.
    std::snprintf(rel, sizeof(rel), "game data\\picklists\\P%3.3d%4.4d.dat", nation, tableNumber);
    std::string data;
    if (!readListFile(rel, &data)) return t;
    if (!parsePurchaseTable(data, &t)) {
        stateMessage("Purchase table %s holds a bad value; using the defaults\n", rel);
        return defaultPurchaseTable();
    }
    return t;
}
