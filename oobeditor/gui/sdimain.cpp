/*
 * Builds the editor's main window and carries out its commands on the loaded file. The shared
 * state st_ holds the records, the current weapon, unit and formation numbers, the current page
 * and the Unsaved flag, while the edits on a page hold only texts until Commit stores them. A load
 * shows the record pages; entering one fills its list and shows its current record, and commands
 * that change records show the page again from them. Record numbers start at 1 and list rows at 0,
 * so the code converts by one at each crossing. Message boxes and modal dialogs opened here go
 * through prompts_, so a user or a script can answer them.
 */
#include "oobeditor/gui/sdimain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "oobeditor/gui/about.h"
#include "oobeditor/gui/bulk.h"
#include "oobeditor/gui/colours.h"
#include "oobeditor/gui/formsearch.h"
#include "oobeditor/gui/hints.h"
#include "oobeditor/gui/lbmbrowser.h"
#include "oobeditor/gui/paster.h"
#include "oobeditor/gui/picker.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/widgets.h"
#include "oobeditor/lib/oob_csv.h"
#include "oobeditor/lib/oob_io.h"
#include "platform/shell/shell.h"

namespace {

const QString kCaptionNoFile = QStringLiteral("Gelvorn for winZEV : No File Loaded");

QString title() {
    return QString::fromLatin1(kApplicationTitle);
}

} // namespace

// The order matters: widgets first, then the dialogs that are handed some of them, then a start
// state with no file, then the settings and folders, and last the connections that react to the
// user.
TSDIAppForm::TSDIAppForm(GelvornPrompts* prompts, const std::string& programPath,
                         const std::string& currentFolder, QWidget* parent)
    : QMainWindow(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("SDIAppForm"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    resize(781, 656);

    hints_ = new GelvornHints(this);
    hints_->install();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* speed = new QWidget(central);
    // The speed panel, the menus and the tabs must all exist before SetButtons and
    // enableFileCommands run further down, because those two go through the member pointers filled
    // in here.
    buildSpeedPanel(speed);
    column->addWidget(speed);
    Viewer = new QTabWidget(central);
    Viewer->setObjectName(QStringLiteral("Viewer"));
    Units = buildUnitsPage();
    Weapons = buildWeaponsPage();
    Formations = buildFormationsPage();
    Info = buildInfoPage();
    Load = buildLoadPage();
    Viewer->addTab(Units, QStringLiteral("Units"));
    Viewer->addTab(Weapons, QStringLiteral("Weapons"));
    Viewer->addTab(Formations, QStringLiteral("Formations"));
    Viewer->addTab(Info, QStringLiteral("Info"));
    Viewer->addTab(Load, QStringLiteral("Load/Save"));
    column->addWidget(Viewer, 1);
    setCentralWidget(central);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    setStatusBar(StatusBar);
    buildMenus();

    // pick_ and StatusBar are passed to renat_, so both have to be made before it.
    pick_ = new TPickForm(st_, prompts_, this);
    paster_ = new TPasterDlg(st_, prompts_, this);
    renat_ = new TRenatDlg(st_, pick_, StatusBar, this);
    browser_ = new TLBMBrowseForm(st_, prompts_, this);
    colour_ = new TFormColour(this);
    search_ = new TFormFormSearch(this);
    about_ = new TmyAboutBox(st_, this);

    // Start-up, in the order the form has always done it.
    Findform->setEnabled(false);
    EditFind->clearEditText();
    EditFind->setEnabled(false);
    SpeedButtonFind->setEnabled(false);
    st_.TransparentColour = 240;
    hints_->setEnabled(true);
    hints_->setPauseMs(3000);
    setWindowTitle(QStringLiteral("Gelvorn for winZEV : Initialising"));
    InitPasteBuffers(oobPasteBuffers());
    // currentChanged is not connected yet, so this switch does not run LoadEnter. The page number
    // and the disabled buttons that LoadEnter would set are set by hand just below.
    Viewer->setCurrentWidget(Load);
    setWindowTitle(kCaptionNoFile);
    st_.CurrentPage = OobPage::LoadSave;
    SetButtons(false);
    enableFileCommands(false);
    st_.f().loaded = false;
    st_.CurrentWeapon = st_.CurrentUnit = st_.CurrentFormation = 1;
    // From here on resizeEvent holds the window to at least this size.
    minimumSize_ = size();

    st_.ProgramFolder = ProgramFolderOf(programPath);
    std::string ini;
    // Only a program folder that ends in a slash is searched for the settings file; otherwise
    // readinifile is called with an empty path.
    if (!st_.ProgramFolder.empty() && st_.ProgramFolder.back() == '/')
        ini = oobFindNoCase(st_.ProgramFolder, kSettingsFileName);
    st_.settings = readinifile(ini);
    // The settings now replace the start values given above: colour 240, hints on and a pause of
    // 3000 ms.
    st_.TransparentColour = st_.settings.transparentColour;
    hints_->setEnabled(st_.settings.hints);
    hints_->setPauseMs(st_.settings.hintPauseMs);
    setWindowTitle(kCaptionNoFile + QStringLiteral(" "));

    // The game's folders are worked out from the current folder, while the settings file was
    // looked for in the program folder.
    const std::string root = GameRootOf(currentFolder);
    st_.PicturesFolder = RootFolder(root, "game data/pictures");
    st_.GraphicsFolder = RootFolder(root, "game data/graphics");
    st_.ObatFolder = RootFolder(root, "game data/oobs");
    // Both lists are filled from ObatFolder, so they come after it is set.
    fillDirectoryList();
    SetList();

    // Connected last, so nothing the constructor does to the tabs runs a page handler.
    connect(Viewer, &QTabWidget::currentChanged, this, &TSDIAppForm::pageChanged);
    qApp->installEventFilter(this);
}

TSDIAppForm::~TSDIAppForm() {
    // Takes the form out of the application's event stream before its members and child widgets
    // are torn down; otherwise events could still be offered to a form that is half gone.
    qApp->removeEventFilter(this);
}

// ---------------------------------------------------------------- frame

void TSDIAppForm::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("SDIAppMenu"));
    FileMenu = bar->addMenu(QStringLiteral("&File"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    FileMenu->setToolTipsVisible(true);
    // Makes one menu item. A menu shows tool tips only after setToolTipsVisible, which FileMenu
    // got above; the status tip puts the same hint in the status bar while the item is pointed at.
    // An empty hint sets neither.
    auto item = [&](QMenu* m, const char* name, const QString& caption, const QString& hint) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) {
            a->setToolTip(hint);
            a->setStatusTip(hint);
        }
        return a;
    };
    SaveAs1 = item(FileMenu, "SaveAs1", QStringLiteral("&Save Current File"),
                   QStringLiteral("Save current file, witout going to Load/Save page"));
    SaveAs1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    FileMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    WriteCSV1 = item(FileMenu, "WriteCSV1", QStringLiteral("Write CSV Files"),
                     QStringLiteral("Write comma separated data file"));
    Reclassify1 = item(FileMenu, "Reclassify1", QStringLiteral("Reclassify"), QString());
    Renationalise1 =
        item(FileMenu, "Renationalise1",
             QStringLiteral("Renationalise (Renumber units, formations to another nation's ID)"), QString());
    ResetAllIcons1 = item(FileMenu, "ResetAllIcons1", QStringLiteral("Reset All Icons"),
                          QStringLiteral("Initialise all Winter and Desert Icons"));
    SaveFileAs1 = item(FileMenu, "SaveFileAs1", QStringLiteral("Save File As.."), QString());
    ChangeTransparentColour1 =
        item(FileMenu, "ChangeTransparentColour1", QStringLiteral("Change Transparent Colour"), QString());
    Findform = item(FileMenu, "Findform", QStringLiteral("Database Check Utilities"),
                    QStringLiteral("Tools to check formations"));
    FileMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    ExitItem = item(FileMenu, "ExitItem", QStringLiteral("E&xit"), QStringLiteral("Exit application"));
    ExitItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    Help2 = item(help, "Help2", QStringLiteral("Help"), QString());
    help->addSeparator()->setObjectName(QStringLiteral("N3"));
    About1 = item(help, "About1", QStringLiteral("&About..."), QString());

    connect(SaveAs1, &QAction::triggered, this, &TSDIAppForm::SaveAs1Click);
    connect(WriteCSV1, &QAction::triggered, this, &TSDIAppForm::ExportBtnClick);
    connect(Reclassify1, &QAction::triggered, this, &TSDIAppForm::Reclassify1Click);
    connect(Renationalise1, &QAction::triggered, this, &TSDIAppForm::Renationalise1Click);
    connect(ResetAllIcons1, &QAction::triggered, this, &TSDIAppForm::ResetAllIcons1Click);
    connect(SaveFileAs1, &QAction::triggered, this, &TSDIAppForm::SaveAsBtnClick);
    connect(ChangeTransparentColour1, &QAction::triggered, this, &TSDIAppForm::ChangeTransparentColour1Click);
    connect(Findform, &QAction::triggered, this, &TSDIAppForm::FindformClick);
    // Goes through close(), so closeEvent still asks its question before the window goes.
    connect(ExitItem, &QAction::triggered, this, &QWidget::close);
    connect(Help2, &QAction::triggered, this, &TSDIAppForm::Button1Click);
    connect(About1, &QAction::triggered, this, &TSDIAppForm::About1Click);
}

void TSDIAppForm::buildSpeedPanel(QWidget* host) {
    host->setObjectName(QStringLiteral("SpeedPanel"));
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    QStyle* s = style();
    // Fills the member passed by reference and adds the button to the row at once, so the order of
    // the calls below is the order from left to right.
    auto button = [&](GelSpeedButton*& b, const char* name, QStyle::StandardPixmap icon, const QString& text,
                      const QString& hint) {
        b = new GelSpeedButton(QString::fromLatin1(name), text, host);
        b->setIcon(s->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setToolTip(hint);
        row->addWidget(b);
    };
    button(EraseButton, "EraseButton", QStyle::SP_DialogResetButton, QStringLiteral("Erase"),
           QStringLiteral("Cear this form"));
    button(CopyButton, "CopyButton", QStyle::SP_FileDialogContentsView, QStringLiteral("Copy"),
           QStringLiteral("Copy to Paste Buffer"));
    button(PasteButton, "PasteButton", QStyle::SP_DialogApplyButton, QStringLiteral("Paste"),
           QStringLiteral("Paste from Buffer"));
    button(SpeedButton_Move, "SpeedButton_Move", QStyle::SP_ArrowRight, QStringLiteral("Move"),
           QStringLiteral("Move this item to another slot number"));
    row->addSpacing(8);
    button(Back1Btn, "Back1Btn", QStyle::SP_MediaSeekBackward, QString(),
           QStringLiteral("Right click << 10 "));
    button(Fwd1Btn, "Fwd1Btn", QStyle::SP_MediaSeekForward, QString(), QStringLiteral("Right click >> 10"));
    Back1Btn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Fwd1Btn->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->addSpacing(8);
    button(RestoreButton, "RestoreButton", QStyle::SP_BrowserReload, QStringLiteral("Restore"),
           QStringLiteral("Restore to last Commit action [F9]"));
    button(CommitButton, "CommitButton", QStyle::SP_DialogSaveButton, QStringLiteral("Commit"),
           QStringLiteral("Commit your changes [F12]"));
    row->addSpacing(16);
    auto* findLabel = new QLabel(QStringLiteral("Find:"), host);
    findLabel->setObjectName(QStringLiteral("LabelFind"));
    row->addWidget(findLabel);
    EditFind = new QComboBox(host);
    EditFind->setObjectName(QStringLiteral("EditFind"));
    EditFind->setEditable(true);
    EditFind->setInsertPolicy(QComboBox::NoInsert);
    EditFind->setMaxVisibleItems(24);
    EditFind->setMinimumWidth(140);
    EditFind->setToolTip(QStringLiteral("Enter search text or select a previously entered search string"));
    row->addWidget(EditFind);
    button(SpeedButtonFind, "SpeedButtonFind", QStyle::SP_FileDialogDetailedView, QString(),
           QStringLiteral("[F11,F3] Find next item containing search sub-string"));
    SpeedButtonFind->setToolButtonStyle(Qt::ToolButtonIconOnly);
    row->addStretch();

    EraseButton->setEnabled(false);
    connect(EraseButton, &QToolButton::clicked, this, &TSDIAppForm::EraseButtonClick);
    connect(CopyButton, &QToolButton::clicked, this, &TSDIAppForm::CopyButtonClick);
    connect(PasteButton, &QToolButton::clicked, this, &TSDIAppForm::PasteButtonClick);
    connect(SpeedButton_Move, &QToolButton::clicked, this, &TSDIAppForm::SpeedButton_MoveClick);
    connect(Back1Btn, &QToolButton::clicked, this, &TSDIAppForm::Back1BtnClick);
    connect(Fwd1Btn, &QToolButton::clicked, this, &TSDIAppForm::Fwd1BtnClick);
    // A left click arrives through clicked and steps by 1; a right press arrives through mouseDown
    // and steps by 10. The MouseDown handlers ignore the other buttons, so one left click does not
    // move twice.
    connect(Back1Btn, &GelSpeedButton::mouseDown, this, &TSDIAppForm::Back1BtnMouseDown);
    connect(Fwd1Btn, &GelSpeedButton::mouseDown, this, &TSDIAppForm::Fwd1BtnMouseDown);
    connect(RestoreButton, &QToolButton::clicked, this, &TSDIAppForm::RestoreButtonClick);
    connect(CommitButton, &QToolButton::clicked, this, &TSDIAppForm::CommitButtonClick);
    connect(SpeedButtonFind, &QToolButton::clicked, this, &TSDIAppForm::SpeedButtonFindClick);
    connect(EditFind->lineEdit(), &QLineEdit::returnPressed, this, &TSDIAppForm::SpeedButtonFindClick);
}

// The object name is more than a label: a script's "set" command finds the edit by it. A maxLen of
// 0 or less leaves Qt's own length limit in place.
QLineEdit* TSDIAppForm::makeEdit(const char* name, int maxLen, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLen > 0) e->setMaxLength(maxLen);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
}

QWidget* TSDIAppForm::buildLoadPage() {
    // Made without a parent; addTab in the constructor hands the page to Viewer, which then owns
    // it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Load"));
    auto* row = new QHBoxLayout(page);
    KobListBox = new QListWidget(page);
    KobListBox->setObjectName(QStringLiteral("KobListBox"));
    KobListBox->setFlow(QListView::TopToBottom);
    KobListBox->setWrapping(true);
    KobListBox->setResizeMode(QListView::Adjust);
    KobListBox->setFrameShape(QFrame::NoFrame);
    QFont kf(QStringLiteral("MS Sans Serif"));
    kf.setPointSize(8);
    kf.setBold(true);
    KobListBox->setFont(kf);
    KobListBox->setStyleSheet(QStringLiteral("QListWidget { background: palette(button); }"));
    row->addWidget(KobListBox, 1);

    auto* side = new QVBoxLayout;
    DriveComboBox1 = new QComboBox(page);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->addItem(QStringLiteral("/"));
    side->addWidget(DriveComboBox1);
    DirectoryListBox1 = new QListWidget(page);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setMinimumWidth(200);
    side->addWidget(DirectoryListBox1, 1);
    auto btn = [&](QPushButton*& b, const char* name, const QString& caption, const QString& hint) {
        b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) b->setToolTip(hint);
        side->addWidget(b);
    };
    btn(OpenBtn, "OpenBtn", QStringLiteral("Open"),
        QStringLiteral("Load the selected kob (Or, double-click on a kob to open it)"));
    OpenBtn->setDefault(true);
    btn(SaveBtn, "SaveBtn", QStringLiteral("Save"),
        QStringLiteral("Save your edits to disk, overwriting the selected kob"));
    btn(SaveAsBtn, "SaveAsBtn", QStringLiteral("Save As.."),
        QStringLiteral("Save your edits to disk, overwriting the selected gel as another filename"));
    btn(ExportBtn, "ExportBtn", QStringLiteral("Dump CSV"),
        QStringLiteral("Print data from currently loaded tqob as 3 csv files"));
    btn(Button1, "Button1", QStringLiteral("Help"), QString());
    btn(ExitButton, "ExitButton", QStringLiteral("Exit"), QString());
    row->addLayout(side);

    connect(KobListBox, &QListWidget::itemDoubleClicked, this, [this] { KobListBoxDblClick(); });
    // The line's text is indented and holds one folder name, so the full path is read from
    // UserRole, where fillDirectoryList put it. toString() yields a separate string, which matters
    // because setDirectory clears the list and so deletes the item.
    connect(DirectoryListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* it) { setDirectory(it->data(Qt::UserRole).toString()); });
    connect(OpenBtn, &QPushButton::clicked, this, &TSDIAppForm::OpenBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TSDIAppForm::SaveBtnClick);
    connect(SaveAsBtn, &QPushButton::clicked, this, &TSDIAppForm::SaveAsBtnClick);
    connect(ExportBtn, &QPushButton::clicked, this, &TSDIAppForm::ExportBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TSDIAppForm::Button1Click);
    connect(ExitButton, &QPushButton::clicked, this, &QWidget::close);
    return page;
}

void TSDIAppForm::setStatus(const QString& text) {
    StatusBar->showMessage(text);
}

void TSDIAppForm::enableFileCommands(bool on) {
    for (QAction* a :
         {SaveAs1, WriteCSV1, Reclassify1, Renationalise1, SaveFileAs1, ChangeTransparentColour1})
        a->setEnabled(on);
    // Findform also depends on the search window. If that is open when a file is loaded, the item
    // stays as it was, and setSearchFormOpen(false) enables it later.
    if (on && !st_.SearchFormOpen) Findform->setEnabled(true);
    if (!on) Findform->setEnabled(false);
    for (QPushButton* b : {SaveBtn, SaveAsBtn, ExportBtn})
        b->setEnabled(on);
    // Load is left out, so there is still a page from which to open a file.
    for (QWidget* page : {Units, Weapons, Formations, Info})
        Viewer->setTabVisible(Viewer->indexOf(page), on);
}

// minimumSize_ is invalid until the constructor stores it, so earlier resizes pass freely. With a
// stored size of 781 by 656, shrinking to 700 by 700 is put back to 781 by 700. The inner resize
// brings another resizeEvent, which then fails the test and ends the chain.
void TSDIAppForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The form is never made smaller than it was created.
    if (minimumSize_.isValid() && (height() < minimumSize_.height() || width() < minimumSize_.width()))
        resize(std::max(width(), minimumSize_.width()), std::max(height(), minimumSize_.height()));
}

// Installed on the application, so it sees events on their way to other objects as well as the
// form. Only the function keys below are consumed; focus and key-release events are acted on and
// then passed along, so the edits still get their normal handling.
bool TSDIAppForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        QWidget* w = qobject_cast<QWidget*>(watched);
        // A dialog is a window of its own, so keys pressed in one do not commit or restore the
        // page behind it. Objects that are not widgets give a null w and are passed over.
        if (w && w->window() == this) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F12 || key == Qt::Key_F11 || key == Qt::Key_F3 || key == Qt::Key_F9 ||
                key == Qt::Key_F5) {
                FormKeyDown(key);
                // Returning true stops the key here, so the widget with the focus does not act on
                // it as well.
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == UnitIconEdit) UnitIconEditChange();
        if (watched == UnitWinterIconEdit) UnitWinterIconEditChange();
        if (watched == UnitDesertIconEdit) UnitDesertIconEditChange();
    }
    if (event->type() == QEvent::FocusOut && watched == FormTypeEdit) FormTypeEditExit();
    if (event->type() == QEvent::KeyRelease && watched == FormSlotEdit[0]) FormSlot1EditKeyUp();
    return QMainWindow::eventFilter(watched, event);
}

// Carries out the shortcut keys that eventFilter picked out. On the Load/Save page F12 and F9 do
// no more than write a status text, because the handlers check the current page themselves.
void TSDIAppForm::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_F12:
        CommitButtonClick();
        break;
    case Qt::Key_F11:
    case Qt::Key_F3:
        // The key does not pass through the button, so its disabled state has to be respected
        // here. EditFind stays disabled until a record page is first entered.
        if (EditFind->isEnabled()) SpeedButtonFindClick();
        break;
    case Qt::Key_F9:
        RestoreButtonClick();
        break;
    case Qt::Key_F5:
        SaveVisibleImages();
        break;
    default:
        break;
    }
}

// The question is put whether or not Unsaved is set. closeConfirmed_ remembers a Yes, so a further
// close event goes through without asking again. The search window is opened with show() and has a
// life of its own, so it is closed here along with the form.
void TSDIAppForm::closeEvent(QCloseEvent* e) {
    if (closeConfirmed_ ||
        prompts_->askYesNo(
            this, QStringLiteral("Program Exit"),
            QStringLiteral("Do you really want to quit?\r\n\r\n - Have you saved all your edits?"))) {
        closeConfirmed_ = true;
        if (search_) search_->close();
        e->accept();
    } else {
        e->ignore();
    }
}

void TSDIAppForm::About1Click() {
    prompts_->execDialog(about_);
}

// ---------------------------------------------------------------- Load/Save page

void TSDIAppForm::fillDirectoryList() {
    DirectoryListBox1->clear();
    const QString folder = QString::fromStdString(st_.ObatFolder);
    QDir dir(folder);
    // The folder's path from the root, one line a level, then the folders inside it.
    QStringList parts = QDir::cleanPath(folder).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString path;
    // target is the full path a line leads to, and indent its level, at two spaces a level. For
    // "/games/oob" the lines are "/" at level 0, "games" at 1 and "oob" at 2 with the open icon,
    // followed by the folders inside it at level 3.
    auto add = [&](const QString& text, const QString& target, int indent, bool current) {
        auto* it = new QListWidgetItem(QString(indent * 2, QLatin1Char(' ')) + text, DirectoryListBox1);
        it->setData(Qt::UserRole, target);
        it->setIcon(style()->standardIcon(current ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
        if (current) DirectoryListBox1->setCurrentItem(it);
    };
    add(QStringLiteral("/"), QStringLiteral("/"), 0, parts.isEmpty());
    for (int i = 0; i < parts.size(); ++i) {
        path += QLatin1Char('/') + parts[i];
        add(parts[i], path, i + 1, i + 1 == parts.size());
    }
    // A folder that does not exist still shows its path, so the user can climb back up from it.
    if (dir.exists()) {
        const QStringList subs =
            dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& s : subs)
            add(s, dir.filePath(s), static_cast<int>(parts.size()) + 1, false);
    }
}

// cleanPath makes different spellings compare equal: "/a/b/../c/" becomes "/a/c". Choosing the
// folder already shown does nothing, which keeps the selected nation. Only ObatFolder changes
// here; LoadedFolder still tells where the open file came from.
void TSDIAppForm::setDirectory(const QString& folder) {
    const std::string f = QDir::cleanPath(folder).toStdString();
    if (f == st_.ObatFolder) return;
    st_.ObatFolder = f;
    DirectoryListBox1Change();
}

void TSDIAppForm::DirectoryListBox1Change() {
    fillDirectoryList();
    SetList();
    setStatus(QStringLiteral("Searching in ") + QString::fromStdString(st_.ObatFolder));
}

// Lists all 99 nations as soon as one file is found, missing ones too, because row n - 1 must
// stand for nation n: KobListBoxDblClick and the script's "load" count on it. If the first file is
// for nation 3, row 2 is selected. With no file at all the list stays empty.
void TSDIAppForm::SetList() {
    KobListBox->clear();
    std::array<bool, 100> exists{};
    int first = 0;
    for (int n = 1; n <= 99; ++n) {
        exists[n] = ObatFileExists(st_.ObatFolder, n);
        if (exists[n] && first == 0) first = n;
    }
    if (first == 0) return;
    for (int n = 1; n <= 99; ++n)
        KobListBox->addItem(KobLine(n, exists[n]));
    KobListBox->setCurrentRow(first - 1);
}

// Returns true when the caller may go on. Only committed edits count: texts typed on a page but
// not yet committed do not set Unsaved and so raise no question.
bool TSDIAppForm::confirmDiscard() {
    if (!st_.loaded() || !st_.Unsaved) return true;
    return prompts_->askYesNo(
        this, QStringLiteral("Unsaved Edits"),
        QStringLiteral("The records in memory hold committed edits that are not saved.\r\n\r\n"
                       "Go on and lose them?"));
}

void TSDIAppForm::KobListBoxDblClick() {
    const int row = KobListBox->currentRow();
    if (row < 0) return;
    const int n = row + 1;
    // Nations without a file have a line too, and a file can vanish after the list was filled, so
    // the disk is checked again.
    if (!ObatFileExists(st_.ObatFolder, n)) {
        prompts_->message(this, GelBox::Plain, QStringLiteral("File Not Found"),
                          QStringLiteral("Try changing your current directory !"));
        return;
    }
    // Asked before ReadObatFile, which reads straight into the records in memory.
    if (!confirmDiscard()) return;
    std::string message;
    if (ReadObatFile(st_.f(), st_.ObatFolder, n, &message) != OobStatus::Ok) {
        prompts_->message(this, GelBox::Plain, QString::fromLatin1(kOobLoadErrorCaption), qs(message));
        return;
    }
    // Kept apart from ObatFolder, which may move on while this file stays open; Save writes back
    // to this one.
    st_.LoadedFolder = st_.ObatFolder;
    afterLoad(KobListBox->item(row)->text());
    // Loaded all the same: the player may mean to mend it, but is told before editing or saving.
    if (oobPlainlyForeign(st_.f().image))
        prompts_->message(this, GelBox::Warning, QStringLiteral("Warning"),
                          QString::fromStdString(ObatFileNameOf(n) + ": " + kOobForeignWarning));
    setStatus(QStringLiteral("Loaded ") + QString::fromStdString(st_.ObatFolder) + QStringLiteral("\\") +
              KobListBox->item(row)->text());
    // Coming from the Load/Save page, this fires currentChanged, and UnitsEnter fills the list and
    // shows unit 1. afterLoad must run first, since it makes the tab visible and sets the record
    // numbers.
    Viewer->setCurrentWidget(Units);
    UnitnameEdit->setFocus();
}

// The steps shared by opening a file and by a dump that left another nation loaded. The numbers go
// back to 1 so that no page starts on the record last viewed in the previous file.
void TSDIAppForm::afterLoad(const QString& line) {
    st_.Unsaved = false;
    setWindowTitle(QStringLiteral("Gelvorn for WinZEV : - ") + line);
    st_.CurrentWeapon = st_.CurrentUnit = st_.CurrentFormation = 1;
    enableFileCommands(true);
}

// Writes the records in memory; texts not yet committed are not part of them. The result tells a
// script whether to carry on. After a failure Unsaved keeps its value, so a later load still asks
// before dropping edits.
bool TSDIAppForm::SaveBtnClick() {
    if (!st_.loaded()) {
        prompts_->message(this, GelBox::Plain, title(), QStringLiteral("Please load a file first!!"));
        return false;
    }
    // The loaded nation's file goes back into the folder it came from, whatever the list shows now.
    const int n = st_.nation();
    std::string message;
    if (WriteObatFile(st_.f(), n, st_.LoadedFolder, &message) != OobStatus::Ok) {
        prompts_->message(this, GelBox::Error, title(), qs(message));
        return false;
    }
    st_.Unsaved = false;
    // Builds the name for the status line only; WriteObatFile was given the number. Nation 7 gives
    // obat007.obf, 42 gives obat042.obf and 100 gives obat100.obf.
    QString name = n < 10 ? QStringLiteral("\\obat00") : QStringLiteral("\\obat0");
    if (n >= 100) name = QStringLiteral("\\obat");
    setStatus(QStringLiteral("Saved ") + QString::fromStdString(st_.LoadedFolder) + name +
              QString::number(n) + QStringLiteral(".obf"));
    return true;
}

// ---------------------------------------------------------------- pages and navigation

void TSDIAppForm::pageChanged(int) {
    // Compares widgets and ignores the index it is given, so the order of the tabs can change
    // without touching this.
    QWidget* w = Viewer->currentWidget();
    if (w == Units)
        UnitsEnter();
    else if (w == Weapons)
        WeaponsEnter();
    else if (w == Formations)
        FormationsEnter();
    else if (w == Info)
        InfoEnter();
    else if (w == Load)
        LoadEnter();
}

// The Find box and its button are not in this set; the Enter methods of the three record pages
// enable them separately.
void TSDIAppForm::SetButtons(bool on) {
    for (GelSpeedButton* b : {Back1Btn, Fwd1Btn, EraseButton, CopyButton, PasteButton, RestoreButton,
                              CommitButton, SpeedButton_Move})
        b->setEnabled(on);
}

// Filling the list does not show the record, because fillRecordList silences the row handler, so
// ShowUnit is called after it. The page is filled from the stored record again: text typed earlier
// and not committed before leaving the page is lost.
void TSDIAppForm::UnitsEnter() {
    st_.CurrentPage = OobPage::Units;
    if (st_.loaded()) {
        UnitlistboxInit(st_.CurrentUnit);
        SetButtons(true);
    }
    ShowUnit();
    EditFind->setEnabled(true);
    SpeedButtonFind->setEnabled(true);
}

void TSDIAppForm::WeaponsEnter() {
    st_.CurrentPage = OobPage::Weapons;
    if (st_.loaded()) {
        wpnlistboxInit(st_.CurrentWeapon);
        SetButtons(true);
    }
    ShowWeapon();
    EditFind->setEnabled(true);
    SpeedButtonFind->setEnabled(true);
}

void TSDIAppForm::FormationsEnter() {
    st_.CurrentPage = OobPage::Formations;
    if (st_.loaded()) {
        SetButtons(true);
        FormationlistboxInit(st_.CurrentFormation);
    }
    ShowFormation();
    EditFind->setEnabled(true);
    SpeedButtonFind->setEnabled(true);
}

void TSDIAppForm::LoadEnter() {
    st_.CurrentPage = OobPage::LoadSave;
    SetButtons(false);
}

void TSDIAppForm::InfoEnter() {
    st_.CurrentPage = OobPage::Info;
    ShowInfo();
}

// clear() and setCurrentRow() both make the list report a row change. settingList_ is up for the
// whole refill so that listClicked ignores those reports; otherwise it would change the current
// record and redraw the page midway. Every caller that needs the record shown has to do that
// itself.
void TSDIAppForm::fillRecordList(QListWidget* list, int count, int n, bool trimNames) {
    settingList_ = true;
    list->setUpdatesEnabled(false);
    list->clear();
    char buf[16];
    for (int i = 1; i <= count; ++i) {
        // The number is padded to three digits, so record 7 begins "007" and the names line up.
        std::snprintf(buf, sizeof buf, "%3.3d  ", i);
        // The list widget decides which record array is read; any list other than the first two is
        // taken as the formations. Index 0 is not listed, as records count from 1.
        std::string name = list == wpnlistbox    ? st_.f().weapons[i].name
                           : list == UnitListBox ? st_.f().units[i].name
                                                 : st_.f().formations[i].name;
        if (trimNames) name = oobTrim(name);
        list->addItem(QString::fromLatin1(buf) + qs(name));
    }
    list->setCurrentRow(n - 1);
    list->setUpdatesEnabled(true);
    settingList_ = false;
}

void TSDIAppForm::wpnlistboxInit(int n) {
    fillRecordList(wpnlistbox, oobl::kMaxWeapon, n, false);
}
void TSDIAppForm::UnitlistboxInit(int n) {
    fillRecordList(UnitListBox, oobl::kMaxUnit, n, false);
}
void TSDIAppForm::FormationlistboxInit(int n) {
    fillRecordList(FormationListBox, oobl::kMaxFormation, n, true);
}

QHBoxLayout* TSDIAppForm::listPageRow(QWidget* page, const QString& pageName, QListWidget** list,
                                      const QString& listName) {
    page->setObjectName(pageName);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    auto* l = new QListWidget(page);
    *list = l;
    l->setObjectName(listName);
    l->setFixedWidth(128);
    row->addWidget(l);
    // The lambda captures the list itself, so the one handler listClicked can tell which of the
    // record lists reported the change.
    connect(l, &QListWidget::currentRowChanged, this, [this, l](int r) { listClicked(l, r); });
    return row;
}

void TSDIAppForm::listClicked(QListWidget* list, int row) {
    // row is -1 when the list loses its current line. settingList_ marks moves made by the code,
    // which shows the record itself. Anything past this test is the user's choice, or a script's
    // "record" command.
    if (settingList_ || row < 0 || !st_.loaded()) return;
    if (list == wpnlistbox) {
        st_.CurrentWeapon = row + 1;
        ShowWeapon();
    } else if (list == UnitListBox) {
        st_.CurrentUnit = row + 1;
        ShowUnit();
    } else {
        st_.CurrentFormation = row + 1;
        ShowFormation();
    }
}

// Moves the current record of the page. Forward, delta is added and cut off at the top: with a top
// of 100, 95 + 10 gives 100. Backward, delta only gives the direction and tenStep the amount. A
// ten step from 11 goes to 1, but from 10 or below it does nothing, and a single step stops at 1.
void TSDIAppForm::step(int delta, bool tenStep) {
    // current refers to the number inside st_, so assigning to it already changes the shared
    // state; the list row is then brought into line without waking listClicked.
    auto move = [&](int& current, int top, QListWidget* list) {
        if (delta > 0)
            current = std::min(current + delta, top);
        else if (!tenStep && current > 1)
            current -= 1;
        else if (tenStep && current > 10)
            current -= 10;
        settingList_ = true;
        list->setCurrentRow(current - 1);
        settingList_ = false;
    };
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        move(st_.CurrentWeapon, oobl::kMaxWeapon, wpnlistbox);
        ShowWeapon();
        break;
    case OobPage::Units:
        move(st_.CurrentUnit, oobl::kMaxUnit, UnitListBox);
        ShowUnit();
        break;
    case OobPage::Formations:
        move(st_.CurrentFormation, oobl::kMaxFormation, FormationListBox);
        ShowFormation();
        break;
    default:
        break;
    }
    update();
}

void TSDIAppForm::Fwd1BtnClick() {
    step(1, false);
}
void TSDIAppForm::Back1BtnClick() {
    step(-1, false);
}
void TSDIAppForm::Fwd1BtnMouseDown(Qt::MouseButton b) {
    if (b == Qt::RightButton) step(10, true);
}
void TSDIAppForm::Back1BtnMouseDown(Qt::MouseButton b) {
    if (b == Qt::RightButton) step(-10, true);
}

void TSDIAppForm::showMessages(const std::vector<OobMessage>& messages) {
    for (const OobMessage& m : messages)
        prompts_->message(this, m.kind == OobMessage::Error ? GelBox::Error : GelBox::Warning,
                          m.kind == OobMessage::Error ? QStringLiteral("Error") : QStringLiteral("Warning"),
                          qs(m.text));
}

void TSDIAppForm::conversionError(const std::string& text) {
    prompts_->message(this, GelBox::Error, title(), qs(text));
}

// The common end of storing a record. A failed conversion shows its error and leaves both the
// typed texts and Unsaved alone. After a success the record is shown again through the given
// member function, so the page holds what was really stored rather than what was typed.
bool TSDIAppForm::finishSave(bool saved, const std::string& error, void (TSDIAppForm::*show)()) {
    if (!saved) {
        conversionError(error);
        return false;
    }
    st_.Unsaved = true;
    (this->*show)();
    return true;
}

// Stores the page's texts into the current record in memory; only Save writes the file. The lists
// are filled again afterwards because a record's name may have changed, and an early return skips
// that when nothing was stored.
void TSDIAppForm::CommitButtonClick() {
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        if (!SaveWeapon()) return;
        wpnlistboxInit(st_.CurrentWeapon);
        break;
    case OobPage::Units: {
        SetMarkColour(UnitNumLabel, OobColour::Navy);
        std::vector<OobMessage> messages;
        const UnitPageTexts t = unitTexts();
        // The messages are shown either way, because an accepted unit may still carry warnings.
        const bool accepted = CheckUnitWeapons(st_.f(), t.classId, t.weapon, &messages);
        showMessages(messages);
        if (accepted && !SaveUnit()) return; // a text that is no number: nothing stored, the edits stay
        // A refused unit is shown again from its record, which drops what was typed. A refused
        // formation, further down, keeps the typed texts for the user to correct.
        if (!accepted) ShowUnit();
        UnitlistboxInit(st_.CurrentUnit);
        break;
    }
    case OobPage::Formations: {
        // F12 can commit while the focus is still in FormTypeEdit, before any FocusOut event. The
        // exit step is therefore run by hand, ahead of reading the texts.
        FormTypeEditExit();
        std::vector<OobMessage> messages;
        const FormationPageTexts t = formationTexts();
        const bool accepted = CheckFormationRules(st_.f(), t.formationType, t.slot, &messages);
        showMessages(messages);
        if (!accepted) {
            prompts_->message(this, GelBox::Warning, QStringLiteral("Warning"),
                              QString::fromLatin1(kFormationNotSavedText));
            return;
        }
        if (!SaveFormation()) return;
        FormationlistboxInit(st_.CurrentFormation);
        break;
    }
    case OobPage::Info:
        SaveInfo();
        break;
    default:
        setStatus(QStringLiteral("Unknown Page!"));
        break;
    }
}

// Typed texts live only in the edits until a commit, so showing the record again is enough to undo
// them. A commit cannot be taken back this way.
void TSDIAppForm::RestoreButtonClick() {
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        ShowWeapon();
        break;
    case OobPage::Units:
        ShowUnit();
        break;
    case OobPage::Formations:
        ShowFormation();
        break;
    default:
        setStatus(QStringLiteral("Wrong Page"));
        break;
    }
}

// Brings the page and its list back in line with the records after a command that changed them
// behind the page. Texts not yet committed on the page are overwritten.
void TSDIAppForm::RefreshCurrentPage() {
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        ShowWeapon();
        wpnlistboxInit(st_.CurrentWeapon);
        break;
    case OobPage::Units:
        ShowUnit();
        UnitlistboxInit(st_.CurrentUnit);
        break;
    case OobPage::Formations:
        ShowFormation();
        FormationlistboxInit(st_.CurrentFormation);
        break;
    case OobPage::Info:
        ShowInfo();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- editing commands

void TSDIAppForm::EraseButtonClick() {
    // Clears only what the page shows. The record and Unsaved stay untouched until Commit, so
    // Restore can still bring the old contents back.
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        setWeaponTexts(EraseWeaponTexts());
        WeaponNameEdit->setFocus();
        break;
    case OobPage::Units: {
        const UnitPageTexts erased = EraseUnitTexts(unitTexts());
        char buf[16];
        std::snprintf(buf, sizeof buf, "Unit %.3d", st_.CurrentUnit);
        UnitNumLabel->setText(QString::fromLatin1(buf));
        setUnitTexts(erased);
        for (QLabel* l : UnitWpnNameLbl)
            l->clear();
        UnitNationLabel->setText(qs(NationName(0)));
        UnitClassLabel->setText(qs(UnitClassName(216)));
        UnitMCLabel->setText(qs(MoveClassName(0)));
        UnitnameEdit->setFocus();
        break;
    }
    case OobPage::Formations: {
        char buf[24];
        std::snprintf(buf, sizeof buf, "Formation %.3d", st_.CurrentFormation);
        FormNamelabel->setText(QString::fromLatin1(buf));
        for (int j = 0; j < 10; ++j) {
            Formslotlabel[j]->clear();
            FormDateLabel[j]->clear();
            FormTypeLabels[j]->clear();
        }
        FormNationLabel->clear();
        FormCatLabel->clear();
        FormTypeLabel->clear();
        setFormationTexts(EraseFormationTexts());
        TotalCount->setText(QStringLiteral("0"));
        FormNameEdit->setFocus();
        break;
    }
    default:
        break;
    }
}

// Has three stages: pick the target slot and move, report what happened, then follow the record to
// its new number. The texts are handed over as they stand on the page, so edits need not be
// committed first.
void TSDIAppForm::SpeedButton_MoveClick() {
    std::vector<OobMessage> messages;
    std::string error;
    MoveResult r = MoveResult::Nothing;
    int to = 0;
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        to = pick_->PickFromList(PickUnitWeapon);
        if (to < 1 || to == st_.CurrentWeapon) return;
        r = MoveWeapon(st_.f(), st_.CurrentWeapon, to, weaponTexts(), &error);
        break;
    case OobPage::Units:
        to = pick_->PickFromList(PickUnit);
        if (to < 1 || to == st_.CurrentUnit) return;
        r = MoveUnit(st_.f(), st_.CurrentUnit, to, unitTexts(), &messages, &error);
        break;
    case OobPage::Formations:
        to = pick_->PickFromList(PickFormation);
        if (to < 1 || to == st_.CurrentFormation) return;
        r = MoveFormation(st_.f(), st_.CurrentFormation, to, formationTexts(), &messages, &error);
        break;
    default:
        return;
    }
    // Shown before the result is looked at, so the reasons for a refused move still reach the
    // user.
    showMessages(messages);
    if (r == MoveResult::BadText) conversionError(error);
    if (r != MoveResult::Moved) return;
    st_.Unsaved = true;
    // The current number follows the record to the slot it moved to, and only then is the page
    // refreshed. The default case can only be Formations, since the first switch returned for the
    // other pages.
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        st_.CurrentWeapon = to;
        break;
    case OobPage::Units:
        st_.CurrentUnit = to;
        break;
    default:
        st_.CurrentFormation = to;
        break;
    }
    RefreshCurrentPage();
}

void TSDIAppForm::refreshFindHistory() {
    // Clearing the box would also wipe what the user typed, so the text is kept and put back.
    // Signals are blocked so that the refill is not reported as a choice.
    const QString text = EditFind->currentText();
    EditFind->blockSignals(true);
    EditFind->clear();
    for (const std::string& h : history_)
        EditFind->addItem(qs(h));
    EditFind->setEditText(text);
    EditFind->blockSignals(false);
}

// FindNext searches from the current record and updates history_, which is why the drop-down is
// refilled even when no search was made. The record it returns becomes the current one, found or
// not, and the "not found" message comes after the page has been drawn.
void TSDIAppForm::SpeedButtonFindClick() {
    const std::string text = ss(EditFind->currentText());
    const FindResult r = FindNext(st_.f(), st_.CurrentPage,
                                  st_.CurrentPage == OobPage::Weapons ? st_.CurrentWeapon
                                  : st_.CurrentPage == OobPage::Units ? st_.CurrentUnit
                                                                      : st_.CurrentFormation,
                                  text, &history_);
    refreshFindHistory();
    if (!r.searched) return;
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        st_.CurrentWeapon = r.record;
        // Keeps listClicked quiet while the row moves; ShowWeapon is called directly below, so the
        // record is shown once. The other two cases work the same way.
        settingList_ = true;
        wpnlistbox->setCurrentRow(r.record - 1);
        settingList_ = false;
        ShowWeapon();
        break;
    case OobPage::Units:
        st_.CurrentUnit = r.record;
        settingList_ = true;
        UnitListBox->setCurrentRow(r.record - 1);
        settingList_ = false;
        ShowUnit();
        break;
    default:
        st_.CurrentFormation = r.record;
        settingList_ = true;
        FormationListBox->setCurrentRow(r.record - 1);
        settingList_ = false;
        ShowFormation();
        break;
    }
    if (!r.found) prompts_->message(this, GelBox::Info, QStringLiteral("Information"), qs(r.message));
}

// Writes the loaded nation's file back to LoadedFolder from whichever page is open. It does not
// commit first, so texts still being typed are not in the file.
void TSDIAppForm::SaveAs1Click() {
    if (!st_.loaded()) {
        prompts_->message(this, GelBox::Plain, title(), QStringLiteral("Please load a file first!!"));
        return;
    }
    std::string message;
    if (WriteObatFile(st_.f(), st_.nation(), st_.LoadedFolder, &message) != OobStatus::Ok) {
        prompts_->message(this, GelBox::Error, title(), qs(message));
        return;
    }
    st_.Unsaved = false;
    setStatus(qs(SavedStatusText(st_.LoadedFolder, st_.nation())));
}

void TSDIAppForm::SaveAsBtnClick() {
    if (!st_.loaded()) {
        prompts_->message(this, GelBox::Plain, QStringLiteral("NO FILE"),
                          QStringLiteral("Load an Obat to overwrite first!"));
        return;
    }
    GelFileDialog spec;
    spec.name = QStringLiteral("SaveAsOpenDialogue");
    spec.title = QStringLiteral("Select file to SAVE AS");
    spec.filter = QStringLiteral("obat Files (obat*.obf);;All Files (*)");
    // The dialog starts in the folder listed now, which need not be the one the open file came
    // from.
    spec.folder = QString::fromStdString(st_.ObatFolder);
    spec.save = true;
    const QString path = prompts_->chooseFile(this, spec);
    if (path.isEmpty()) return;
    const std::filesystem::path p(path.toStdString());
    std::string folder = p.parent_path().string();
    // A bare file name such as "obat012.obf" has no parent path, so the listed folder is used.
    if (folder.empty()) folder = st_.ObatFolder;
    // The whole chosen name: cutting it could write over another file.
    std::string name = p.filename().string();
    std::string message;
    if (WriteObatFileAs(st_.f(), name, folder, &message) != OobStatus::Ok) {
        prompts_->message(this, GelBox::Error, title(), qs(message));
        return;
    }
    // LoadedFolder and the nation are not changed, so a later Save still writes the nation's own
    // file in the original folder, not the name chosen here.
    st_.Unsaved = false;
    // The new file may give a nation its first file, so the list is built again; this also puts
    // the selection back on the first nation that has one.
    SetList();
    update();
}

void TSDIAppForm::ExportBtnClick() {
    if (!st_.loaded()) {
        prompts_->message(this, GelBox::Plain, QStringLiteral("NO FILE"),
                          QStringLiteral("Load an Obat to report from first!"));
        return;
    }
    std::vector<std::string> messages;
    // No does not cancel: it dumps the loaded nation alone. Yes goes through every nation, and
    // needs a second question if there are unsaved edits.
    if (!prompts_->askYesNo(this, QStringLiteral("Dump All?"), QStringLiteral("Dump all OOB CSV files?"))) {
        DumpObatCsv(st_.f(), st_.nation(), st_.ObatFolder, &messages);
    } else {
        // Dump all reads every nation's file into the records: edits not saved would be lost.
        if (!confirmDiscard()) return;
        // The dump reads into this copy, so the open file is still there unchanged if no nation
        // could be dumped.
        OobFile scratch = st_.f();
        const int dumped =
            DumpAllObatCsv(scratch, st_.ObatFolder, &messages, [this](const std::string& progress) {
                setStatus(qs(progress));
                // Lets the status bar repaint between nations, since the dump does not return to
                // the event loop until it ends.
                QCoreApplication::processEvents();
            });
        if (dumped > 0 && scratch.loaded) {
            // The last nation read is the loaded one now; the pages follow it.
            *st_.file = std::move(scratch);
            st_.LoadedFolder = st_.ObatFolder;
            // Asked after the swap above, so this is the nation last read and not the one open
            // before.
            const int n = st_.nation();
            QString line = KobLine(n, true);
            // The list is empty when SetList found no files; the line for the title then comes
            // from KobLine instead. Nation 12 is on row 11.
            if (n >= 1 && n <= 99 && KobListBox->count() >= n) {
                KobListBox->setCurrentRow(n - 1);
                line = KobListBox->item(n - 1)->text();
            }
            afterLoad(line);
            RefreshCurrentPage();
        }
    }
    for (const std::string& m : messages)
        prompts_->message(this, GelBox::Warning, QStringLiteral("Warning"), qs(m));
    setStatus(QStringLiteral("Text files written to ") + QString::fromStdString(st_.ObatFolder));
}

void TSDIAppForm::Button1Click() {
    // An empty result opens nothing.
    const std::string page = oobFindNoCase(st_.ProgramFolder, kHelpFileName);
    if (!page.empty()) shellOpenDocument(page); // a help page that does not open is not reported
}

void TSDIAppForm::Renationalise1Click() {
    if (!st_.loaded()) {
        prompts_->message(this, GelBox::Plain, title(), QStringLiteral("Please load a file first!!"));
        return;
    }
    // The dialog is kept and used again, so it is told the loaded nation before each run.
    renat_->init(st_.nation());
    prompts_->execDialog(renat_);
    // changedRecords decides, not the dialog's result, so changes made before the dialog was
    // dismissed still count as unsaved.
    if (renat_->changedRecords()) st_.Unsaved = true;
    // Only the current unit is shown again: an open Weapons or Formations page keeps what the user
    // typed there and has not committed.
    update();
    ShowUnit();
}

void TSDIAppForm::Reclassify1Click() {
    // Made afresh for each run, unlike the dialogs the constructor keeps, so changedRecords has to
    // be read before it goes out of scope.
    TFormReclassify dlg(st_, pick_, this);
    prompts_->execDialog(&dlg);
    if (dlg.changedRecords()) st_.Unsaved = true;
    // The page shows the records as they are now, so a later commit cannot bring the old class back.
    RefreshCurrentPage();
}

void TSDIAppForm::ChangeTransparentColour1Click() {
    // Called by hand ahead of execDialog, so it runs even where prompts_ answers without showing
    // the dialog.
    colour_->FormShow();
    prompts_->execDialog(colour_);
}

// Only the Units page is redrawn at once. From another page the new colour takes effect when
// UnitsEnter next shows the unit.
void TSDIAppForm::setTransparentColour(int c) {
    st_.TransparentColour = c;
    if (st_.CurrentPage == OobPage::Units) ShowUnit();
}

void TSDIAppForm::FindformClick() {
    // Stops a second opening and a search without a file. show() returns at once, so other
    // commands can run while the window is up.
    if (st_.SearchFormOpen || !st_.loaded()) return;
    search_->show();
    search_->raise();
}

// Keeps the flag and the menu item in step. Closing the window enables the item only if a file is
// loaded, the same rule that enableFileCommands follows.
void TSDIAppForm::setSearchFormOpen(bool open) {
    st_.SearchFormOpen = open;
    Findform->setEnabled(!open && st_.loaded());
}

void TSDIAppForm::ResetAllIcons1Click() {
    if (!prompts_->askYesNo(this, QStringLiteral("Icon Initialise"),
                            QStringLiteral("Do you really want to set all Icons to Summer?")))
        return;
    ResetAllIcons(st_.f());
    if (st_.loaded()) st_.Unsaved = true;
    // Show the new icons, so a commit of the page cannot write the old ones back.
    if (st_.loaded() && st_.CurrentPage == OobPage::Units) ShowUnit();
    update();
}

// Takes the texts from the page, not the stored record, so edits that are not committed are copied
// as well. If a text does not convert, the error is shown and the command ends with the previous
// buffer intact.
void TSDIAppForm::CopyButtonClick() {
    std::string error;
    switch (st_.CurrentPage) {
    case OobPage::Weapons: {
        std::optional<XferWeapon> x = FillXferBufferWpn(weaponTexts(), st_.nation(), &error);
        if (!x) return conversionError(error);
        // Stored in st_ before the dialog gets a pointer to it: x ends with this block, but the
        // dialog runs after the switch.
        st_.XferBufferWpn = *x;
        paster_->OpenWeaponBuffer(BufferMode::Copy, &st_.XferBufferWpn);
        break;
    }
    case OobPage::Units: {
        // A unit's buffer is filled from two sources, the texts on the page and the stored record,
        // where the other two need only the texts.
        std::optional<XferUnit> x =
            FillXferBufferUnit(unitTexts(), st_.f().units[st_.CurrentUnit], st_.nation(), &error);
        if (!x) return conversionError(error);
        st_.XferBufferUnit = *x;
        paster_->OpenUnitBuffer(BufferMode::Copy, &st_.XferBufferUnit);
        break;
    }
    case OobPage::Formations: {
        std::optional<XferFormation> x = FillXferBufferFormation(formationTexts(), st_.nation(), &error);
        if (!x) return conversionError(error);
        st_.XferBufferFormation = *x;
        paster_->OpenFormationBuffer(BufferMode::Copy, &st_.XferBufferFormation);
        break;
    }
    default:
        return;
    }
    prompts_->execDialog(paster_);
}

// The dialog first fills the transfer buffer for the page's kind of record. A single record is
// then written only into the page's texts, so it takes a Commit to store it and Restore can undo
// it.
void TSDIAppForm::PasteButtonClick() {
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        paster_->OpenWeaponBuffer(BufferMode::Paste, &st_.XferBufferWpn);
        break;
    case OobPage::Units:
        paster_->OpenUnitBuffer(BufferMode::Paste, &st_.XferBufferUnit);
        break;
    case OobPage::Formations:
        paster_->OpenFormationBuffer(BufferMode::Paste, &st_.XferBufferFormation);
        break;
    default:
        return;
    }
    const int result = prompts_->execDialog(paster_);
    // This result means the records themselves were changed, so the file is marked unsaved and the
    // page and its list are shown again.
    if (result == TPasterDlg::kResultAll) {
        st_.Unsaved = true;
        RefreshCurrentPage();
        return;
    }
    // An unused slot leaves the page as it is.
    if (result != QDialog::Accepted || !paster_->slotLoaded()) return;
    char buf[24];
    switch (st_.CurrentPage) {
    case OobPage::Weapons:
        std::snprintf(buf, sizeof buf, "Weapon %.3d", st_.CurrentWeapon);
        WeaponNumberLabel->setText(QString::fromLatin1(buf));
        setWeaponTexts(PasteToWeapon(st_.XferBufferWpn));
        WeaponClassLabel->setText(qs(WeaponClassName(st_.XferBufferWpn.record.weaponClass)));
        WeaponNameEdit->setFocus();
        break;
    case OobPage::Units: {
        // The present texts go in as well, so that a paste of the armour alone can leave the rest
        // of the page as it is. The labels below are skipped in that case, because they still
        // describe the same unit.
        const UnitPageTexts t = PasteToUnit(st_.XferBufferUnit, unitTexts(), st_.PasteArmourOnly,
                                            st_.PasteAsNation, st_.nation());
        if (!st_.PasteArmourOnly) {
            std::snprintf(buf, sizeof buf, "Unit %.3d", st_.CurrentUnit);
            UnitNumLabel->setText(QString::fromLatin1(buf));
        }
        setUnitTexts(t);
        if (!st_.PasteArmourOnly) {
            const OobUnit& u = st_.XferBufferUnit.record;
            // Pasting as the nation shows the loaded file's nation; otherwise the unit keeps the
            // nation it was copied with.
            UnitNationLabel->setText(qs(NationName(st_.PasteAsNation ? st_.nation() : u.nation)));
            UnitClassLabel->setText(qs(UnitClassName(u.classId)));
            UnitMCLabel->setText(qs(MoveClassName(u.moveClass)));
            for (int k = 0; k < 4; ++k) {
                // Weapon numbers are looked up in the loaded file, so the label gives the name
                // that number has here, whatever it was called where the unit was copied. Zero or
                // a number out of range leaves the label empty.
                const int w = u.weapon[k];
                UnitWpnNameLbl[k]->setText(w >= 1 && w <= oobl::kMaxWeapon ? qs(st_.f().weapons[w].name)
                                                                           : QString());
            }
        }
        UnitnameEdit->setFocus();
        break;
    }
    // Only Formations can reach the default case, because the first switch returned for the pages
    // without records.
    default: {
        std::snprintf(buf, sizeof buf, "Formation %.3d", st_.CurrentFormation);
        FormNamelabel->setText(QString::fromLatin1(buf));
        const OobFormation& r = st_.XferBufferFormation.record;
        setFormationTexts(PasteToFormation(st_.XferBufferFormation));
        FormNationLabel->setText(qs(NationName(r.country)));
        FormCatLabel->setText(qs(BuyPageName(r.buyPage)));
        FormTypeLabel->setText(qs(FormationTypeName(r.formationType)));
        for (int j = 0; j < 10; ++j) {
            // A slot code from 1 to 999 is a unit, and one from 1001 to 1999 is a formation with
            // 1000 added: 12 names unit 12, while 1012 names formation 12. Other codes, such as 0
            // or 1000, leave the name empty.
            const int code = r.slot[j];
            QString name;
            if (code >= 1 && code <= 999) name = qs(st_.f().units[code].name);
            if (code >= 1001 && code <= 1999) name = qs(st_.f().formations[code - 1000].name);
            Formslotlabel[j]->setText(name);
        }
        FormNameEdit->setFocus();
        break;
    }
    }
}
