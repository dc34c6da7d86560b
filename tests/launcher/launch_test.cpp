/*
 * Checks how launcher actions are turned into paths under an installation folder, and how what is
 * found there gets started. The tests build a throwaway folder, put the needed files in it and
 * drive LaunchActions with a starter and prompts. The fakes record starts and messages in lists
 * that the tests read back; the end-to-end test instead runs a shell script through the system
 * starter and learns the result from a file.
 */
#include "tests/launcher/fakes.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A stand-in program: writes its working folder to $STANDIN_OUT.
void writeStandIn(const TempDir& d, const std::string& rel) {
    // The script writes under a .tmp name and renames it afterwards, so the output file appears
    // with its content complete. waitForFile tests only for existence and could otherwise return
    // while the file is still empty.
    d.write(rel,
            "#!/bin/sh\n/bin/pwd -P > \"$STANDIN_OUT.tmp\" && mv \"$STANDIN_OUT.tmp\" \"$STANDIN_OUT\"\n");
    ::chmod(d.file(rel).c_str(), 0755);
}

// Polls up to 500 times at 10 ms, about five seconds, then looks once more so that the caller can
// tell a timeout from success.
bool waitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

TEST(Launch, ProgramNamesMapToTheInstalledPrograms) {
    TempDir d;
    for (const char* p : {"winTQZEV", "TolmMapEdit", "gelvorn/GelvornZEV", "game data/oobs/Valuna"})
        d.write(p, "x");
    d.write("game notes/TQZEVguide.htm", "x");
    std::filesystem::create_directories(d.file("PBEM Games"));
    struct Case {
        const char* action;
        const char* expect;
    };
    const Case cases[] = {
        {"ActionPlayAGame", "winTQZEV"},
        {"ActionRunMapEditor", "TolmMapEdit"},
        {"ActionrunGelvorn", "gelvorn/GelvornZEV"},
        {"ActionRunMapViewer", "game data/oobs/Valuna"},
        {"ActionGameGuide", "game notes/TQZEVguide.htm"},
        {"ActionOpenPBEMDir", "PBEM Games"},
    };
    for (const Case& c : cases) {
        std::string out;
        // The result of findLaunch is dereferenced unchecked, so a name added to the table must be
        // one it knows.
        EXPECT_TRUE(resolveLaunchPath(d.path(), *findLaunch(c.action), &out)) << c.action;
        EXPECT_EQ(out, d.file(c.expect)) << c.action;
    }
    std::string out;
    // No folder for this action was created above, so resolving must fail.
    EXPECT_FALSE(resolveLaunchPath(d.path(), *findLaunch("ActionOpenTourneyGames"), &out));
}

TEST(Launch, ToolsStartInTheInstallationFolderAndMissingOnesAreReported) {
    TempDir d;
    d.write("TolmMapEdit", "x");
    FakeStarter starter;
    FakePrompts prompts;
    LaunchActions launch(d.path(), &starter, &prompts);
    launch.ActionRunMapEditorExecute();
    ASSERT_EQ(starter.started.size(), 1u);
    EXPECT_EQ(starter.started[0], d.file("TolmMapEdit") + "|" + d.path());
    EXPECT_TRUE(prompts.shown.empty());
    launch.ActionrunGelvornExecute();
    ASSERT_EQ(prompts.shown.size(), 1u);
    // With nothing on disk to match, the path is reported in lower case, not in the installed
    // spelling "gelvorn/GelvornZEV".
    EXPECT_EQ(prompts.shown[0].text, "Unable to open " + d.file("gelvorn/gelvornzev"));
    EXPECT_EQ(starter.started.size(), 1u);
}

TEST(Launch, PlayWithoutTheGameIsReportedAndTheLauncherStays) {
    TempDir d;
    FakeStarter starter;
    FakePrompts prompts;
    LaunchActions launch(d.path(), &starter, &prompts);
    EXPECT_FALSE(launch.ActionPlayAGameExecute());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "error");
    EXPECT_EQ(prompts.shown[0].text, "Unable to start " + d.file("wintqzev"));
    d.write("winTQZEV", "x");
    starter.ok = false; // present but cannot be started
    EXPECT_FALSE(launch.ActionPlayAGameExecute());
    EXPECT_EQ(prompts.shown.size(), 2u);
}

TEST(Launch, EndToEndTheGameRunsInTheInstallationFolder) {
    TempDir d;
    writeStandIn(d, "winTQZEV");
    std::string out = d.file("cwd.txt");
    ::setenv("STANDIN_OUT", out.c_str(), 1);
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    std::unique_ptr<ProgramStarter> starter = makeSystemStarter();
    FakePrompts prompts;
    LaunchActions launch(d.path(), starter.get(), &prompts);
    EXPECT_TRUE(launch.ActionPlayAGameExecute());
    ASSERT_TRUE(waitForFile(out));
    std::string cwd = d.read("cwd.txt");
    // pwd -P prints the path with symbolic links resolved and ends it with a newline, so the
    // expected folder is made canonical and gets one too.
    EXPECT_EQ(cwd, std::filesystem::canonical(d.path()).string() + "\n");
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_EQ(::chdir(before), 0);
    ::unsetenv("STANDIN_OUT");
}

TEST(Launch, RootIsTheProgramsFolder) {
    // Dropping the last component of "/Setharn" must leave "/", not an empty string.
    EXPECT_EQ(gameRootFromProgramPath("/opt/game/Setharn"), "/opt/game");
    EXPECT_EQ(gameRootFromProgramPath("/Setharn"), "/");
}

} // namespace
