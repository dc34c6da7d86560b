/*
 * Fills the global state arrays directly, so that a suite can set up a small battle without
 * loading a file. StateTest gives each test a reset state and generator; MapBuilder then lays the
 * ground, and the add and make helpers fill weapon, unit type and unit slots on top of it. A
 * scripted source can replace the generator to fix the draws. The folder helpers create a new
 * directory for each call and make it the current game folder.
 */
#include "tests/support/state/state_fixtures.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <filesystem>

#include "state/helpers.h"
#include "state/hooks.h"
#include "state/oob_tables.h"

#ifdef TQZ_HAVE_OOB_FIXTURES
#include "tests/support/oobeditor/oob_fixtures.h"
#endif

namespace statefix {

// An empty queue records a non-fatal failure and yields 0, so the rule under test runs on to its
// end.
int32_t ScriptedRandom::raw15() {
    if (raw15_.empty()) {
        ADD_FAILURE() << "scripted random source ran dry after " << taken_ << " draws";
        return 0;
    }
    int32_t v = raw15_.front();
    raw15_.pop_front();
    ++taken_;
    return v;
}

int32_t ScriptedRandom::raw31() {
    if (raw31_.empty()) {
        // The count covers both queues: two 15-bit draws before this point are reported as 2.
        ADD_FAILURE() << "scripted 31-bit source ran dry after " << taken_ << " draws";
        return 0;
    }
    int32_t v = raw31_.front();
    raw31_.pop_front();
    ++taken_;
    return v;
}

void StateTest::SetUp() {
    resetGameState();
    resetStateHooks();
    setRandomSource(nullptr);
    seedRandom(1);
}

void StateTest::TearDown() {
    // The state block stays as the test left it; the next SetUp resets it.
    setRandomSource(nullptr);
    resetStateHooks();
}

BlockRec& block(int x, int y) {
    return gBlock[hexIndex(x, y)];
}

MapBuilder::MapBuilder(int width, int height) {
    gMaxX = width;
    gMaxY = height;
    // Clears the full array, not just width by height, so nothing from an earlier map remains
    // beyond the border. Only block records and terrain ids are reset here.
    for (int x = 0; x < tqz::kMapCols; ++x)
        for (int y = 0; y < tqz::kMapRows; ++y) {
            BlockRec& b = block(x, y);
            std::memset(&b, 0, sizeof(b));
            gTerId[hexIndex(x, y)] = 1;
        }
}
MapBuilder& MapBuilder::height(int x, int y, int code) {
    block(x, y).height = static_cast<int16_t>(code);
    return *this;
}
MapBuilder& MapBuilder::cover(int x, int y, int coverHeight, int density) {
    block(x, y).coverHeight = static_cast<int16_t>(coverHeight);
    block(x, y).coverDensity = static_cast<int16_t>(density);
    return *this;
}
MapBuilder& MapBuilder::smoke(int x, int y, int amount) {
    // Kept in one byte: an amount of 300 would be stored as 44.
    block(x, y).smoke = static_cast<uint8_t>(amount);
    return *this;
}
MapBuilder& MapBuilder::terrainId(int x, int y, int id) {
    gTerId[hexIndex(x, y)] = static_cast<uint16_t>(id);
    return *this;
}
MapBuilder& MapBuilder::fillTerrainId(int id) {
    for (int i = 0; i < tqz::kHexCount; ++i)
        gTerId[i] = static_cast<uint16_t>(id);
    return *this;
}
MapBuilder& MapBuilder::flags(int x, int y, uint32_t f) {
    block(x, y).terrainFlags = f;
    return *this;
}

int16_t addWeapon(int16_t slot, int16_t nation, int16_t index, uint8_t kind, uint8_t range, uint8_t warhead) {
    WeaponRec& w = gWeapon[slot];
    std::memset(&w, 0, sizeof(w));
    // Nation 2 with index 15 gives key 2015; an index of 1000 or more would run into the next
    // nation's keys.
    w.key = nation * 1000 + index;
    std::snprintf(w.name, sizeof(w.name), "Weapon %d", index);
    w.kind = kind;
    w.range = range;
    w.warheadSize = warhead;
    w.warheadCopy = warhead;
    w.inUse = 1;
    return slot;
}

int16_t addUnitType(int16_t slot, int16_t nation, int16_t index, uint8_t cls, uint8_t crew) {
    UnitTypeRec& t = gUnitType[slot];
    std::memset(&t, 0, sizeof(t));
    t.key = nation * 1000 + index;
    std::snprintf(t.name, sizeof(t.name), "Type %d", index);
    t.unitClass = cls;
    t.crew = crew;
    t.nation = static_cast<uint8_t>(nation);
    t.inUse = 1;
    return slot;
}

int16_t makeUnit(int16_t side, uint8_t cls, int16_t x, int16_t y, int16_t weapon0, int16_t weapon1) {
    int16_t u = allocateUnit(side);
    // A negative result means no unit was allocated, and it goes back to the caller unchanged.
    if (u < 0) return u;
    UnitRec& r = gUnit[u];
    std::snprintf(r.name, sizeof(r.name), "Unit %d", u);
    r.unitClass = cls;
    r.men = 4;
    r.weaponSlot[0] = weapon0;
    r.weaponSlot[1] = weapon1;
    r.inUse = 1;
    r.leader = u;
    countUnits(-1);
    // Only x decides whether the unit is placed, so a caller giving x must give y too.
    if (x >= 0) placeMapObject(u, x, y);
    return u;
}

namespace {
std::string tempFolder(const std::string& tag) {
    static int counter = 0;
    // The process id separates test processes running in parallel, the counter separates folders
    // within one process.
    std::filesystem::path p =
        std::filesystem::temp_directory_path() /
        ("tqz-state-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can be used again, so leftovers under the same name are removed first.
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p / "game data");
    return p.string();
}
} // namespace

std::string makeEmptyGameFolder(const std::string& tag) {
    std::string folder = tempFolder(tag);
    setGameFolder(folder);
    return folder;
}

std::string makeGameFolderWithOob(std::initializer_list<int> nations) {
    std::string folder = makeEmptyGameFolder("oob");
    std::filesystem::create_directories(std::filesystem::path(folder) / "game data" / "oobs");
#ifdef TQZ_HAVE_OOB_FIXTURES
    for (int n : nations)
        oobfix::writeSmallOob(folder + "/game data/oobs", n);
#else
    (void)nations;
    // The test is marked failed but still receives a folder, with an empty "oobs" directory.
    ADD_FAILURE() << "order-of-battle fixtures are not built (add oobeditor to TQZ_DIRS)";
#endif
    return folder;
}

} // namespace statefix
