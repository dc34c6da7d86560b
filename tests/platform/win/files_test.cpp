/*
 * Exercises the file helpers on real files, each test in a temporary folder of its own: searching
 * by pattern, copying, and querying, creating, reading and writing. Failure cases sit beside the
 * successes, often with a check that the existing contents survived.
 */
#include "platform/win/files.h"
#include "tests/platform/win/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Keeps the order of the search results, so the comparisons below check sorting as well as
// matching.
std::vector<std::string> names(const std::vector<WinFindData>& v) {
    std::vector<std::string> out;
    for (const WinFindData& f : v)
        out.push_back(f.name);
    return out;
}

TEST(FindFiles, PatternsWithoutRegardToCase) {
    TempDir d;
    for (const char* n :
         {"obat001.obf", "OBAT002.OBF", "obat003.obf.bak", "notes.obf", "obat.txt", ".hidden.obf"})
        d.write(n, "x");
    // A folder whose name fits the pattern is listed like a file.
    std::filesystem::create_directory(d.file("obatdir.obf"));
    using V = std::vector<std::string>;
    // Sorting ignores case too: by byte value OBAT002.OBF would come before obat001.obf. The .bak
    // file shows that the pattern must cover the whole name.
    EXPECT_EQ(names(winFindFiles(d.path(), "obat*.obf")), (V{"obat001.obf", "OBAT002.OBF", "obatdir.obf"}));
    EXPECT_EQ(names(winFindFiles(d.path(), "OBAT00?.obf")), (V{"obat001.obf", "OBAT002.OBF"}));
    EXPECT_EQ(names(winFindFiles(d.path(), "*.OBF")),
              (V{".hidden.obf", "notes.obf", "obat001.obf", "OBAT002.OBF", "obatdir.obf"}));
    // Six files and one folder; the entries "." and ".." are not counted.
    EXPECT_EQ(winFindFiles(d.path(), "*").size(), 7u);
    EXPECT_EQ(winFindFiles(d.path(), "*.*").size(), 7u);
    EXPECT_TRUE(winFindFiles(d.file("nofolder"), "*").empty());
    // Takes folder and pattern in one path. The indices used below rely on the sorted order, which
    // puts the folder last.
    auto all = winFindFilesPath(d.path() + "/obat*.obf");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_FALSE(all[0].directory);
    EXPECT_EQ(all[0].size, 1u);
    EXPECT_TRUE(all[2].directory);
    EXPECT_TRUE(winFindFiles(d.path(), ".hidden.obf")[0].hidden);
}

TEST(FindFiles, MatchPatternTable) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A star may stand for nothing, a question mark needs exactly one character, and an empty
    // pattern fits just the empty name.
    const Case cases[] = {
        {"a*b", "aXXb", true},
        {"a*b", "ab", true},
        {"a*b", "aXbY", false},
        {"*b*", "abc", true},
        {"?", "", false},
        {"?x", "ax", true},
        {"a**", "a", true},
        {"", "", true},
        {"", "a", false},
        {"*.obf", "A.OBF", true},
        {"obat*.obf", "obat1.obfx", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(winMatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(CopyFile, FailIfExistsAndTimesKept) {
    TempDir d;
    d.write("a.obf", "new data");
    d.write("b.obf", "old");
    // A fixed time set on the source, so a copy stamped with the moment of copying would fail the
    // comparison below.
    ASSERT_TRUE(winSetFileTime(d.file("a.obf"), 1'000'000'000'000'000'000LL));
    // With true an existing target makes the copy fail and keeps its contents; with false it is
    // replaced.
    EXPECT_FALSE(winCopyFile(d.file("a.obf"), d.file("b.obf"), true));
    EXPECT_EQ(d.read("b.obf"), "old");
    ASSERT_TRUE(winCopyFile(d.file("a.obf"), d.file("b.obf"), false));
    EXPECT_EQ(d.read("b.obf"), "new data");
    int64_t t = 0;
    ASSERT_TRUE(winGetFileTime(d.file("b.obf"), &t));
    EXPECT_EQ(t, 1'000'000'000'000'000'000LL);
    ASSERT_TRUE(winCopyFile(d.file("a.obf"), d.file("c.obf"), true));
    EXPECT_FALSE(winCopyFile(d.file("missing"), d.file("d.obf"), false));
    EXPECT_FALSE(winCopyFile(d.file("a.obf"), d.file("no folder/d.obf"), false));
    EXPECT_TRUE(winCopyFile(d.file("a.obf"), d.file("a.obf"), false)); // onto itself: already there
    EXPECT_EQ(d.read("a.obf"), "new data");
    ::chmod(d.file("c.obf").c_str(), 0444);
    // The target was just made read-only, and that refuses the copy even though replacing is
    // allowed.
    EXPECT_FALSE(winCopyFile(d.file("b.obf"), d.file("c.obf"), false));
    EXPECT_EQ(winFindFiles(d.path(), ".*tmp*").size(), 0u); // no temporary file left behind
}

TEST(FileInfo, ExistsSizeFoldersAndAtomicWrite) {
    TempDir d;
    d.write("f.bin", "12345");
    uint64_t n = 0;
    EXPECT_TRUE(winFileExists(d.file("f.bin")));
    EXPECT_TRUE(winIsRegularFile(d.file("f.bin")));
    EXPECT_TRUE(winFileSize(d.file("f.bin"), &n));
    EXPECT_EQ(n, 5u);
    // A folder has no file size, so the call fails.
    EXPECT_FALSE(winFileSize(d.path(), &n));
    EXPECT_FALSE(winFileExists(d.file("none")));
    EXPECT_TRUE(winCreateDirectory(d.file("sub")));
    // Creating a folder that already exists counts as failure.
    EXPECT_FALSE(winCreateDirectory(d.file("sub")));
    EXPECT_TRUE(winIsDirectory(d.file("sub")));
    EXPECT_TRUE(winCreateDirectories(d.file("x/y/z")));
    EXPECT_TRUE(winIsDirectory(d.file("x/y/z")));
    // Replaces the five bytes with three; nothing of the longer contents may remain.
    ASSERT_TRUE(winWriteFileAtomic(d.file("f.bin"), "abc"));
    std::string s;
    ASSERT_TRUE(winReadFile(d.file("f.bin"), &s));
    EXPECT_EQ(s, "abc");
    // The limit of 2 is below the file's 3 bytes. The read fails as a whole, and the string does
    // not end up cut to "ab".
    EXPECT_FALSE(winReadFile(d.file("f.bin"), &s, 2)); // larger than allowed
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(winDeleteFile(d.file("f.bin")));
    EXPECT_FALSE(winReadFile(d.file("f.bin"), &s));
}

} // namespace
