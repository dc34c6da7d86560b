#include "campaign/carry.h"

#include <cstring>
#include <string>

#include "mapgen/buildings.h"
#include "mapgen/generator.h"
#include "mapgen/line_draw.h"
#include "mapgen/water.h"
#include "mapview/mapdraw.h"
#include "mapview/sprites.h"
#include "rules/unit_icons.h"
#include "shell/palcycle.h"
#include "shell/pool.h"
#include "state/container.h"
#include "state/formations.h"
#include "state/oob_tables.h"
#include "state/state.h"

uint8_t gSecondCarry = 0;

namespace {
using tqz::kLocFoxholeBase;
using tqz::kMaxForms;
using tqz::kMaxLoc;
using tqz::kMaxUnits;

// The seven scratch tables of one carry, freed on every path.
struct CarryBlocks {
    UnitRec* oldUnit = nullptr;
    LeaderRec* oldLeader = nullptr;
    FormRec* oldForm = nullptr;
    UnitRec* newUnit = nullptr;
    LeaderRec* newLeader = nullptr;
    FormRec* newForm = nullptr;
    LocRec* newLoc = nullptr;

    bool take() {
        oldUnit = static_cast<UnitRec*>(poolAlloc(int32_t(sizeof gUnit)));
        oldLeader = static_cast<LeaderRec*>(poolAlloc(int32_t(sizeof gLeader)));
        oldForm = static_cast<FormRec*>(poolAlloc(int32_t(sizeof gForm)));
        newUnit = static_cast<UnitRec*>(poolAllocZeroed(kMaxUnits, int32_t(sizeof(UnitRec))));
        newLeader = static_cast<LeaderRec*>(poolAllocZeroed(kMaxUnits, int32_t(sizeof(LeaderRec))));
        newForm = static_cast<FormRec*>(poolAllocZeroed(kMaxForms, int32_t(sizeof(FormRec))));
        newLoc = static_cast<LocRec*>(poolAllocZeroed(kMaxLoc, int32_t(sizeof(LocRec))));
        return oldUnit && oldLeader && oldForm && newUnit && newLeader && newForm && newLoc;
    }
    ~CarryBlocks() {
        for (void* p :
             {static_cast<void*>(oldUnit), static_cast<void*>(oldLeader), static_cast<void*>(oldForm),
              static_cast<void*>(newUnit), static_cast<void*>(newLeader), static_cast<void*>(newForm),
              static_cast<void*>(newLoc)})
            if (p) poolFree(p);
    }
};

// Which table a new unit came from: its links are numbers of that table.
enum class Source : uint8_t { Old, Loaded };

struct CarryBuild {
    CarryBlocks& b;
    int16_t mapOld[kMaxUnits];    // old table number -> new number
    int16_t mapLoaded[kMaxUnits]; // node file number -> new number
    int16_t formA[kMaxForms];     // node file formation -> new
    int16_t formB[kMaxForms];     // old formation -> new
    Source source[kMaxUnits];
    int i = 0; // next new unit
    int j = 0; // next new formation
    bool overflow = false;

    explicit CarryBuild(CarryBlocks& blocks) : b(blocks) {
        std::memset(mapOld, 0xff, sizeof mapOld);
        std::memset(mapLoaded, 0xff, sizeof mapLoaded);
        std::memset(formA, 0xff, sizeof formA);
        std::memset(formB, 0xff, sizeof formB);
    }

    // The new number of a source formation, copied on its first use. -1 when the limit is passed
    // or the unit names no formation.
    int16_t takeFormation(const UnitRec& src, bool fromLoaded, uint8_t control, bool numberIt) {
        const int f = uint16_t(src.formation);
        if (f >= kMaxForms) return -1;
        int16_t* map = fromLoaded ? formA : formB;
        if (map[f] < 0) {
            if (j >= kMaxForms) return -1;
            b.newForm[j] = fromLoaded ? gForm[f] : b.oldForm[f];
            if (numberIt) b.newForm[j].number = int16_t(j);
            map[f] = int16_t(j);
            gFormCon[j] = control;
            ++j;
        }
        return map[f];
    }

    // Takes one unit record into the new tables. False when a limit is passed.
    bool take(const UnitRec& unit, const LeaderRec& leader, Source from, bool fromLoadedForm, uint8_t control,
              bool numberForm) {
        if (i >= kMaxUnits) return false;
        const int16_t form = takeFormation(unit, fromLoadedForm, control, numberForm);
        if (form < 0) return false;
        b.newUnit[i] = unit;
        b.newLeader[i] = leader;
        if (b.newUnit[i].leader >= 0) b.newUnit[i].leader = int16_t(i);
        b.newLeader[i].leaderUnit = int16_t(i);
        b.newUnit[i].formation = form;
        source[i] = from;
        ++i;
        return true;
    }

    int16_t relink(int16_t link, Source from) const {
        if (link < 0) return link;
        if (link >= kMaxUnits) return -1;
        return from == Source::Old ? mapOld[link] : mapLoaded[link];
    }

    // Every link of the new units from..to-1 in the numbering of its own source; a link to a unit
    // that did not come along is cut.
    void relinkRange(int from, int to) {
        for (int u = from; u < to; ++u) {
            UnitRec& r = b.newUnit[u];
            r.carriedBy = relink(r.carriedBy, source[u]);
            r.nextPassenger = relink(r.nextPassenger, source[u]);
            r.crewLink = relink(r.crewLink, source[u]);
        }
    }
};

// The header fields that belong to the campaign rather than to the node.
void keepCampaignFields(const ScenarioRec& before, int16_t campaignNumber) {
    ScenarioRec& g = gScenario;
    g.nation[0] = before.nation[0];
    g.location = before.location;
    g.battleResult = before.battleResult;
    g.userCampaignNode = before.userCampaignNode;
    g.battlesFought = before.battlesFought;
    std::memcpy(g.campaignTallies, before.campaignTallies, sizeof g.campaignTallies);
    g.campBattleCount = before.campBattleCount;
    g.campStartMonth = before.campStartMonth;
    g.campStartYear = before.campStartYear;
    g.campEndMonth = before.campEndMonth;
    g.campEndYear = before.campEndYear;
    g.campDateStep = before.campDateStep;
    g.campDateAccum = before.campDateAccum;
    std::memcpy(g.campNations, before.campNations, sizeof g.campNations);
    std::memcpy(g.menLostTotal, before.menLostTotal, sizeof g.menLostTotal);
    std::memcpy(g.lossesTotal, before.lossesTotal, sizeof g.lossesTotal);
    std::memcpy(g.menLostBattle, before.menLostBattle, sizeof g.menLostBattle);
    std::memcpy(g.lossesBattle, before.lossesBattle, sizeof g.lossesBattle);
    std::memcpy(g.battleScore, before.battleScore, sizeof g.battleScore);
    g.mapEdge[1] = uint8_t(1 - g.mapEdge[0]);
    // The campaign being played, whatever number a copied or renamed node file still holds: a game
    // saved in this battle must resume this campaign.
    g.userCampaignNumber = uint16_t(campaignNumber);
}

bool buildTables(CarryBuild& c, uint8_t fixedCore, bool withAuxiliaries) {
    CarryBlocks& b = c.b;
    // Pass 1: the core.
    for (int q = 0; q < kMaxUnits; ++q) {
        if (fixedCore == 1) {
            const UnitRec& u = gUnit[q];
            if (!u.inUse || u.side != 0 || u.auxStatus != 0) continue;
            const int at = c.i;
            if (!c.take(u, gLeader[q], Source::Loaded, true, 0, false)) return false;
            b.newLoc[at] = gLoc[q];
            b.newUnit[at].coreUnit = 1;
            b.newUnit[at].reinforceTurn = 0;
            b.newUnit[at].arrivalX = 0;
            b.newUnit[at].arrivalY = 0;
            c.mapLoaded[q] = int16_t(at);
        } else {
            const UnitRec& u = b.oldUnit[q];
            if (!u.inUse || u.side != 0) continue;
            const int at = c.i;
            if (!c.take(u, b.oldLeader[q], Source::Old, false, 0, false)) return false;
            // The node file's record under the unit's old number; the line-up places it later.
            b.newLoc[at] = gLoc[q];
            c.mapOld[q] = int16_t(at);
        }
    }
    // Pass 2: the node's auxiliary units.
    if (withAuxiliaries) {
        for (int q = 0; q < kMaxUnits; ++q) {
            const UnitRec& u = gUnit[q];
            if (!u.inUse || u.side != 0 || u.auxStatus == 0) continue;
            const int at = c.i;
            if (!c.take(u, gLeader[q], Source::Loaded, true, 0, true)) return false;
            b.newLoc[at] = gLoc[q];
            c.mapLoaded[q] = int16_t(at);
        }
    }
    c.relinkRange(0, c.i);
    // Pass 3: side 1 as the node placed it.
    const int s = c.i;
    for (int q = 0; q < kMaxUnits; ++q) {
        const UnitRec& u = gUnit[q];
        if (!u.inUse || u.side != 1) continue;
        const int at = c.i;
        if (!c.take(u, gLeader[q], Source::Loaded, true, 1, false)) return false;
        b.newLoc[at] = gLoc[q];
        if (kLocFoxholeBase + at < kMaxLoc && kLocFoxholeBase + q < kMaxLoc)
            b.newLoc[kLocFoxholeBase + at] = gLoc[kLocFoxholeBase + q];
        c.mapLoaded[q] = int16_t(at);
    }
    c.relinkRange(s, c.i);
    return true;
}

void installTables(const CarryBlocks& b, int16_t mineBuy) {
    std::memcpy(gUnit, b.newUnit, sizeof gUnit);
    std::memcpy(gLeader, b.newLeader, sizeof gLeader);
    std::memcpy(gForm, b.newForm, sizeof gForm);
    std::memcpy(gLoc, b.newLoc, sizeof gLoc);
    std::memset(gUnitType, 0, sizeof gUnitType);
    std::memset(gWeapon, 0, sizeof gWeapon);
    countUnits(-1);
    repairFormationTable();
    rebuildAllUnitTypes(0);
    assignSideIconSets();
    for (int u = 0; u < gUnitCount && u < kMaxUnits; ++u) {
        setUnitMapIcons(gUnit[u].side, u);
        updateUnitIcon(int16_t(u));
    }
    gMineBuy = mineBuy;
    setSideBuildPoints(0, gMineBuy);
}
} // namespace

uint8_t carryCoreForce(int16_t campaignNumber, int16_t node, uint8_t fixedCore) {
    stopPaletteCycling();
    pauseAnimation();
    const uint8_t campNumOnEntry = gCampNum;
    const int32_t money = gMoney;
    const int16_t mineBuy = gMineBuy;

    CarryBlocks blocks;
    if (!blocks.take()) return 0;
    // The whole state as it stands, put back when the carry cannot be completed.
    std::string before;
    if (!buildSaveImage(kSaveCampaignNode, gDefaultChunkList, &before)) return 0;
    std::memcpy(blocks.oldUnit, gUnit, sizeof gUnit);
    std::memcpy(blocks.oldLeader, gLeader, sizeof gLeader);
    std::memcpy(blocks.oldForm, gForm, sizeof gForm);
    const ScenarioRec scenarioBefore = gScenario;

    if (!readSaveFile(kSaveCampaignNode, campaignNumber, node, gDefaultChunkList)) return 0;
    std::memcpy(blocks.newLoc, gLoc, sizeof gLoc);
    resetMapBorder();
    buildShorelines();
    applyBuildingFootprints();
    gMoney = money;
    keepCampaignFields(scenarioBefore, campaignNumber);

    auto* build = new CarryBuild(blocks);
    const bool withAuxiliaries = campNumOnEntry == 3 && gSecondCarry == 0 && node > 0;
    const bool built = buildTables(*build, fixedCore, withAuxiliaries);
    delete build;
    if (!built) {
        loadSaveImage(reinterpret_cast<const uint8_t*>(before.data()), before.size(), kSaveCampaignNode,
                      gDefaultChunkList, "carry");
        return 0;
    }
    installTables(blocks, mineBuy);
    return 1;
}
