// The order-of-battle editor's forms, offscreen: settings, the nation list, navigation, commits and
// their clamps, the formation rules, find, move, copy and paste between nations, the bulk tools, the
// save and load rules, an end-to-end edit, the program run from a script, and screenshots of the pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QToolTip>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "oobeditor/gui/bulk.h"
#include "oobeditor/gui/colours.h"
#include "oobeditor/gui/formsearch.h"
#include "oobeditor/gui/hints.h"
#include "oobeditor/gui/lbmbrowser.h"
#include "oobeditor/gui/paster.h"
#include "oobeditor/gui/picker.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/widgets.h"
#include "oobeditor/gui/sdimain.h"
#include "oobeditor/lib/oob_csv.h"
#include "oobeditor/lib/oob_reports.h"
#include "tests/support/oobeditor/oob_fixtures.h"
#include "tests/support/paths.h"

// Font discovery keeps a cache for the life of the process; under the leak checker it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer calls this hook by its fixed name and skips leaks whose allocation stack has a
    // frame matching the pattern. Leaks from other code are still reported.
    return "leak:libfontconfig\n";
}

namespace fs = std::filesystem;

namespace {

// The function-local static builds the application on the first call and hands the same object
// back afterwards. Qt allows one application object at a time and needs it before the first
// widget, so the Editor constructor calls this first.
QApplication* app() {
    // The platform plugin is picked while QApplication is constructed, so the variable has to be
    // set before that. A value already in the environment wins, which lets the tests run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these have
    // to be static; plain locals would dangle after the first return.
    static int argc = 1;
    static char name[] = "gelvorn_form_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down from the exit handlers is not safe.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

using DialogAnswer = std::function<int(QDialog*)>;

// Answers the editor's boxes and dialogs from queues, so no test waits for a user. Each prompt
// takes the front entry of its own queue, and an empty queue gives the default noted at the field.
// Entries must therefore be queued in the order in which the editor will ask.
struct ScriptedPrompts : GelvornPrompts {
    std::deque<bool> answers;         // Yes/No answers; Yes when empty
    std::deque<DialogAnswer> dialogs; // modal dialogs; cancelled when empty
    std::deque<QString> files;        // file dialogs; cancelled when empty
    std::deque<QFont> fonts;          // font dialogs; cancelled when empty
    std::vector<std::string> shown;   // "caption|text" of every box and question
    // The request behind each file dialog, in order. Cancelled ones are included, because
    // chooseFile records the request before it looks for an answer.
    std::vector<GelFileDialog> fileDialogs;

    void message(QWidget*, GelBox, const QString& caption, const QString& text) override {
        shown.push_back(caption.toStdString() + "|" + text.toStdString());
    }
    // Questions go into the same list as plain messages, so a check that shown is empty also
    // proves that nothing was asked.
    bool askYesNo(QWidget*, const QString& caption, const QString& text) override {
        shown.push_back(caption.toStdString() + "|" + text.toStdString());
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // The answer runs in place of the dialog's own event loop: it works the widgets directly, and
    // what it returns becomes the dialog's result.
    int execDialog(QDialog* d) override {
        if (dialogs.empty()) return QDialog::Rejected;
        // Copied and removed before it runs. A reference would dangle after the pop, and a second
        // dialog opened from inside the answer has to find the next entry at the front.
        DialogAnswer a = dialogs.front();
        dialogs.pop_front();
        return a(d);
    }
    // An empty string stands for a cancelled dialog, so a test can't queue an empty name to mean
    // anything else.
    QString chooseFile(QWidget*, const GelFileDialog& spec) override {
        fileDialogs.push_back(spec);
        if (files.empty()) return QString();
        QString f = files.front();
        files.pop_front();
        return f;
    }
    // On a cancel the caller's font is left untouched and only the result tells the two cases
    // apart.
    bool chooseFont(QWidget*, QFont* font) override {
        if (fonts.empty()) return false;
        *font = fonts.front();
        fonts.pop_front();
        return true;
    }
    // Printing is reported as not done, and nothing reaches a printer.
    bool printLines(QWidget*, const QStringList&, const QFont&) override { return false; }

    // Compares the whole "caption|text" entry, so blanks and line breaks in the expected text have
    // to match exactly. Use hasCaption when only the kind of box matters.
    bool has(const std::string& s) const { return std::find(shown.begin(), shown.end(), s) != shown.end(); }
    bool hasCaption(const std::string& c) const {
        // rfind from position 0 tests for a prefix. The bar is part of that prefix, so "Error"
        // matches "Error|..." but not a longer caption such as "Errors|...".
        return std::any_of(shown.begin(), shown.end(),
                           [&](const std::string& s) { return s.rfind(c + "|", 0) == 0; });
    }
};

// A pick-list answer: select line `row` and press OK (or cancel).
DialogAnswer pickRow(int row, bool cancel = false) {
    // The arguments are captured by value because the answer runs later, when the editor opens the
    // dialog. The row counts from 0.
    return [row, cancel](QDialog* d) {
        auto* p = qobject_cast<TPickForm*>(d);
        // A dialog of another type is cancelled, not cast blindly, so a script that is out of step
        // shows up as a failed expectation and not as a crash.
        if (!p) return static_cast<int>(QDialog::Rejected);
        p->ListBox1->setCurrentRow(row);
        return static_cast<int>(cancel ? QDialog::Rejected : QDialog::Accepted);
    };
}

// A copy/paste dialog answer: select slot and press OK, or press "All".
DialogAnswer pasterSlot(int slot, bool all = false) {
    // Slots count from 1 and list rows from 0, so slot 3 selects row 2.
    return [slot, all](QDialog* d) {
        auto* p = qobject_cast<TPasterDlg*>(d);
        if (!p) return static_cast<int>(QDialog::Rejected);
        p->ListBox1->setCurrentRow(slot - 1);
        if (all) {
            p->CopyAllBtnClick();
            return TPasterDlg::kResultAll;
        }
        // No button is really pressed, so the handler has to be called here as well as returning
        // Accepted; the result alone would skip whatever the handler does.
        p->OKBtnClick();
        return static_cast<int>(QDialog::Accepted);
    };
}

// A file that can't be opened gives an empty vector and no error. Callers that compare two reads
// should first check the size or that the file exists, or two failed reads would count as equal.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode keeps "\r\n" and single high bytes as given. The temporary stream closes at the end
// of the statement, so the file is complete before the next line runs.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// An installation folder: "gelvorn" with the program's settings and "game data/oobs" with nation files.
struct Install {
    // All three are absolute or relative just as makeTempFolder gives the root, and none ends in a
    // slash, so users add "/" themselves.
    std::string root, program, oobs;
    // Without arguments the folder holds nation 5 only. An empty ini text selects the default
    // settings, which name nations 5 and 12 and classes 13 and 216; any other nation has no name
    // and is listed with the "*NO INI FILE!*" text.
    explicit Install(std::initializer_list<int> nations = {5}, const std::string& ini = std::string()) {
        root = oobfix::makeTempFolder("oobinstall");
        program = root + "/gelvorn";
        oobs = root + "/game data/oobs";
        fs::create_directories(program);
        fs::create_directories(oobs);
        fs::create_directories(root + "/game data/pictures");
        fs::create_directories(root + "/game data/graphics");
        writeText(program + "/RUROD.ini", ini.empty()
                                              ? "[NationNames]\nobat5=Testland\nobat12=Otherland\n"
                                                "[UnitClassNames]\nUnitClass13=Tank\nUnitClass216=No Unit\n"
                                              : ini);
        for (int n : nations)
            oobfix::writeSmallOob(oobs, n);
    }
    // Passing an error code makes a failed removal go unreported; an exception leaving a
    // destructor would end the test program. Declare the Install before any Editor that uses it,
    // so that the editor is closed before its folder goes.
    ~Install() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// One running form with its scripted prompts. The form keeps a pointer to prompts, so prompts has
// to be declared first: members are destroyed in reverse order, and the form must go before the
// object it points to.
struct Editor {
    ScriptedPrompts prompts;
    std::unique_ptr<TSDIAppForm> form;
    explicit Editor(const Install& in, const std::string& programName = "GelvornZEV") {
        app();
        // The second argument is the path of the program, from which the settings folder is worked
        // out, and the third is the folder it starts in. Changing only the program name is enough
        // to make the settings file unreachable.
        form = std::make_unique<TSDIAppForm>(&prompts, in.program + "/" + programName, in.program);
    }
    // Yes goes to the front of the queue, so a question asked while closing is answered with it
    // even if the test left an unused No behind.
    ~Editor() {
        prompts.answers.push_front(true);
        form->close();
    }
    // With this, "e->" reaches the form's widgets and handlers while "e." reaches the helper's own
    // members.
    TSDIAppForm* operator->() { return form.get(); }
    GelvornState& st() { return form->state(); }
    // Nation n sits on row n - 1, so nation 12 is row 11. A failed ASSERT leaves only this
    // function; the calling test goes on with whatever is loaded.
    void load(int nation) {
        form->KobListBox->setCurrentRow(nation - 1);
        form->KobListBoxDblClick();
        ASSERT_TRUE(st().loaded());
        ASSERT_EQ(st().nation(), nation);
    }
    void page(QWidget* p) { form->Viewer->setCurrentWidget(p); }
};

// Shows every named record on its page and commits it as shown; the number committed.
int commitEveryNamedRecord(Editor& e) {
    // A reference to the live records, not a copy, so each name test sees what the commits before
    // it have stored.
    const OobFile& f = e.st().f();
    int committed = 0;
    // Shared by the three record pages. The page has to be brought to the front first, because the
    // commit button works on the page that is open.
    auto commitAll = [&](QWidget* page, QListWidget* list, int last, auto inUse) {
        e.page(page);
        // Records count from 1 and rows from 0. Records without a name are skipped and not
        // counted, so the result can be compared with the number of records a test filled in.
        for (int k = 1; k <= last; ++k) {
            if (!inUse(k)) continue;
            list->setCurrentRow(k - 1);
            e->CommitButtonClick();
            ++committed;
        }
    };
    commitAll(e->Units, e->UnitListBox, oobl::kMaxUnit, [&](int k) { return !f.units[k].name.empty(); });
    commitAll(e->Weapons, e->wpnlistbox, oobl::kMaxWeapon, [&](int k) { return !f.weapons[k].name.empty(); });
    commitAll(e->Formations, e->FormationListBox, oobl::kMaxFormation,
              [&](int k) { return !f.formations[k].name.empty(); });
    return committed;
}

// Gives an empty string when no box was shown, so it can be used in a failure message without a
// check.
std::string lastShown(const ScriptedPrompts& p) {
    return p.shown.empty() ? std::string() : p.shown.back();
}

} // namespace

// ---------------------------------------------------------------- settings and start-up

TEST(GelvornSettings, ClampsAndHints) {
    // Each row is a settings text and what must come out. Colours are held to 0..255 (300 gives
    // 255, -5 gives 0), and text that is no number falls back to 240. The delay counts in steps of
    // 500 ms: 4 gives 2000, a missing value 500 and -3 gives 0. With hints off the pause is 3000
    // whatever HintDelay says, and Hints=2 counts as off.
    struct Case {
        const char* ini;
        int colour;
        bool hints;
        int pause;
    } cases[] = {
        {"", 240, true, 500},
        {"[Gelvorn]\nTransparentColour=300\n", 255, true, 500},
        {"[Gelvorn]\nTransparentColour=-5\n", 0, true, 500},
        {"[Gelvorn]\nTransparentColour=abc\nHintDelay=4\n", 240, true, 2000},
        {"[Gelvorn]\nHints=0\nHintDelay=4\n", 240, false, 3000},
        {"[Gelvorn]\nHints=2\n", 240, false, 3000},
        {"[Gelvorn]\nHintDelay=-3\n", 240, true, 0},
    };
    const std::string folder = oobfix::makeTempFolder("gelini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        // The same file is overwritten for each case, so a value from the case before can't carry
        // over.
        writeText(folder + "/RUROD.ini", c.ini);
        const GelvornSettings s = readinifile(folder + "/RUROD.ini");
        EXPECT_EQ(s.transparentColour, c.colour);
        EXPECT_EQ(s.hints, c.hints);
        EXPECT_EQ(s.hintPauseMs, c.pause);
    }
    const GelvornSettings none = readinifile(folder + "/missing.ini");
    EXPECT_EQ(none.transparentColour, 240);
    // NationName takes only a number, so the names are kept outside the returned settings. Reading
    // a missing file has to leave the "no ini" text there.
    EXPECT_EQ(NationName(5), kNoIniText);
    fs::remove_all(folder);
}

TEST(GelvornSettings, FoldersFromProgramAndCurrentFolder) {
    // The program name is found in any case and cut off together with what follows it, so ".exe"
    // makes no difference.
    EXPECT_EQ(ProgramFolderOf("/opt/game/gelvorn/GelvornZEV"), "/opt/game/gelvorn/");
    EXPECT_EQ(ProgramFolderOf("/opt/game/gelvorn/gelvornzev.exe"), "/opt/game/gelvorn/");
    // Without the program name in the path there is nothing to cut, and the whole path comes back
    // with no slash added.
    EXPECT_EQ(ProgramFolderOf("/opt/game/gelvorn/editor"), "/opt/game/gelvorn/editor");
    EXPECT_EQ(GameRootOf("/opt/game/gelvorn"), "/opt/game");
    // The cut is made at the "gelvorn" folder, again in any case, so a start from a folder below
    // it still finds the game. A path without that folder is returned as it is, as the next line
    // checks.
    EXPECT_EQ(GameRootOf("/opt/game/Gelvorn/sub"), "/opt/game");
    EXPECT_EQ(GameRootOf("/opt/game"), "/opt/game");
}

TEST(GelvornForm, StartsWithoutFileAndHintsFollowSettings) {
    Install in({5}, "[Gelvorn]\nHints=0\nTransparentColour=17\n[NationNames]\nobat5=Testland\n");
    Editor e(in);
    // Titles are compared letter for letter. This one has "winZEV" and a trailing blank, while the
    // title after a load has "WinZEV".
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Gelvorn for winZEV : No File Loaded "));
    EXPECT_EQ(e.st().TransparentColour, 17);
    EXPECT_FALSE(e->hints()->enabled());
    EXPECT_FALSE(e->SaveAs1->isEnabled());
    EXPECT_FALSE(e->Findform->isEnabled());
    // This command stays available because it isn't tied to a loaded file, unlike saving and
    // searching above.
    EXPECT_TRUE(e->ResetAllIcons1->isEnabled());
    EXPECT_FALSE(e->Viewer->isTabVisible(e->Viewer->indexOf(e->Units)));
    EXPECT_FALSE(e->CommitButton->isEnabled());
    // No hints at all: the tooltip event is eaten.
    e->show();
    // The event is built by hand and sent straight to the button, so the test doesn't depend on
    // the mouse position or on the tooltip timer.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), e->OpenBtn->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(e->OpenBtn, &help);
    EXPECT_FALSE(QToolTip::isVisible());
    // F11 before any record page was entered does nothing.
    e->FormKeyDown(Qt::Key_F11);
    EXPECT_TRUE(e.prompts.shown.empty());
    // Another program name: the settings file is not found.
    Editor other(in, "editor");
    // "editor" doesn't contain the program name, so the folder worked out is the whole path, and
    // the 17 in the real settings file gives way to the default 240.
    EXPECT_EQ(other.st().TransparentColour, 240);
    EXPECT_TRUE(other->hints()->enabled());
}

TEST(GelvornForm, NationListMarksMissingFiles) {
    Install in({12});
    Editor e(in);
    // The list has a row for each nation number from 1 to 99, whether or not its file exists.
    ASSERT_EQ(e->KobListBox->count(), 99);
    // Row 11 is nation 12, the only one with a file here, so the start selection skips the missing
    // ones before it.
    EXPECT_EQ(e->KobListBox->currentRow(), 11);
    EXPECT_EQ(e->KobListBox->item(11)->text(), QStringLiteral("obat12 - Otherland"));
    // List rows show the number with two digits, while the files on disk have three, as in
    // "obat005.obf".
    EXPECT_EQ(e->KobListBox->item(4)->text(), QStringLiteral(" ? obat05 - Testland"));
    e->KobListBox->setCurrentRow(4);
    e->KobListBoxDblClick();
    EXPECT_TRUE(e.prompts.has("File Not Found|Try changing your current directory !"));
    EXPECT_FALSE(e.st().loaded());
    // A folder without nation files gives an empty list.
    e->setDirectory(QString::fromStdString(in.root));
    // The nation files lie in "game data/oobs"; the root has only subfolders, and those are not
    // searched.
    EXPECT_EQ(e->KobListBox->count(), 0);
    EXPECT_EQ(e->StatusBar->currentMessage(),
              QStringLiteral("Searching in ") + QString::fromStdString(in.root));
}

// ---------------------------------------------------------------- navigation

TEST(GelvornForm, NavigationStaysInBounds) {
    Install in;
    Editor e(in);
    e.load(5);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Gelvorn for WinZEV : - obat05 - Testland"));
    EXPECT_EQ(e.st().CurrentPage, OobPage::Units);
    EXPECT_TRUE(e->CommitButton->isEnabled());

    e.page(e->Weapons);
    // The state is set directly to reach the upper end at once. 249 is the last weapon, so a step
    // forward has to stay there.
    e.st().CurrentWeapon = 249;
    e->Fwd1BtnClick();
    EXPECT_EQ(e.st().CurrentWeapon, 249);
    EXPECT_EQ(e->WeaponNumberLabel->text(), QStringLiteral("Weapon 249"));

    e.page(e->Units);
    // A step back of ten that would pass the start is refused, not shortened: from 7 it would
    // reach -3, so 7 stays. From 11 it lands exactly on 1 and is taken.
    e.st().CurrentUnit = 7;
    e->Back1BtnMouseDown(Qt::RightButton);
    EXPECT_EQ(e.st().CurrentUnit, 7);
    e.st().CurrentUnit = 11;
    e->Back1BtnMouseDown(Qt::RightButton);
    EXPECT_EQ(e.st().CurrentUnit, 1);
    EXPECT_EQ(e->UnitListBox->currentRow(), 0);
    e->Back1BtnClick();
    EXPECT_EQ(e.st().CurrentUnit, 1);
    e->Fwd1BtnMouseDown(Qt::LeftButton); // only the right button steps by ten
    EXPECT_EQ(e.st().CurrentUnit, 1);

    e.page(e->Formations);
    // Forward the rule differs from the one for stepping back: 995 + 10 would be 1005, and the
    // step is shortened to the last formation, 999.
    e.st().CurrentFormation = 995;
    e->Fwd1BtnMouseDown(Qt::RightButton);
    EXPECT_EQ(e.st().CurrentFormation, 999);

    e.page(e->Info);
    // The Info and Load pages have no record number, so stepping there must leave the numbers of
    // the other pages alone.
    e->Fwd1BtnMouseDown(Qt::RightButton);
    e.page(e->Load);
    e->Back1BtnMouseDown(Qt::RightButton);
    EXPECT_EQ(e.st().CurrentFormation, 999);
    EXPECT_EQ(e.st().CurrentUnit, 1);
    EXPECT_FALSE(e->CommitButton->isEnabled());

    // A list click shows the record and drops what was not committed; F9 restores.
    e.page(e->Units);
    e->UnitnameEdit->setText(QStringLiteral("Changed"));
    e->UnitListBox->setCurrentRow(1);
    // Row 1 is unit 2. Its stored name replaces the typed text, since showing a record refills the
    // whole page from memory.
    EXPECT_EQ(e->UnitnameEdit->text(), QStringLiteral("Leopard 1"));
    e->UnitnameEdit->setText(QStringLiteral("Changed"));
    e->FormKeyDown(Qt::Key_F9);
    EXPECT_EQ(e->UnitnameEdit->text(), QStringLiteral("Leopard 1"));
}

// ---------------------------------------------------------------- commits

TEST(GelvornForm, UnitCommitClampsEveryField) {
    Install in;
    Editor e(in);
    e.load(5);
    e->UnitListBox->setCurrentRow(1); // Leopard 1
    // Blanks at both ends are cut before the name is stored, so this becomes "Leo 2".
    e->UnitnameEdit->setText(QStringLiteral("  Leo 2  "));
    // The edits below cover both ends of the ranges: year 150 is stored as 120, month 0 as 1,
    // weapon 300 as 249 and icon 70000 as 65535. An empty month also ends up as 1 and is not
    // refused, unlike text that is no number.
    e->UnitYrAvailEdit->setText(QStringLiteral("150"));
    e->UnitMonthAvailEdit->setText(QStringLiteral("0"));
    e->UnitMonthUnAvailEdit->setText(QString());
    e->UnitWpnEdit[1]->setText(QStringLiteral("300"));
    e->UnitCostEdit->setText(QStringLiteral("999"));
    e->UnitIconEdit->setText(QStringLiteral("70000"));
    e->FormKeyDown(Qt::Key_F12);
    // A reference into the live file: it follows later commits, which is why a separate copy is
    // taken further down for the comparison.
    const OobUnit& u = e.st().f().units[2];
    EXPECT_EQ(u.name, "Leo 2");
    EXPECT_EQ(u.firstYear, 120);
    EXPECT_EQ(u.firstMonth, 1);
    EXPECT_EQ(u.lastMonth, 1);
    EXPECT_EQ(u.weapon[1], 249);
    EXPECT_EQ(u.cost, 999);
    EXPECT_EQ(u.icon, 65535);
    EXPECT_EQ(u.reservedA, 7); // fields without an edit stay
    EXPECT_EQ(e->UnitListBox->item(1)->text(), QStringLiteral("002  Leo 2"));
    EXPECT_TRUE(e.st().Unsaved);

    // A text that is no number stores nothing of the record and keeps the page.
    const OobUnit before = u;
    e->UnitnameEdit->setText(QStringLiteral("Other"));
    // The commit is all or nothing. The new name alone would be valid, but one bad field keeps it
    // out of the record as well.
    e->UnitSpeedEdit->setText(QStringLiteral("4-2"));
    e->CommitButtonClick();
    EXPECT_EQ(e.st().f().units[2], before);
    EXPECT_EQ(e->UnitnameEdit->text(), QStringLiteral("Other"));
    EXPECT_TRUE(e.prompts.has("Gelvorn - WinZEV V 1|'4-2' is not a valid integer value"));
}

TEST(GelvornForm, UnitWeaponChecksRefuseAndRestore) {
    Install in;
    Editor e(in);
    e.load(5);
    e->UnitListBox->setCurrentRow(3); // Truck
    // Class 47 may not carry weapons. Slots 1 and 3 are both filled, and each gives its own error
    // box, hence the count of 2 below.
    e->UnitClassEdit->setText(QStringLiteral("47"));
    e->UnitWpnEdit[0]->setText(QStringLiteral("1"));
    e->UnitWpnEdit[2]->setText(QStringLiteral("2"));
    e->CommitButtonClick();
    const std::string glider =
        "Error|Gliders, Transports and spotter planes do not use weapons! \r\n Unit data not saved!";
    EXPECT_EQ(std::count(e.prompts.shown.begin(), e.prompts.shown.end(), glider), 2);
    EXPECT_EQ(e.st().f().units[4].classId, 26);
    EXPECT_EQ(e->UnitClassEdit->text(), QStringLiteral("26")); // the stored record is back on the page

    // An empty slot of the loaded nation turns the number red until the next commit.
    e.st().f().units[7].nation = 5;
    e->UnitListBox->setCurrentRow(6);
    EXPECT_EQ(TextColourOf(e->UnitNumLabel), QColor(255, 0, 0));
    // Unit 1 is a normal record, yet the number is still red: selecting another unit doesn't reset
    // the colour, only a commit does.
    e->UnitListBox->setCurrentRow(0);
    EXPECT_EQ(TextColourOf(e->UnitNumLabel), QColor(255, 0, 0));
    e->CommitButtonClick();
    EXPECT_EQ(TextColourOf(e->UnitNumLabel), QColor(0, 0, 128));
}

TEST(GelvornForm, UnitMarksFollowTheFields) {
    Install in;
    Editor e(in);
    e.load(5);
    e->UnitListBox->setCurrentRow(1); // class 13, a tank
    // Setting the text fires the edit's change signal, so the marks are updated without a commit
    // and the stored unit plays no part.
    e->UnitEWEdit->setText(QStringLiteral("3"));
    // The form is never shown in this test, so isVisible would be false for every label.
    // isVisibleTo tells whether the label would appear if the form were shown.
    EXPECT_TRUE(e->LabelEW->isVisibleTo(e.form.get()));
    EXPECT_EQ(e->LabelEW->text(), QStringLiteral("VIRSS - 1 Shots"));
    e->UnitClassEdit->setText(QStringLiteral("44")); // an air class: the EW mark runs again
    EXPECT_FALSE(e->LabelEW->isVisibleTo(e.form.get()));
    e->UnitFCEdit->setText(QStringLiteral("100"));
    EXPECT_EQ(e->Label61->text(), QStringLiteral("AA Radar 1"));
    e->UnitVisionEdit->setText(QStringLiteral("40"));
    EXPECT_EQ(e->Label58->text(), QStringLiteral("TI/GSR"));
    e->UnitNationEdit->setText(QString());
    // Clearing the field puts "0" back into it, so the edit still holds a number.
    EXPECT_EQ(e->UnitNationEdit->text(), QStringLiteral("0"));
    EXPECT_EQ(TextColourOf(e->UnitNationLabel), QColor(128, 0, 0));
    // Off-map class: no icon, the seasonal icons greyed out with their numbers kept.
    e->UnitClassEdit->setText(QStringLiteral("10"));
    // The icon number itself hasn't changed, so no signal would fire; the handler is called by
    // hand to apply the new class.
    e->UnitIconEditChange();
    EXPECT_FALSE(e->UnitWinterIconEdit->isEnabled());
    EXPECT_EQ(e->UnitWinterIconEdit->text(), QStringLiteral("70"));
    EXPECT_FALSE(e->HullImage->isVisibleTo(e.form.get()));
    // F5 with no image visible writes nothing.
    EXPECT_EQ(e->SaveVisibleImages(), 0);
}

TEST(GelvornForm, WeaponAndInfoCommits) {
    Install in;
    Editor e(in);
    e.load(5);
    e.page(e->Weapons);
    e->wpnlistbox->setCurrentRow(2);
    // 250 lies inside the byte range and is kept, while 300 in the next field is held to 255.
    e->WeaponRangeEdit->setText(QStringLiteral("250"));
    e->WeaponAccuracyEdit->setText(QStringLiteral("300"));
    e->CommitButtonClick();
    EXPECT_EQ(e.st().f().weapons[3].range, 250);
    EXPECT_EQ(e.st().f().weapons[3].accuracy, 255);
    // Erase and commit stores an empty weapon.
    e->EraseButtonClick();
    e->CommitButtonClick();
    EXPECT_EQ(e.st().f().weapons[3], OobWeapon{});

    e.page(e->Info);
    // The file comment is stored with its blanks at both ends, unlike a unit name, which is
    // trimmed.
    e->GelCommentEdit->setText(QStringLiteral("  Mine, v2  "));
    e->CommitButtonClick();
    EXPECT_EQ(e.st().f().comment, "  Mine, v2  ");
}

TEST(GelvornForm, FormationRulesAndTotals) {
    Install in;
    Editor e(in);
    e.load(5);
    // Formation 2 stored as a battalion HQ is shown as a company, with the error box.
    e.st().f().formations[2].formationType = 5;
    e.page(e->Formations);
    EXPECT_TRUE(
        e.prompts.has("Error|Only the first formation can be the Bn HQ!\r\n\r\nThis formation code reset to "
                      "Company") == false); // formation 1 is shown first, without a message
    // Showing the record is enough to trigger the rule; no commit is needed.
    e->FormationListBox->setCurrentRow(1);
    EXPECT_TRUE(e.prompts.has(
        "Error|Only the first formation can be the Bn HQ!\r\n\r\nThis formation code reset to Company"));
    // The correction goes into the stored record at once, not only onto the page.
    EXPECT_EQ(e.st().f().formations[2].formationType, 2);
    EXPECT_EQ(e->FormTypeEdit->text(), QStringLiteral("2"));

    // Formation 4: slots 8, 1002, 1003, 1003 = 1 + 3 + 4 + 4.
    e->FormationListBox->setCurrentRow(3);
    // A slot code above 1000 stands for formation code - 1000 and counts with its contents: 8 is
    // one unit, 1002 adds the 3 of formation 2, and 1003 adds the 4 of formation 3 twice.
    EXPECT_EQ(e->TotalCount->text(), QStringLiteral("12"));
    EXPECT_EQ(e->LabelCo->text(),
              QStringLiteral("Company type formation (is allowed sub-formations of platoons or sections)"));

    // A platoon may not hold a formation.
    e->FormationListBox->setCurrentRow(2);
    // Index 2 is the slot that messages call slot 3, and code 1005 stands for a formation. The
    // label reports it while typing; the commit is what refuses it.
    e->FormSlotEdit[2]->setText(QStringLiteral("1005"));
    EXPECT_EQ(e->FormTypeLabels[2]->text(), QStringLiteral("ERROR - form in plt!"));
    e->CommitButtonClick();
    // Two boxes appear in this order: the list of errors, then the warning that nothing was saved,
    // so the warning is the last one shown.
    EXPECT_EQ(lastShown(e.prompts), "Warning|Formation data was NOT saved!");
    EXPECT_TRUE(
        e.prompts.has("Error|Error(s) in formation data\r\n\r\nThe item in slot 3 is not a UNIT\r\n"));
    EXPECT_EQ(e.st().f().formations[3].slot[2], 1);
    EXPECT_EQ(e->FormSlotEdit[2]->text(), QStringLiteral("1005")); // the page keeps the edits

    // Clamped commit: modifiers and slot codes.
    e->FormSlotEdit[2]->setText(QStringLiteral("1"));
    // -30 and 40 lie outside the allowed -25..25 on either side, so both ends of the range are
    // tested.
    e->FormExpModEdit->setText(QStringLiteral("-30"));
    e->FormMoraleModEdit->setText(QStringLiteral("40"));
    // The type has to become a company first. Code 2500 is cut to 1999, which still stands for a
    // formation, and in a platoon the commit would be refused as above.
    e->FormTypeEdit->setText(QStringLiteral("2"));
    e->FormSlotEdit[9]->setText(QStringLiteral("2500"));
    e->CommitButtonClick();
    const OobFormation& r = e.st().f().formations[3];
    EXPECT_EQ(r.expMod, -25);
    EXPECT_EQ(r.morMod, 25);
    EXPECT_EQ(r.slot[9], 1999);

    // Slot 1 is held to a unit while typing.
    e->FormSlotEdit[0]->setText(QStringLiteral("1500"));
    // setText makes no key event, so the handler that cuts 1500 to 999, the highest unit code, is
    // called directly.
    e->FormSlot1EditKeyUp();
    EXPECT_EQ(e->FormSlotEdit[0]->text(), QStringLiteral("999"));

    // The type pick on formation 1 gives type 5 without the list.
    e->FormationListBox->setCurrentRow(0);
    e->FormTypeEdit->setText(QStringLiteral("1"));
    // No dialog answer is queued, so a pick list would be cancelled and the type would stay 1.
    // Type 5 can only come from the rule itself.
    e->FormTypePickBtnClick();
    EXPECT_EQ(lastShown(e.prompts),
              "Information|Formation 1 is the one and only Bn HQ\r\nAnd the only class 5 formation allowed");
    EXPECT_EQ(e->FormTypeEdit->text(), QStringLiteral("5"));
    EXPECT_TRUE(e->FormationTakesFormations);

    // A right click picks a sub-formation only in a company-kind formation.
    e->FormationListBox->setCurrentRow(2); // a platoon
    // The handler takes the slot number counted from 1, so 4 belongs to FormSlotEdit[3].
    e->FormSlotPickBtnMouseDown(4, Qt::RightButton);
    EXPECT_TRUE(e.prompts.dialogs.empty());
    e.prompts.dialogs.push_back(pickRow(3));
    e->FormSlotPickBtnClick(4);
    EXPECT_EQ(e->FormSlotEdit[3]->text(), QStringLiteral("3"));
    EXPECT_EQ(e->Formslotlabel[3]->text(), QStringLiteral("Milan Team"));
}

// ---------------------------------------------------------------- commands

TEST(GelvornForm, FindNextWrapsAndKeepsHistory) {
    Install in;
    Editor e(in);
    e.load(5);
    e.st().f().units[5].name = "Tiger I";
    e.st().f().units[20].name = "Tiger I";
    // Row 9 makes unit 10 current, which lies between the two matches. The search goes forward and
    // finds 20 first; the next one passes the end and comes round to 5.
    e->UnitListBox->setCurrentRow(9);
    e->EditFind->setEditText(QStringLiteral("tiger"));
    e->SpeedButtonFindClick();
    EXPECT_EQ(e.st().CurrentUnit, 20);
    EXPECT_EQ(e->UnitListBox->currentRow(), 19);
    e->FormKeyDown(Qt::Key_F3);
    EXPECT_EQ(e.st().CurrentUnit, 5);
    EXPECT_EQ(e->searchHistory(), std::vector<std::string>{"tiger"});
    // Case and blanks at the ends don't make a new entry, so the history and the drop-down list
    // both stay at one line.
    e->EditFind->setEditText(QStringLiteral("TIGER "));
    e->SpeedButtonFindClick();
    EXPECT_EQ(e->searchHistory().size(), 1u);
    EXPECT_EQ(e->EditFind->count(), 1);

    // Only unit 1 matches and unit 1 is current: no second pass.
    e.st().f().units[1].name = "Tiger II";
    // Renaming these two leaves unit 1 as the only match. The search starts behind the current
    // unit and doesn't count the unit it started from, so it reports nothing found. The message
    // has the term in capitals.
    e.st().f().units[5].name = "x";
    e.st().f().units[20].name = "y";
    e->UnitListBox->setCurrentRow(0);
    e->EditFind->setEditText(QStringLiteral("tiger"));
    e->SpeedButtonFindClick();
    EXPECT_EQ(lastShown(e.prompts), "Information|Could not find a unit name containing TIGER");
    EXPECT_EQ(e.st().CurrentUnit, 1);
}

TEST(GelvornForm, MoveUnitErasesTheOldSlot) {
    Install in;
    Editor e(in);
    e.load(5);
    e->UnitListBox->setCurrentRow(4); // unit 5, Bo-105
    e.st().f().units[5].winterIcon = 33;
    e.st().f().units[5].desertIcon = 44;
    // The two icons were written straight into the record, so the page is filled again to agree
    // with it before the move.
    e->ShowUnit();
    // A copy, not a reference; a reference would change along with the record and the comparison
    // below would prove nothing.
    const OobUnit old = e.st().f().units[5];
    // Cancelling, line 0 and the current slot change nothing.
    e.prompts.dialogs = {pickRow(17, true), pickRow(0), pickRow(5)};
    // Each click takes one of the three queued answers, so the loop has to run exactly as often as
    // there are answers.
    for (int i = 0; i < 3; ++i)
        e->SpeedButton_MoveClick();
    EXPECT_EQ(e.st().f().units[5], old);
    e.prompts.dialogs.push_back(pickRow(17));
    e.st().PasteArmourOnly = true; // the paste options never apply to a move
    e->SpeedButton_MoveClick();
    EXPECT_EQ(e.st().CurrentUnit, 17);
    EXPECT_EQ(e.st().f().units[17].name, "Bo-105");
    EXPECT_EQ(e.st().f().units[17].weapon[0], 4);
    // An erased slot is not all zeros: it gets class 216, listed as "No Unit" in the settings, and
    // the years 48 to 120. The winter and desert icons keep the numbers they had before the move.
    const OobUnit& erased = e.st().f().units[5];
    EXPECT_EQ(erased.name, "");
    EXPECT_EQ(erased.classId, 216);
    EXPECT_EQ(erased.firstYear, 48);
    EXPECT_EQ(erased.lastYear, 120);
    EXPECT_EQ(erased.winterIcon, 33);
    EXPECT_EQ(erased.desertIcon, 44);
    EXPECT_EQ(e->UnitnameEdit->text(), QStringLiteral("Bo-105"));
    EXPECT_EQ(e->UnitListBox->currentRow(), 16);
}

TEST(GelvornForm, PasteIntoAnotherNation) {
    Install in({5, 12});
    Editor e(in);
    e.load(12);
    e->UnitListBox->setCurrentRow(1); // Leopard 1 of nation 12, weapon 3
    e.prompts.dialogs.push_back(pasterSlot(3));
    e->CopyButtonClick();
    // The buffers are reached through a free function and not through the form's state. They have
    // to outlive the load of nation 5 below, or there would be nothing to paste.
    EXPECT_TRUE(oobPasteBuffers().unit[3].used);
    EXPECT_EQ(oobPasteBuffers().unit[3].sourceNation, 12);

    e.load(5);
    // Only the weapon number is pasted. Renaming weapon 3 in nation 5 shows that the label looks
    // the number up in the nation now loaded and not in the one copied from.
    e.st().f().weapons[3].name = "Other Gun";
    e->UnitListBox->setCurrentRow(9);
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* p = static_cast<TPasterDlg*>(d);
        // A click toggles the box, here to ticked, so that the unit takes the nation loaded now: 5
        // in place of 12.
        p->CheckBoxPasteAsnation->click();
        p->ListBox1->setCurrentRow(2);
        p->OKBtnClick();
        return static_cast<int>(QDialog::Accepted);
    });
    e->PasteButtonClick();
    EXPECT_EQ(e->UnitnameEdit->text(), QStringLiteral("Leopard 1"));
    EXPECT_EQ(e->UnitNationEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(e->UnitWpnEdit[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(e->UnitWpnNameLbl[0]->text(), QStringLiteral("Other Gun"));
    EXPECT_EQ(e.st().f().units[10].name, ""); // the record changes only on commit
    e->CommitButtonClick();
    EXPECT_EQ(e.st().f().units[10].name, "Leopard 1");
    EXPECT_EQ(e.st().f().units[10].nation, 5);

    // Without the option the unit keeps its own nation; an unused slot leaves the page as it is.
    e->UnitListBox->setCurrentRow(10);
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* p = static_cast<TPasterDlg*>(d);
        // The dialog keeps its ticks between openings, so this second click switches the option
        // off again. Dropping the first one would turn the meaning of this one round.
        p->CheckBoxPasteAsnation->click();
        p->ListBox1->setCurrentRow(2);
        p->OKBtnClick();
        return static_cast<int>(QDialog::Accepted);
    });
    e->PasteButtonClick();
    EXPECT_EQ(e->UnitNationEdit->text(), QStringLiteral("12"));
    e->UnitnameEdit->setText(QStringLiteral("Kept"));
    // Nothing was copied into slot 500. OK is pressed all the same, so the unchanged name shows
    // that an empty slot is skipped and doesn't clear the page.
    e.prompts.dialogs.push_back(pasterSlot(500));
    e->PasteButtonClick();
    EXPECT_EQ(e->UnitnameEdit->text(), QStringLiteral("Kept"));

    // Opening the formation buffer unticks both options.
    e.page(e->Formations);
    e.prompts.dialogs.push_back([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
    e->PasteButtonClick();
    EXPECT_FALSE(e->pasterDlg()->CheckBoxPasteAsnation->isChecked());
    EXPECT_FALSE(e.st().PasteAsNation);
}

TEST(GelvornForm, RenumberAndReclassify) {
    Install in({12});
    Editor e(in);
    e.load(12);
    // The checks inside the answer run while the dialog is open, which is the only time its start
    // values can be seen.
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* r = static_cast<TRenatDlg*>(d);
        EXPECT_EQ(r->Label1->text(), QStringLiteral("Current Kob : 12 - Otherland"));
        r->RenatToEdit->setText(QStringLiteral("5"));
        r->BitBtn1Click();
        return static_cast<int>(QDialog::Accepted);
    });
    // The open Formations page keeps what was typed there; only the current unit is shown again.
    e.page(e->Formations);
    e->FormNameEdit->setText(QStringLiteral("Typed"));
    e->Renationalise1Click();
    EXPECT_EQ(e->StatusBar->currentMessage(), QStringLiteral("Processed : 7 Units, 5 Formations"));
    EXPECT_EQ(e.st().f().units[1].nation, 5);
    // The unit page is refreshed although the Formations page is in front, so its nation already
    // reads 5 while the formation's field below still shows 12.
    EXPECT_EQ(e->UnitNationEdit->text(), QStringLiteral("5"));
    EXPECT_EQ(e->FormNameEdit->text(), QStringLiteral("Typed"));
    EXPECT_EQ(e->FormNationEdit->text(), QStringLiteral("12"));
    e.page(e->Units);

    // Reclassify shows the page again, so a commit cannot write the old class back.
    e->UnitListBox->setCurrentRow(1); // class 13
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* r = static_cast<TFormReclassify*>(d);
        // The dialog starts with its own class, not with that of the unit shown, so the
        // description is "Fort" although the current unit has class 13.
        EXPECT_EQ(r->EditFromdesc->text(), QStringLiteral("Fort"));
        r->EditFrom->setText(QStringLiteral("13"));
        r->EditTo->setText(QStringLiteral("14"));
        r->BitBtn1Click();
        EXPECT_EQ(r->StatusBar1->currentMessage(), QStringLiteral("Reclassified : 2 Units"));
        return static_cast<int>(QDialog::Accepted);
    });
    e->Reclassify1Click();
    EXPECT_EQ(e->UnitClassEdit->text(), QStringLiteral("14"));
    // A class no unit has leaves the start text.
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* r = static_cast<TFormReclassify*>(d);
        r->EditFrom->setText(QStringLiteral("250"));
        r->EditTo->setText(QStringLiteral("251"));
        r->BitBtn1Click();
        EXPECT_EQ(r->StatusBar1->currentMessage(), QStringLiteral("Reclassified : 0"));
        return static_cast<int>(QDialog::Accepted);
    });
    e->Reclassify1Click();
    e->CommitButtonClick();
    EXPECT_EQ(e.st().f().units[2].classId, 14);

    // Reset All Icons shows the page again too.
    e->ResetAllIcons1Click();
    // After the reset the winter icon has the same number as the normal one, and the page shows it
    // without the record being selected again.
    EXPECT_EQ(e->UnitWinterIconEdit->text(), e->UnitIconEdit->text());
}

TEST(GelvornForm, ColourDialogKeepsTheColourInUse) {
    Install in({5}, "[Gelvorn]\nTransparentColour=200\n");
    Editor e(in);
    e.load(5);
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* c = static_cast<TFormColour*>(d);
        EXPECT_EQ(c->SpinEdit1->value(), 200);
        // Accepting without touching the value must leave 200. A fallback to the default 240 would
        // show up here.
        c->Button1Click();
        return static_cast<int>(QDialog::Accepted);
    });
    e->ChangeTransparentColour1Click();
    EXPECT_EQ(e.st().TransparentColour, 200);
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* c = static_cast<TFormColour*>(d);
        // Changing the value already alters the colour in use, so cancelling has to put back
        // SavedColour, which still holds the 200 from when the dialog opened.
        c->SpinEdit1->setValue(17); // live preview
        EXPECT_EQ(c->SavedColour, 200);
        c->Button2Click();
        return static_cast<int>(QDialog::Rejected);
    });
    e->ChangeTransparentColour1Click();
    EXPECT_EQ(e.st().TransparentColour, 200);
}

// ---------------------------------------------------------------- files

TEST(GelvornForm, SaveGoesToTheFolderTheFileCameFrom) {
    Install in({7});
    Editor e(in);
    e.load(7);
    const std::string other = in.root + "/other";
    fs::create_directories(other);
    // This changes the folder being browsed, not the folder the open file belongs to; Save has to
    // keep the two apart.
    e->setDirectory(QString::fromStdString(other));
    e->SaveBtnClick();
    EXPECT_TRUE(fs::exists(in.oobs + "/obat007.obf"));
    EXPECT_FALSE(fs::exists(other + "/obat007.obf"));
    // The status line puts a backslash before the file name on any platform; the file itself is
    // written with a forward slash in its path.
    EXPECT_EQ(e->StatusBar->currentMessage(), QString::fromStdString("Saved " + in.oobs + "\\obat007.obf"));
    e->SaveAs1Click();
    // No file name is queued here, and the status line still reports a save. It names the file
    // with two digits and no extension, unlike the line after Save.
    EXPECT_EQ(e->StatusBar->currentMessage(), QString::fromStdString("Saved " + in.oobs + "\\obat07"));
    // Save As writes where the dialog points and refreshes the list.
    e.prompts.files.push_back(QString::fromStdString(other + "/obat009.obf"));
    e->SaveAsBtnClick();
    EXPECT_TRUE(fs::exists(other + "/obat009.obf"));
    // Row 8 is nation 9. The missing " ? " shows that the list was read again after the save. The
    // settings have no name for this nation, hence the text in its place.
    EXPECT_EQ(e->KobListBox->item(8)->text(), QStringLiteral("obat09 - *NO INI FILE!*"));
    // A long name is kept whole, so it cannot land on another file that shares its first letters.
    e.prompts.files.push_back(QString::fromStdString(other + "/obat009-backup.obf"));
    e->SaveAsBtnClick();
    EXPECT_TRUE(fs::exists(other + "/obat009-backup.obf"));
    // "obat009-back" has twelve characters, which is where a name cut to a fixed short length
    // would end.
    EXPECT_FALSE(fs::exists(other + "/obat009-back"));
}

TEST(GelvornForm, LoadAsksBeforeDroppingCommittedEdits) {
    Install in({5, 12});
    Editor e(in);
    e.load(5);
    e->UnitnameEdit->setText(QStringLiteral("Edited"));
    e->CommitButtonClick();
    // The No has to be queued, because an empty queue answers Yes and the edit would be dropped.
    e.prompts.answers.push_back(false);
    e->KobListBox->setCurrentRow(11);
    e->KobListBoxDblClick();
    EXPECT_TRUE(e.prompts.hasCaption("Unsaved Edits"));
    EXPECT_EQ(e.st().nation(), 5);
    EXPECT_EQ(e.st().f().units[1].name, "Edited");
    e.prompts.answers.push_back(true);
    // Row 11 is still selected after the refusal, so the double click can be repeated as it is.
    e->KobListBoxDblClick();
    EXPECT_EQ(e.st().nation(), 12);
    EXPECT_FALSE(e.st().Unsaved);
}

TEST(GelvornForm, DumpAllAsksAndThePagesFollow) {
    Install in({1, 2, 10});
    Editor e(in);
    e.load(1);
    // No: the records in memory are dumped, unsaved edits included.
    e->UnitnameEdit->setText(QStringLiteral("InMemory"));
    e->CommitButtonClick();
    // A single answer is enough here: No to the first question means that no file is read, so
    // there are no edits to lose and no second question.
    e.prompts.answers.push_back(false);
    e->ExportBtnClick();
    // The edit was committed but not saved, so "InMemory" can reach the text file only from the
    // records in memory.
    std::ifstream units(in.oobs + "/" + CsvUnitFileName(1));
    std::string text((std::istreambuf_iterator<char>(units)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("InMemory"), std::string::npos);
    // Yes, then No to losing the edits: nothing is read.
    e.prompts.answers = {true, false};
    e->ExportBtnClick();
    EXPECT_EQ(e.st().nation(), 1);
    EXPECT_EQ(e.st().f().units[1].name, "InMemory");
    // Yes and Yes: three sets, the last nation loaded and shown.
    e.prompts.answers = {true, true};
    e->ExportBtnClick();
    for (int n : {1, 2, 10})
        EXPECT_TRUE(fs::exists(in.oobs + "/" + CsvFormationFileName(n)));
    // The nations are read one after another and the last one stays loaded. The title and the page
    // have to follow it, or a later commit would write nation 1's fields into nation 10.
    EXPECT_EQ(e.st().nation(), 10);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Gelvorn for WinZEV : - obat10 - *NO INI FILE!*"));
    EXPECT_EQ(e->UnitnameEdit->text(), QStringLiteral("Rifle Squad"));
    EXPECT_EQ(e->StatusBar->currentMessage(), QString::fromStdString("Text files written to " + in.oobs));
}

TEST(GelvornForm, EditSaveReloadChangesOnlyTheEdit) {
    Install in({5});
    Editor e(in);
    e.load(5);
    const std::string path = in.oobs + "/obat005.obf";
    e->SaveBtnClick(); // the file as the editor writes it
    const std::vector<uint8_t> before = readFile(path);
    // Also catches a failed read, which gives an empty vector; two empty files would otherwise
    // pass as unchanged.
    ASSERT_EQ(before.size(), oobl::kFileSize);

    e->UnitListBox->setCurrentRow(1);
    e->UnitnameEdit->setText(QStringLiteral("Leopard 2A4"));
    e->UnitSpeedEdit->setText(QStringLiteral("42"));
    e->CommitButtonClick();
    e->SaveBtnClick();
    const std::vector<uint8_t> after = readFile(path);
    // The loop below indexes both vectors by the length of one, so the sizes have to agree first.
    ASSERT_EQ(after.size(), before.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed.push_back(i);
    // oobl::at takes the start of a field's table, the size of one entry and the record number.
    // The name covers kNameLen bytes and the speed a single one, and only those bytes of unit 2
    // may differ.
    const size_t name = oobl::at(oobl::kUnitName, oobl::kNameLen, 2),
                 speed = oobl::at(oobl::kUnitSpeed, 1, 2);
    // Without this an edit that was never written would pass, since the loop would have nothing to
    // check.
    ASSERT_FALSE(changed.empty());
    for (size_t i : changed)
        EXPECT_TRUE((i >= name && i < name + oobl::kNameLen) || i == speed) << "byte " << i;

    // A second editor reads the file from disk, so the values can't come from the first one's
    // memory.
    Editor again(in);
    again.load(5);
    again->UnitListBox->setCurrentRow(1);
    EXPECT_EQ(again->UnitnameEdit->text(), QStringLiteral("Leopard 2A4"));
    EXPECT_EQ(again->UnitSpeedEdit->text(), QStringLiteral("42"));
    EXPECT_EQ(again.st().f().units[2].reservedB, 9);
}

TEST(GelvornForm, CheckWindowOpensOnceAndReports) {
    Install in;
    Editor e(in);
    e.load(5);
    e->FindformClick();
    TFormFormSearch* s = e->searchForm();
    ASSERT_TRUE(s->isVisible());
    EXPECT_FALSE(e->Findform->isEnabled());
    EXPECT_EQ(s->ListBox1->count(), 256);
    // Rows here are class numbers from 0 to 255, so row 13 is class 13; the shift by one used for
    // record lists doesn't apply.
    s->ListBox1->setCurrentRow(13);
    s->ListBox1Click();
    EXPECT_NE(s->Memo2->toPlainText().indexOf(QStringLiteral("Tank Plt")), -1);
    // The date check's memo holds the report, line for line, as it was found.
    s->Memo10->setPlainText(QStringLiteral("old text"));
    s->Button2Click();
    QStringList expected;
    // The report is built again from the same records, so the test holds for any content and
    // checks only that the window shows all of it, in order, in place of the old text.
    for (const std::string& l : FormationDateCheckReport(e.st().f()))
        expected << QString::fromStdString(l);
    EXPECT_EQ(s->Memo10->toPlainText().split(QLatin1Char('\n')), expected);
    s->close();
    EXPECT_TRUE(e->Findform->isEnabled());
}

TEST(GelvornForm, ScratchpadLoadsSavesAndNamesThePrinterFont) {
    Install in;
    Editor e(in);
    e.load(5);
    e->FindformClick();
    TFormFormSearch* s = e->searchForm();
    const QFont memoFont = s->MemoScratch->font();
    EXPECT_EQ(s->SpeedButtonprinterfont->text(),
              QStringLiteral("Printer Font ") + memoFont.family() + QStringLiteral(" ") +
                  QString::number(memoFont.pointSize()) + QStringLiteral(" pt"));
    const std::string notes = in.root + "/notes.txt";
    // The sample has what a careless round trip would lose: "\r\n" line ends, an empty line,
    // single-byte accented letters (0xE9) and a line end after the last line.
    const std::string text = "to do:\r\n\r\ncheck the T-55 \xe9t\xe9 dates\r\nlast line\r\n";
    writeText(notes, text);

    // Cancelling the open dialog keeps the pad; a file replaces what it held.
    s->MemoScratch->setPlainText(QStringLiteral("kept"));
    s->SpeedButtonloadClick();
    EXPECT_EQ(s->MemoScratch->toPlainText(), QStringLiteral("kept"));
    // The cancelled dialog was recorded too, so its title and start folder can be checked.
    ASSERT_EQ(e.prompts.fileDialogs.size(), 1u);
    EXPECT_EQ(e.prompts.fileDialogs[0].title, QStringLiteral("Load text File"));
    EXPECT_EQ(e.prompts.fileDialogs[0].folder.toStdString(), e.st().ProgramFolder);
    e.prompts.files.push_back(QString::fromStdString(notes));
    s->SpeedButtonloadClick();
    // Four lines, plus the empty block that the final line end opens. Block numbers count from 0,
    // so number 2 below is the third line.
    EXPECT_EQ(s->MemoScratch->document()->blockCount(), 5);
    EXPECT_EQ(s->MemoScratch->document()->findBlockByNumber(2).text(),
              QStringLiteral("check the T-55 \u00e9t\u00e9 dates"));
    EXPECT_EQ(s->MemoScratch->toPlainText().indexOf(QLatin1Char('\r')), -1);

    // Save starts at the file loaded and writes the pad as it came.
    const std::string copy = in.root + "/copy.txt";
    e.prompts.files.push_back(QString::fromStdString(copy));
    s->SpeedButtonSaveClick();
    EXPECT_EQ(e.prompts.fileDialogs.back().title, QStringLiteral("SaveText File"));
    EXPECT_EQ(e.prompts.fileDialogs.back().fileName.toStdString(), notes);
    EXPECT_EQ(s->StatusBar1->currentMessage(), QStringLiteral("Text file saved"));
    const std::vector<uint8_t> saved = readFile(copy);
    // In the pad the text has no "\r" and proper accented letters; saving has to turn both back,
    // so that the bytes equal the file loaded.
    EXPECT_EQ(std::string(saved.begin(), saved.end()), text);
    // The pad is kept over closing and showing again.
    s->close();
    // The pointer s is used again after the close, so closing may only hide the window. If it were
    // deleted or built anew, the pad's text would be gone.
    e->FindformClick();
    EXPECT_EQ(s->MemoScratch->document()->blockCount(), 5);

    // A file that cannot be written or read says so and changes nothing.
    s->StatusBar1->clearMessage();
    e.prompts.files.push_back(QString::fromStdString(in.root + "/no such folder/pad.txt"));
    s->SpeedButtonSaveClick();
    EXPECT_TRUE(e.prompts.hasCaption("Error"));
    EXPECT_TRUE(s->StatusBar1->currentMessage().isEmpty());
    // Without clearing, the error from the failed save would satisfy the caption check for the
    // load as well.
    e.prompts.shown.clear();
    e.prompts.files.push_back(QString::fromStdString(in.root + "/missing.txt"));
    s->SpeedButtonloadClick();
    EXPECT_TRUE(e.prompts.hasCaption("Error"));
    EXPECT_EQ(s->MemoScratch->document()->blockCount(), 5);

    // The printer font: its name, size and styles on the button; a cancelled dialog keeps it.
    QFont font(QStringLiteral("Courier"), 14);
    font.setBold(true);
    font.setItalic(true);
    e.prompts.fonts.push_back(font);
    s->SpeedButtonprinterfontClick();
    EXPECT_EQ(s->SpeedButtonprinterfont->text(), QStringLiteral("Printer Font Courier 14 pt Bold Italic"));
    // The font queue is empty now, so this dialog counts as cancelled and the font chosen before
    // has to stay.
    s->SpeedButtonprinterfontClick();
    EXPECT_EQ(s->PrinterFont, font);
    font.setBold(false);
    font.setPointSize(9);
    e.prompts.fonts.push_back(font);
    s->SpeedButtonprinterfontClick();
    EXPECT_EQ(s->SpeedButtonprinterfont->text(), QStringLiteral("Printer Font Courier 9 pt Italic"));
}

// ---------------------------------------------------------------- the default files

TEST(GelvornForm, EveryDefaultFileLoadsAndSavesUnchanged) {
    const std::string defaults = testGameDir() + "/game data/oobs";
    for (int n : {7, 11, 12, 44}) {
        char name[32];
        std::snprintf(name, sizeof name, "/obat%03d.obf", n);
        // Checked before copying, so that a missing file gives a failure with its path and not an
        // exception from copy_file.
        ASSERT_TRUE(fs::exists(defaults + name)) << defaults + name;
        SCOPED_TRACE(name);
        Install in({});
        fs::copy_file(defaults + name, in.oobs + name);
        const std::vector<uint8_t> before = readFile(in.oobs + name);
        Editor e(in);
        e.load(n);
        // Every record in use shown on its page and committed back, then the file saved.
        EXPECT_GT(commitEveryNamedRecord(e), 200);
        EXPECT_TRUE(e.prompts.shown.empty()) << lastShown(e.prompts);
        e->SaveBtnClick();
        // Byte for byte the file as it was before loading, so a field that a page cuts, rounds or
        // drops shows up even if no other check names it.
        EXPECT_EQ(readFile(in.oobs + name), before);
    }
}

// Every field at the largest value its commit keeps: showing each record and committing it as shown
// changes no byte (an edit narrower than its field used to cut radio 255 to 25 and cost 999 to 99).
TEST(GelvornForm, CommitsOfRecordsAtTheirLargestValuesChangeNothing) {
    Install in({});
    auto file = std::make_unique<OobFile>();
    OobFile& f = *file;
    f.nation = 5;
    f.comment = "Largest values";
    for (int k = 1; k <= oobl::kMaxWeapon; ++k) {
        OobWeapon& w = f.weapons[k];
        w.name = "Weapon " + std::to_string(k);
        w.weaponClass = w.size = w.warheadSize = w.hePen = w.heKill = w.apPen = w.apKill = w.sabotPen =
            w.sabotRange = w.heatPen = w.range = w.accuracy = 255;
    }
    for (int k = 1; k <= oobl::kMaxUnit; ++k) {
        OobUnit& u = f.units[k];
        u.name = "Unit " + std::to_string(k) + " ABCDEFGHI";
        // "Unit 1 ABCDEFGHI" already has 16 characters and higher numbers give more, so this only
        // shortens. Every name ends up with 15 characters.
        u.name.resize(15);
        // Class 255 is neither off-map, air nor infantry, so the seasonal icons keep their own numbers.
        u.classId = u.nation = u.moveClass = u.unitSound = u.crew = u.size = u.liftCapacity = u.loadCost =
            255;
        u.speed = u.swimSpeed = u.ew = u.radio = u.vision = u.fireControl = u.rangeFinder = u.stabiliser =
            255;
        u.survivability = u.sabotRounds = u.heatRounds = u.rateOfFire = u.smokeDischargers = 255;
        // These are the upper limits the commit applies: month 12, year 120 and cost 999. Anything
        // larger would be changed by the commit and the file would differ.
        u.firstMonth = u.lastMonth = 12;
        u.firstYear = u.lastYear = 120;
        u.cost = 999;
        u.picture = u.icon = u.winterIcon = u.desertIcon = 65535;
        u.weapon.fill(oobl::kMaxWeapon);
        for (auto& r : u.rounds)
            r.fill(255);
        for (auto& a : u.armour)
            a.fill(255);
        u.era.fill(255);
        u.weaponSound.fill(255);
    }
    for (int k = 1; k <= oobl::kMaxFormation; ++k) {
        OobFormation& r = f.formations[k];
        r.name = "Formation " + std::to_string(k);
        r.country = r.buyPage = 255;
        // Type 1 together with unit codes in all slots keeps every record within the formation
        // rules, so no commit is refused.
        r.formationType = 1;
        r.fromYear = r.toYear = 120;
        r.fromMonth = r.toMonth = 12;
        r.expMod = r.morMod = 25;
        // The highest code that still means a unit; from 1000 up a slot would refer to a
        // formation.
        r.slot.fill(999);
    }
    ASSERT_EQ(oobWritePath(f, in.oobs + "/obat005.obf"), OobStatus::Ok);
    const std::vector<uint8_t> before = readFile(in.oobs + "/obat005.obf");
    Editor e(in);
    e.load(5);
    // Movement classes past the game's on every record: loaded, with the warning.
    ASSERT_FALSE(e.prompts.shown.empty());
    EXPECT_NE(lastShown(e.prompts).find("does not look like an order-of-battle file"), std::string::npos)
        << lastShown(e.prompts);
    // The load warning is expected. It is removed so that the later check sees only boxes raised
    // by the commits.
    e.prompts.shown.clear();
    e.page(e->Units);
    e->UnitListBox->setCurrentRow(0);
    EXPECT_EQ(e->UnitRadioEdit->text(), QStringLiteral("255"));
    EXPECT_EQ(e->UnitCostEdit->text(), QStringLiteral("999"));
    // All records have names, so the count has to be the full sum. It shows that no record was
    // skipped.
    EXPECT_EQ(commitEveryNamedRecord(e), oobl::kMaxUnit + oobl::kMaxWeapon + oobl::kMaxFormation);
    EXPECT_TRUE(e.prompts.shown.empty()) << lastShown(e.prompts);
    ASSERT_TRUE(e->SaveBtnClick());
    const std::vector<uint8_t> after = readFile(in.oobs + "/obat005.obf");
    ASSERT_EQ(after.size(), before.size());
    // ASSERT stops at the first differing byte; one shifted field could otherwise give thousands
    // of failures.
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], before[i]) << "byte " << i;
    // A cost above the commit's range shows whole (the commit then holds it to 999).
    e.st().f().units[1].cost = 12221;
    e.page(e->Units);
    // Selecting the current row again sends no signal. Going to row 1 and back to row 0 makes the
    // page read unit 1 anew, whichever row was current.
    e->UnitListBox->setCurrentRow(1);
    e->UnitListBox->setCurrentRow(0);
    EXPECT_EQ(e->UnitCostEdit->text(), QStringLiteral("12221"));
}

// ---------------------------------------------------------------- the program

namespace {

// The code stays -1 unless the program ended normally, so a crash can't be taken for an exit code
// the program chose.
struct ProgramRun {
    int code = -1;
    std::string err;
};

// The installed editor, in the installation's program folder, with the input script.
ProgramRun runGelvorn(const Install& in, const std::string& scriptText) {
    // The program comes from the game folder but runs in the temporary installation. The working
    // folder set below is what leads it to that folder's settings and nation files.
    const std::string exe = testGameDir() + "/gelvorn/GelvornZEV";
    // EXPECT and not ASSERT, because a fatal check can't be used in a function that returns a
    // value.
    EXPECT_TRUE(fs::exists(exe)) << exe;
    const std::string script = in.root + "/script.txt";
    writeText(script, scriptText);
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(in.program));
    // The child gets the full environment with two additions, since replacing it would lose things
    // the program may need, such as library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TQZ_INPUT"), QString::fromStdString(script));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(exe), {});
    ProgramRun r;
    // Start returns before the program has run, so the result may be read only after this wait. It
    // fails after 60 seconds and also if the program never started.
    EXPECT_TRUE(p.waitForFinished(60000));
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = p.readAllStandardError().toStdString();
    return r;
}

} // namespace

TEST(GelvornProgram, RunsHeadlessFromAScript) {
    Install in({5});
    const std::string shot = in.root + "/units.png";
    const ProgramRun r =
        runGelvorn(in, "load 5\npage units\nrecord 2\nset UnitnameEdit Scripted\ncommit\nsave\nshot " + shot +
                           "\nquit\n");
    EXPECT_EQ(r.code, 0) << r.err;
    OobFile f;
    // The file is read back with the library and not with an editor, so this checks what the
    // program really wrote. "record 2" in the script is units[2].
    ASSERT_EQ(ReadObatFile(f, in.oobs, 5), OobStatus::Ok);
    EXPECT_EQ(f.units[2].name, "Scripted");
    EXPECT_TRUE(fs::exists(shot));
}

// A save that fails ends the run with a failed line: a read-only file is refused with its name and
// keeps its bytes and its mode.
TEST(GelvornProgram, AFailedSaveEndsTheRun) {
    Install in({5});
    const std::string path = in.oobs + "/obat005.obf";
    const std::vector<uint8_t> before = readFile(path);
    fs::permissions(path, fs::perms(0444));
    const ProgramRun r =
        runGelvorn(in, "load 5\npage units\nrecord 2\nset UnitnameEdit Scripted\ncommit\nsave\nquit\n");
    // The failed save ends the run with code 1, so the "quit" after it in the script doesn't turn
    // the run into a success.
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("script line failed: save"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Unable to save " + path + ": the file is read-only"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(path), before);
    // A save that replaced the file with a new one could change its mode even when the bytes are
    // right, so the mode is checked separately.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444));
    fs::permissions(path, fs::perms(0644));
}

TEST(GelvornProgram, Screenshots) {
    Install in({5});
    Editor e(in);
    e.load(5);
    e->show();
    const std::string shots = (fs::path(testGameDir()).parent_path() / "shots").string();
    fs::create_directories(shots);
    e->UnitListBox->setCurrentRow(1);
    const std::pair<QWidget*, const char*> pages[] = {{e->Units, "units"},
                                                      {e->Weapons, "weapons"},
                                                      {e->Formations, "formations"},
                                                      {e->Info, "info"},
                                                      {e->Load, "load"}};
    for (const auto& [page, name] : pages) {
        e.page(page);
        // Rows with a filled record are selected, so that the pictures show real values.
        if (page == e->Weapons) e->wpnlistbox->setCurrentRow(2);
        if (page == e->Formations) e->FormationListBox->setCurrentRow(3);
        // Layout and painting wait in the event queue; without handling them the picture could
        // show the page before its latest change.
        QApplication::processEvents();
        EXPECT_TRUE(e->grab().save(QString::fromStdString(shots + "/gelvorn_" + name + ".png"), "PNG"));
    }
    // The dialogs from here on are filled and grabbed without being run, so no scripted answer is
    // used up.
    e->pickForm()->FillPickList(PickUnit);
    EXPECT_TRUE(e->pickForm()->grab().save(QString::fromStdString(shots + "/gelvorn_pick.png"), "PNG"));
    e->pasterDlg()->OpenUnitBuffer(BufferMode::Paste, &e.st().XferBufferUnit);
    EXPECT_TRUE(e->pasterDlg()->grab().save(QString::fromStdString(shots + "/gelvorn_paste.png"), "PNG"));
    e->renatDlg()->init(5);
    EXPECT_TRUE(e->renatDlg()->grab().save(QString::fromStdString(shots + "/gelvorn_renumber.png"), "PNG"));
    e->colourDlg()->FormShow();
    EXPECT_TRUE(e->colourDlg()->grab().save(QString::fromStdString(shots + "/gelvorn_colour.png"), "PNG"));
    e->FindformClick();
    QApplication::processEvents();
    EXPECT_TRUE(e->searchForm()->grab().save(QString::fromStdString(shots + "/gelvorn_checks.png"), "PNG"));
}

TEST(GelvornForm, PictureBrowserPicksANumber) {
    Install in;
    // Picture 123 is plain text under a picture's name and 124 is a real picture, so one strip
    // meets both an unreadable and a good file.
    writeText(in.root + "/game data/pictures/Pm00123.lbm", "not a picture");
    fs::copy_file(testGameDir() + "/game data/pictures/Pm00001.lbm",
                  in.root + "/game data/pictures/Pm00124.lbm");
    Editor e(in);
    e.load(5);
    e->UnitListBox->setCurrentRow(1); // picture 123
    // Cancelling leaves the picture number as it was.
    e->LBMPickButtonClick();
    EXPECT_EQ(e->UnitLBMEdit->text(), QStringLiteral("123"));
    // The unreadable picture 123 shows its error, and the strip stops there: 124 is not shown.
    EXPECT_EQ(std::count(e.prompts.shown.begin(), e.prompts.shown.end(), "Gelvorn - WinZEV V 1|Invalid file"),
              1);
    // The strip has the chosen number in the middle, at Images[4], with four pictures on either
    // side. For 123 that makes Images[5] number 124, which exists but isn't reached.
    EXPECT_TRUE(e->browser()->Images[4]->isHidden());
    EXPECT_TRUE(e->browser()->Images[5]->pixmap().isNull());
    e->browser()->LBMIDEdit->setText(QStringLiteral("128")); // 124 .. 132: no unreadable picture
    // With 128 in the middle the strip begins at 124, so the picture missing before now appears at
    // Images[0].
    EXPECT_FALSE(e->browser()->Images[0]->isHidden());
    EXPECT_FALSE(e->browser()->Images[0]->pixmap().isNull());
    e.prompts.dialogs.push_back([](QDialog* d) {
        auto* b = static_cast<TLBMBrowseForm*>(d);
        EXPECT_EQ(b->LBMIDEdit->text(), QStringLiteral("123"));
        EXPECT_EQ(b->FileListBox1->count(), 2);
        b->LBMIDEdit->setText(QStringLiteral("10"));
        // The argument is the distance from the number in the edit: 10 + 3 gives picture 13, and
        // the scroll bar follows.
        b->PictureClick(3); // LBMImagePlus3
        EXPECT_EQ(b->GetPickedPicture(), 13);
        EXPECT_EQ(b->ScrollBar1->value(), 13);
        b->FileListBox1->setCurrentRow(0);
        b->FileListBox1Click();
        EXPECT_EQ(b->GetPickedPicture(), 123);
        // No file for 77 exists in this folder. The number is still taken over, so what counts on
        // OK is the number typed and not the file selected before.
        b->LBMIDEdit->setText(QStringLiteral("77"));
        b->OKButtonClick();
        return static_cast<int>(QDialog::Accepted);
    });
    e->LBMPickButtonClick();
    EXPECT_EQ(e->UnitLBMEdit->text(), QStringLiteral("77"));
    // A picture number that is no number does not open the browser.
    e->UnitLBMEdit->setText(QStringLiteral("1-2"));
    // The check comes before the dialog, with the same message as a commit gives for text that is
    // no number.
    e->LBMPickButtonClick();
    EXPECT_EQ(lastShown(e.prompts), "Gelvorn - WinZEV V 1|'1-2' is not a valid integer value");
}
