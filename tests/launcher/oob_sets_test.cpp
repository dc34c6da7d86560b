/*
 * Tests the manager that copies sets of obatNNN.obf files over the live ones in Game Data/OOBS.
 * The fixture lays out 99 live files, 99 defaults and a custom set of three, each with its own
 * content, so counting contents afterwards shows which set each file came from. A test calls
 * FormShow to load the default set, may pick another folder, then installs or restores. The fake
 * view and prompts keep what the manager showed, and the answers are queued before the call that
 * asks.
 */
#include "tests/launcher/fakes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Stands in for the dialog: it keeps what the manager sends and counts the calls, so a test can
// check both the last text and how often something happened.
class FakeOobView : public OobManagerView {
  public:
    void setEditSource(const std::string& text) override { editSource.push_back(text); }
    void setFiles(const std::vector<std::string>& names) override { files = names; }
    void setInstallEnabled(bool on) override { install = on; }
    void processMessages() override { ++processed; }
    void closeDialog() override { ++closed; }
    bool pickFile(const std::string& initialFolder, std::string* path) override {
        pickedFrom = initialFolder;
        // An empty pick plays the user cancelling: the result is false and *path stays untouched.
        if (pick.empty()) return false;
        *path = pick;
        return true;
    }
    std::vector<std::string> editSource, files;
    // Starts as true so that a false after FormShow proves the manager switched it off.
    bool install = true;
    int processed = 0, closed = 0;
    std::string pick, pickedFrom;
};

// One buffer shared by all obat() calls: the next call overwrites the previous name, so copy the
// result into a string before calling again. For example, 5 gives "obat005.obf".
char name[32];
const char* obat(int n) {
    std::snprintf(name, sizeof name, "obat%03d.obf", n);
    return name;
}

class OobSetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int n = 1; n <= 99; ++n) {
            d.write(std::string("Game Data/OOBS/") + obat(n), "live");
            d.write(std::string("Game Data/OOBS/Default OOBS/") + obat(n), "default");
        }
        for (int n : {5, 10, 50})
            d.write(std::string("Game Data/OOBS/Custom OOBS/Set1/") + obat(n), "custom");
        // These two have the right extension but no obat number in their names, so they must be
        // neither listed nor copied.
        d.write("Game Data/OOBS/Custom OOBS/Set1/notes.obf", "not a nation");
        d.write("Game Data/OOBS/Custom OOBS/Set1/Other.OBF", "not a nation");
        live = d.file("Game Data/OOBS");
    }
    // Compares whole contents and adds one for each match, so "custom" at 3 and "live" at 96
    // account for all 99 files.
    int countLive(const std::string& content) {
        int n = 0;
        for (int i = 1; i <= 99; ++i)
            n += d.read(std::string("Game Data/OOBS/") + obat(i)) == content;
        return n;
    }
    TempDir d;
    FakeOobView view;
    FakePrompts prompts;
    std::string live;
};

TEST_F(OobSetsTest, ShowingListsTheDefaultSetWithInstallOff) {
    OobSetManager m(d.path(), &view, &prompts);
    m.FormShow();
    EXPECT_EQ(view.files.size(), 99u);
    EXPECT_FALSE(view.install);
    EXPECT_EQ(m.Destination(), live);
    EXPECT_EQ(view.editSource.back(), "Source Dir: " + d.file("Game Data/OOBS/Default OOBS"));
}

TEST_F(OobSetsTest, ThreeCustomFilesOverNinetyNineLeaveTheOtherNinetySix) {
    OobSetManager m(d.path(), &view, &prompts);
    m.FormShow();
    // The user picks a file, but the source becomes the folder holding it: picking obat010.obf
    // brings in all three numbered files of Set1.
    view.pick = d.file("Game Data/OOBS/Custom OOBS/Set1/obat010.obf");
    m.ActionPickFolderExecute();
    EXPECT_EQ(view.pickedFrom, d.file("Game Data/OOBS/Custom OOBS"));
    EXPECT_EQ(view.files, (std::vector<std::string>{"obat005.obf", "obat010.obf", "obat050.obf"}));
    EXPECT_TRUE(view.install);
    prompts.answers = {true};
    m.BitBtnInstallClick();
    EXPECT_EQ(prompts.shown[0].text, "Install these Custom OOBs?");
    EXPECT_EQ(prompts.shown[0].caption, "Install");
    // The question was shown first and the copy report comes last, hence shown[0] above and back()
    // here.
    EXPECT_EQ(prompts.shown.back().text, "3 Files copied to " + live);
    EXPECT_EQ(prompts.shown.back().caption, "Files Copied");
    EXPECT_EQ(countLive("custom"), 3);
    EXPECT_EQ(countLive("live"), 96);
    EXPECT_EQ(view.closed, 1);
    // Messages are processed once per copied file, which lets the dialog repaint during a long
    // copy.
    EXPECT_EQ(view.processed, 3);
    EXPECT_EQ(view.editSource.back(), "Copying File : obat050.obf");
    EXPECT_FALSE(std::filesystem::exists(d.file("Game Data/OOBS/notes.obf")));
}

TEST_F(OobSetsTest, InstallAnsweredNoCopiesNothing) {
    OobSetManager m(d.path(), &view, &prompts);
    m.FormShow();
    view.pick = d.file("Game Data/OOBS/Custom OOBS/Set1/obat010.obf");
    m.ActionPickFolderExecute();
    prompts.answers = {false};
    m.BitBtnInstallClick();
    EXPECT_EQ(countLive("live"), 99);
    EXPECT_EQ(view.closed, 0);
}

TEST_F(OobSetsTest, RestoreCopiesTheWholeDefaultSetBack) {
    OobSetManager m(d.path(), &view, &prompts);
    m.FormShow();
    prompts.answers = {true};
    m.ActionRestoreDefaultOOBSExecute();
    EXPECT_EQ(prompts.shown[0].text, "Restore the default OOB set?");
    EXPECT_EQ(prompts.shown[0].caption, "Restore");
    // All live files must be replaced, so none may still read "live".
    EXPECT_EQ(countLive("default"), 99);
    EXPECT_EQ(prompts.shown.back().text, "99 Files copied to " + live);
}

TEST_F(OobSetsTest, CancelledPickAndSecondShowing) {
    OobSetManager m(d.path(), &view, &prompts);
    m.FormShow();
    std::string source = m.Source();
    m.ActionPickFolderExecute(); // cancelled
    EXPECT_EQ(m.Source(), source);
    EXPECT_FALSE(view.install);
    EXPECT_EQ(view.files.size(), 99u);
    view.pick = d.file("Game Data/OOBS/Custom OOBS/Set1/obat005.obf");
    m.ActionPickFolderExecute();
    view.pick.clear();
    // Cancelling keeps the current source, whether that is the default set or an earlier pick.
    m.ActionPickFolderExecute(); // cancelled after a pick: still the picked set
    EXPECT_EQ(m.Source(), d.file("Game Data/OOBS/Custom OOBS/Set1"));
    EXPECT_EQ(view.files.size(), 3u);
    m.FormClose();
    m.FormShow(); // shown again: default set, Install off
    EXPECT_EQ(view.files.size(), 99u);
    EXPECT_FALSE(view.install);
}

TEST_F(OobSetsTest, FailedCopiesAreReportedOneByOne) {
    OobSetManager m(d.path(), &view, &prompts);
    m.FormShow();
    view.pick = d.file("Game Data/OOBS/Custom OOBS/Set1/obat010.obf");
    m.ActionPickFolderExecute();
    ::chmod(d.file("Game Data/OOBS/obat010.obf").c_str(), 0444);
    // The live obat010.obf has just been made read-only, so its copy fails while obat005 and
    // obat050 go through.
    m.ActionCopyFilesExecute();
    // Two messages in all: one error for the failed file and the closing report. This action asks
    // no question first, and a failure does not stop the remaining copies.
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text,
              "Error copying " + d.file("Game Data/OOBS/Custom OOBS/Set1/obat010.obf"));
    EXPECT_EQ(prompts.shown[0].caption, "ERROR!");
    EXPECT_EQ(prompts.shown[1].text, "2 Files copied to " + live);
    EXPECT_EQ(countLive("custom"), 2);
}

TEST_F(OobSetsTest, EmptyOrMissingSourceCopiesNothing) {
    // Removed before FormShow, because that is when the source folder is listed.
    std::filesystem::remove_all(d.file("Game Data/OOBS/Default OOBS"));
    OobSetManager m(d.path(), &view, &prompts);
    m.FormShow();
    EXPECT_TRUE(view.files.empty());
    m.ActionSetFactoryDefaultsExecute();
    EXPECT_EQ(prompts.shown.back().text, "0 Files copied to " + live);
    EXPECT_EQ(countLive("live"), 99);
}

TEST_F(OobSetsTest, ClosingReturnsToTheInstallationFolder) {
    char before[4096];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    OobSetManager m(d.path(), &view, &prompts);
    // Moves elsewhere first, so that ending up in the game folder can only be the work of
    // FormClose.
    ASSERT_EQ(::chdir("/"), 0);
    m.FormClose();
    char now[4096];
    ASSERT_NE(::getcwd(now, sizeof now), nullptr);
    // Both paths are made canonical because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(std::filesystem::canonical(now), std::filesystem::canonical(d.path()));
    ASSERT_EQ(::chdir(before), 0);
}

} // namespace
