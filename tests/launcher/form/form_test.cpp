// The launcher's form, driven with QTest on the offscreen platform.
#include "launcher/form/form_gcp.h"
#include "launcher/form/oob_manager.h"
#include "launcher/form/pickers.h"
#include "launcher/form/qt_hooks.h"
#include "platform/image/image.h"
#include "tests/launcher/fakes.h"
#include "tests/support/paths.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Font discovery keeps a cache for the life of the process; under the leak checker it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its plain C name, so it has to keep C linkage and
    // stay outside the unnamed namespace.
    return "leak:libfontconfig\n";
}

namespace {

QApplication* app() {
    // QApplication takes argc by reference and goes on using it and argv for as long as it lives,
    // so these must be static rather than locals of the first call.
    static int argc = 1;
    static char arg0[] = "launcher_form_tests";
    static char* argv[] = {arg0, nullptr};
    // The platform plugin is chosen while QApplication is being constructed, so the variable has
    // to be set before that. A value already in the environment wins, which allows a run on a real
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: widgets of the last test may still be around at exit.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// Answers message boxes like FakePrompts and modal dialogs through onDialog.
class TestHooks : public LauncherUiHooks {
  public:
    void message(const std::string& t, const std::string& c) override { prompts.message(t, c); }
    bool askYesNo(const std::string& t, const std::string& c) override { return prompts.askYesNo(t, c); }
    bool askOkCancel(const std::string& t, const std::string& c) override {
        return prompts.askOkCancel(t, c);
    }
    void error(const std::string& t) override { prompts.error(t); }
    // Stands in for a modal exec without an event loop: the dialog is shown, the handler does its
    // clicks synchronously, and the result is read as soon as it returns. Without a handler the
    // dialog is counted but not shown, and the caller sees a cancel.
    int execDialog(QDialog* d) override {
        ++dialogs;
        if (!onDialog) return QDialog::Rejected;
        // The same dialog object may be opened several times, so an Accepted left from the last
        // opening must not become this one's answer.
        d->setResult(QDialog::Rejected);
        d->show();
        onDialog(d);
        // A handler that leaves the dialog open counts as a cancel. One that pressed OK has
        // already hidden it, and rejecting it then would overwrite the accepted result.
        if (d->isVisible()) d->reject();
        return d->result();
    }
    // An empty pick acts as a cancelled file dialog and leaves *path untouched.
    bool pickFile(QWidget*, const QString&, const QString&, const QString&, QString* path) override {
        if (pick.isEmpty()) return false;
        *path = pick;
        return true;
    }
    FakePrompts prompts;
    std::function<void(QDialog*)> onDialog;
    QString pick;
    int dialogs = 0;
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        // The working directory belongs to the whole process and a test may change it, so it is
        // saved here for TearDown to restore.
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        std::filesystem::create_directories(d.file("game data"));
        d.write("gelvorn/rurod.ini", "[NationNames]\nobat1=Alpha\nobat2=Bravo\nobat12=Lima\nobat11=Kilo\n");
    }
    void TearDown() override {
        // The form holds pointers to the hooks and the starter and works in the folder of d, so it
        // goes first, while these members still exist. The directory is then changed back, so that
        // the process does not sit inside d when d is destroyed.
        form.reset();
        if (::chdir(cwd) != 0) {
        }
    }
    // Builds and shows the form over the temporary folder. An empty ini writes no settings file,
    // so the form starts from its defaults, and a null starter selects the recording fake. The
    // screen width is handed over as a callback, which lets a test imitate a 640 screen. Files the
    // form should find at start have to be written before this call.
    TFormGCP& make(const std::string& ini = "", int screen = 1024, ProgramStarter* starter = nullptr) {
        if (!ini.empty()) d.write("game data/Zidedavi.ini", ini);
        form = std::make_unique<TFormGCP>(d.path(), &hooks, starter ? starter : &fake,
                                          [screen] { return screen; });
        form->show();
        return *form;
    }
    template <typename T> T* child(const char* name) {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* button) { return child<QToolButton>(button)->text(); }
    // Reads the settings file on disk and not the form, so a match proves that the value was
    // written. A missing key gives -9999, which none of the expected settings uses.
    int key(const char* section, const char* k) {
        return winGetPrivateProfileInt(section, k, -9999, d.file("game data/Zidedavi.ini"));
    }
    void click(const char* button) { QTest::mouseClick(child<QToolButton>(button), Qt::LeftButton); }

    TempDir d;
    TestHooks hooks;
    FakeStarter fake;
    std::unique_ptr<TFormGCP> form;
    char cwd[4096];
};

TEST_F(FormTest, PagesControlsAndCaptions) {
    // Two nations are involved, but just one is set: TQTPlayer0=2 leads through obat2 to "Bravo",
    // while TQTPlayer1 is absent and falls back to nation 11, "Kilo". The date is absent too, so
    // June 1967 is also a default.
    make("[Screen]\nShowIntro=0\nScreenWidth=1024\n[game]\nTQTPlayer0=2\nTQTRangeCode=2\n");
    EXPECT_EQ(form->windowTitle(), "WinTQZEV Game Options");
    EXPECT_EQ(form->size(), QSize(607, 423));
    auto* pages = child<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), 4);
    EXPECT_EQ(pages->currentIndex(), 0);
    const char* captions[] = {"Main", "Misc", "Utilities", "Help"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pages->tabText(i), captions[i]);
    EXPECT_EQ(text("SpeedButtonVideoOnOff"), "No");
    EXPECT_EQ(text("SpeedButtonScreenWidth"), "1024 x 768");
    EXPECT_EQ(text("SpeedButtonPlayerOne"), "Bravo");
    EXPECT_EQ(text("SpeedButtonPlayerTwo"), "Kilo");
    EXPECT_EQ(text("SpeedButtonYrMonth"), "June 1967");
    EXPECT_EQ(text("SpeedButtonTQTRangeCode"), "Hexes");
    EXPECT_EQ(text("SpeedButtonPlay"), "Play WinTQZEV");
    EXPECT_EQ(text("SpeedButtonExit"), "Exit");
    EXPECT_EQ(text("SpeedButtonReset"), "Reset Default Settings");
    EXPECT_EQ(text("SpeedButtonGG"), "Game Manual");
    EXPECT_EQ(text("SpeedButton7"), "Manage OOB Sets");
    EXPECT_EQ(text("SpeedButtonmapviewer"), "OOB Cost Calculator Utility");
    EXPECT_EQ(child<QToolButton>("SpeedButtonScreenWidth")->toolTip(), "Choose  the Display size");
    EXPECT_EQ(child<QToolButton>("SpeedButtonReset")->toolTip(), "Rset to the default Settings");
    EXPECT_EQ(child<QToolButton>("SpeedButton6")->toolTip(),
              "Open the Tournament Games directory with Windows Explorer.");
    EXPECT_EQ(child<QLineEdit>("EditScrollSpeed")->text(), "250");
    // No page picture in this folder: the settings were read all the same.
    EXPECT_TRUE(child<QLabel>("Image1")->pixmap().isNull());
    EXPECT_TRUE(hooks.prompts.shown.empty());
}

TEST_F(FormTest, PagePicturesAreShown) {
    std::vector<uint8_t> jpeg;
    // A plain grey picture of 64 by 48 pixels at three bytes each. Its unusual size is what later
    // shows that the label holds this file.
    std::vector<uint8_t> rgb(64 * 48 * 3, 200);
    ASSERT_TRUE(encodeJpeg(rgb.data(), 64, 48, 90, &jpeg));
    // The case of this name differs from the MCPPic.jpg that the contrast test copies in, so on a
    // case-sensitive file system the form has to find the picture whatever its case.
    d.write("game data/pictures/interface/mcppic.JPG", std::string(jpeg.begin(), jpeg.end()));
    d.write("game data/pictures/interface/MCPPic2.jpg", "not a picture");
    make();
    QPixmap p = child<QLabel>("Image1")->pixmap();
    EXPECT_EQ(p.size(), QSize(64, 48));
    EXPECT_TRUE(child<QLabel>("Image2")->pixmap().isNull());
    // No settings file was supplied, so finding 250 on disk shows that the form wrote its
    // defaults, and that the unreadable picture did not keep it from doing so.
    EXPECT_EQ(key("game", "ScrollSpeed"), 250);
}

TEST_F(FormTest, TypingIntoAnEditBoxClampsAndWrites) {
    make();
    auto* e = child<QLineEdit>("EditScrollSensitivity");
    e->selectAll();
    // The keys arrive one at a time, so the box passes through 1 and 15 before 150 exceeds the
    // limit and becomes 100.
    QTest::keyClicks(e, "150");
    EXPECT_EQ(e->text(), "100");
    EXPECT_EQ(key("game", "ScrollSensitivity"), 100);
    // This relies on the cursor still being at the end after the clamp: removing the last digit of
    // 100 leaves 10, which is in range and is written as it stands.
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), "10");
    EXPECT_EQ(key("game", "ScrollSensitivity"), 10);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_EQ(e->text(), "10"); // an empty box gets the previous value back
}

TEST_F(FormTest, ValueButtonsWriteAndTheWindowCloseKeepsThem) {
    make();
    click("SpeedButtonTQTShowIDNos");
    EXPECT_EQ(text("SpeedButtonTQTShowIDNos"), "Yes");
    click("SpeedButtonInterfaceClick");
    EXPECT_EQ(text("SpeedButtonInterfaceClick"), "Off");
    form->close();
    // The file is read after the close: "Yes" is stored as 1 and "Off" as 0.
    EXPECT_EQ(key("game", "TQTShowIDNos"), 1);
    EXPECT_EQ(key("game", "TQTInterfaceClick"), 0);
}

TEST_F(FormTest, NationPickerDoubleClickPicksCancelDoesNot) {
    make();
    // Finds a row by its exact name and brings it into view. Without the scrolling, the rectangle
    // of a row further down would lie outside the viewport and a click at its centre would miss.
    // value(0) gives null when no name matches, instead of reading past an empty list.
    auto itemNamed = [](QDialog* dlg, const QString& name) {
        auto* list = dlg->findChild<QListWidget*>("ListView1");
        EXPECT_EQ(list->count(), 90);
        QListWidgetItem* item = list->findItems(name, Qt::MatchExactly).value(0);
        list->scrollToItem(item);
        QApplication::processEvents(); // the list lays its items out late
        return std::pair{list, item};
    };
    hooks.onDialog = [&](QDialog* dlg) {
        auto [list, item] = itemNamed(dlg, "Lima");
        // A real double click: a click, then the double-click event.
        QPoint at = list->visualItemRect(item).center();
        // An item view receives its mouse events on the viewport, and visualItemRect is in
        // viewport coordinates, so the clicks go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    click("SpeedButtonPlayerTwo");
    EXPECT_EQ(text("SpeedButtonPlayerTwo"), "Lima");
    // The key holds the nation's number from its obat12 entry.
    EXPECT_EQ(key("game", "TQTPlayer1"), 12);

    hooks.onDialog = [&](QDialog* dlg) {
        auto [list, item] = itemNamed(dlg, "Alpha");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtnCancel"), Qt::LeftButton);
    };
    click("SpeedButtonPlayerTwo");
    EXPECT_EQ(key("game", "TQTPlayer1"), 12);
    // Alpha was selected before Cancel, so this checks that the selection is dropped and not
    // merely left unsaved.
    EXPECT_EQ(form->FormNationPick()->pickedNation(), -1);

    hooks.onDialog = [&](QDialog* dlg) { // OK without a pick changes nothing
        QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton);
    };
    click("SpeedButtonPlayerOne");
    // Player one was not changed in this test, so this 12 is the starting value and not the Lima
    // picked for player two.
    EXPECT_EQ(key("game", "TQTPlayer0"), 12);
    EXPECT_EQ(hooks.dialogs, 3);
}

TEST_F(FormTest, ResolutionDialog) {
    app();
    TFormChooseResolution dlg;
    // Before anything is selected the dialog reports 1, which is not a real width.
    EXPECT_EQ(dlg.chosenWidth(), 1);
    dlg.SelectResolution(1600);
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("RadioButton6")->isChecked());
    EXPECT_EQ(dlg.chosenWidth(), 1600);
    // 700 is not among the offered widths, so the selection falls back to the first button, 640.
    dlg.SelectResolution(700);
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("RadioButton1")->isChecked());
    EXPECT_EQ(dlg.chosenWidth(), 640);

    make();
    // Whichever way the dialog closes, its width is taken.
    hooks.onDialog = [](QDialog* d) {
        // The handler presses no OK, so execDialog rejects the dialog afterwards; the 1152 must be
        // taken all the same.
        QTest::mouseClick(d->findChild<QRadioButton*>("RadioButton4"), Qt::LeftButton);
    };
    click("SpeedButtonScreenWidth");
    EXPECT_EQ(text("SpeedButtonScreenWidth"), "1152 x 864");
    EXPECT_EQ(key("Screen", "ScreenWidth"), 1152);
}

TEST_F(FormTest, DatePicker) {
    make();
    // The form keeps one date dialog and reuses it, so pointers taken before it opens stay valid
    // inside the handlers and after it closes.
    QComboBox* years = form->FormPickDate()->ComboBoxYear;
    QComboBox* months = form->FormPickDate()->ComboBoxMonth;
    // The years run from 1946 to 2020 inclusive, which makes 75 entries; entry i is the year 1946
    // + i, so index 74 is 2020.
    ASSERT_EQ(years->count(), 75);
    EXPECT_EQ(years->itemText(0), "1946");
    EXPECT_EQ(years->itemText(74), "2020");
    EXPECT_EQ(months->currentText(), "June");
    EXPECT_EQ(years->currentText(), "1967");
    hooks.onDialog = [&](QDialog* dlg) {
        months->setCurrentIndex(0);
        years->setCurrentIndex(74);
        QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtnOK"), Qt::LeftButton);
    };
    click("SpeedButtonYrMonth");
    EXPECT_EQ(text("SpeedButtonYrMonth"), "January 2020");
    EXPECT_EQ(key("game", "TQTScenarioMonth"), 1);
    // The year is stored as an offset from 1900, so 2020 becomes 120, and the month counts from 1,
    // so list index 0 becomes 1.
    EXPECT_EQ(key("game", "TQTScenarioYear"), 120);
    hooks.onDialog = [&](QDialog* dlg) {
        months->setCurrentIndex(3);
        QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtnCancel"), Qt::LeftButton);
    };
    click("SpeedButtonYrMonth");
    EXPECT_EQ(text("SpeedButtonYrMonth"), "January 2020");
    EXPECT_EQ(key("game", "TQTScenarioMonth"), 1);
    EXPECT_EQ(months->currentText(), "April"); // the dialog keeps what was chosen in it
}

TEST_F(FormTest, The640RuleAndTheFactoryReset) {
    make("[Screen]\nLaunchInFullScreen=0\n", 640);
    // The rule already acts while the form starts: it shows one message and turns the
    // LaunchInFullScreen=0 of the file into full screen.
    ASSERT_EQ(hooks.prompts.shown.size(), 1u);
    EXPECT_EQ(hooks.prompts.shown[0].caption, "Information");
    EXPECT_EQ(text("SpeedButtonLaunchMode"), "Full Screen");
    hooks.prompts.answers = {true};
    click("SpeedButtonReset");
    EXPECT_EQ(hooks.prompts.shown[1].text, "Do you want to apply the Factory Default Settings?");
    // Factory width 800 is not allowed on a 640 screen: the rule brings it back.
    EXPECT_EQ(key("Screen", "ScreenWidth"), 640);
    EXPECT_EQ(key("Screen", "UseDXInWindows"), 1);
    // The three are the notice at start, the reset question, and one more once the reset has run
    // into the 640 rule again.
    EXPECT_EQ(hooks.prompts.shown.size(), 3u);
}

TEST_F(FormTest, SetManagerShowsTheDefaultSetAndReturnsToTheRoot) {
    // The two files share a name but differ in content, so reading the installed copy tells which
    // set it came from.
    d.write("game data/oobs/default oobs/obat001.obf", "d");
    d.write("game data/oobs/custom oobs/mine/obat001.obf", "c");
    make();
    bool installWasOff = false;
    QString source;
    hooks.pick = QString::fromStdString(d.file("game data/oobs/custom oobs/mine/obat001.obf"));
    hooks.prompts.answers = {true};
    hooks.onDialog = [&](QDialog* dlg) {
        // A failed ASSERT inside this lambda leaves the lambda and not the test. The checks after
        // the click still run, and installWasOff, being false until set, then fails as well.
        ASSERT_EQ(dlg->windowTitle(), "OOB Manager");
        auto* install = dlg->findChild<QPushButton*>("BitBtnInstall");
        installWasOff = !install->isEnabled();
        source = dlg->findChild<QLineEdit*>("EditSource")->text();
        // Moves the process away from the installation folder, so that the last check can pass
        // only if the form changes back to it.
        ASSERT_EQ(::chdir("/"), 0);
        QTest::mouseClick(dlg->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        EXPECT_TRUE(install->isEnabled());
        QTest::mouseClick(install, Qt::LeftButton);
    };
    click("SpeedButton7");
    EXPECT_TRUE(installWasOff);
    EXPECT_EQ(source.toStdString(), "Source Dir: " + d.file("game data/oobs/default oobs"));
    EXPECT_EQ(d.read("game data/oobs/obat001.obf"), "c");
    EXPECT_EQ(hooks.prompts.shown.back().text, "1 Files copied to " + d.file("game data/oobs"));
    char now[4096];
    ASSERT_NE(::getcwd(now, sizeof now), nullptr);
    // Both sides are made canonical because the temporary folder may be reached through a symbolic
    // link, which getcwd would already have resolved.
    EXPECT_EQ(std::filesystem::canonical(now), std::filesystem::canonical(d.path()));
}

TEST_F(FormTest, PlayStartsTheGameInTheInstallationFolderAndCloses) {
    d.write("winTQZEV",
            "#!/bin/sh\n/bin/pwd -P > \"$STANDIN_OUT.tmp\" && mv \"$STANDIN_OUT.tmp\" \"$STANDIN_OUT\"\n");
    ::chmod(d.file("winTQZEV").c_str(), 0755);
    std::string out = d.file("cwd.txt");
    ::setenv("STANDIN_OUT", out.c_str(), 1);
    std::unique_ptr<ProgramStarter> starter = makeSystemStarter();
    make("", 1024, starter.get());
    click("SpeedButtonPlay");
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->options().SettingsOpen());
    // The game runs as a separate process and the click does not wait for it, so this polls for up
    // to 500 times 10 ms, about five seconds. On a timeout the comparison below fails.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // pwd -P prints the path with links resolved and a newline after it, hence the canonical path
    // and the "\n".
    EXPECT_EQ(d.read("cwd.txt"), std::filesystem::canonical(d.path()).string() + "\n");
    ::unsetenv("STANDIN_OUT");
}

TEST_F(FormTest, PlayWithoutTheGameReportsAndStays) {
    std::unique_ptr<ProgramStarter> starter = makeSystemStarter();
    make("", 1024, starter.get());
    click("SpeedButtonPlay");
    EXPECT_TRUE(form->isVisible());
    // After a failed start the form goes on working, so its settings must stay open until Exit
    // closes them.
    EXPECT_TRUE(form->options().SettingsOpen());
    ASSERT_EQ(hooks.prompts.shown.size(), 1u);
    EXPECT_EQ(hooks.prompts.shown[0].text, "Unable to start " + d.file("wintqzev"));
    click("SpeedButtonExit");
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->options().SettingsOpen());
}

TEST_F(FormTest, ToolButtonsStartTheirPrograms) {
    d.write("gelvorn/GelvornZEV", "x");
    d.write("game data/oobs/Valuna", "x");
    make();
    form->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(2);
    click("SpeedButtonGelvorn");
    click("SpeedButtonmapviewer");
    ASSERT_EQ(fake.started.size(), 2u);
    // Both tools lie in subfolders, yet each is started with the installation folder as its
    // working directory, the part after the bar.
    EXPECT_EQ(fake.started[0], d.file("gelvorn/GelvornZEV") + "|" + d.path());
    EXPECT_EQ(fake.started[1], d.file("game data/oobs/Valuna") + "|" + d.path());
    EXPECT_TRUE(form->isVisible());
}

} // namespace

namespace {

// The contrast ratio of a widget's text to what lies behind it on its page: the text pixel that
// stands out most from the same pixel grabbed without the text (the web's readability measure).
double textContrast(QWidget* page, QWidget* w, const std::function<void(bool)>& showText) {
    // Relative luminance: each sRGB channel is made linear, then weighted with green counting
    // most. Black gives 0 and white 1, so the ratio below runs from 1 for equal colours to 1.05 /
    // 0.05 = 21.
    auto luminance = [](QRgb c) {
        auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    QApplication::processEvents();
    // The page is grabbed and not the widget, so that the picture behind the text is included.
    // geometry() is relative to the widget's parent, so w has to be a direct child of page for the
    // rectangle to fit.
    const QImage with = page->grab(w->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    showText(false);
    QApplication::processEvents();
    const QImage without = page->grab(w->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    // The text is put back before the measuring, so the widget leaves this function as it came.
    showText(true);
    double best = 0;
    int inked = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            // A pixel that is the same in both grabs carries no ink. Smoothed edges do differ, but
            // with a weak ratio, which is why the strongest pixel is kept and not an average.
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++inked;
            const double a = luminance(with.pixel(x, y)), g = luminance(without.pixel(x, y));
            // Adding 0.05 keeps the division defined on black. Luminances of 0.5 and 0.05 give
            // 0.55 / 0.10 = 5.5, which passes the 4.5 the tests ask for.
            best = std::max(best, (std::max(a, g) + 0.05) / (std::min(a, g) + 0.05));
        }
    // Ten or fewer changed pixels count as no text at all. The 0 lies below the smallest possible
    // ratio of 1, so invisible text fails the check.
    return inked > 10 ? best : 0;
}

double buttonContrast(QWidget* page, QToolButton* b) {
    // The text is copied first because the callback blanks the button and needs the old value to
    // restore it.
    const QString text = b->text();
    return textContrast(page, b, [b, text](bool on) {
        b->setText(on ? text : QString());
        // A tool button takes its text from its default action when that action changes, so both
        // are blanked and restored together.
        if (b->defaultAction()) b->defaultAction()->setText(on ? text : QString());
    });
}

} // namespace

// The values of the Main and Misc pages read on their pictures, hovered or not, and so do the Misc
// page's labels: the ink of each stands out from what is behind it (contrast of 4.5 to 1 at least).
TEST_F(FormTest, ValuesAndLabelsReadOnThePictures) {
    for (const char* pic : {"MCPPic.jpg", "MCPPic1.jpg"}) {
        std::filesystem::create_directories(d.file("game data/pictures/interface"));
        std::filesystem::copy_file(testGameDir() + "/game data/pictures/interface/" + pic,
                                   d.file(std::string("game data/pictures/interface/") + pic));
    }
    make();
    auto* pages = child<QTabWidget>("PageControl1");
    const std::filesystem::path shots = std::filesystem::path(testGameDir()).parent_path() / "shots";
    std::filesystem::create_directories(shots);
    struct Page {
        int index;
        const char* shot;
        std::vector<const char*> buttons;
    } kPages[] = {
        {0, "setharn_main", {"SpeedButtonVideoOnOff", "SpeedButtonLaunchMode", "SpeedButtonScreenWidth",
                              "SpeedButtonPlayerOne", "SpeedButtonYrMonth", "SpeedButtonPlay"}},
        {1, "setharn_misc", {"SpeedButtonTQTShowIDNos", "SpeedButtonTQTRangeCode", "SpeedButtonInterfaceClick",
                              "SpeedButtonReset"}},
    };
    for (const Page& p : kPages) {
        pages->setCurrentIndex(p.index);
        QWidget* page = pages->currentWidget();
        QApplication::processEvents();
        EXPECT_TRUE(page->grab().save(QString::fromStdString((shots / (std::string(p.shot) + ".png")).string()),
                                      "PNG"));
        for (const char* name : p.buttons) {
            SCOPED_TRACE(name);
            auto* b = child<QToolButton>(name);
            ASSERT_FALSE(b->text().isEmpty());
            EXPECT_GE(buttonContrast(page, b), 4.5);
            // Hovered: the style's hover look must not swallow the text.
            b->setAttribute(Qt::WA_UnderMouse, true);
            // Setting the attribute does not repaint by itself. The style reads it while drawing,
            // which gives the hover look without moving a pointer.
            b->update();
            // One hover picture per page is enough, taken of the second button with a margin of 20
            // pixels at the sides and 10 above and below.
            if (std::string(name) == p.buttons[1]) {
                const std::string file = (shots / (std::string(p.shot) + "_hover.png")).string();
                EXPECT_TRUE(page->grab(b->geometry().adjusted(-20, -10, 20, 10)).save(QString::fromStdString(file), "PNG"));
            }
            EXPECT_GE(buttonContrast(page, b), 4.5) << "hovered";
            b->setAttribute(Qt::WA_UnderMouse, false);
        }
    }
    // The Misc page's labels, over the picture's sunset band too.
    pages->setCurrentIndex(1);
    QWidget* misc = pages->currentWidget();
    int labels = 0;
    for (QLabel* l : misc->findChildren<QLabel*>()) {
        if (l->text().isEmpty()) continue; // the picture
        SCOPED_TRACE(l->text().toStdString());
        const QString text = l->text();
        EXPECT_GE(textContrast(misc, l, [l, text](bool on) { l->setText(on ? text : QString()); }), 4.5);
        ++labels;
    }
    // Guards the loop above: if the labels were missing or empty it would measure nothing and
    // pass.
    EXPECT_GE(labels, 8);
}
