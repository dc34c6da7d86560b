/*
 * Checks that a script file is reduced to its command lines and that a command is split into its
 * first word and the rest.
 */
#include "platform/win/cmdscript.h"
#include "tests/platform/win/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandScript, ReadsCommandLinesOnly) {
    TempDir d;
    // Outer blanks go but the inner double spaces stay, and the last line counts without a line
    // end.
    d.write("s.txt", "# comment\r\nload 5\r\n\r\n   \nset  Name  two words \t\r\nquit");
    std::vector<std::string> lines;
    ASSERT_TRUE(readCommandScript(d.file("s.txt"), &lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"load 5", "set  Name  two words", "quit"}));
    EXPECT_FALSE(readCommandScript(d.file("missing.txt"), &lines));
    EXPECT_FALSE(readCommandScript(d.path(), &lines));
}

TEST(CommandScript, SplitsOffTheFirstWord) {
    struct Case {
        const char* line;
        const char* word;
        const char* rest;
    } cases[] = {
        {"quit", "quit", ""},
        {"load /tmp/a b.obf", "load", "/tmp/a b.obf"},
        {"  set\tEditMultiplier   1.1", "set", "EditMultiplier   1.1"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both start non-empty so that an empty line must be seen to clear them.
        std::string word = "x", rest = "x";
        splitCommand(c.line, &word, &rest);
        EXPECT_EQ(word, c.word) << c.line;
        EXPECT_EQ(rest, c.rest) << c.line;
    }
}

} // namespace
