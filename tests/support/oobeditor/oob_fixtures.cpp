/*
 * Builds a fixed order-of-battle file in memory and hands it to tests as records, as image bytes
 * or as a file on disk. The records are filled through small builders, encoded into the image and
 * decoded back, so records and image agree before a test touches them. A second pair of functions
 * stamps a seeded pattern on the bytes the decoders skip and later checks that it survived; both
 * walk the same list of ranges. Stamp only after building, because building replaces the whole
 * file object, image included.
 */
#include "tests/support/oobeditor/oob_fixtures.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <memory>
#include <utility>

#include <unistd.h>

using namespace oobl;

namespace oobfix {
namespace {

// A run of len bytes starting at image offset begin; the loops below stop before begin + len, so
// adjacent ranges do not overlap.
struct Range {
    uint32_t begin, len;
};

// Every byte range of the image that the decoders never look at.
std::vector<Range> undecodedRanges() {
    std::vector<Range> r;
    // Each pair is a column's start and the width in bytes of one entry, so the pair covers entry
    // 0 alone. A width that is too large would reach into entry 1. A column left out of this table
    // is neither patterned nor checked, so a change to it would pass unnoticed.
    const std::pair<uint32_t, uint32_t> columns[] = {
        {kWpnName, kNameLen},    {kWpnClass, 1},        {kWpnSize, 1},
        {kWpnWarhead, 1},        {kWpnPen, 2},          {kWpnKill, 2},
        {kWpnAccuracy, 1},       {kWpnRange, 1},        {kWpnSabotRange, 1},
        {kWpnSabotPen, 1},       {kWpnHeatPen, 1},      {kUnitName, kNameLen},
        {kUnitClass, 1},         {kUnitReservedA, 1},   {kUnitSize, 1},
        {kUnitCrew, 1},          {kUnitWeapon, 4},      {kUnitRounds, 8},
        {kUnitSpeed, 1},         {kUnitArmour, 14},     {kUnitEra, 7},
        {kUnitRadio, 1},         {kUnitFirstYear, 1},   {kUnitLastYear, 1},
        {kUnitCost, 2},          {kUnitNation, 1},      {kUnitPicture, 2},
        {kUnitVision, 1},        {kUnitFireControl, 1}, {kUnitSabotRounds, 1},
        {kUnitHeatRounds, 1},    {kUnitRateOfFire, 1},  {kUnitStabiliser, 1},
        {kUnitRangeFinder, 1},   {kUnitEw, 1},          {kUnitLiftCapacity, 1},
        {kUnitSurvivability, 1}, {kUnitLoadCost, 1},    {kUnitIcon, 2},
        {kUnitSwimSpeed, 1},     {kUnitMoveClass, 1},   {kUnitSmokeDischargers, 1},
        {kUnitFirstMonth, 1},    {kUnitLastMonth, 1},   {kUnitSound, 1},
        {kUnitWeaponSound, 4},   {kUnitReservedB, 1},   {kUnitWinterIcon, 2},
        {kUnitDesertIcon, 2},    {kFormName, kNameLen}, {kFormCountry, 1},
        {kFormFromYear, 1},      {kFormToYear, 1},      {kFormBuyPage, 1},
        {kFormType, 1},          {kFormSlot, 20},       {kFormFromMonth, 1},
        {kFormToMonth, 1},       {kFormExpMod, 1},      {kFormMorMod, 1},
    };
    for (auto [base, width] : columns)
        r.push_back({base, width}); // entry 0
    // From here on the ranges are whole blocks, not single entries: this column takes one byte for
    // each weapon entry, the slope column kUnitSlopeW bytes for each unit entry.
    r.push_back({kWpnReserved, kWeaponEntries});
    r.push_back({kUnitSlope, kUnitSlopeW * kUnitEntries});
    r.push_back({kWpnUnread, kWpnUnreadLen});
    r.push_back({kUnitUnread, kUnitUnreadLen});
    r.push_back({kFormUnread, kFormUnreadLen});
    return r;
}

// Depends on seed and offset alone, so the check can recompute each byte without keeping a copy.
// The unsigned arithmetic wraps by design. For seed 0 and offset 0, x starts as 0x9e37, the shift
// gives 4, the xor leaves 0x9e33, and the low byte returned is 0x33.
uint8_t patternByte(uint32_t seed, uint32_t offset) {
    uint32_t x = seed * 2654435761u ^ (offset * 40503u + 0x9e37u);
    x ^= x >> 13;
    return static_cast<uint8_t>(x | 1); // never zero, so a cleared byte shows
}

// Derives the values a test does not choose: the warhead is half the size, rounded down, and the
// kill values follow from the penetrations. The 105mm L7, with size 105, hePen 20 and apPen 40,
// gets warhead 52, heKill 21 and apKill 20.
OobWeapon weapon(const char* name, uint8_t cls, uint8_t range, uint8_t size, uint8_t hePen, uint8_t apPen) {
    OobWeapon w;
    w.name = name;
    w.weaponClass = cls;
    w.range = range;
    w.size = size;
    w.warheadSize = static_cast<uint8_t>(size / 2);
    w.hePen = hePen;
    w.heKill = static_cast<uint8_t>(hePen + 1);
    w.apPen = apPen;
    w.apKill = static_cast<uint8_t>(apPen / 2);
    w.accuracy = 10;
    return w;
}

// Sets the service period to whole years, January of the first to December of the last; a caller
// that needs other months overwrites them afterwards, as unit 8 does.
OobUnit unit(const char* name, uint8_t cls, uint8_t nation, uint8_t firstYear, uint8_t lastYear) {
    OobUnit u;
    u.name = name;
    u.classId = cls;
    u.nation = nation;
    u.firstYear = firstYear;
    u.lastYear = lastYear;
    u.firstMonth = 1;
    u.lastMonth = 12;
    return u;
}

// Fills the slots from the front in list order; slots beyond the list keep the record's default.
// The dates are the same for every formation, from month 1 of year 60 to month 12 of year 120.
OobFormation formation(const char* name, uint8_t country, uint8_t type, uint8_t buyPage,
                       std::initializer_list<uint16_t> slots) {
    OobFormation r;
    r.name = name;
    r.country = country;
    r.formationType = type;
    r.buyPage = buyPage;
    r.fromYear = 60;
    r.fromMonth = 1;
    r.toYear = 120;
    r.toMonth = 12;
    int k = 0;
    for (uint16_t s : slots)
        r.slot[k++] = s;
    return r;
}

} // namespace

void makeSmallOob(OobFile& f, int nation) {
    // Unit and formation records hold the nation in one byte while the file header keeps 16 bits,
    // so the two agree only for nations 0 to 255.
    auto n = static_cast<uint8_t>(nation);
    // Starts from a fresh object so that nothing from an earlier use of f remains; entries not
    // assigned below, such as unit 7, stay at their defaults.
    f = OobFile{};
    f.nation = static_cast<uint16_t>(nation);
    f.fileName = ObatFileNameOf(nation);
    f.comment = "Test file";
    f.weapons[1] = weapon("Rifle", 1, 3, 1, 2, 1);
    f.weapons[2] = weapon("LMG", 2, 5, 2, 3, 2);
    f.weapons[3] = weapon("105mm L7", 6, 20, 105, 20, 40);
    f.weapons[3].sabotRange = 15;
    f.weapons[3].sabotPen = 45;
    f.weapons[3].heatPen = 38;
    f.weapons[4] = weapon("Milan", 13, 18, 10, 5, 222);
    f.weapons[5] = weapon("500lb Bomb", 11, 1, 200, 60, 0);

    f.units[1] = unit("Rifle Squad", 1, n, 60, 120);
    f.units[1].crew = 9;
    f.units[1].weapon = {1, 2, 0, 0};
    f.units[1].rounds[0] = {30, 0};
    f.units[1].rounds[1] = {20, 0};
    f.units[1].speed = 4;
    f.units[1].cost = 12;
    f.units[2] = unit("Leopard 1", 13, n, 65, 100);
    f.units[2].crew = 4;
    f.units[2].weapon = {3, 0, 0, 0};
    f.units[2].rounds[0] = {20, 30};
    f.units[2].sabotRounds = 10;
    f.units[2].heatRounds = 5;
    f.units[2].cost = 120;
    f.units[2].speed = 30;
    f.units[2].icon = 69;
    f.units[2].picture = 123;
    f.units[2].armour[kArmourSteel] = {10, 4, 2, 12, 5, 3, 1};
    f.units[2].armour[kArmourHeat] = {11, 5, 3, 13, 6, 4, 1};
    f.units[2].era = {0, 0, 0, 0, 0, 0, 0};
    f.units[2].smokeDischargers = 8;
    f.units[2].fireControl = 5;
    f.units[2].reservedA = 7;
    f.units[2].reservedB = 9;
    f.units[2].winterIcon = 70;
    f.units[2].desertIcon = 71;
    f.units[3] = unit("Milan Team", 2, n, 75, 120);
    f.units[3].crew = 2;
    f.units[3].weapon = {4, 0, 0, 0};
    f.units[3].rounds[0] = {0, 6};
    f.units[4] = unit("Truck", 26, n, 50, 120);
    f.units[4].crew = 1;
    f.units[4].liftCapacity = 10;
    f.units[5] = unit("Bo-105", 53, n, 80, 120);
    f.units[5].weapon = {4, 0, 0, 0};
    f.units[5].rounds[0] = {0, 6};
    // The nation is the literal 12 instead of n, which makes this unit foreign for every file
    // except that of nation 12.
    f.units[6] = unit("T-55", 13, 12, 60, 110);
    f.units[6].weapon = {3, 0, 0, 0};
    f.units[8] = unit("HQ Section", 1, n, 70, 90);
    f.units[8].radio = 13;
    f.units[8].firstMonth = 3;
    f.units[8].lastMonth = 9;
    f.units[8].crew = 5;
    f.units[8].weapon = {1, 0, 0, 0};

    f.formations[1] = formation("Bn HQ", n, 5, 10, {8, 1004});
    f.formations[2] = formation("Tank Plt", n, 1, 1, {2, 2, 2});
    f.formations[3] = formation("Rifle Plt", n, 1, 3, {1, 1, 1, 4});
    f.formations[4] = formation("Mech Coy", n, 2, 3, {8, 1002, 1003, 1003});
    f.formations[5] = formation("Air Mix", n, 1, 3, {5, 2});

    // Leave the records exactly as reading the encoded image gives them.
    oobEncodeAll(f);
    // The decoder writes into f, so its input is copied out of f.image first.
    std::vector<uint8_t> bytes(f.image.begin(), f.image.end());
    oobDecodeImage(bytes, static_cast<uint16_t>(nation), f, nullptr);
    f.fileName = ObatFileNameOf(nation);
}

// Changes only the image, not the decoded records.
void patternUndecoded(OobFile& f, uint32_t seed) {
    for (const Range& r : undecodedRanges())
        for (uint32_t o = r.begin; o < r.begin + r.len; ++o)
            f.image[o] = patternByte(seed, o);
}

// The image must be long enough to hold the furthest range, since no length is passed. One
// differing byte is enough for false.
bool undecodedMatches(const uint8_t* image, uint32_t seed) {
    for (const Range& r : undecodedRanges())
        for (uint32_t o = r.begin; o < r.begin + r.len; ++o)
            if (image[o] != patternByte(seed, o)) return false;
    return true;
}

std::vector<uint8_t> smallOobBytes(int nation) {
    auto f = std::make_unique<OobFile>();
    makeSmallOob(*f, nation);
    return std::vector<uint8_t>(f->image.begin(), f->image.end());
}

// The process id separates test programs running at once, and the counter separates calls within
// one program; it is shared by all tags. A folder left by an earlier process with the same id is
// removed first, ignoring errors, while a failure to create the new one throws.
std::string makeTempFolder(const std::string& tag) {
    static std::atomic<int> counter{0};
    namespace fs = std::filesystem;
    fs::path p = fs::temp_directory_path() /
                 ("tqz_oob_" + tag + "_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p);
    return p.string();
}

std::string lowerCased(std::string path) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    for (char& c : path)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path;
}

// Returns an empty string when the write fails, so a test should check the path before using it.
std::string writeSmallOob(const std::string& folder, int nation) {
    auto f = std::make_unique<OobFile>();
    makeSmallOob(*f, nation);
    std::string path = folder + "/" + ObatFileNameOf(nation);
    if (oobWritePath(*f, path) != OobStatus::Ok) return "";
    return path;
}

} // namespace oobfix
