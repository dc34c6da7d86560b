/*
 * Builds a full battle state from a seed and takes byte snapshots of it for the save and recorder
 * tests. fillBattleState first puts noise into the records and then overwrites the fields that a
 * load checks, so the state is varied and still accepted. The snapshot helpers walk a chunk list
 * in slot order through the chunk table, and they skip the same entries, which is what lets
 * firstDifference turn a byte position back into a chunk name. SaveTest sets up the folder, pool,
 * streams and hooks that these need and takes them down again.
 */
#include "tests/state/save_fixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "shell/datafile.h"
#include "shell/pool.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/recorder.h"
#include "state/state.h"

namespace savefix {

namespace {
// Fills every byte of v, counts and links included, so a caller has to set the fields with a
// limited range afterwards. Each byte takes one draw; a changed record size therefore shifts all
// the values drawn after it.
template <typename T> void randomBytes(std::mt19937& rng, T& v) {
    auto* p = reinterpret_cast<uint8_t*>(&v);
    for (size_t i = 0; i < sizeof v; ++i)
        p[i] = static_cast<uint8_t>(rng());
}

// Runs of equal values with noise between them, as real map layers look.
template <typename T> void layer(std::mt19937& rng, T* a, int n, int lo, int hi) {
    // Each run is 1 to 40 entries long and the last is cut at n. The value lies between lo and hi,
    // both included: -1 to 3 gives five possible values.
    for (int i = 0; i < n;) {
        const int len = 1 + static_cast<int>(rng() % 40);
        const T v = static_cast<T>(lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)));
        for (int j = 0; j < len && i < n; ++j)
            a[i++] = v;
    }
}

// Both ends are included, so pick(rng, -1, 999) covers "none" and each of the 1000 unit indices.
int16_t pick(std::mt19937& rng, int lo, int hi) {
    return static_cast<int16_t>(lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)));
}
} // namespace

void fillBattleState(uint32_t seed) {
    // The same seed gives the same draws, so a test can bring back an earlier state by filling
    // with its seed again.
    std::mt19937 rng(seed);
    gMaxX = 100;
    gMaxY = 120;
    layer(rng, gTerrain, tqz::kHexCount, -1, 900);
    layer(rng, gRiver, tqz::kHexCount, -1, 40);
    layer(rng, gRoad, tqz::kHexCount, -1, 40);
    layer(rng, gPaved, tqz::kHexCount, -1, 40);
    layer(rng, gField, tqz::kHexCount, -1, 40);
    layer(rng, gSmoke, tqz::kHexCount, -1, 3);
    layer(rng, gTerId, tqz::kHexCount, 0, 60);
    layer(rng, gMine, tqz::kHexCount, 0, 1);
    layer(rng, gDragon, tqz::kHexCount, 0, 1);
    layer(rng, gWire, tqz::kHexCount, 0, 1);
    layer(rng, gMineDetect, tqz::kHexCount, 0, 1);
    for (int i = 0; i < tqz::kHexCount; ++i) {
        randomBytes(rng, gBlock[i]);
        // Labels index the map texts, so the noise is replaced with 0 to 99; a load refuses a
        // label past the texts.
        gBlock[i].label = static_cast<uint8_t>(rng() % 100);
        randomBytes(rng, gEdge[i]);
        gEdge[i].count = static_cast<uint8_t>(rng() % 7);
    }
    // Steps of 1 to 50 mark about one entry in 25. Entries are set and not cleared, so a second
    // fill adds its marks to those of the first.
    for (int i = 0; i < tqz::kMaxUnits * tqz::kMaxUnits; i += 1 + static_cast<int>(rng() % 50))
        gLosList[i] = 1;
    for (int k = 0; k < tqz::kMaxLoc; ++k) {
        randomBytes(rng, gLoc[k]);
        gLoc[k].x = pick(rng, -1, 159);
        gLoc[k].y = pick(rng, -1, 199);
    }
    for (int u = 0; u < tqz::kMaxUnits; ++u) {
        UnitRec& r = gUnit[u];
        randomBytes(rng, r);
        std::snprintf(r.name, sizeof r.name, "Unit %d", u);
        r.inUse = 1;
        r.side = static_cast<uint8_t>(u % 2);
        // With 400 formations, units 0, 400 and 800 share formation 0 at places 0, 1 and 2. As 400
        // is even, a unit and its formation have the same parity and so the same side: unit 401
        // and formation 1 are both on side 1.
        r.formation = static_cast<int16_t>(u % tqz::kMaxForms);
        r.formPlace = static_cast<uint8_t>(u / tqz::kMaxForms);
        r.leader = static_cast<int16_t>(u);
        // These links are random but in range, which is all the load checks need from them here.
        r.nextPassenger = pick(rng, -1, 999);
        r.carriedBy = pick(rng, -1, 999);
        r.crewLink = pick(rng, -1, 999);
        r.spotterUnit = pick(rng, -1, 999);
        r.order = pick(rng, -1, 1006);
        r.unitTypeSlot = -1; // no order-of-battle file: the rebuild leaves the unit as it is
        r.oobIndex = 0;
        for (int i = 0; i < 4; ++i) {
            r.weaponSlot[i] = -1;
            r.weaponNation[i] = 0;
            r.spareWeaponSlot[i] = pick(rng, -1, 499);
        }
        r.status = static_cast<uint8_t>(rng() % 7);
        r.movementClass = static_cast<uint8_t>(rng() % 8);
        r.targetX = static_cast<uint8_t>(rng() % 160);
        r.targetY = static_cast<uint8_t>(rng() % 200);
        r.arrivalX = static_cast<uint8_t>(rng() % 160);
        r.arrivalY = static_cast<uint8_t>(rng() % 200);
        LeaderRec& l = gLeader[u];
        randomBytes(rng, l);
        std::snprintf(l.name, sizeof l.name, "Leader %d", u);
        l.inUse = 1;
        // Leader u points back to unit u, matching the unit's own leader link.
        l.leaderUnit = static_cast<int16_t>(u);
        l.rankNation = static_cast<uint8_t>(rng() % 99);
        l.rank = static_cast<uint8_t>(rng() % 11);
        gUnitExp[u] = pick(rng, 0, 999);
        for (int i = 0; i < 4; ++i)
            gLeadExp[u][i] = pick(rng, 0, 999);
    }
    for (int f = 0; f < tqz::kMaxForms; ++f) {
        FormRec& r = gForm[f];
        randomBytes(rng, r);
        std::snprintf(r.name, sizeof r.name, "Form %d", f);
        r.inUse = 1;
        r.side = static_cast<int16_t>(f % 2);
        r.number = static_cast<int16_t>(f / 2);
        r.superiorUnit = static_cast<int16_t>(f % 2);
        // Unit f stands at place 0 of formation f, so the lead unit really belongs to the
        // formation it leads.
        r.leadUnit = static_cast<int16_t>(f);
        r.commander = r.leadUnit; // the HQ commands: a load's renumbering keeps it so
        r.commandLevel = static_cast<uint8_t>(rng() % 4);
        for (int w = 0; w < tqz::kWayPoints; ++w) {
            gWay[f][w].x = pick(rng, -1, 159);
            gWay[f][w].y = pick(rng, -1, 199);
        }
    }
    for (auto& side : gPri)
        for (PriorityTargetRec& p : side) {
            p.active = static_cast<uint8_t>(rng() % 2);
            p.shown = 0;
            p.x = pick(rng, -1, 159);
            p.y = pick(rng, -1, 199);
        }
    randomBytes(rng, gNameUsed);
    randomBytes(rng, gHQ);
    // The noise goes in first; the scenario fields set from here on would be lost if it came
    // later.
    randomBytes(rng, gScenario);
    for (int i = 0; i < tqz::kObjectives; ++i) {
        // Every fifth objective gets an x past the 160 map columns, so loads have to accept that
        // mark as well.
        gScenario.objectiveX[i] = i % 5 == 4 ? 222 : static_cast<uint8_t>(rng() % 160);
        gScenario.objectiveY[i] = static_cast<uint8_t>(rng() % 200);
    }
    for (int s = 0; s < 2; ++s) {
        gScenario.nation[s] = static_cast<uint8_t>(1 + rng() % 99);
        gScenario.mission[s] = static_cast<uint8_t>(rng() % 4);
        gScenario.mapEdge[s] = static_cast<uint8_t>(s);
    }
    gScenario.season = 1;
    gScenario.month = 6;
    gScenario.year = 85;
    gScenario.currentTurn = 0;
    gScenario.recordingSide = -1;
    gScenario.securedEmailGame = 0;
    std::snprintf(gScenario.locationName, sizeof gScenario.locationName, "Fulda Gap");
    // No passwords: with one set, an ordinary save would be refused.
    std::memset(&gEmail, 0, sizeof gEmail);
    gEmail.sideControl = 2;
    for (int i = 0; i < tqz::kMapTextCount; ++i)
        std::snprintf(gMapText[i], tqz::kMapTextLen, "Label %d", i);
    std::snprintf(gMapName, sizeof gMapName, "Test map");
    std::snprintf(gScenName, sizeof gScenName, "Test scenario");
    std::memset(gFormCon, 0, sizeof gFormCon);
    // Cleared first, so an entry that the defaults do not touch cannot carry over from an earlier
    // fill.
    std::memset(gPref, 0, sizeof gPref);
    setDefaultPreferences();
    // Non-zero values from here on, so that a chunk which fails to load stands out against the
    // zeros of clearChunks.
    gMineBuy2 = 123456;
    gMineBuy = 321;
    gAllowed = 5000;
    gSpent = 4321;
    gCamp = 3;
    gBeach = 1;
    gWideRiver = 1;
    gCampNum = 7;
    gMech = 11;
    gMoney = 999999;
    gSpecialBattle = 2;
    gScenNotes = 5;
    gCompDeploy[0] = 1;
    gCompBuy[1] = 1;
    gAirControl[0] = 3;
    gAirControl[1] = 4;
    gUsrCampNum = 12;
    gPBEMMode = 333;
    countUnits(-1);
}

// An id without a chunk, or a chunk without a fixed size, adds nothing. The list must have all
// kSaveChunkSlots entries.
std::vector<uint8_t> chunkBytes(const int32_t* list) {
    std::vector<uint8_t> out;
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(list[i]);
        if (k < 0 || gSaveChunks[k].size <= 0) continue;
        const auto* p = static_cast<const uint8_t*>(gSaveChunks[k].data);
        out.insert(out.end(), p, p + gSaveChunks[k].size);
    }
    return out;
}

void clearChunks(const int32_t* list) {
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(list[i]);
        if (k < 0 || gSaveChunks[k].size <= 0) continue;
        std::memset(gSaveChunks[k].data, 0, static_cast<size_t>(gSaveChunks[k].size));
    }
}

// Both snapshots must come from chunkBytes with this same list, since pos is rebuilt from the
// chunk sizes alone. The answer is "size" when either one is too short or their lengths differ.
std::string firstDifference(const int32_t* list, const std::vector<uint8_t>& a,
                            const std::vector<uint8_t>& b) {
    size_t pos = 0;
    for (int i = 0; i < kSaveChunkSlots; ++i) {
        const int k = findSaveChunk(list[i]);
        if (k < 0 || gSaveChunks[k].size <= 0) continue;
        const size_t n = static_cast<size_t>(gSaveChunks[k].size);
        if (pos + n > a.size() || pos + n > b.size()) return "size";
        for (size_t j = 0; j < n; ++j)
            if (a[pos + j] != b[pos + j])
                return std::string(gSaveChunks[k].name) + " at byte " + std::to_string(j);
        pos += n;
    }
    return a.size() == b.size() ? "" : "size";
}

std::vector<uint8_t> wholeState() {
    int32_t all[kSaveChunkSlots] = {};
    int n = 0;
    for (int i = 0; i < kSaveChunkSlots; ++i)
        if (gSaveChunks[i].id > 0 && gSaveChunks[i].size > 0) all[n++] = gSaveChunks[i].id;
    std::vector<uint8_t> out = chunkBytes(all);
    for (int s = 0; s < kRecorderStreams; ++s) {
        // The 0 or 1 tells a missing buffer from an empty recording. Bytes past writePos are not
        // part of the recording and are left out.
        out.push_back(gRecBuffer[s] ? 1 : 0);
        if (gRecBuffer[s]) out.insert(out.end(), gRecBuffer[s], gRecBuffer[s] + gRecChannel[s].writePos);
    }
    return out;
}

// A file that cannot be opened gives an empty vector.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder must already exist, as the stream does not create one.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The game folder is set before anything uses a relative save name. Streams are freed before their
// descriptors are zeroed, and hooks go back to their defaults so that nothing from an earlier test
// is called.
void SaveTest::SetUp() {
    StateTest::SetUp();
    folder = statefix::makeEmptyGameFolder("save");
    setGameFolder(folder.c_str());
    ASSERT_TRUE(initMemoryPool(40000000));
    freeAllRecorderStreams();
    std::memset(gRecChannel, 0, sizeof gRecChannel);
    setRecorderAvailable(true);
    resetSaveHooks();
    resetRecorderHooks();
    // Replaces a buffer that an earlier test may have registered for this chunk.
    registerSaveChunk(kChunkPbemBlock, nullptr, kPbemBlockSize);
}

void SaveTest::TearDown() {
    freeAllRecorderStreams();
    std::memset(gRecChannel, 0, sizeof gRecChannel);
    resetSaveHooks();
    resetRecorderHooks();
    statefix::StateTest::TearDown();
}

} // namespace savefix
