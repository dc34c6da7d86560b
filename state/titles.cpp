/*
 * Moves 200-byte title blocks between four global buffers and small per-slot files, and writes the
 * user-campaign record whole. Title reads go through openDataFile and then titleFromBytes; writes
 * go through writeNamed, which resolves the name, makes the folder and replaces the file. A title
 * writer stores whatever its family's buffer holds at that moment, so reading another slot in
 * between changes what gets written. The nation-name callback and the campaign record are
 * registered pointers, null until set.
 */
#include "state/titles.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/win/files.h"
#include "platform/win/path.h"
#include "shell/datafile.h"
#include "state/state.h"

char gSaveTitle[kTitleSize];
char gMapTitle[kTitleSize];
char gScenarioTitle[kTitleSize];
char gTournamentTitle[kTitleSize];

namespace {
NationNameFn sNationName = nullptr;
uint8_t* sUserCampaign = nullptr;

// Reads up to 200 bytes into a cleared buffer; the last byte always ends the string.
void readTitle(char* buf, const char* pattern, int slot) {
    // Cleared before the open, so a missing file leaves an empty title and not the previous row's
    // text.
    std::memset(buf, 0, kTitleSize);
    std::FILE* f = openDataFile(pattern, slot);
    if (!f) return;
    uint8_t bytes[kTitleSize];
    const size_t got = std::fread(bytes, 1, kTitleSize, f);
    std::fclose(f);
    titleFromBytes(buf, bytes, got);
}

bool writeNamed(const char* name, const void* data, size_t n) {
    std::string real;
    if (!resolveNewGamePath(name, &real)) return false;
    // The result is not checked here; the caller learns of a failure from the write that follows.
    winCreateDirectories(winPathFolder(real));
    return winWriteFileAtomic(real, std::string(static_cast<const char*>(data), n));
}

bool writeTitle(const char* buf, const char* pattern, int slot) {
    char name[260];
    std::snprintf(name, sizeof name, pattern, slot);
    // The full block is written whatever the text length, zero padding included.
    return writeNamed(name, buf, kTitleSize);
}

// Slot 7 gives "saved games/TqSv007.cmt", or "PBEM Games/TqEml007.cmt" for an e-mail game.
const char* saveTitlePattern(bool isEmail, bool data) {
    if (isEmail) return data ? "PBEM Games/TqEml%.3d.dat" : "PBEM Games/TqEml%.3d.cmt";
    return data ? "saved games/TqSv%3.3d.dat" : "saved games/TqSv%3.3d.cmt";
}

const char* nationName(int n) {
    // A null must not get through, because the result is printed with %s.
    const char* s = sNationName ? sNationName(n) : nullptr;
    return s ? s : "";
}
} // namespace

void readSaveTitle(int slot, bool isEmail) {
    readTitle(gSaveTitle, saveTitlePattern(isEmail, false), slot);
}
bool writeSaveTitle(int slot, bool isEmail) {
    return writeTitle(gSaveTitle, saveTitlePattern(isEmail, false), slot);
}
bool saveTitleWritable(int slot, bool isEmail) {
    char name[260];
    std::snprintf(name, sizeof name, saveTitlePattern(isEmail, false), slot);
    std::string real;
    if (!resolveNewGamePath(name, &real)) return false;
    if (winFileExists(real)) return winIsRegularFile(real) && ::access(real.c_str(), W_OK) == 0;
    const std::string folder = winPathFolder(real);
    // The folder is made before the test, since access fails on a path that does not exist.
    winCreateDirectories(folder);
    return ::access(folder.c_str(), W_OK) == 0;
}
void readMapTitle(int slot) {
    readTitle(gMapTitle, "maps/tqmap%2.2d.cmt", slot);
}
bool writeMapTitle(int slot) {
    return writeTitle(gMapTitle, "maps/tqmap%2.2d.cmt", slot);
}
void readScenarioTitle(int slot) {
    readTitle(gScenarioTitle, "scenarios/tqscn%3.3d.cmt", slot);
}
bool writeScenarioTitle(int slot) {
    return writeTitle(gScenarioTitle, "scenarios/tqscn%3.3d.cmt", slot);
}
void readTournamentTitle(int slot) {
    readTitle(gTournamentTitle, "Tournaments/TqTScn%3.3d.cmt", slot);
    // The placeholder goes into the shared buffer itself, so writing the slot straight afterwards
    // would store that text.
    if (!gTournamentTitle[0]) std::snprintf(gTournamentTitle, kTitleSize, "Tournament-%d (empty)", slot);
}
bool writeTournamentTitle(int slot) {
    return writeTitle(gTournamentTitle, "Tournaments/TqTScn%3.3d.cmt", slot);
}

void makeDefaultSaveTitle(char* out, size_t cap) {
    // Turn 12, month 9, year 39, "Germany" and "Poland" give "T12, Ger vs Pol, 9/1939" plus the
    // mark. The mark comes last, so a cap too small for the whole line drops it and
    // isGeneratedTitle then takes the title for a typed one.
    std::snprintf(out, cap, "T%d%s, %3.3s vs %3.3s, %d/%d%c", gScenario.currentTurn,
                  gSpecialBattle ? "(S)" : "", nationName(gScenario.nation[0]),
                  nationName(gScenario.nation[1]), gScenario.month, gScenario.year + 1900,
                  kGeneratedTitleMark);
}

bool isGeneratedTitle(const char* title) {
    size_t n = std::strlen(title);
    // The empty case is tested first, which also keeps n - 1 from wrapping.
    return n == 0 || title[n - 1] == kGeneratedTitleMark;
}

void setTitleNationNames(NationNameFn fn) {
    sNationName = fn;
}

// Only the pointer is kept: the record must stay alive and hold kUserCampaignSize bytes, and a
// later write takes its contents as they are then.
void setUserCampaignRecord(uint8_t* record) {
    sUserCampaign = record;
}

bool writeUserCampaign(int campaign) {
    if (!sUserCampaign) return false;
    char name[260];
    std::snprintf(name, sizeof name, "campaigns/ucamp%3.3d.dat", campaign);
    return writeNamed(name, sUserCampaign, kUserCampaignSize);
}

void readUserCampaignName(int campaign, char* out, size_t cap) {
    if (cap == 0) return;
    out[0] = 0;
    std::FILE* f = openDataFile("campaigns/ucamp%3.3d.dat", campaign);
    if (!f) return;
    // Only the name is wanted: it starts at byte 1 of the record.
    uint8_t buf[256];
    const size_t got = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    userCampaignNameFromBytes(buf, got, out, cap);
}

void titleFromBytes(char* buf, const uint8_t* data, size_t n) {
    std::memset(buf, 0, kTitleSize);
    // With 200 or more bytes, 200 are copied and the last is then overwritten, leaving at most 199
    // characters.
    std::memcpy(buf, data, n < static_cast<size_t>(kTitleSize) ? n : kTitleSize);
    buf[kTitleSize - 1] = 0;
}

void userCampaignNameFromBytes(const uint8_t* data, size_t n, char* out, size_t cap) {
    if (cap == 0) return;
    out[0] = 0;
    // One byte larger than the most that is copied, so a zero always follows the data.
    char buf[257] = {};
    const size_t got = n < sizeof buf - 1 ? n : sizeof buf - 1;
    std::memcpy(buf, data, got);
    if (got < 2) return;
    std::snprintf(out, cap, "%s", buf + 1);
}
