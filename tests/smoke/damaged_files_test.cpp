// Damaged files through the installed programs: each reader of a player's or the installation's
// file is given the file cut short, flipped, empty and oversized (where the reader refuses that),
// and must name the file and the reason on the screen (the text log) and on standard error, end
// normally and leave every file of the folder as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/paths.h"
#include "tests/support/private_game.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::string out;
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
        char buf[1 << 16];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

bool writeAll(const fs::path& p, const std::string& bytes) {
    FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

enum class Damage { Cut, Flipped, Empty, Oversized };

const char* damageName(Damage d) {
    switch (d) {
    case Damage::Cut:
        return "cut";
    case Damage::Flipped:
        return "flipped";
    case Damage::Empty:
        return "empty";
    default:
        return "oversized";
    }
}

// The good file damaged: cut to half its length, `flip` bytes from the start inverted (every byte
// when 0), emptied, or grown to `bigSize` bytes.
std::string damaged(const std::string& good, Damage d, size_t flip, size_t bigSize) {
    std::string out = good;
    switch (d) {
    case Damage::Cut:
        out.resize(good.size() / 2);
        break;
    case Damage::Flipped:
        for (size_t i = 0; i < out.size() && (flip == 0 || i < flip); ++i)
            out[i] = static_cast<char>(~out[i]);
        break;
    case Damage::Empty:
        out.clear();
        break;
    case Damage::Oversized:
        out.resize(std::max(bigSize, good.size() + 1), '\x5a');
        break;
    }
    return out;
}

// The files a program could change: every file of the folder that is its own (not a link into the
// installation), by its path inside the folder.
std::map<std::string, std::string> ownFiles(const fs::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec)) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        const std::string rel = fs::relative(it->path(), folder, ec).string();
        // What the start-up itself writes beside the programs.
        if (rel == "PBEMPaths.txt" || rel == "DxScreens.dll" || rel == "debug.txt") continue;
        out[rel] = readAll(it->path());
    }
    return out;
}

// Runs a program of the installation in `folder` with the script; its output (standard output and
// error) and text log land beside the folder. The exit code, or -1.
int runProgram(const std::string& program, const fs::path& folder, const std::string& script,
               std::string* output, std::string* textLog) {
    const fs::path exe = fs::path(testGameDir()) / program;
    const fs::path base = folder.parent_path() / folder.filename().string();
    const fs::path scriptFile = base.string() + ".script", outFile = base.string() + ".out",
                   logFile = base.string() + ".textlog";
    if (!writeAll(scriptFile, script)) return -1;
    fs::remove(logFile);
    setenv("TQZ_INPUT", scriptFile.c_str(), 1);
    setenv("TQZ_TEXTLOG", logFile.c_str(), 1);
    setenv("TQZ_FAST", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    fs::current_path(old);
    posix_spawn_file_actions_destroy(&actions);
    unsetenv("TQZ_INPUT");
    unsetenv("TQZ_TEXTLOG");
    int status = 0;
    const bool ended = rc == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
    *output = readAll(outFile);
    *textLog = readAll(logFile);
    return ended ? WEXITSTATUS(status) : -1;
}

struct Reader {
    const char* name;
    const char* program;
    const char* file;     // inside the game folder
    const char* goodFrom; // the installation's file the damaged one is made from
    size_t flip;          // bytes inverted from the start (0: all)
    size_t bigSize;       // the oversized file's length
    std::vector<Damage> damages;
    const char* script;
    int exitCode;
    bool onScreen; // drawn in a message box (else the program ends before its screen)
    // The words said for each damage, in the order of `damages`.
    std::vector<const char*> said;
};

// Screen positions of a 640-pixel window. The main menu: SAVED GAMES (it opens on the scenarios),
// saved game row 3 (x 125, y 66 + 10 * 3), CAMPAIGNS, the user campaign row 0 and START. The
// editor: its Load map and row 2 of the list.
constexpr const char* kLoadSlot3 = "idle 5\nmove 120 362\nidle 3\nclick 120 362\nidle 5\n"
                                   "move 130 99\nidle 3\nclick 130 99\nidle 5\n"
                                   "move 120 427\nidle 3\nclick 120 427\nidle 10\n";
constexpr const char* kPlayCampaign0 = "idle 5\nmove 384 362\nidle 3\nclick 384 362\nidle 5\n"
                                       "move 130 69\nidle 3\nclick 130 69\nidle 5\n"
                                       "move 120 427\nidle 3\nclick 120 427\nidle 10\n";
constexpr const char* kEditorMap2 = "idle 3\nmove 470 400\nclick 470 400\nidle 12\nclick 540 246\nidle 30\n";

const std::vector<Reader>& readers() {
    using D = Damage;
    static const std::vector<Reader> kReaders = {
        {"SavedGame",
         "winTQZEV",
         "saved games/TqSv003.dat",
         "maps/tqmap02.dat",
         16,
         (64u << 20) + 1,
         {D::Cut, D::Flipped, D::Empty, D::Oversized},
         kLoadSlot3,
         0,
         true,
         {"Cannot load saved games/TqSv003.dat: the file is cut off inside a record",
          "Cannot load saved games/TqSv003.dat: not a saved game file",
          "Cannot load saved games/TqSv003.dat: not a saved game file",
          "Cannot load saved games/TqSv003.dat: the file is too large to be a saved game"}},
        {"OrderOfBattle",
         "winTQZEV",
         "game data/oobs/obat012.obf",
         "game data/oobs/obat012.obf",
         0,
         1u << 20,
         {D::Cut, D::Flipped, D::Empty, D::Oversized},
         "idle 5\n",
         0,
         false,
         {"Order of battle file game data/oobs/obat012.obf refused: size 95540 bytes, expected 191080",
          "Order of battle file game data/oobs/obat012.obf refused: unit 1 ",
          "Order of battle file game data/oobs/obat012.obf refused: size 0 bytes, expected 191080",
          "Order of battle file game data/oobs/obat012.obf refused: size 1048576 bytes, expected 191080"}},
        {"InterfaceShape",
         "winTQZEV",
         "game data/graphics/BIGLCD2.SHP",
         "game data/graphics/BIGLCD2.SHP",
         4,
         0,
         {D::Cut, D::Flipped, D::Empty},
         "idle 5\n",
         0,
         true,
         {"Graphics file game data/graphics/BIGLCD2.SHP damaged: a frame",
          "Graphics file game data/graphics/BIGLCD2.SHP damaged: not a shape file",
          "Graphics file game data/graphics/BIGLCD2.SHP damaged: the file is empty"}},
        {"TerrainSet",
         "TolmMapEdit",
         "game data/graphics/ter28z2.shp", // the first set the opened map draws at its zoom
         "game data/graphics/ter28z2.shp",
         4,
         0,
         {D::Cut, D::Flipped, D::Empty},
         kEditorMap2,
         0,
         true,
         {"Graphics file Game Data\\Graphics\\ter28z2.shp damaged: a frame",
          "Graphics file Game Data\\Graphics\\ter28z2.shp damaged: not a shape file",
          "Graphics file Game Data\\Graphics\\ter28z2.shp damaged: the file is empty"}},
        {"PalettePicture",
         "winTQZEV",
         "game data/pictures/interface/palette.lbm",
         "game data/pictures/interface/palette.lbm",
         4,
         0,
         {D::Cut, D::Flipped, D::Empty},
         "idle 3\n",
         5,
         false,
         {"palette.lbm damaged: its picture data is cut short", "palette.lbm damaged: not a picture file",
          "palette.lbm damaged: the file is empty"}},
        {"UserCampaign",
         "winTQZEV",
         "campaigns/ucamp000.dat",
         "campaigns/ucamp000.dat",
         0,
         0,
         {D::Cut, D::Empty},
         kPlayCampaign0,
         0,
         true,
         {"User campaign file campaigns/ucamp000.dat is cut short (70452 of its 140905 bytes) and is refused",
          "User campaign file campaigns/ucamp000.dat is cut short (0 of its 140905 bytes) and is refused"}},
        {"EditorMap",
         "TolmMapEdit",
         "maps/tqmap02.dat",
         "maps/tqmap02.dat",
         16,
         (64u << 20) + 1,
         {D::Cut, D::Flipped, D::Empty, D::Oversized},
         kEditorMap2,
         0,
         true,
         {"Cannot load maps/tqmap02.dat: the file is cut off inside a record",
          "Cannot load maps/tqmap02.dat: not a saved game file",
          "Cannot load maps/tqmap02.dat: not a saved game file",
          "Cannot load maps/tqmap02.dat: the file is too large to be a saved game"}},
    };
    return kReaders;
}

void PrintTo(const Reader& r, std::ostream* os) {
    *os << r.name;
}

class DamagedFiles : public ::testing::TestWithParam<Reader> {};

TEST_P(DamagedFiles, AreNamedWithTheirReasonAndChangeNothing) {
    const Reader& r = GetParam();
    const fs::path installed = testGameDir();
    if (!fs::exists(installed / r.program) || !fs::exists(installed / r.goodFrom))
        GTEST_SKIP() << "no installation with " << r.goodFrom << " in this build";
    const std::string good = readAll(installed / r.goodFrom);
    ASSERT_FALSE(good.empty());
    for (size_t i = 0; i < r.damages.size(); ++i) {
        const Damage d = r.damages[i];
        SCOPED_TRACE(std::string(r.name) + " " + damageName(d));
        const fs::path folder = fs::current_path() / (std::string("damaged-") + r.name + "-" + damageName(d));
        std::string error;
        ASSERT_TRUE(gamefolderfix::makePrivateGameFolder(installed, folder, &error)) << error;
        ASSERT_TRUE(gamefolderfix::ownGamePart(folder, r.file, &error)) << error;
        fs::create_directories((folder / r.file).parent_path());
        ASSERT_TRUE(writeAll(folder / r.file, damaged(good, d, r.flip, r.bigSize)));
        const auto before = ownFiles(folder);
        std::string output, textLog;
        EXPECT_EQ(runProgram(r.program, folder, r.script, &output, &textLog), r.exitCode) << output;
        EXPECT_NE(output.find(r.said[i]), std::string::npos) << "said: " << r.said[i] << "\nin: " << output;
        // The box shows the file's name (its lines wrap between words).
        const std::string name = fs::path(r.file).filename().string();
        if (r.onScreen) {
            EXPECT_NE(textLog.find(name), std::string::npos) << "on the screen: " << name;
        }
        const auto after = ownFiles(folder);
        EXPECT_EQ(before.size(), after.size());
        for (const auto& [file, bytes] : before) {
            const auto it = after.find(file);
            ASSERT_NE(it, after.end()) << file << " was removed";
            EXPECT_TRUE(it->second == bytes) << file << " was changed";
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, DamagedFiles, ::testing::ValuesIn(readers()),
                         [](const ::testing::TestParamInfo<Reader>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

// Player 2's order of battle refused: CONTINUE on the set-up names the file and its reason, says
// that the battle cannot start, and the set-up screen stays (no purchase, no battle).
TEST(DamagedFilesSetUp, ARefusedOrderOfBattleKeepsThePlayersOnTheSetUp) {
    const fs::path installed = testGameDir();
    const char* file = "game data/oobs/obat011.obf"; // player 2 of the default settings
    if (!fs::exists(installed / "winTQZEV") || !fs::exists(installed / file))
        GTEST_SKIP() << "no installation with " << file << " in this build";
    const fs::path folder = fs::current_path() / "damaged-setup";
    std::string error;
    ASSERT_TRUE(gamefolderfix::makePrivateGameFolder(installed, folder, &error)) << error;
    ASSERT_TRUE(gamefolderfix::ownGamePart(folder, file, &error)) << error;
    ASSERT_TRUE(writeAll(folder / file, readAll(installed / file).substr(0, 1000)));
    // The menu's BATTLE, the set-up's CONTINUE, a key for each of the two messages, CONTINUE again.
    const std::string script =
        "idle 5\nmove 120 395\nidle 3\nclick 120 395\nidle 10\n"
        "move 450 457\nidle 3\nclick 450 457\nidle 3\nkey SPACE\nidle 3\nkey SPACE\nidle 10\n";
    std::string output, textLog;
    EXPECT_EQ(runProgram("winTQZEV", folder, script, &output, &textLog), 0) << output;
    EXPECT_NE(
        output.find(
            "Order of battle file game data/oobs/obat011.obf refused: size 1000 bytes, expected 191080"),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("so player 2 would have no units"), std::string::npos) << output;
    // Nothing was bought: the purchase screen never showed.
    EXPECT_EQ(textLog.find("  POINTS "), std::string::npos);
    EXPECT_NE(textLog.find("obat011.obf"), std::string::npos) << "the file is named on the screen";
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
