#include <cstdio>
#include <string>
#include <vector>

#include "mapview/textpages.h"
#include "shell/layout.h"
#include "shell/entry.h"
#include "shell/pool.h"
#include "shell/resources.h"
#include "tests/mapview/map_fixture.h"
#include "tests/support/shell/shell_fixtures.h"

namespace mapfix {
namespace {

// The result and campaign text screens with their art: the menu button shapes get the page-button
// frames (20 x 10 each), "battle.shp" the campaign background frames; frame f of a shape file has
// colour f plus the file's base colour.
class TextScreens : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        const std::string art = folder + "/game data/Graphics/";
        shellfix::writeFile(art + "menubut1.shp", shellfix::makeShape(50, 20, 10, 30));
        shellfix::writeFile(art + "battle.shp", shellfix::makeShape(290, 60, 14, 0));
        shellfix::writeFile(art + "biglcd.shp", shellfix::makeShape(1, 640, 480, 3));
        savedMenu = gResidentShapes[kShapeMenubut1];
        menuBlock = readInterfaceShapeFile("menubut1.shp");
        ASSERT_NE(menuBlock, nullptr);
        gResidentShapes[kShapeMenubut1] = shapeOfBlock(menuBlock);
        driver->setWindowProc(mainWindowProc);
        driver->clearTextLog();
    }
    void TearDown() override {
        gResidentShapes[kShapeMenubut1] = savedMenu;
        if (menuBlock) poolFree(menuBlock);
        MapTest::TearDown();
    }
    void writeGameText(const std::string& rel, const std::string& text) {
        shellfix::writeText(folder + "/" + rel, text);
    }
    // The texts drawn, without the pane, place and ink.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const std::string& l : driver->textLog()) {
            size_t at = 0;
            for (int k = 0; k < 4; ++k)
                at = l.find(' ', at) + 1;
            out.push_back(l.substr(at));
        }
        return out;
    }
    bool drew(const std::string& text) const {
        for (const std::string& t : texts())
            if (t == text) return true;
        return false;
    }

    GfxShape savedMenu{};
    void* menuBlock = nullptr;
};

// The buttons, as clicks: the page buttons at x 590, the text buttons at x 150 (result texts) or
// 294 (campaign texts).
const char* const kPageUp = "click 595 433";
const char* const kPageDown = "click 595 453";
std::string goOn(int x) {
    return "click " + std::to_string(x + 5) + " 426";
}
std::string exitButton(int x) {
    return "click " + std::to_string(x + 5) + " 440";
}

// A text of numbered lines "L0000", "L0001", ..., each ended with "*".
std::string numberedLines(int n) {
    std::string text;
    char line[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "L%4.4d*", i);
        text += line;
    }
    return text;
}

// The first line number of every page drawn, in order.
std::vector<int> pageStarts(const std::vector<std::string>& texts) {
    std::vector<int> starts;
    bool inPage = false;
    for (const std::string& t : texts) {
        const bool line = t.size() == 5 && t[0] == 'L';
        if (line && !inPage) starts.push_back(std::stoi(t.substr(1)));
        inPage = line;
    }
    return starts;
}

TEST_F(TextScreens, ABriefingStartsOrExits) {
    writeGameText("scenarios/tqscn007.txt", "Hold the ridge until relieved.");
    bool result = false;
    driver->queue({"idle 2", goOn(150), "idle 2"});
    EXPECT_EQ(driver->run([&] { result = showScenarioText(7); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(result);
    EXPECT_TRUE(drew("Start"));
    EXPECT_TRUE(drew("Exit"));
    EXPECT_TRUE(driver->textLogHas("Hold the ridge"));
    driver->queue({"idle 2", exitButton(150), "idle 2"});
    EXPECT_EQ(driver->run([&] { result = showScenarioText(7); }), SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(result);
    // Scenario 1000 is shown with Go On only: the place of Exit does nothing.
    writeGameText("scenarios/tqscn1000.txt", "The last one.");
    driver->clearTextLog();
    result = false;
    driver->queue({"idle 2", exitButton(150), "idle 2", goOn(150), "idle 2"});
    EXPECT_EQ(driver->run([&] { result = showScenarioText(1000); }), SysScreenDriver::Outcome::Returned);
    EXPECT_TRUE(result);
    EXPECT_TRUE(drew("Go On"));
    EXPECT_FALSE(drew("Exit"));
    EXPECT_FALSE(drew("Start"));
}

TEST_F(TextScreens, BattleResultTextsByNumber) {
    struct Case {
        int n;
        const char* file;
    };
    const Case cases[] = {
        {1001, "scendd"}, {1002, "scenmd"}, {1003, "scendrw"}, {1004, "scenmv"}, {1005, "scendv"}};
    for (const Case& c : cases)
        writeGameText(std::string("scenarios/") + c.file + ".txt", std::string("text of ") + c.file + "*");
    for (const Case& c : cases) {
        driver->clearTextLog();
        bool result = false;
        // Exit is not offered: its place does nothing, Go On goes on.
        driver->queue({"idle 2", exitButton(150), "idle 2", goOn(150), "idle 2"});
        EXPECT_EQ(driver->run([&] { result = showScenarioText(c.n); }), SysScreenDriver::Outcome::Returned);
        EXPECT_TRUE(result) << c.n;
        EXPECT_TRUE(drew(std::string("text of ") + c.file)) << c.n;
        EXPECT_TRUE(drew("Go On")) << c.n;
        EXPECT_FALSE(drew("Exit")) << c.n;
        int pages = 0;
        for (const std::string& t : texts())
            pages += t == std::string("text of ") + c.file;
        EXPECT_EQ(pages, 1) << c.n; // the place of Exit did not redraw
    }
}

TEST_F(TextScreens, MissingTextsReturnAtOnce) {
    // Nothing is queued: a screen that waited for a button would run into the service cap.
    bool result = false;
    for (int n : {3, 1000, 1001, 1005}) {
        EXPECT_EQ(driver->run([&] { result = showScenarioText(n); }, 50), SysScreenDriver::Outcome::Returned);
        EXPECT_TRUE(result) << n;
    }
    for (bool allowExit : {false, true}) {
        EXPECT_EQ(driver->run([&] { result = showCampaignText(1, 1, 0, "Go on", allowExit); }, 50),
                  SysScreenDriver::Outcome::Returned);
        EXPECT_EQ(result, !allowExit);
    }
    EXPECT_TRUE(driver->textLog().empty());
}

TEST_F(TextScreens, CampaignTextsByCampaignBattleAndPart) {
    const char* const parts[4] = {"in", "lo", "mv", "dv"};
    for (int part = 0; part < 4; ++part)
        writeGameText(std::string("campaigns/campBC") + parts[part] + ".txt",
                      std::string("part ") + parts[part] + "*");
    for (int part = 0; part < 4; ++part) {
        driver->clearTextLog();
        bool result = false;
        // Without Exit allowed its place does nothing; the go-on button carries the label.
        driver->queue({"idle 2", exitButton(294), "idle 2", goOn(294), "idle 2"});
        EXPECT_EQ(driver->run([&] { result = showCampaignText(2, 3, part, "Onward", false); }),
                  SysScreenDriver::Outcome::Returned);
        EXPECT_TRUE(result) << part;
        EXPECT_TRUE(drew(std::string("part ") + parts[part])) << part;
        EXPECT_TRUE(drew("Onward"));
        EXPECT_FALSE(drew("Exit"));
    }
    // The background: frame 287 at (0, 0), frame 286 at (50, 30) (frame f of the shapes has colour
    // f modulo 256).
    const GfxPane* screen = paneFor(kPaneScreen);
    EXPECT_EQ(gfxReadPixel(screen, 5, 5), 287 - 256);
    EXPECT_EQ(gfxReadPixel(screen, 105, 40), 286 - 256);
    EXPECT_NE(gfxReadPixel(screen, 105, 50), 286 - 256);
    // With Exit allowed, Exit ends with false.
    driver->clearTextLog();
    bool result = true;
    driver->queue({"idle 2", exitButton(294), "idle 2"});
    EXPECT_EQ(driver->run([&] { result = showCampaignText(2, 3, 1, "Go on", true); }),
              SysScreenDriver::Outcome::Returned);
    EXPECT_FALSE(result);
    EXPECT_TRUE(drew("Exit"));
}

TEST_F(TextScreens, PagesGoBackAndStopAtTheThirtieth) {
    writeGameText("scenarios/scendv.txt", numberedLines(3000));
    writeGameText("campaigns/campAAin.txt", numberedLines(3000));
    for (bool campaign : {false, true}) {
        driver->clearTextLog();
        // Page up on the first page does nothing; then 35 pages down, one up, and go on.
        driver->queue({"idle 2", kPageUp, "idle 2"});
        for (int i = 0; i < 35; ++i)
            driver->queue({kPageDown, "idle 2"});
        driver->queue({kPageUp, "idle 2", goOn(campaign ? 294 : 150), "idle 2"});
        bool result = false;
        EXPECT_EQ(driver->run([&] {
            result = campaign ? showCampaignText(1, 1, 0, "Go on", false) : showScenarioText(1005);
        }),
                  SysScreenDriver::Outcome::Returned);
        EXPECT_TRUE(result);
        const std::vector<int> starts = pageStarts(texts());
        ASSERT_EQ(starts.size(), 31u) << "campaign " << campaign;
        const int perPage = starts[1];
        ASSERT_GT(perPage, 10);
        for (int p = 0; p < 30; ++p)
            EXPECT_EQ(starts[static_cast<size_t>(p)], p * perPage) << "page " << p + 1;
        EXPECT_EQ(starts.back(), 28 * perPage); // back to the 29th
    }
}

TEST_F(TextScreens, TheLastPageOffersNoPageDown) {
    // Two pages: page down at the end does nothing, page up goes back to the first.
    writeGameText("scenarios/scenmd.txt", numberedLines(40));
    driver->queue(
        {"idle 2", kPageDown, "idle 2", kPageDown, "idle 2", kPageUp, "idle 2", goOn(150), "idle 2"});
    EXPECT_EQ(driver->run([] { showScenarioText(1002); }), SysScreenDriver::Outcome::Returned);
    const std::vector<int> starts = pageStarts(texts());
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], 0);
    EXPECT_GT(starts[1], 0);
    EXPECT_EQ(starts[2], 0);
    EXPECT_TRUE(drew("L0039"));
}

} // namespace
} // namespace mapfix
