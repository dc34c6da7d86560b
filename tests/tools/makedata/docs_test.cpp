// The help pages and game folders of the built installation: the launcher's help and folder buttons
// and the order-of-battle editor's Help button find their targets, and the pages stand alone.
#include "tests/launcher/fakes.h"
#include "tests/support/paths.h"

#include "oobeditor/lib/oob_io.h"
#include "platform/win/files.h"
#include "platform/win/path.h"
#ifdef TQZ_HAVE_GELVORN_FORM
#include "oobeditor/gui/gel_state.h"
#else
inline constexpr const char* kHelpFileName = "RURODHelp.htm"; // as the editor's form names it
#endif

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(MakedataDocs, LauncherHelpAndFolderButtonsOpenTheirTargets) {
    struct Case {
        const char* action;
        void (LaunchActions::*press)();
        const char* target; // relative to the installation folder
        const char* verb;
    };
    const Case cases[] = {
        {"ActionGameGuide", &LaunchActions::ActionGameGuideExecute, "game notes/tqzevguide.htm", "open"},
        {"ActionGelvornHelp", &LaunchActions::ActionGelvornHelpExecute, "gelvorn/gvzevhelp.htm", "open"},
        {"ActionOpenPBEMDir", &LaunchActions::ActionOpenPBEMDirExecute, "PBEM Games", "explore"},
        {"ActionOpenTourneyGames", &LaunchActions::ActionOpenTourneyGamesExecute, "Tournaments", "explore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        FakeStarter starter;
        FakePrompts prompts;
        LaunchActions launch(testGameDir(), &starter, &prompts);
        (launch.*c.press)();
        EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.front().text;
        ASSERT_EQ(starter.opened.size(), 1u);
        EXPECT_EQ(starter.opened[0], winJoinPath(testGameDir(), c.target) + "|" + c.verb);
        // A page is a file and a folder a folder, not the other way round.
        std::string path;
        ASSERT_TRUE(resolveLaunchPath(testGameDir(), *findLaunch(c.action), &path));
        if (findLaunch(c.action)->verb == ShellVerb::Explore)
            EXPECT_TRUE(winIsDirectory(path));
        else
            EXPECT_TRUE(winIsRegularFile(path));
    }
}

// The editor looks its help page up beside its own program file.
TEST(MakedataDocs, EditorHelpPageStandsBesideTheEditor) {
    const std::string gelvorn = winJoinPath(testGameDir(), "gelvorn");
    ASSERT_TRUE(winIsDirectory(gelvorn));
    const std::string page = oobFindNoCase(gelvorn + "/", kHelpFileName);
    ASSERT_FALSE(page.empty()) << "no " << kHelpFileName << " in " << gelvorn;
    std::string editorHelp, launcherHelp;
    ASSERT_TRUE(winReadFile(page, &editorHelp));
    std::string launcherPath;
    ASSERT_TRUE(resolveLaunchPath(testGameDir(), *findLaunch("ActionGelvornHelp"), &launcherPath));
    ASSERT_TRUE(winReadFile(launcherPath, &launcherHelp));
    EXPECT_TRUE(editorHelp == launcherHelp) << "the launcher and the editor show different help pages";
}

// Each page opens on its own: no scripts, nothing loaded from elsewhere, and every link inside the
// page lands on an anchor of the page.
TEST(MakedataDocs, PagesAreSelfContainedWithWorkingAnchors) {
    for (const char* rel : {"game notes/tqzevguide.htm", "gelvorn/RURODHelp.htm"}) {
        SCOPED_TRACE(rel);
        std::string real, html;
        ASSERT_TRUE(winResolvePath(testGameDir(), rel, &real));
        ASSERT_TRUE(winReadFile(real, &html));
        EXPECT_NE(html.find("<title>"), std::string::npos);
        for (const char* banned : {"<script", "<img", "<link", "src=", "http:", "https:", "url("})
            EXPECT_EQ(html.find(banned), std::string::npos) << banned;
        std::set<std::string> ids;
        for (size_t at = html.find(" id=\""); at != std::string::npos; at = html.find(" id=\"", at + 1)) {
            size_t start = at + 5;
            ids.insert(html.substr(start, html.find('"', start) - start));
        }
        int links = 0;
        for (size_t at = html.find("href=\""); at != std::string::npos; at = html.find("href=\"", at + 1)) {
            size_t start = at + 6;
            const std::string target = html.substr(start, html.find('"', start) - start);
            ASSERT_FALSE(target.empty());
            EXPECT_EQ(target[0], '#') << "a link out of the page: " << target;
            EXPECT_TRUE(ids.count(target.substr(1))) << "no anchor for " << target;
            ++links;
        }
        EXPECT_GT(links, 5) << "the contents list is missing";
    }
}

} // namespace
