/*
 * Shows a window of tabbed checks on the open file, plus a scratchpad for free text. On most pages
 * a click on a list row or a run button asks a report function for lines, which replace the text
 * of the memo on that page. The current rows of the lists serve as record or class numbers, so
 * list order matters throughout. Showing the window refills the lists, and changing a tab
 * refreshes some pages and the status text. The file is fetched from main_ anew for each action,
 * so nothing here keeps a copy of it.
 */
#include "oobeditor/gui/formsearch.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "oobeditor/gui/gel_state.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/sdimain.h"
#include "oobeditor/lib/oob_io.h"
#include "oobeditor/lib/oob_reports.h"

namespace {

// Read-only memos get a grey background; the scratchpad is the one memo made editable. Wrapping is
// off, so each report line stays on one row.
QPlainTextEdit* memo(const char* name, QWidget* parent, bool readOnly = true) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(readOnly);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (readOnly) m->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #d4d0c8; }"));
    return m;
}

QListWidget* list(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedWidth(200);
    return l;
}

// Replaces the whole text, so an empty report clears the memo; handlers that want to keep the old
// text must test for that first.
void setLines(QPlainTextEdit* m, const OobLines& lines) {
    QStringList all;
    for (const std::string& l : lines)
        all << qs(l);
    m->setPlainText(all.join(QLatin1Char('\n')));
}

// Adds one item per line in the order given, which makes an item's row equal to its line's index;
// the click handlers rely on this. Clearing also drops the current row, so the user has to choose
// again after a refill.
void fillList(QListWidget* l, const OobLines& lines) {
    l->clear();
    for (const std::string& s : lines)
        l->addItem(qs(s));
}

// A page with a list on the left and a memo beside it.
QWidget* listPage(const char* pageName, QListWidget*& l, const char* listName, QPlainTextEdit*& m,
                  const char* memoName) {
    // The page starts without a parent; addTab then takes it over, and the tab widget destroys it.
    // The list and the memo are children of the page, so the member pointers set through the
    // references do not own them.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(pageName));
    auto* row = new QHBoxLayout(page);
    l = list(listName, page);
    m = memo(memoName, page);
    row->addWidget(l);
    row->addWidget(m, 1);
    return page;
}

// Builds a page with optional explaining labels, a button and a memo that takes the remaining
// height. The button is not connected here, because the constructor does that once all pages
// exist.
QWidget* runPage(const char* pageName, const QStringList& labels, QPushButton*& b, const char* buttonName,
                 const QString& caption, QPlainTextEdit*& m, const char* memoName) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(pageName));
    auto* col = new QVBoxLayout(page);
    for (const QString& t : labels)
        col->addWidget(new QLabel(t, page));
    b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(buttonName));
    auto* row = new QHBoxLayout;
    row->addWidget(b);
    row->addStretch();
    col->addLayout(row);
    m = memo(memoName, page);
    col->addWidget(m, 1);
    return page;
}

// Gives -1 when no row is current, which is why the callers test for a negative row.
int selectedRow(const QListWidget* l) {
    return l->currentRow();
}

} // namespace

// Qt::Window makes this a separate top-level window although main is its parent and deletes it.
// The constructor already reads main's state through subPageChanged, so that state must be ready
// by then.
TFormFormSearch::TFormFormSearch(TSDIAppForm* main) : QWidget(main, Qt::Window), main_(main) {
    setObjectName(QStringLiteral("FormFormSearch"));
    setWindowTitle(QStringLiteral("Database Checking Utilities"));
    resize(625, 590);
    move(16, 16);

    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 0);
    auto* top = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    top->addWidget(Button1);
    top->addWidget(
        new QLabel(QStringLiteral("Grey list panels are read-only memo components - right click for actions"),
                   this),
        1);
    col->addLayout(top);

    PageControlMain = new QTabWidget(this);
    PageControlMain->setObjectName(QStringLiteral("PageControlMain"));
    PageControlMain->setDocumentMode(true);
    col->addWidget(PageControlMain, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    col->addWidget(StatusBar1);

    // The order of these tabs is fixed by subPageChanged, which tells them apart by index: the
    // unit class check is 0, the X3 check 5 and the date check 6. A tab inserted in between means
    // changing the cases there too.
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(listPage("TabCheckUnitClass", ListBox1, "ListBox1", Memo2, "Memo2"),
                         QStringLiteral("Check Unit Class"));
    PageControl1->addTab(
        runPage("TabBrokenLinks", {}, BitBtn1, "BitBtn1", QStringLiteral("Run Search"), Memo3, "Memo3"),
        QStringLiteral("Broken Links"));
    PageControl1->addTab(listPage("TabTemplateUnits", ListBoxUnits, "ListBoxUnits", Memo4, "Memo4"),
                         QStringLiteral("Template Unit Finder"));
    PageControl1->addTab(listPage("TabPlatoons", ListBoxPlatoons, "ListBoxPlatoons", Memo1, "Memo1"),
                         QStringLiteral("Platoon Finder"));
    PageControl1->addTab(listPage("TabCompanies", ListBoxCompanies, "ListBoxCompanies", Memo5, "Memo5"),
                         QStringLiteral("Company Finder"));
    PageControl1->addTab(runPage("TabX3",
                                 {QStringLiteral("Any formation which uses a template unit with an X3 radio "
                                                 "code where that tempalte unit is not available "),
                                  QStringLiteral("100% of the formation's lifespan will cause severe "
                                                 "problems - any formation listed here has such a problem")},
                                 BitBtn2, "BitBtn2", QStringLiteral("Run Search"), Memo7, "Memo7"),
                         QStringLiteral("X3 Dates Check"));
    PageControl1->addTab(
        runPage("TabDates",
                {QStringLiteral("Check all formations for gaps (no unit available at date)"),
                 QStringLiteral("This reports only highlight possible problems  -  eg a formation may be "
                                "designed to only use infantry SAM when available")},
                Button2, "Button2", QStringLiteral("Run Check"), Memo10, "Memo10"),
        QStringLiteral("Formation Date Check"));
    PageControlMain->addTab(PageControl1, QStringLiteral("Formation Checks"));

    PageControlUnits = new QTabWidget;
    PageControlUnits->setObjectName(QStringLiteral("PageControlUnits"));
    PageControlUnits->addTab(
        listPage("TabFindUnits", ListBoxIndUnitFind, "ListBoxIndUnitFind", MemoFoundUnits, "MemoFoundUnits"),
        QStringLiteral("Find Units"));
    auto* foreign = new QWidget;
    foreign->setObjectName(QStringLiteral("TabForeign"));
    auto* fl = new QVBoxLayout(foreign);
    Memo6 = memo("Memo6", foreign);
    fl->addWidget(Memo6);
    PageControlUnits->addTab(foreign, QStringLiteral("Find Foreign Units"));
    PageControlMain->addTab(PageControlUnits, QStringLiteral("Unit Checks"));

    PageControlwpns = new QTabWidget;
    PageControlwpns->setObjectName(QStringLiteral("PageControlwpns"));
    PageControlwpns->addTab(listPage("TabWeaponUsers", ListBoxWpns1, "ListBoxWpns1", Memo8, "Memo8"),
                            QStringLiteral("Find Weapon Users"));
    PageControlwpns->addTab(
        listPage("TabWeaponClasses", ListBoxWpnsClasses, "ListBoxWpnsClasses", Memo9, "Memo9"),
        QStringLiteral("Weapons by Class"));
    PageControlMain->addTab(PageControlwpns, QStringLiteral("Weapons Check"));

    auto* scratch = new QWidget;
    scratch->setObjectName(QStringLiteral("Scratchpad"));
    auto* sc = new QVBoxLayout(scratch);
    auto* sb = new QHBoxLayout;
    // Creates one scratchpad button and stores it in the member passed by reference; the buttons
    // stand in the order of the calls.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption) {
        b = new QPushButton(caption, scratch);
        b->setObjectName(QString::fromLatin1(name));
        sb->addWidget(b);
    };
    button(SpeedButtonload, "SpeedButtonload", QStringLiteral("Load"));
    button(SpeedButtonSave, "SpeedButtonSave", QStringLiteral("Save"));
    button(SpeedButtonPrint, "SpeedButtonPrint", QStringLiteral("Print"));
    button(SpeedButtonprinterfont, "SpeedButtonprinterfont", QStringLiteral("Printer Font"));
    sb->addStretch();
    sc->addLayout(sb);
    MemoScratch = memo("MemoScratch", scratch, false);
    sc->addWidget(MemoScratch, 1);
    PageControlMain->addTab(scratch, QStringLiteral("Scratchpad"));

    // The printer font starts as the memo's font. The memo and the font button must both exist by
    // now, since setFontCaption writes on the button.
    PrinterFont = MemoScratch->font();
    setFontCaption();
    // Sets the first status text. The window is still hidden, so the isVisible tests keep this
    // call from building any list or report.
    subPageChanged();

    connect(Button1, &QPushButton::clicked, this, &QWidget::close);
    // One slot serves all four tab widgets; it ignores the index sent and looks up the current
    // pages itself. Connecting only now matters, because adding the first tab to a tab widget
    // already emits currentChanged, which would reach a half-built window.
    for (QTabWidget* t : {PageControlMain, PageControl1, PageControlUnits, PageControlwpns})
        connect(t, &QTabWidget::currentChanged, this, &TFormFormSearch::subPageChanged);
    // itemClicked answers to the mouse only: moving through a list with the arrow keys, or
    // setCurrentRow in the code, produces no report.
    connect(ListBox1, &QListWidget::itemClicked, this, &TFormFormSearch::ListBox1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormFormSearch::BitBtn1Click);
    connect(ListBoxUnits, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxUnitsClick);
    connect(ListBoxPlatoons, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxPlatoonsClick);
    connect(ListBoxCompanies, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxCompaniesClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormFormSearch::BitBtn2Click);
    connect(Button2, &QPushButton::clicked, this, &TFormFormSearch::Button2Click);
    connect(ListBoxIndUnitFind, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxIndUnitFindClick);
    connect(ListBoxWpns1, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxWpns1Click);
    connect(ListBoxWpnsClasses, &QListWidget::itemClicked, this, &TFormFormSearch::ListBoxWpnsClassesClick);
    connect(SpeedButtonload, &QPushButton::clicked, this, &TFormFormSearch::SpeedButtonloadClick);
    connect(SpeedButtonSave, &QPushButton::clicked, this, &TFormFormSearch::SpeedButtonSaveClick);
    connect(SpeedButtonPrint, &QPushButton::clicked, this, &TFormFormSearch::SpeedButtonPrintClick);
    connect(SpeedButtonprinterfont, &QPushButton::clicked, this,
            &TFormFormSearch::SpeedButtonprinterfontClick);
}

// Refills the lists on each show, so they match the file as it is now and not as it was when the
// window was last open.
void TFormFormSearch::showEvent(QShowEvent* e) {
    main_->setSearchFormOpen(true);
    FillCheckLists();
    QWidget::showEvent(e);
}

// Takes back the mark set in showEvent, so the main window knows that the form is no longer open.
void TFormFormSearch::closeEvent(QCloseEvent* e) {
    main_->setSearchFormOpen(false);
    QWidget::closeEvent(e);
}

// Loads every list from the current file and renews the foreign units report. Memo2 is cleared,
// while the other report memos keep their last text until their check runs again.
void TFormFormSearch::FillCheckLists() {
    const OobFile& f = main_->state().f();
    // The unit classes do not depend on the file, and one set of lines fills both class lists.
    const OobLines classes = UnitClassListLines();
    fillList(ListBox1, classes);
    fillList(ListBoxIndUnitFind, classes);
    // Row 0 is made current without a click, so no report runs; selectedClass_ is set to 0 below
    // to match it.
    ListBox1->setCurrentRow(0);
    ListBoxIndUnitFind->setCurrentRow(0);
    Memo2->clear();
    selectedClass_ = 0;
    fillList(ListBoxUnits, TemplateUnitListLines(f));
    fillList(ListBoxPlatoons, PlatoonListLines(f));
    fillList(ListBoxCompanies, CompanyListLines(f));
    setLines(Memo6, ForeignUnitsReport(f));
    fillList(ListBoxWpns1, WeaponUserListLines(f));
    fillList(ListBoxWpnsClasses, WeaponClassListLines());
}

// Chooses the status text for the visible page and refreshes pages whose content depends on the
// file. The refresh is skipped while the window is hidden, since showEvent fills the lists anyway.
void TFormFormSearch::subPageChanged() {
    const OobFile& f = main_->state().f();
    QWidget* page = PageControlMain->currentWidget();
    QString status;
    // Set for a formation tab that has no text of its own here, the date check at index 6; the
    // status bar then keeps what it shows.
    bool keep = false;
    if (page == PageControl1) {
        switch (PageControl1->currentIndex()) {
        case 0:
            status = QStringLiteral("Find formations using a particular unit class");
            break;
        case 1:
            status = QStringLiteral("Find Formations with broken links (unit or sub-formation)");
            break;
        case 2:
            status = QStringLiteral("Find any Formations which use the specified unit as a template unit");
            // The refill drops the current row, but the memo beside the list keeps the last
            // report.
            if (isVisible()) fillList(ListBoxUnits, TemplateUnitListLines(f));
            break;
        case 3:
            status = QStringLiteral(
                "Find any Coy type Formations which use the specified platoon as a subordinate formation");
            if (isVisible()) fillList(ListBoxPlatoons, PlatoonListLines(f));
            break;
        case 4:
            status = QStringLiteral("Find All Coys and list subordinate platoons");
            if (isVisible()) fillList(ListBoxCompanies, CompanyListLines(f));
            break;
        case 5:
            status = QStringLiteral("Find all formations with an X3 template unit where dates conflict");
            // Opening the tab runs the check at once; the button on the page repeats it.
            if (isVisible()) BitBtn2Click();
            break;
        default:
            keep = true;
            break;
        }
    } else if (page == PageControlUnits) {
        if (PageControlUnits->currentIndex() == 0) {
            status = QStringLiteral("Find all units of this class in the Unit database");
        } else {
            status = QStringLiteral("list all units which are not assigned to the current nationality");
            if (isVisible()) setLines(Memo6, ForeignUnitsReport(f));
        }
    } else if (page == PageControlwpns) {
        // There are two weapon tabs, so any index other than 0 means the class list.
        if (PageControlwpns->currentIndex() == 0) {
            status = QStringLiteral("Find all users of a particular weapon ID");
            if (isVisible()) fillList(ListBoxWpns1, WeaponUserListLines(f));
        } else {
            status = QStringLiteral("Find all Weapons of a specified Weapon Class in the weapons D/B");
            if (isVisible()) fillList(ListBoxWpnsClasses, WeaponClassListLines());
        }
    } else {
        status = QStringLiteral("Use as you like - e.g. for a to-do list");
    }
    if (!keep) StatusBar1->showMessage(status);
}

// Unit classes count from 0, so the row is itself the class number: row 0 asks for class 0. The
// number is stored even when it is -1, before the test that ends the method.
void TFormFormSearch::ListBox1Click() {
    selectedClass_ = selectedRow(ListBox1);
    if (selectedClass_ < 0) return;
    setLines(Memo2, CheckUnitClassReport(main_->state().f(), selectedClass_));
}

// The start time is taken before the search and handed to the report as text. In the format MM is
// the month and mm the minutes, so their case matters.
void TFormFormSearch::BitBtn1Click() {
    const std::string started =
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).toStdString();
    setLines(Memo3, BrokenLinksReport(main_->state().f(), started));
}

void TFormFormSearch::ListBoxUnitsClick() {
    const int row = selectedRow(ListBoxUnits);
    if (row < 0) return;
    // Units are asked for by row plus 1, so row 0 is unit 1 and row 41 is unit 42.
    const OobLines lines = TemplateUnitReport(main_->state().f(), row + 1);
    // An empty report leaves the previous text in the memo instead of clearing it.
    if (!lines.empty()) setLines(Memo4, lines);
}

void TFormFormSearch::ListBoxPlatoonsClick() {
    const int row = selectedRow(ListBoxPlatoons);
    // Rows marked as invalid stay in the list, so the rows after them still give the right number,
    // and clicks on them are ignored. The row is tested first because item() returns null for -1.
    if (row < 0 || ListBoxPlatoons->item(row)->text().contains(QStringLiteral("*INVALID*"))) return;
    setLines(Memo1, PlatoonReport(main_->state().f(), row + 1));
}

// Works as the platoon handler does, with the same marker test and the same step from row to
// number.
void TFormFormSearch::ListBoxCompaniesClick() {
    const int row = selectedRow(ListBoxCompanies);
    if (row < 0 || ListBoxCompanies->item(row)->text().contains(QStringLiteral("*INVALID*"))) return;
    setLines(Memo5, CompanyReport(main_->state().f(), row + 1));
}

// Called by the button and also by subPageChanged when the tab is opened.
void TFormFormSearch::BitBtn2Click() {
    setLines(Memo7, X3DatesReport(main_->state().f()));
}

void TFormFormSearch::Button2Click() {
    // The check can be long: the window repaints, shows the formation being checked and each line of
    // the memo as it is found.
    Memo10->clear();
    // The first callback receives progress for the status bar, the second one finished line at a
    // time. Lines are therefore appended to the cleared memo, where the other handlers replace the
    // text in one go with setLines.
    FormationDateCheckReport(
        main_->state().f(),
        [this](const std::string& status) {
            StatusBar1->showMessage(qs(status));
            QCoreApplication::processEvents();
        },
        [this](const std::string& line) {
            Memo10->appendPlainText(qs(line));
            QCoreApplication::processEvents();
        });
}

void TFormFormSearch::ListBoxIndUnitFindClick() {
    const int row = selectedRow(ListBoxIndUnitFind);
    if (row < 0) return;
    // The row is passed unchanged because this list holds the same unit classes, counted from 0,
    // as ListBox1.
    setLines(MemoFoundUnits, FindUnitsReport(main_->state().f(), row));
}

void TFormFormSearch::ListBoxWpns1Click() {
    const int row = selectedRow(ListBoxWpns1);
    if (row < 0) return;
    // Weapons are asked for by row plus 1, as units are, and an empty report again keeps the old
    // text.
    const OobLines lines = WeaponUsersReport(main_->state().f(), row + 1);
    if (!lines.empty()) setLines(Memo8, lines);
}

void TFormFormSearch::ListBoxWpnsClassesClick() {
    const int row = selectedRow(ListBoxWpnsClasses);
    if (row < 0) return;
    // Unlike unit classes, weapon classes are passed as row plus 1, so the first row asks for
    // class 1.
    setLines(Memo9, WeaponsByClassReport(main_->state().f(), row + 1));
}

void TFormFormSearch::SpeedButtonloadClick() {
    GelFileDialog spec;
    spec.name = QStringLiteral("OpenDialog1");
    spec.title = QStringLiteral("Load text File");
    spec.filter = QStringLiteral("Text Files (*.txt)");
    spec.defaultSuffix = QStringLiteral("txt");
    spec.folder = QString::fromStdString(main_->state().ProgramFolder);
    spec.mustExist = true;
    const QString path = main_->prompts()->chooseFile(this, spec);
    // An empty path means that no file was chosen, and the scratchpad stays as it is.
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        main_->prompts()->message(this, GelBox::Error, QStringLiteral("Error"),
                                  QStringLiteral("Cannot open file \"") + path + QStringLiteral("\""));
        return;
    }
    // Each byte becomes one character, so any file can be read without a decoding error, but text
    // in UTF-8 shows its accented letters as several characters. The old scratchpad text is
    // replaced without a question.
    MemoScratch->setPlainText(QString::fromLatin1(file.readAll()));
    // Set only after a successful load; the save dialog offers it as the file name.
    lastScratchFile_ = path;
}

void TFormFormSearch::SpeedButtonSaveClick() {
    GelFileDialog spec;
    spec.name = QStringLiteral("SaveDialog1");
    spec.title = QStringLiteral("SaveText File");
    spec.filter = QStringLiteral("Text Files (*.txt)");
    spec.defaultSuffix = QStringLiteral("txt");
    spec.folder = QString::fromStdString(main_->state().ProgramFolder);
    spec.fileName = lastScratchFile_;
    spec.save = true;
    const QString path = main_->prompts()->chooseFile(this, spec);
    if (path.isEmpty()) return;
    // The file is written in Latin-1 to match the loading, so characters outside that set are
    // lost.
    QByteArray text = MemoScratch->toPlainText().toLatin1();
    // toPlainText ends lines with a single line feed, so this cannot double a carriage return: the
    // 3 bytes of "a\nb" become the 4 of "a\r\nb".
    text.replace("\n", "\r\n");
    // A failed write ends in the error box, and the message that the file was saved is then not
    // shown.
    if (!oobWriteFileAtomic(path.toStdString(), text.constData(), static_cast<size_t>(text.size()))) {
        main_->prompts()->message(this, GelBox::Error, QStringLiteral("Error"),
                                  QStringLiteral("Cannot create file \"") + path + QStringLiteral("\""));
        return;
    }
    StatusBar1->showMessage(QStringLiteral("Text file saved"));
}

void TFormFormSearch::SpeedButtonPrintClick() {
    QString text = MemoScratch->toPlainText();
    const QTextCursor c = MemoScratch->textCursor();
    // The question is asked only when something is selected; answering no prints the whole text.
    // In selectedText Qt marks line ends with the paragraph separator U+2029, which has to become
    // a line feed, or the split below would give a single long line.
    if (c.hasSelection() && main_->prompts()->askYesNo(this, QStringLiteral("Print Selection"),
                                                       QStringLiteral("Print Selected text Only?")))
        text = c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    main_->prompts()->printLines(this, text.split(QLatin1Char('\n')), PrinterFont);
}

void TFormFormSearch::SpeedButtonprinterfontClick() {
    // The dialog works on a copy, so cancelling leaves both PrinterFont and the button's caption
    // untouched.
    QFont font = PrinterFont;
    if (!main_->prompts()->chooseFont(this, &font)) return;
    PrinterFont = font;
    setFontCaption();
}

// Writes the chosen font on the button, for example "Printer Font Arial 10 pt Bold". It has to be
// called after every change of PrinterFont, as nothing else updates the caption.
void TFormFormSearch::setFontCaption() {
    QString caption = QStringLiteral("Printer Font ") + PrinterFont.family() + QStringLiteral(" ") +
                      QString::number(PrinterFont.pointSize()) + QStringLiteral(" pt");
    if (PrinterFont.bold()) caption += QStringLiteral(" Bold");
    if (PrinterFont.italic()) caption += QStringLiteral(" Italic");
    SpeedButtonprinterfont->setText(caption);
}
