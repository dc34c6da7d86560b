/*
 * Checks how game paths, with either slash and in any letter case, are turned into real paths
 * below a root folder. The fixture builds a small tree with mixed spellings, a pair of names
 * differing in case alone and a linked folder. Tests then resolve paths that must exist, paths
 * about to be created and paths with a leading backslash, and expect anything that could leave the
 * root to be refused. A last test covers the helpers that split and join path strings without a
 * tree.
 */
#include "platform/win/path.h"
#include "tests/platform/win/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PathTest : public ::testing::Test {
  protected:
    // Needs a file system that tells case apart: on one that does not, the two files in Twin would
    // be a single file and the cases about them would mean nothing.
    void SetUp() override {
        d.write("Game Data/Graphics/Mouse.SHP", "m");
        d.write("Game Data/ZIDEDAVI.INI", "[a]\n");
        d.write("Game Data/oobs/obat001.obf", "o");
        d.write("Twin/a.txt", "1");
        d.write("Twin/A.TXT", "2");
        d.write("Gelvorn/rurod.ini", "");
        std::filesystem::create_directory_symlink(d.path() + "/Game Data/Graphics", d.path() + "/Linked");
    }
    // The test framework makes a new fixture object for each test, so files added by one test are
    // not seen by another.
    TempDir d;
};

TEST_F(PathTest, MatchesEachComponentWithoutRegardToCase) {
    struct Case {
        const char* rel;
        const char* expect; // relative to the root, "" = refused or missing
    };
    const Case cases[] = {
        {"Game Data\\Graphics\\mouse.shp", "Game Data/Graphics/Mouse.SHP"},
        {"GAME DATA/graphics/MOUSE.shp", "Game Data/Graphics/Mouse.SHP"},
        {"Game Data\\Graphics\\", "Game Data/Graphics"},
        {"Game Data\\\\Graphics\\.\\mouse.shp", "Game Data/Graphics/Mouse.SHP"},
        {"game data\\OOBS\\OBAT001.OBF", "Game Data/oobs/obat001.obf"},
        {"twin\\A.TXT", "Twin/A.TXT"}, // the exact spelling wins
        {"twin\\a.Txt", "Twin/A.TXT"}, // else always the same one of the twins
        {"gelvorn\\RUROD.ini", "Gelvorn/rurod.ini"},
        {"Game Data\\Graphics\\nothere.shp", ""},
        {"Game Data\\ZIDEDAVI.INI\\x", ""}, // a file on the way
        {"Linked\\Mouse.SHP", "Linked/Mouse.SHP"},   // a folder linked on the way, as spelt
        {"linked\\mouse.shp", "Linked/Mouse.SHP"},
        {"Game Data\\..\\Gelvorn\\rurod.ini", ""},
        {"..\\outside", ""},
        {"Game Data/../../etc/passwd", ""},
        {"\\etc\\passwd", ""},
        {"/etc/passwd", ""},
        {"C:\\windows", ""},
        {"c:game data", ""},
        {"\\\\server\\share", ""},
    };
    for (const Case& c : cases) {
        std::string out;
        bool ok = winResolvePath(d.path(), c.rel, &out);
        // An empty expectation stands for failure. The output string is then not checked, so
        // nothing is promised about its content.
        if (*c.expect) {
            EXPECT_TRUE(ok) << c.rel;
            EXPECT_EQ(out, d.path() + "/" + c.expect) << c.rel;
        } else {
            EXPECT_FALSE(ok) << c.rel;
        }
    }
}

TEST_F(PathTest, NewPathsMatchWhatExistsAndKeepTheRest) {
    std::string out;
    ASSERT_TRUE(winResolveNewPath(d.path(), "game data\\Zidedavi.ini", &out));
    EXPECT_EQ(out, d.path() + "/Game Data/ZIDEDAVI.INI"); // an existing file is not doubled
    ASSERT_TRUE(winResolveNewPath(d.path(), "GAME DATA\\graphics\\New File.Shp", &out));
    EXPECT_EQ(out, d.path() + "/Game Data/Graphics/New File.Shp");
    // Once a component is missing, the rest is kept as spelt, with backslashes turned to slashes;
    // the part that exists still takes its spelling on disk.
    ASSERT_TRUE(winResolveNewPath(d.path(), "game data\\New Folder\\Sub\\a.txt", &out));
    EXPECT_EQ(out, d.path() + "/Game Data/New Folder/Sub/a.txt");
    EXPECT_FALSE(winResolveNewPath(d.path(), "..\\a.txt", &out));
    EXPECT_FALSE(winResolveNewPath(d.path(), "/tmp/a.txt", &out));
    // Refused although New does not exist.
    EXPECT_FALSE(winResolveNewPath(d.path(), "New\\..\\..\\a.txt", &out));
}

TEST_F(PathTest, RootRelativePathsBuiltInCode) {
    std::string out;
    // One leading backslash means the root folder here, whereas winResolvePath refuses such a
    // path. A double backslash, a server name, is refused by both.
    ASSERT_TRUE(winRootPath(d.path(), "\\game data\\Zidedavi.ini", &out));
    EXPECT_EQ(out, d.path() + "/Game Data/ZIDEDAVI.INI");
    EXPECT_FALSE(winRootPath(d.path(), "\\..\\x", &out));
    EXPECT_FALSE(winRootPath(d.path(), "\\\\server\\x", &out));
}

TEST_F(PathTest, SeesNewEntriesAfterTheFolderChanged) {
    std::string out;
    // This failed lookup has to come first: a folder listing remembered from it would hide the
    // file written next.
    EXPECT_FALSE(winResolvePath(d.path(), "game data\\graphics\\Later.shp", &out));
    d.write("Game Data/Graphics/LATER.SHP", "x");
    EXPECT_TRUE(winResolvePath(d.path(), "game data\\graphics\\Later.shp", &out));
    EXPECT_EQ(out, d.path() + "/Game Data/Graphics/LATER.SHP");
}

TEST(PathParts, FolderAndName) {
    EXPECT_EQ(winPathFolder("/a/b/c.txt"), "/a/b");
    // The folder of a file directly under the root is "/", not an empty string, and a bare name
    // gives the current folder.
    EXPECT_EQ(winPathFolder("/c.txt"), "/");
    EXPECT_EQ(winPathFolder("c.txt"), ".");
    EXPECT_EQ(winPathName("/a/b/c.txt"), "c.txt");
    EXPECT_EQ(winJoinPath("/a/", "b"), "/a/b");
    EXPECT_EQ(winJoinPath("/a", "b"), "/a/b");
}

} // namespace
