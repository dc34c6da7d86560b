// The prepared files of the built installation folder: every scenario and map loads through the list
// screens and passes the loader's checks with the battle its designer set up; the campaign's links
// lead only to linked nodes whose files load, and every node can be reached from the first.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "saveui/save_screens.h"
#include "shell/buttons.h"
#include "shell/layout.h"
#include "state/container.h"
#include "state/oob_tables.h"
#include "state/state.h"
#include "state/titles.h"
#include "campaign/user_campaign.h"
#include "tests/support/private_game.h"
#include "tests/tools/makecontent/prepared_fixture.h"
#include "tools/makecontent/content.h"

namespace {

// A click on the list row showing `label`, where the last drawing of the list put it (the text log
// gives each string's place in the play area).
std::string clickOnLabel(const SysScreenDriver& driver, const std::string& label) {
    const std::vector<std::string> log = driver.textLog();
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        int pane = 0, x = 0, y = 0, ink = 0, used = 0;
        if (std::sscanf(it->c_str(), "%d %d %d %d %n", &pane, &x, &y, &ink, &used) != 4) continue;
        if (it->substr(static_cast<size_t>(used)) != label) continue;
        int32_t ox = 0, oy = 0;
        getScreenOrigin(&ox, &oy);
        return "click " + std::to_string(ox + x + 8) + " " + std::to_string(oy + y + 4);
    }
    return "idle 1";
}

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using PreparedContent = PreparedGame;

TEST_F(PreparedContent, EveryScenarioLoadsFromTheScenarioListAsDesigned) {
    if (!started) return;
    std::set<int> eras, sizes;
    for (const content::ScenarioDef& def : content::scenarios()) {
        SCOPED_TRACE(def.title);
        gMaxX = 20;
        bool loaded = false;
        // Drawn once to find the row, then the row chosen and ESC, which loads the chosen slot.
        driver->queue({"idle 2", "key ESC", "idle 2"});
        driver->run([] { runScenarioList(); });
        driver->queue({"idle 2", clickOnLabel(*driver, def.title), "idle 2", "key ESC", "idle 2"});
        driver->run([&] { loaded = runScenarioList(); });
        ASSERT_TRUE(loaded) << lastSaveError();
        const ScenarioRec& s = gScenario;
        EXPECT_EQ(s.nation[0], def.nation[0]);
        EXPECT_EQ(s.nation[1], def.nation[1]);
        EXPECT_EQ(s.mission[0], def.mission[0]);
        EXPECT_EQ(s.mission[1], def.mission[1]);
        EXPECT_EQ(s.year, def.year);
        EXPECT_EQ(gMaxX, def.width);
        EXPECT_EQ(gMaxY, def.height);
        // A scenario waits at the start of its first turn with its forces placed and hidden.
        EXPECT_EQ(s.battlePhase, 3);
        EXPECT_EQ(s.currentTurn, 0);
        EXPECT_EQ(s.scenarioBattle, 1);
        EXPECT_EQ(s.turnLimit, def.turnLimit);
        EXPECT_STRNE(s.locationName, "");
        EXPECT_LT(s.location, 250);
        int objectives = 0;
        for (int i = 0; i < 21; ++i)
            if (s.objectiveX[i] != 222) ++objectives;
        EXPECT_GT(objectives, 0);
        for (int16_t side = 0; side < 2; ++side) {
            EXPECT_GE(countUnits(side), 5) << "side " << side;
            int onMap = 0;
            for (int u = 0; u < tqz::kMaxUnits; ++u) {
                const UnitRec& r = gUnit[u];
                if (!r.inUse || r.side != side) continue;
                EXPECT_EQ(gLoc[u].hidden, 1) << "unit " << u;
                if (gLoc[u].x < 0) continue;
                ++onMap;
                EXPECT_LT(gLoc[u].x, gMaxX) << "unit " << u;
                EXPECT_LT(gLoc[u].y, gMaxY) << "unit " << u;
            }
            EXPECT_GT(onMap, 0) << "side " << side;
        }
        readScenarioTitle(def.slot);
        EXPECT_STREQ(gScenarioTitle, def.title);
        char text[32];
        std::snprintf(text, sizeof text, "scenarios/tqscn%3.3d.txt", def.slot);
        // Ended by a line end, so that the page's last word stays on its line.
        EXPECT_EQ(readFile(game / text), std::string(def.briefing) + "\n");
        eras.insert(def.year / 10);
        sizes.insert(def.width * def.height);
    }
    EXPECT_FALSE(driver->textLogHas("Save game failed to load"));
    EXPECT_GE(content::scenarios().size(), 8u);
    EXPECT_GE(eras.size(), 4u);
    EXPECT_GE(sizes.size(), 6u);
}

TEST_F(PreparedContent, ScenarioListPreviewsTheBriefing) {
    if (!started) return;
    const content::ScenarioDef& golan = content::scenarios()[4];
    driver->queue({"idle 2", "key ESC", "idle 2"});
    driver->run([] { runScenarioList(); });
    const std::string row = clickOnLabel(*driver, golan.title);
    driver->clearTextLog();
    const std::string shot = (shotsDir() / "scenario-list-preview.png").string();
    std::filesystem::create_directories(shotsDir());
    driver->queue({"idle 2", row, "idle 2", "shot " + shot, "idle 2"});
    // Left without loading: the window closes when the script runs out.
    driver->run([] { runScenarioList(); }, 400);
    EXPECT_TRUE(driver->textLogHas("GOLAN HEIGHTS, OCTOBER"));
    EXPECT_TRUE(driver->textLogHas("MORE"));
    std::printf("screenshot: %s\n", shot.c_str());
}

TEST_F(PreparedContent, EveryMapLoadsFromTheMapListAtItsSize) {
    if (!started) return;
    for (const content::MapDef& def : content::maps()) {
        SCOPED_TRACE(def.title);
        gMaxX = 20;
        gMaxY = 20;
        bool loaded = false;
        driver->queue({"idle 2", "key ESC", "idle 2"});
        driver->run([] { runLoadMapList(); });
        driver->queue({"idle 2", clickOnLabel(*driver, def.title), "idle 2"});
        driver->run([&] { loaded = runLoadMapList(); });
        ASSERT_TRUE(loaded) << lastSaveError();
        EXPECT_EQ(gMaxX, def.width);
        EXPECT_EQ(gMaxY, def.height);
        readMapTitle(def.slot);
        EXPECT_STREQ(gMapTitle, def.title);
        // A generated map has ground everywhere: no hex is left without a picture.
        int blank = 0;
        for (int x = 0; x < gMaxX; ++x)
            for (int y = 0; y < gMaxY; ++y)
                if (gTerrain[hexIndex(x, y)] <= 0) ++blank;
        EXPECT_EQ(blank, 0);
        if (def.slot == 2 || def.slot == 4) {
            showWholeMap();
            EXPECT_TRUE(writeShot("prepared-map-" + std::to_string(def.slot) + ".png"));
        }
    }
    EXPECT_TRUE(driver->textLogHas("Farmland (small, 40x30)"));
}

TEST_F(PreparedContent, CampaignLinksLeadToLinkedNodesWhoseFilesLoad) {
    if (!started) return;
    const content::CampaignDef& def = content::campaign();
    char name[64];
    readUserCampaignName(def.number, name, sizeof name);
    EXPECT_STREQ(name, def.name);

    std::snprintf(name, sizeof name, "campaigns/ucamp%3.3d.dat", def.number);
    const std::string bytes = readFile(game / name);
    ASSERT_EQ(bytes.size(), sizeof(UserCampaignRec));
    // Read by the campaign player's own reader, then kept apart from the node loads below.
    ASSERT_TRUE(readUserCampaignFile(def.number));
    static UserCampaignRec rec;
    rec = gUserCampaign;
    EXPECT_EQ(rec.playerNation, def.playerNation);
    EXPECT_EQ(rec.nodeBuyPoints[0], def.coreBuyPoints);
    EXPECT_GE(rec.linkedNodeCount, 4);

    // Walk every branch from node 0: each step ends the campaign or lands on a linked node.
    std::set<int> reached = {0};
    std::vector<int> open = {0};
    bool someBranch = false;
    while (!open.empty()) {
        const int n = open.back();
        open.pop_back();
        SCOPED_TRACE(testing::Message() << "node " << n);
        ASSERT_EQ(rec.nodeLinked[n], 1);
        std::set<int> targets;
        for (int r = 0; r < 5; ++r) {
            const int next = rec.nodeNext[n][r];
            targets.insert(next);
            if (next >= kUserNodeEnd) continue;
            ASSERT_LT(next, kUserNodes);
            EXPECT_EQ(rec.nodeLinked[next], 1) << "result " << r - 2 << " leads to " << next;
            if (reached.insert(next).second) open.push_back(next);
        }
        if (targets.size() > 1) someBranch = true;
        // The node file loads whole, with the player's nation on side 0 and the node's opponent.
        ASSERT_TRUE(readSaveFile(kSaveCampaignNode, def.number, n, gDefaultChunkList)) << lastSaveError();
        EXPECT_EQ(gScenario.nation[0], rec.playerNation);
        EXPECT_EQ(gScenario.nation[1], rec.nodeOpponent[n]);
        EXPECT_EQ(gScenario.userCampaignNumber, def.number);
        EXPECT_STREQ(rec.nodeName[n], std::string(rec.nodeName[n]).substr(0, 31).c_str());
        EXPECT_GE(countUnits(1), 5);
        char intro[64];
        std::snprintf(intro, sizeof intro, "campaigns/U%.3di%.3d.txt", def.number, n);
        EXPECT_FALSE(readFile(game / intro).empty());
    }
    EXPECT_EQ(reached.size(), def.nodes.size());
    EXPECT_TRUE(someBranch);
    std::snprintf(name, sizeof name, "campaigns/Ucamp%.3d.txt", def.number);
    EXPECT_FALSE(readFile(game / name).empty());
}

} // namespace

namespace {

// The same build makes the same bytes: every draw comes from the seeded generator, nothing from the
// clock. The builder runs again over the installation and every file it lists comes out unchanged.
TEST(PreparedContentBuild, SameBytesEveryRun) {
    const std::string list = readFile(TQZ_MAKECONTENT_LIST);
    ASSERT_FALSE(list.empty());
    std::vector<std::string> files;
    for (size_t at = 0; at < list.size();) {
        const size_t end = list.find('\n', at);
        files.push_back(list.substr(at, end - at));
        at = end == std::string::npos ? list.size() : end + 1;
    }
    // The second build goes into a copy of the installation folder: other tests read the prepared
    // files while this one runs, and must never see them half rewritten.
    const std::filesystem::path game(testGameDir());
    const std::filesystem::path copy = std::filesystem::current_path() / "content-rebuild";
    std::string error;
    ASSERT_TRUE(gamefolderfix::makePrivateGameFolder(game, copy, &error)) << error;
    std::vector<std::string> before;
    for (const std::string& f : files)
        before.push_back(readFile(game / f));
    for (const std::string& f : files)
        std::filesystem::remove(copy / f);
    const std::string command =
        std::string("\"") + TQZ_MAKECONTENT + "\" --game \"" + copy.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(readFile(copy / files[i]), before[i]) << files[i];
    std::filesystem::remove_all(copy);
}

} // namespace
