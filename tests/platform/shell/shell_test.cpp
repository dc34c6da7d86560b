/*
 * Checks starting programs and opening documents with small shell scripts in place of real
 * programs. A script writes what it saw to a file and then creates a second file ending in .done,
 * which waitForFile waits for before it reads the first. The outcome is judged from those files
 * and from the return values.
 */
#include "platform/shell/shell.h"
#include "platform/shell/shell_test.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tqz_shell_" + std::to_string(::getpid()));
        // A process id can come round again, so leftovers of an earlier run are cleared first.
        fs::remove_all(dir_);
        // The space in the name shows up a folder path that gets split into words.
        fs::create_directories(dir_ / "work dir");
    }
    void TearDown() override {
        shellSetOpenerForTest("");
        fs::remove_all(dir_);
    }
    std::string script(const char* name, const std::string& body, bool executable = true) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(p,
                        executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
        return p.string();
    }
    // The stand-ins write a file when they run; wait for it to be complete.
    static std::string waitForFile(const fs::path& p) {
        // Gives up after 1000 rounds of 5 ms, about five seconds; the text returned then matches
        // no expected output.
        for (int i = 0; i < 1000; ++i) {
            if (fs::exists(p.string() + ".done")) {
                std::ifstream in(p);
                std::stringstream s;
                s << in.rdbuf();
                return s.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return "(timed out)";
    }
    fs::path dir_;
};

TEST_F(ShellTest, StartedProgramRunsInItsWorkingFolderAndLeavesNoChild) {
    const std::string prog = script("prog.sh", "pwd > pwd.txt; echo $# >> pwd.txt; touch pwd.txt.done");
    const fs::path work = dir_ / "work dir";
    ASSERT_TRUE(shellStartProgram(prog, work.string()));
    // The temp path may contain a symbolic link, which pwd shows resolved. The 0 is the script's
    // argument count.
    EXPECT_EQ(waitForFile(work / "pwd.txt"), fs::canonical(work).string() + "\n0\n");
    // The middle process was reaped and the program belongs to init, not to us.
    int status = 0;
    // ECHILD means there is no child whatsoever; one still running would make waitpid return 0.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(ShellTest, ProgramWithoutFolderKeepsTheCallersFolder) {
    // $0 is the script's own path, so the output lands beside it whatever the current folder is.
    const std::string prog = script("prog.sh", "pwd > \"$0.txt\"; touch \"$0.txt.done\"");
    ASSERT_TRUE(shellExecute("open", prog));
    EXPECT_EQ(waitForFile(prog + ".txt"), fs::current_path().string() + "\n");
}

TEST_F(ShellTest, ProgramsThatCannotStartFail) {
    const std::string plain = script("plain.sh", "true", false);
    // The file exists and is executable; only the exec itself can reveal the missing interpreter,
    // and that failure has to get back to the caller.
    const std::string badInterp = (dir_ / "bad.sh").string();
    std::ofstream(badInterp) << "#!/nonexistent/interpreter\n";
    fs::permissions(badInterp, fs::perms::owner_all);
    const std::string good = script("good.sh", "true");

    EXPECT_FALSE(shellStartProgram((dir_ / "missing").string()));
    EXPECT_FALSE(shellStartProgram(plain));
    EXPECT_FALSE(shellStartProgram(dir_.string()));
    EXPECT_FALSE(shellStartProgram(badInterp));
    EXPECT_FALSE(shellStartProgram(good, (dir_ / "no such dir").string()));
    EXPECT_FALSE(shellStartProgram(""));
    EXPECT_FALSE(shellExecute("open", (dir_ / "missing").string()));
    EXPECT_FALSE(shellExecute("print", good));
}

TEST_F(ShellTest, DocumentsAreOpenedHeadlessWithoutRunningAnything) {
    const fs::path doc = dir_ / "guide.htm";
    std::ofstream(doc) << "<html></html>";
    EXPECT_TRUE(shellOpenDocument(doc.string()));
    EXPECT_TRUE(shellExecute("explore", dir_.string()));
    EXPECT_FALSE(shellOpenDocument((dir_ / "missing.htm").string()));
    EXPECT_FALSE(shellExecute("explore", (dir_ / "missing").string()));
    // The file exists, but it is not a folder.
    EXPECT_FALSE(shellOpenFolder(doc.string()));
}

TEST_F(ShellTest, OpenerGetsThePathAsOneAbsoluteArgument) {
    const std::string opener =
        script("opener.sh", "printf '%s|' \"$#\" \"$@\" > \"$0.args\"; touch \"$0.args.done\"");
    shellSetOpenerForTest(opener);
    // A name that a command line would split, expand or run.
    const fs::path doc = dir_ / "-x $(touch pwned); b.htm";
    std::ofstream(doc) << "text";
    ASSERT_TRUE(shellOpenDocument(doc.string()));
    // printf repeats its format for each argument, so a path split in two would give "2|" and more
    // fields.
    EXPECT_EQ(waitForFile(opener + ".args"), "1|" + doc.string() + "|");
    // Looked for in both places, since an expanded command would create the file in its current
    // folder.
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists("pwned"));

    // A document with an execute bit is still a document, not a program.
    fs::remove(opener + ".args.done");
    fs::permissions(doc, fs::perms::owner_all);
    ASSERT_TRUE(shellExecute("open", doc.string()));
    // The first run's .done file was removed above; otherwise this would read the old output at
    // once.
    EXPECT_EQ(waitForFile(opener + ".args"), "1|" + doc.string() + "|");
}

} // namespace
