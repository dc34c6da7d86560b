#include "tools/makecontent/content.h"

#include <cstdio>
#include <cstring>

#include "ai/deployment.h"
#include "campaign/user_campaign.h"
#include "campaign/user_campaign_editor.h"
#include "battleui/lineup.h"
#include "frontend/clear_side.h"
#include "frontend/location.h"
#include "frontend/purchase.h"
#include "frontend/purchase_helpers.h"
#include "mapgen/generator.h"
#include "mapgen/line_draw.h"
#include "mapgen/location_table.h"
#include "platform/win/files.h"
#include "platform/win/path.h"
#include "rules/unit_icons.h"
#include "shell/datafile.h"
#include "state/container.h"
#include "state/oob_tables.h"
#include "state/random.h"
#include "state/save_validate.h"
#include "state/state.h"
#include "state/titles.h"
#include "terrain/terrain.h"

namespace content {
namespace {

std::vector<std::string> sWritten;

// Foxholes and other works of a side live in these map objects, beside the units.
constexpr int kFirstWorksObject = 2221;
constexpr int kLastWorksObject = 3220;

// Seeds apart per kind, so adding a map never changes a scenario.
constexpr uint32_t kScenarioSeed = 39000;
constexpr uint32_t kMapSeed = 39500;
// A wide river of about eight hexes: wide enough to need a bridge, narrow enough to fight across.
constexpr int16_t kRiverWidthDigit = 4;

void fail(std::string* errors, const char* what, const std::string& name, const char* why = nullptr) {
    *errors += what;
    *errors += " ";
    *errors += name;
    if (why && *why) {
        *errors += ": ";
        *errors += why;
    }
    *errors += "\n";
}

std::string fileName(const char* pattern, int a, int b = 0) {
    char name[260];
    std::snprintf(name, sizeof name, pattern, a, b);
    return name;
}

bool writeText(const std::string& rel, const char* text) {
    std::string real;
    if (!resolveNewGamePath(rel.c_str(), &real)) return false;
    winCreateDirectories(winPathFolder(real));
    // Every page ends in a line end: the text pages keep the last word of a line that runs to
    // the file's end for a line of its own.
    if (!winWriteFileAtomic(real, std::string(text) + "\n")) return false;
    sWritten.push_back(rel);
    return true;
}

void setTitle(char* buffer, const char* title) {
    std::memset(buffer, 0, kTitleSize);
    std::snprintf(buffer, kTitleSize, "%s", title);
}

int locationRowNamed(const char* name) {
    for (int code = 0; code < kDefinedLocations; ++code)
        if (std::strcmp(locationName(code), name) == 0) return code;
    return -1;
}

// The battle at a location row: the season drawn for its climate and the month, and its climate
// class, as the location rule sets them for the row it chooses.
void placeAtRow(int code) {
    const LocationRec& r = locationRecord(code);
    gScenario.location = static_cast<uint16_t>(code);
    const int16_t w = winterChance(r.climate, gScenario.month);
    chooseSeason(r.climate, w);
    gScenario.climateClass = r.climate == 1 ? 3 : (r.climate == 0 ? 0 : 2);
}

// Both sides gone, the map and the generator's inputs back to their start-up state.
void clearBattle() {
    for (int16_t side = 0; side < 2; ++side) {
        removeSideFormations(side);
        removeSideUnits(side);
    }
    clearMap();
    resetMapGeneratorInputs();
    gWideRiver = 0;
    gBeach = 0;
    gMineBuy = 0;
    gMineBuy2 = 0;
    gMoney = 0;
    gCamp = 0;
    gCampNum = 0;
    gUsrCampNum = 0;
    gCapturedMode = 0;
    std::memset(gScenario.locationName, 0, sizeof gScenario.locationName);
}

// A side's force as the scenario editor's BUY with the computer buying: the headquarters, then the
// computer purchase within the side's points, lined up at the side's edge.
bool buySide(int16_t side, uint16_t points) {
    gSpent = 0;
    gMineBuy = 0;
    gAllowed = points;
    gHomeNation[side] = gScenario.nation[side];
    gCapturedMode = 0;
    purchaseBattalionHq(side);
    runComputerPurchase(side);
    setSideBuildPoints(side, gMineBuy);
    if (countUnits(side) < 2) return false;
    lineUpBothSidesAtEdges(side);
    gMoney = 100;
    return true;
}

// AUTO deploy of the editor: the side's icons for the season, then the computer places it.
void deploySide(int16_t side) {
    assignSideIconSets();
    deployComputerSide(side);
}

// What the editor's Save does before it writes: a battle at turn 0 of its start phase, every unit
// and work hidden until it is spotted.
void markAsScenario() {
    for (int i = 0; i < tqz::kMaxUnits; ++i)
        gLoc[i].hidden = 1;
    for (int i = kFirstWorksObject; i <= kLastWorksObject && i < tqz::kMaxLoc; ++i)
        gLoc[i].hidden = 1;
    gScenario.currentTurn = 0;
    gScenario.battlePhase = 3;
    gScenario.scenarioBattle = 1;
}

// Reads a file just written through the game's own loader and its checks.
bool readsBack(int kind, int slot, int node, const int32_t* list, std::string* why) {
    if (!readSaveFile(kind, slot, node, list)) {
        *why = lastSaveError();
        return false;
    }
    return true;
}

} // namespace

const std::vector<std::string>& writtenFiles() {
    return sWritten;
}

bool buildScenario(const ScenarioDef& def, std::string* errors) {
    const std::string dat = fileName("scenarios/tqscn%3.3d.dat", def.slot);
    clearBattle();
    seedRandom(kScenarioSeed + static_cast<uint32_t>(def.slot));
    ScenarioRec& s = gScenario;
    s.nation[0] = def.nation[0];
    s.nation[1] = def.nation[1];
    s.month = def.month;
    s.year = def.year;
    s.mission[0] = def.mission[0];
    s.mission[1] = def.mission[1];
    gHomeNation[0] = def.nation[0];
    gHomeNation[1] = def.nation[1];
    gMaxX = def.width;
    gMaxY = def.height;
    gSideControl = 1; // the player holds side 0 unless the control screen says otherwise
    gCompBuy[0] = 0;
    gCompBuy[1] = 1;
    gCompDeploy[0] = 0;
    gCompDeploy[1] = 1;
    s.scenarioBattle = 1;
    const int16_t wind = randomBelow(6);
    s.windDirection = static_cast<uint8_t>(wind);

    // The designer's location row: its ground, climate and season, as the location rule takes
    // them from the row it picks.
    const int row = locationRowNamed(def.row);
    if (row < 0) {
        fail(errors, "no location row for", dat, def.row);
        return false;
    }
    placeAtRow(row);
    assignMapEdgesByNations();
    assignSideIconSets();
    s.visibility = def.visibility;
    s.turnLimit = def.turnLimit;
    std::memset(s.locationName, 0, sizeof s.locationName);
    fitLocationName(s.locationName, sizeof s.locationName, def.place);
    gWideRiver = def.wideRiver;
    gWideRiverRandom = 0;
    gRiverWidthPreset = kRiverWidthDigit; // the answer to the generator's width prompt
    generateMapForLocation(false);
    gRiverWidthPreset = -1;
    // The generator copies the name it ran with; the place keeps the designer's name.
    std::memset(s.locationName, 0, sizeof s.locationName);
    fitLocationName(s.locationName, sizeof s.locationName, def.place);

    for (int16_t side = 0; side < 2; ++side) {
        if (!buySide(side, def.points[side])) {
            fail(errors, "no force bought for", dat, side == 0 ? "side 0" : "side 1");
            return false;
        }
    }
    gMineBuy2 = 0;
    deploySide(1);
    deploySide(0);
    markAsScenario();

    setTitle(gScenarioTitle, def.title);
    if (!writeSaveFile(kSaveScenario, def.slot, 0, gDefaultChunkList)) {
        fail(errors, "cannot write", dat, lastSaveError());
        return false;
    }
    sWritten.push_back(dat);
    if (!writeScenarioTitle(def.slot)) {
        fail(errors, "cannot write the title of", dat);
        return false;
    }
    sWritten.push_back(fileName("scenarios/tqscn%3.3d.cmt", def.slot));
    const std::string text = fileName("scenarios/tqscn%3.3d.txt", def.slot);
    if (!writeText(text, def.briefing)) {
        fail(errors, "cannot write", text);
        return false;
    }
    std::string why;
    if (!readsBack(kSaveScenario, def.slot, 0, gDefaultChunkList, &why)) {
        fail(errors, "cannot read back", dat, why.c_str());
        return false;
    }
    return true;
}

bool buildMap(const MapDef& def, std::string* errors) {
    const std::string dat = fileName("maps/tqmap%2.2d.dat", def.slot);
    const int row = locationRowNamed(def.rowName);
    if (row < 0) {
        fail(errors, "no location row for", dat, def.rowName);
        return false;
    }
    clearBattle();
    seedRandom(kMapSeed + static_cast<uint32_t>(def.slot));
    ScenarioRec& s = gScenario;
    s.location = static_cast<uint16_t>(row);
    s.season = def.season;
    s.climateClass = def.season == 0 ? 0 : 2;
    aridTerrain = def.season == 0 ? 1 : 0;
    gLocationWinter = def.season == 2 ? 1 : 0;
    gMaxX = def.width;
    gMaxY = def.height;
    gWideRiver = def.wideRiver;
    gWideRiverRandom = 0;
    gRiverWidthPreset = kRiverWidthDigit;
    std::memset(s.locationName, 0, sizeof s.locationName);
    fitLocationName(s.locationName, sizeof s.locationName, def.title);
    generateMapForLocation(false);
    gRiverWidthPreset = -1;

    setTitle(gMapTitle, def.title);
    if (!writeSaveFile(kSaveMap, def.slot, 0, gMapChunkList)) {
        fail(errors, "cannot write", dat, lastSaveError());
        return false;
    }
    sWritten.push_back(dat);
    if (!writeMapTitle(def.slot)) {
        fail(errors, "cannot write the title of", dat);
        return false;
    }
    sWritten.push_back(fileName("maps/tqmap%2.2d.cmt", def.slot));
    std::string why;
    if (!readsBack(kSaveMap, def.slot, 0, gMapChunkList, &why)) {
        fail(errors, "cannot read back", dat, why.c_str());
        return false;
    }
    return true;
}

bool buildCampaign(const CampaignDef& def, std::string* errors) {
    // The game's own record, which the campaign writer saves.
    UserCampaignRec& record = gUserCampaign;
    std::memset(&record, 0, sizeof record);
    const std::string dat = fileName("campaigns/ucamp%3.3d.dat", def.number);
    std::snprintf(record.campaignName, sizeof record.campaignName, "%s", def.name);
    record.playerNation = def.playerNation;
    record.marginalLossLevel = def.levels[0];
    record.drawLevel = def.levels[1];
    record.marginalVictoryLevel = def.levels[2];
    record.decisiveVictoryLevel = def.levels[3];
    record.buyPointDivisor = def.buyPointDivisor;
    record.nodeBuyPoints[0] = def.coreBuyPoints;
    record.nodeSupportPoints[0] = def.coreSupportPoints;
    for (int n = 0; n < kUserNodes; ++n)
        record.nodeAirStrikes[n] = -1;

    // Each node linked by the campaign editor's own step: the stored scenario loaded, copied into
    // the node file, and its battle's values taken into the record.
    UserCampaignEditor editor;
    editor.number = static_cast<int16_t>(def.number);
    for (size_t i = 0; i < def.nodes.size(); ++i) {
        const CampaignNodeDef& node = def.nodes[i];
        const int n = static_cast<int>(i);
        const std::string nodeFile = fileName("campaigns/C%.3ds%.3d.dat", def.number, n);
        editor.linkNode = static_cast<int16_t>(n);
        editor.linkScenario(static_cast<int16_t>(node.scenarioSlot));
        if (record.nodeLinked[n] != 1) {
            fail(errors, "cannot link", nodeFile, lastSaveError());
            return false;
        }
        sWritten.push_back(nodeFile);
        for (int r = 0; r < 5; ++r)
            record.nodeNext[n][r] = node.next[r];

        static const char kLetters[] = "abcde";
        if (node.intro && !writeText(fileName("campaigns/U%.3di%.3d.txt", def.number, n), node.intro)) {
            fail(errors, "cannot write the introduction of node", std::to_string(n));
            return false;
        }
        for (int r = 0; r < 5; ++r) {
            if (!node.results[r]) continue;
            char name[64];
            std::snprintf(name, sizeof name, "campaigns/U%.3d%c%.3d.txt", def.number, kLetters[r], n);
            if (!writeText(name, node.results[r])) {
                fail(errors, "cannot write", name);
                return false;
            }
        }
    }

    record.linkedNodeCount = countLinkedNodes(record);
    if (!writeUserCampaign(def.number)) {
        fail(errors, "cannot write", dat);
        return false;
    }
    sWritten.push_back(dat);
    const std::string preview = fileName("campaigns/Ucamp%.3d.txt", def.number);
    if (!writeText(preview, def.preview)) {
        fail(errors, "cannot write", preview);
        return false;
    }
    return true;
}

} // namespace content
