// The cost calculator's form, offscreen: loading a generated file, pricing it, saving only the cost
// column, the scale page and a batch run, with every box and dialog answered by the test; and the
// installed program run from an input script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "state/oob_layout.h"
#include "tests/support/oobeditor/oob_fixtures.h"
#include "tests/support/paths.h"
#include "valuna/formmain.h"

// Font discovery keeps a cache for the life of the process; under the leak checker it is not ours.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker's runtime looks this function up by name and drops reports whose stack
    // matches the pattern after "leak:". Other leaks are still reported.
    return "leak:libfontconfig\n";
}

namespace {

// Builds the application on the first call and returns the same one afterwards, so a test can call
// it without knowing whether another ran first.
QApplication* app() {
    // The platform is read when QApplication is constructed, so it has to be set before that. A
    // value already in the environment wins, which lets the tests run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for its whole life, so these are static
    // rather than locals that end with the call.
    static int argc = 1;
    static char name[] = "valuna_form_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing Qt down from the exit handlers is not safe.
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

// Stands in for the user. Each call is first recorded in `shown`, then answered from a queue, so a
// test fills the queues before the click that needs them and reads `shown` after it.
struct ScriptedPrompts : ValunaPrompts {
    // Open and save dialogs draw on this one queue, so the paths must be pushed in the order in
    // which the dialogs will appear.
    std::deque<QString> files; // answers to the file dialogs, in order ("" cancels)
    std::deque<bool> answers;  // answers to the questions; Yes when empty
    std::vector<std::string> shown;
    QString openFile(QWidget*, const FileDialogSpec& spec, const QString& folder) override {
        shown.push_back("open " + spec.name.toStdString() + " in " + folder.toStdString());
        return next();
    }
    QString saveFile(QWidget*, const FileDialogSpec& spec, const QString& folder) override {
        shown.push_back("save " + spec.name.toStdString() + " in " + folder.toStdString());
        return next();
    }
    bool askYesNo(QWidget*, const QString& text) override {
        shown.push_back("ask: " + text.toStdString());
        if (answers.empty()) return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void message(QWidget*, BoxIcon icon, const QString& text) override {
        shown.push_back((icon == BoxIcon::Error ? "error: " : "box: ") + text.toStdString());
    }
    // Compares whole entries, not parts: the caller has to give the prefix ("ask: ", "error: ",
    // "box: ", "open ", "save ") and the full text.
    bool has(const std::string& s) const { return std::find(shown.begin(), shown.end(), s) != shown.end(); }

  private:
    // An empty queue gives an empty name, the same as a cancel, so a dialog that a test did not
    // expect picks no file.
    QString next() {
        if (files.empty()) return QString();
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

// Reads raw bytes with no whitespace skipped. A file that cannot be opened gives an empty vector,
// which is why callers compare sizes before they index.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a small generated file and returns its path. The stream closes on return, so the bytes
// are on disk before the form or the program opens them. Two calls with the same nation must give
// the same bytes, since one test compares results from two such files.
std::string writeFixture(const std::string& folder, const std::string& name, int nation) {
    OobFile f;
    oobfix::makeSmallOob(f, nation);
    oobfix::patternUndecoded(f, 7);
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(f.image.data()), static_cast<std::streamsize>(f.image.size()));
    return path;
}

// A shown form with its own temporary folder and scripted prompts. The form is given a pointer to
// `prompts`, so `prompts` is declared first and is destroyed after it.
struct Form {
    std::string dir = oobfix::makeTempFolder("valuna");
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> form;
    Form() {
        // Qt allows no widget before the application exists, so this comes ahead of the form.
        app();
        // The folder of this program path is where the file dialogs start, as the "open ... in"
        // and "save ... in" checks show.
        form = std::make_unique<TFormMain>(&prompts, QString::fromStdString(dir + "/Valuna"));
        form->show();
    }
    // Finds a child by object name. This returns a value, so it can't use ASSERT; the EXPECT puts
    // the missing name in the log before the caller uses the null pointer.
    template <class T> T* get(const char* name) const {
        T* w = form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The click is delivered directly, so the button's handler, with its dialogs and boxes, has
    // run by the time this returns.
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Asks for isHidden, not isVisible: a widget on a tab page that is not in front is not
    // visible, yet it has not been hidden itself.
    bool shown(const char* name) const { return !get<QWidget>(name)->isHidden(); }
    std::string statusText() const { return get<QStatusBar>("StatusBar1")->currentMessage().toStdString(); }
    // Rows and columns count from 0. Units and weapons start at 1, so unit 7 is on row 6, while a
    // scale row is the class number itself: class 13 is on row 13.
    QString cell(const char* grid, int row, int col) const {
        QAbstractItemModel* m = get<QTableView>(grid)->model();
        return m->data(m->index(row, col)).toString();
    }
};

} // namespace

TEST(ValunaForm, StartsWithOnlyLoadAndExit) {
    Form f;
    EXPECT_EQ(f.form->windowTitle(), "The Tolm Studios OOB Cost Calculator V6.1");
    EXPECT_EQ(f.form->width(), 930);
    EXPECT_TRUE(f.shown("BitBtnLoadOB"));
    EXPECT_TRUE(f.shown("BitBtnExit"));
    for (const char* hidden :
         {"BitBtnReCalc", "BitBtnWriteOOB", "BitBtnBatchCalc", "BitBtnLoadScales", "BitBtnsavescales"})
        EXPECT_FALSE(f.shown(hidden)) << hidden;
    EXPECT_EQ(f.get<QLineEdit>("EditOBFileName")->text(), "No OB Loaded");
    EXPECT_EQ(f.get<QLineEdit>("EditMultiplier")->text(), "1.0");
    QTabWidget* pages = f.get<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheetCost");
    EXPECT_EQ(pages->tabText(0), "Calculated Cost");
    EXPECT_EQ(pages->tabText(1), "Weapons Values");
    EXPECT_EQ(pages->tabText(2), "Scalings");
    EXPECT_EQ(f.get<QPushButton>("BitBtnWriteOOB")->text(), "SAVE OOB");
    // Cancelling the dialog changes nothing.
    f.click("BitBtnLoadOB");
    // Nothing was queued, so the dialog returned an empty name. The record proves that it was
    // opened, and the button below that no file was taken.
    EXPECT_TRUE(f.prompts.has("open OpenDialog1 in " + f.dir));
    EXPECT_FALSE(f.shown("BitBtnReCalc"));
}

TEST(ValunaForm, PricesAGeneratedFileAndSavesOnlyTheCostColumn) {
    Form f;
    const std::string path = writeFixture(f.dir, "obat005.obf", 5);
    // The baseline is taken before the form touches the file, so a write made by loading would
    // show up too.
    const std::vector<uint8_t> before = readFile(path);
    f.prompts.files.push_back(QString::fromStdString(path));
    f.click("BitBtnLoadOB");
    EXPECT_EQ(f.get<QLineEdit>("EditOBFileName")->text(), "ZEV OOB obat005.obf");
    EXPECT_EQ(f.get<QLineEdit>("EditOBInfo")->text(), "Test file");
    EXPECT_EQ(f.statusText(), "ZEV OOB obat005.obf loaded");
    for (const char* b :
         {"BitBtnReCalc", "BitBtnWriteOOB", "BitBtnBatchCalc", "BitBtnLoadScales", "BitBtnsavescales"})
        EXPECT_TRUE(f.shown(b)) << b;
    QTableView* costs = f.get<QTableView>("StringGridCosts");
    EXPECT_EQ(costs->model()->headerData(7, Qt::Horizontal).toString(), "*Scaled Value*");
    EXPECT_EQ(f.cell("StringGridCosts", 0, 1), "Rifle Squad"); // unit 1
    EXPECT_EQ(f.cell("StringGridCosts", 6, 1), "UNUSED");      // unit 7
    EXPECT_EQ(f.cell("StringGridWpns", 3, 1), "Milan");        // weapon 4
    EXPECT_EQ(f.cell("StringGridScales", 55, 1), "HQ");
    EXPECT_EQ(f.cell("StringGridScales", 55, 2), "40");
    // The scaled value of unit 2, kept to be compared with the word saved for that unit.
    const int points = f.cell("StringGridCosts", 1, 7).toInt();
    EXPECT_GE(points, 2);

    // The first save uses up this No and must leave the file alone. The second finds the queue
    // empty, gets the default Yes and writes.
    f.prompts.answers.push_back(false);
    f.click("BitBtnWriteOOB");
    EXPECT_EQ(readFile(path), before);
    f.click("BitBtnWriteOOB");
    EXPECT_TRUE(f.prompts.has("ask: Overwrite this OOB?"));
    EXPECT_EQ(f.statusText(), "OB File Written OK");
    const std::vector<uint8_t> after = readFile(path);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            // Costs are two-byte words counted from 72080, so unit 1 is at 72082 and the range
            // holds (74080 - 72082) / 2 = 999 words. Entry 0, just before it, must stay as it was.
            ASSERT_TRUE(i >= 72082 && i < 74080) << "byte " << i;
        }
    }
    // Unit 2's word, low byte first, at 72080 + 2 * 2 = 72084.
    EXPECT_EQ(after[72080 + 2 * 2] | (after[72081 + 2 * 2] << 8), points);
}

// Every column is at least as wide as the layout gives it, and wide enough for its header and for
// every cell, so no header or class name is cut.
TEST(ValunaForm, GridColumnsFitTheirContents) {
    Form f;
    const std::string path = writeFixture(f.dir, "obat005.obf", 5);
    f.prompts.files.push_back(QString::fromStdString(path));
    f.click("BitBtnLoadOB");
    // The layout's width for each column, in column order. The loop indexes these lists by the
    // model's column number, so a column added to a grid needs a width here.
    const std::pair<const char*, std::vector<int>> grids[] = {
        {"StringGridCosts", {80, 110, 80, 80, 80, 80, 80, 80, 80, 100, 80}},
        {"StringGridWpns", {64, 168, 102, 80, 76, 74, 82, 80, 64}},
        {"StringGridScales", {64, 114, 154}}};
    for (const auto& [name, widths] : grids) {
        SCOPED_TRACE(name);
        QTableView* v = f.get<QTableView>(name);
        const QAbstractItemModel* m = v->model();
        // The header can have a different font from the cells, so each text is measured in the
        // font it is drawn with.
        const QFontMetrics cells(v->font()), heads(v->horizontalHeader()->font());
        for (int c = 0; c < m->columnCount(); ++c) {
            SCOPED_TRACE(c);
            const int w = v->columnWidth(c);
            EXPECT_GE(w, widths[static_cast<size_t>(c)]);
            // A grid with a hidden header draws no titles, so their length does not matter there.
            if (!v->horizontalHeader()->isHidden()) {
                EXPECT_GT(w, heads.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()));
            }
            // The ASSERT stops at the first cell that does not fit, and its text is printed,
            // rather than one failure for each long row.
            for (int r = 0; r < m->rowCount(); ++r)
                ASSERT_GT(w, cells.horizontalAdvance(m->index(r, c).data().toString()))
                    << m->index(r, c).data().toString().toStdString();
        }
    }
}

TEST(ValunaForm, ScalesAndMultiplier) {
    Form f;
    const std::string path = writeFixture(f.dir, "obat005.obf", 5);
    f.prompts.files.push_back(QString::fromStdString(path));
    f.click("BitBtnLoadOB");
    QTableView* scales = f.get<QTableView>("StringGridScales");
    QAbstractItemModel* m = scales->model();
    const QModelIndex tank = m->index(13, 2);
    // The model itself refuses four characters and text that is no number, and keeps the old 40.
    // The editor's limit below is a separate guard.
    EXPECT_FALSE(m->setData(tank, "1234"));
    EXPECT_FALSE(m->setData(tank, "abc"));
    EXPECT_EQ(m->data(tank).toString(), "40");

    // Typing into the cell's editor stops at three characters.
    f.get<QTabWidget>("PageControl1")->setCurrentIndex(2);
    scales->setCurrentIndex(tank);
    scales->edit(tank);
    // The editor is created as a child of the view when editing starts, so it can be found only
    // after edit().
    QLineEdit* editor = scales->findChild<QLineEdit*>("ScaleEditor");
    ASSERT_NE(editor, nullptr);
    // With the old value selected, the typed keys replace it instead of being added to the 40.
    editor->selectAll();
    QTest::keyClicks(editor, "1234");
    EXPECT_EQ(editor->text(), "123");
    EXPECT_TRUE(m->setData(tank, "80"));

    const int before = f.cell("StringGridCosts", 1, 7).toInt(); // unit 2, a class 13 tank
    f.get<QLineEdit>("EditMultiplier")->setText("1.1");
    f.click("BitBtnReCalc");
    EXPECT_EQ(f.statusText(), "Points Recalculated");
    // The box is rewritten from a single-precision value: the float nearest to 1.1 is
    // 1.1000000238418579, which at 15 significant digits reads 1.10000002384186.
    EXPECT_EQ(f.get<QLineEdit>("EditMultiplier")->text(), "1.10000002384186");
    EXPECT_NE(f.cell("StringGridCosts", 1, 7).toInt(), before);

    const std::string set = f.dir + "/tank80.sss";
    f.prompts.files.push_back(QString::fromStdString(set));
    f.click("BitBtnsavescales");
    EXPECT_TRUE(f.prompts.has("save SaveDialog1 in " + f.dir));
    // The status line shows the path in lower case, so the expected text is lowered as a whole,
    // temporary folder included.
    EXPECT_EQ(f.statusText(), "ScaleSet " + oobfix::lowerCased(set) + " saved OK");
    f.prompts.files.push_back(QString::fromStdString(path));
    f.click("BitBtnLoadOB"); // scales back to 40
    // With the scale known to be 40 again, the 80 found at the end can only have come from the
    // saved set.
    EXPECT_EQ(m->data(tank).toString(), "40");
    f.prompts.files.push_back(QString::fromStdString(set));
    f.click("BitBtnLoadScales");
    EXPECT_EQ(f.statusText(), "ScaleSet " + oobfix::lowerCased(set) + " loaded OK");
    EXPECT_EQ(m->data(tank).toString(), "80");
}

// Loading file 2 picks the folder, but the batch starts from file 1 and counts up until a load
// fails. It asks for "Obat001.obf" while the fixtures are "obat001.obf", so it also depends on
// names being matched without regard to case.
TEST(ValunaForm, BatchRunEndsAtTheFirstMissingFile) {
    Form f;
    for (int n = 1; n <= 3; ++n)
        writeFixture(f.dir, "obat00" + std::to_string(n) + ".obf", n);
    f.prompts.files.push_back(QString::fromStdString(f.dir + "/obat002.obf"));
    f.click("BitBtnLoadOB");
    f.click("BitBtnBatchCalc");
    EXPECT_TRUE(f.prompts.has("ask: Calculate and save entire ZEV OOB set?"));
    // The missing fourth file brings two boxes, the load error and then the end of the batch, and
    // the status line still says the job is complete.
    EXPECT_TRUE(f.prompts.has("error: Could not Load\n" + f.dir + "/Obat004.obf: the file does not exist"));
    EXPECT_TRUE(f.prompts.has("box: Couldn't load " + f.dir + "/Obat004.obf - batch operation aborted"));
    EXPECT_EQ(f.statusText(), "OOB Batch Calculation - Job Complete");
    // The failed load leaves the last good file, number 3, in the form.
    EXPECT_EQ(f.get<QLineEdit>("EditOBFileName")->text(), "ZEV OOB Obat003.obf");
    EXPECT_TRUE(f.get<QPushButton>("BitBtnLoadOB")->isEnabled());
    for (int n = 1; n <= 3; ++n) {
        const std::vector<uint8_t> b = readFile(f.dir + "/obat00" + std::to_string(n) + ".obf");
        // The word at 72082 is unit 1's cost, checked in all three files to show that the batch
        // saved each of them.
        EXPECT_GE(b[72082] | (b[72083] << 8), 2) << n;
    }
}

TEST(ValunaForm, ExitClosesTheForm) {
    Form f;
    f.click("BitBtnExit");
    // Closing hides the window but does not delete it; `f` still owns the form, so it can be
    // asked.
    EXPECT_FALSE(f.form->isVisible());
}

namespace {

namespace fs = std::filesystem;

// The stream is a temporary that closes at the end of the statement, so the script is complete
// before the program starts. Binary mode keeps the line ends as given.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// How a run ended. The tests expect code 0 for a finished script, 1 for a failed line and 2 for a
// script file that is not there; -1 marks a crash. `err` is the error output, where the program
// logs its boxes and the answers it gave.
struct ProgramRun {
    int code = -1;
    std::string err;
};

// The installed program, in `dir`, with QT_QPA_PLATFORM=offscreen and the input script.
ProgramRun runValunaWith(const std::string& dir, const std::string& scriptPath) {
    const std::string exe = testGameDir() + "/game data/oobs/Valuna";
    EXPECT_TRUE(fs::exists(exe)) << exe;
    QProcess p;
    // Scripts name their files without a folder, as in "load obat005.obf", and those names are
    // looked up from here.
    p.setWorkingDirectory(QString::fromStdString(dir));
    // Starts from the current environment, since a fresh one would drop the settings the program
    // inherits, such as library paths.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TQZ_INPUT"), QString::fromStdString(scriptPath));
    p.setProcessEnvironment(env);
    p.start(QString::fromStdString(exe), {});
    ProgramRun r;
    // Gives up after 60 seconds, so a program stuck on a box fails the test instead of hanging it.
    EXPECT_TRUE(p.waitForFinished(60000));
    // The exit code means something only after a normal exit.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = p.readAllStandardError().toStdString();
    return r;
}

ProgramRun runValuna(const std::string& dir, const std::string& script) {
    writeText(dir + "/script.txt", script);
    return runValunaWith(dir, dir + "/script.txt");
}

// Reads a unit's cost from a file image, low byte first: bytes 44 and 1 give 44 + 256 = 300. Units
// count from 1.
int costOf(const std::vector<uint8_t>& image, int unit) {
    const uint32_t o = oobl::at(oobl::kUnitCost, oobl::kWord, unit);
    return image[o] | (image[o + 1] << 8);
}

} // namespace

TEST(ValunaProgram, RunsHeadlessFromAScript) {
    app();
    const std::string dir = oobfix::makeTempFolder("valuna_run");
    const std::string path = writeFixture(dir, "obat005.obf", 5);
    const std::vector<uint8_t> before = readFile(path);
    // The same file priced and saved by the form in this process.
    Form ref;
    // A twin of the program's input. The form's result serves as the reference, so the test needs
    // no prices written into it.
    const std::string copy = writeFixture(ref.dir, "obat005.obf", 5);
    ref.prompts.files.push_back(QString::fromStdString(copy));
    ref.click("BitBtnLoadOB");
    ref.click("BitBtnWriteOOB");

    const std::string shot = dir + "/priced.png";
    const ProgramRun r =
        runValuna(dir, "# price one file\nload obat005.obf\nprice\nshot " + shot + "\nsave\nquit\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // No one is there to answer, so the program says Yes itself and logs the question with its
    // answer.
    EXPECT_NE(r.err.find("Overwrite this OOB? -> Yes"), std::string::npos) << r.err;
    const std::vector<uint8_t> after = readFile(path);
    ASSERT_EQ(after.size(), before.size());
    const uint32_t first = oobl::at(oobl::kUnitCost, oobl::kWord, 1);
    // The offset just past the last entry, so the range runs from unit 1 up to but not including
    // this byte.
    const uint32_t end = oobl::at(oobl::kUnitCost, oobl::kWord, oobl::kUnitEntries);
    for (size_t i = 0; i < after.size(); ++i) {
        if (i < first || i >= end) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // The loop above would also pass if nothing had been saved; this shows that the costs did
    // change.
    EXPECT_NE(costOf(after, 2), costOf(before, 2));
    EXPECT_EQ(costOf(after, 7), 0); // the empty slot
    EXPECT_EQ(after, readFile(copy));
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(shot)));
    EXPECT_EQ(picture.width(), 930);
}

TEST(ValunaProgram, ScalesMultiplierAndBatchFromAScript) {
    const std::string dir = oobfix::makeTempFolder("valuna_batch");
    for (int n = 1; n <= 2; ++n)
        writeFixture(dir, "obat00" + std::to_string(n) + ".obf", n);
    // This script has no quit line, so code 0 also shows that running out of lines ends the
    // program normally.
    const ProgramRun r = runValuna(dir, "load obat002.obf\npage scales\nscale 13 80\nscale hq 60\n"
                                        "set EditMultiplier 1.5\nprice\nsavescales mine.sss\nbatch\n");
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream set(dir + "/mine.sss");
    std::vector<std::string> lines;
    // Cuts a carriage return if the line has one. Without one, find gives npos and the whole line
    // is kept.
    for (std::string l; std::getline(set, l);)
        lines.push_back(l.substr(0, l.find('\r')));
    // One line for each class, counted from 0, so the index is the class number: 13 is the tank
    // scale set above and 55 is HQ. Class 1 was not touched and keeps 40.
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines[13], "80");
    EXPECT_EQ(lines[55], "60");
    EXPECT_EQ(lines[1], "40");
    // The batch prices the whole set and ends at the first missing file, its boxes answered.
    EXPECT_NE(r.err.find("Calculate and save entire ZEV OOB set? -> Yes"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("error: Could not Load"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Obat003.obf - batch operation aborted"), std::string::npos) << r.err;
    for (int n = 1; n <= 2; ++n)
        EXPECT_GE(costOf(readFile(dir + "/obat00" + std::to_string(n) + ".obf"), 1), 2) << n;
}

TEST(ValunaProgram, AFailedScriptLineEndsTheRun) {
    // `failed` is the line expected after "script line failed: ". Lines before it must succeed,
    // and a quit after it must not be reached, or the code would be 0.
    struct Case {
        const char* script;
        const char* failed;
    } cases[] = {
        {"load missing.obf\nquit\n", "load missing.obf"},
        {"price\n", "price"},                                   // nothing loaded: no such button
        {"load obat005.obf\nscale 13 1234\n", "scale 13 1234"}, // more than three characters
        {"load obat005.obf\nset EditOBInfo typed\n", "set EditOBInfo typed"}, // read-only
        {"load obat005.obf\nbatch 1 5\n", "batch 1 5"},
        {"frobnicate\n", "frobnicate"},
    };
    const std::string dir = oobfix::makeTempFolder("valuna_fail");
    const std::string path = writeFixture(dir, "obat005.obf", 5);
    const std::vector<uint8_t> before = readFile(path);
    for (const Case& c : cases) {
        const ProgramRun r = runValuna(dir, c.script);
        EXPECT_EQ(r.code, 1) << c.script;
        EXPECT_NE(r.err.find(std::string("script line failed: ") + c.failed), std::string::npos) << r.err;
    }
    // None of these scripts has a save line, so the file they share must come through unchanged.
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(runValunaWith(dir, dir + "/noscript.txt").code, 2);
    // A save the file refuses fails its line too; the file and its mode stay as they were.
    fs::permissions(path, fs::perms(0444));
    const ProgramRun r = runValuna(dir, "load obat005.obf\nprice\nsave\nquit\n");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("script line failed: save"), std::string::npos) << r.err;
    // The message carries the full path although the script gave just the file name.
    EXPECT_NE(r.err.find(path + ": the file is read-only"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(path), before);
    // Checks that the refused save did not change the mode to get its bytes in.
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444));
    fs::permissions(path, fs::perms(0644));
}

// Leaves a picture of the priced form for a person to look at. The test checks that it was saved,
// not what it shows.
TEST(ValunaProgram, Screenshots) {
    Form f;
    const std::string path = writeFixture(f.dir, "obat005.obf", 5);
    f.prompts.files.push_back(QString::fromStdString(path));
    f.click("BitBtnLoadOB");
    f.click("BitBtnReCalc");
    // Lets pending layout and paint events run, so the picture shows the form after pricing.
    QApplication::processEvents();
    const std::string shots = (fs::path(testGameDir()).parent_path() / "shots").string();
    fs::create_directories(shots);
    EXPECT_TRUE(f.form->grab().save(QString::fromStdString(shots + "/valuna_priced.png"), "PNG"));
}
