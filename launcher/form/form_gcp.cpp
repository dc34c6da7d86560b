/*
 * Builds the settings window of the launcher, a fixed-size form with four tabbed pages, and passes
 * what the user does on to the option and launch objects. Clicks and typing go from the Qt signals
 * into options_ or launch_; new values come back through FormView, which finds the control by its
 * id in buttons_ or edits_. A page must therefore be built before the settings are loaded, or its
 * controls would miss their first values. Choices that need a dialog are run by the form itself
 * through hooks_, and only the result is handed to options_.
 */
#include "launcher/form/form_gcp.h"
#include "launcher/form/oob_manager.h"
#include "launcher/form/pickers.h"
#include "launcher/form/qt_hooks.h"
#include "platform/image/image.h"
#include "platform/win/path.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>

namespace {

using C = LauncherControl;

// The length is passed along, so the text is converted from UTF-8 whole and needs no terminating
// zero.
QString q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Captions and values lie over the pages' pictures, whose navy sky, sunset band and black hills
// no single ink reads on: each stands on a dark plate of its own, and a hovered button's plate
// only darkens (the style's own hover panel is light and would swallow the light text).
QLabel* label(QWidget* page, const QString& text, QRect geo) {
    auto* l = new QLabel(text, page);
    l->setStyleSheet(QStringLiteral("color: yellow; font-weight: bold; background-color: rgba(0, 0, 0, 150); "
                                    "border-radius: 3px; padding-left: 2px;"));
    // Only the position of geo lasts: adjustSize() then replaces its width and height with what
    // the text needs, so a wide rectangle such as 180 by 20 leaves no empty plate beside a short
    // caption.
    l->setGeometry(geo);
    l->adjustSize(); // the plate as wide as its text
    return l;
}

QString buttonStyle(const QString& ink) {
    // arg() fills both %1 places with the same ink, so the text keeps its colour while the pointer
    // is over the button and only the plate changes, from alpha 150 to 230.
    return QStringLiteral("QToolButton { color: %1; font-weight: bold; background-color: rgba(0, 0, 0, 150); "
                          "border: none; border-radius: 3px; } "
                          "QToolButton:hover { color: %1; background-color: rgba(0, 0, 0, 230); }")
        .arg(ink);
}

} // namespace

// The options' view of the form: each call shows a value on the form's own controls.
class FormView final : public LauncherView {
  public:
    // Keeps a reference to the form, so the view must not be used after the form is gone; the form
    // makes it for itself in its constructor.
    explicit FormView(TFormGCP& form) : form_(form) {}
    void setCaption(LauncherControl c, const std::string& text) override { form_.showCaption(c, text); }
    void setEditText(LauncherControl c, const std::string& text) override { form_.showEditText(c, text); }
    void setDateEntries(int monthEntry, int yearEntry) override { form_.selectDateEntries(monthEntry, yearEntry); }

  private:
    TFormGCP& form_;
};

// The order in the body matters: the view exists before the options that get its pointer, and both
// options_ and launch_ exist before FormCreate(), which uses them. hooks and starter are kept as
// plain pointers and not deleted here, so the caller must keep them alive as long as the form.
TFormGCP::TFormGCP(const std::string& root, LauncherUiHooks* hooks, ProgramStarter* starter,
                   std::function<int()> primaryScreenWidth, QWidget* parent)
    : QWidget(parent), root_(root), hooks_(hooks), starter_(starter) {
    // An empty function is replaced by one that asks Qt. It looks the screen up at each call, and
    // gives 0 when there is no primary screen.
    if (!primaryScreenWidth)
        primaryScreenWidth = [] {
            QScreen* s = QGuiApplication::primaryScreen();
            return s ? s->geometry().width() : 0;
        };
    view_ = std::make_unique<FormView>(*this);
    options_ = std::make_unique<GameOptions>(root_, view_.get(), hooks_, &nations_, std::move(primaryScreenWidth));
    launch_ = std::make_unique<LaunchActions>(root_, starter_, hooks_);
    FormCreate();
}

TFormGCP::~TFormGCP() = default;

// The form is the parent and so deletes the action. An empty hint is skipped, which leaves Qt's
// own tool tip, made from the caption.
QAction* TFormGCP::action(const char* name, const QString& caption, const QString& hint) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) a->setToolTip(hint);
    return a;
}

QToolButton* TFormGCP::speedButton(QWidget* page, const char* name, const QString& hint, QRect geo) {
    auto* b = new QToolButton(page);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true); // flat
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setGeometry(geo);
    return b;
}

// Besides making the button, this enters it in buttons_, which is how showCaption() finds it
// later. A button made with speedButton() alone gets no captions from the options.
QToolButton* TFormGCP::valueButton(QWidget* page, LauncherControl c, const QString& hint, QRect geo,
                                   const QString& style) {
    QToolButton* b = speedButton(page, launcherControlName(c), hint, geo);
    b->setStyleSheet(style);
    buttons_[c] = b;
    return b;
}

// The field shows 0 until the options send its real text through showEditText(), which finds it by
// its entry in edits_.
QLineEdit* TFormGCP::edit(QWidget* page, LauncherControl c, const QString& hint, QRect geo) {
    auto* e = new QLineEdit(QStringLiteral("0"), page);
    e->setObjectName(QString::fromLatin1(launcherControlName(c)));
    e->setToolTip(hint);
    e->setGeometry(geo);
    // Only the user's typing runs the change handler here; texts the options put back run it there.
    connect(e, &QLineEdit::textEdited, this,
            [this, c](const QString& t) { options_->EditChanged(c, t.toStdString()); });
    edits_[c] = e;
    return e;
}

void TFormGCP::buildMainPage(QWidget* page) {
    const QString style = buttonStyle(QStringLiteral("white"));
    // The helper captures by reference, which is fine because it is used only while the page is
    // being built. The click handlers run long after that, so they capture just the form pointer.
    auto button = [&](C c, const QString& hint, QRect geo) { return valueButton(page, c, hint, geo, style); };
    label(page, QStringLiteral("Show Introduction"), QRect(30, 30, 180, 20));
    connect(button(C::SpeedButtonVideoOnOff, QStringLiteral("Show the introductory screen"),
                   QRect(220, 27, 150, 24)),
            &QToolButton::clicked, this, [this] { options_->SpeedButtonVideoOnOffClick(); });
    label(page, QStringLiteral("Game Mode"), QRect(30, 65, 180, 20));
    connect(button(C::SpeedButtonLaunchMode, QStringLiteral("Choose Full Screen or Windowed Mode"),
                   QRect(220, 62, 150, 24)),
            &QToolButton::clicked, this, [this] { options_->SpeedButtonLaunchModeClick(); });
    connect(button(C::SpeedButtonUseGDI, QStringLiteral("Use DirectX or GDI Graphics when in Windowed Mode"),
                   QRect(380, 62, 110, 24)),
            &QToolButton::clicked, this, [this] { options_->SpeedButtonUseGDIClick(); });
    label(page, QStringLiteral("Screen/Window Size"), QRect(30, 100, 180, 20));
    // This button and the player and date buttons go to the form's own handlers, since those open
    // a dialog before the options can be told; the other value buttons on this page call options_
    // directly.
    connect(button(C::SpeedButtonScreenWidth, QStringLiteral("Choose  the Display size"),
                   QRect(220, 97, 150, 24)),
            &QToolButton::clicked, this, [this] { SpeedButtonScreenWidthClick(); });
    label(page, QStringLiteral("Default Battle Pairing"), QRect(30, 135, 180, 20));
    connect(button(C::SpeedButtonPlayerOne, QStringLiteral("Select Player One"), QRect(220, 132, 160, 24)),
            &QToolButton::clicked, this, [this] { SpeedButtonPlayerOneClick(); });
    label(page, QStringLiteral("V"), QRect(385, 135, 14, 20));
    connect(button(C::SpeedButtonPlayerTwo, QStringLiteral("Select Player Two"), QRect(400, 132, 160, 24)),
            &QToolButton::clicked, this, [this] { SpeedButtonPlayerTwoClick(); });
    label(page, QStringLiteral("Battle Date"), QRect(30, 170, 180, 20));
    connect(button(C::SpeedButtonYrMonth, QStringLiteral("Select the Battle Date"), QRect(220, 167, 150, 24)),
            &QToolButton::clicked, this, [this] { SpeedButtonYrMonthClick(); });

    QAction* play = action("ActionPlayAGame", QStringLiteral("Play WinTQZEV"), {});
    connect(play, &QAction::triggered, this, [this] { ActionPlayAGameExecute(); });
    QAction* exitAction = action("ActionExit", QStringLiteral("Exit"), {});
    connect(exitAction, &QAction::triggered, this, [this] { ActionExitExecute(); });
    QFont big = font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    for (auto [name, a, geo] : {std::tuple{"SpeedButtonPlay", play, QRect(390, 260, 190, 44)},
                                std::tuple{"SpeedButtonExit", exitAction, QRect(390, 312, 190, 44)}}) {
        QToolButton* b = speedButton(page, name, {}, geo);
        // The default action gives the button its text and is triggered by a click, so no clicked
        // handler is connected here. A second one would run the command twice.
        b->setDefaultAction(a);
        b->setStyleSheet(style);
        b->setFont(big);
    }
}

void TFormGCP::buildMiscPage(QWidget* page) {
    // Blue values, but a light blue on the dark plate: pure blue does not read on the picture's
    // navy sky and black hills, and the values sit over its bright sunset band too.
    const QString style = buttonStyle(QStringLiteral("#8fd3ff"));
    auto button = [&](C c, const QString& hint, QRect geo) { return valueButton(page, c, hint, geo, style); };
    // Top of the current row. The helper below reads it by reference, so each y += 36 moves the
    // next label and control together: the eight rows start at 20, 56, 92 and so on to 272, clear
    // of the reset button at 330.
    int y = 20;
    // An empty unit makes no second label. Edits are 22 high and placed at y - 2, buttons 24 high
    // at y - 3, so both kinds have their middle at y + 9 and line up in the column.
    auto rowLabel = [&](const QString& text, const QString& unit) {
        label(page, text, QRect(20, y, 230, 20));
        if (!unit.isEmpty()) label(page, unit, QRect(330, y, 120, 20));
    };
    rowLabel(QStringLiteral("Map Scroll Sensitivity Zone"), QStringLiteral("Pixels"));
    edit(page, C::EditScrollSensitivity,
         QStringLiteral("Mouse Map Scroll Sensitivity in pixels from map edge (0=no mouse scrolling)"),
         QRect(260, y - 2, 60, 22));
    y += 36;
    rowLabel(QStringLiteral("Scroll Speed"), QStringLiteral("Milliseconds"));
    edit(page, C::EditScrollSpeed, QStringLiteral("Scroll speed delay (0 is fastest scroll)"),
         QRect(260, y - 2, 60, 22));
    y += 36;
    rowLabel(QStringLiteral("Show ID Numbers"), {});
    connect(button(C::SpeedButtonTQTShowIDNos,
                   QStringLiteral(
                       "This Game Debug Setting shows unit and formation IDs (Useful for error reporting)"),
                   QRect(260, y - 3, 100, 24)),
            &QToolButton::clicked, this, [this] { options_->SpeedButtonTQTShowIDNosClick(); });
    y += 36;
    rowLabel(QStringLiteral("Show most ranges in "), {});
    connect(button(C::SpeedButtonTQTRangeCode, QStringLiteral("Press to cycle "), QRect(260, y - 3, 100, 24)),
            &QToolButton::clicked, this, [this] { options_->SpeedButtonTQTRangeCodeClick(); });
    y += 36;
    rowLabel(QStringLiteral("Shotgun V-Hex%"), {});
    edit(page, C::EditShotgun, QStringLiteral("Chance the Game uses the Shotgun V-hex pattern (0=none)"),
         QRect(260, y - 2, 60, 22));
    y += 36;
    rowLabel(QStringLiteral("Interface Mouse Click"), {});
    connect(button(C::SpeedButtonInterfaceClick,
                   QStringLiteral("When game sound is ON, Allow mouse click sound"),
                   QRect(260, y - 3, 100, 24)),
            &QToolButton::clicked, this, [this] { options_->SpeedButtonInterfaceClickClick(); });
    y += 36;
    rowLabel(QStringLiteral("Graphics Delay"), QStringLiteral("Milliseconds"));
    edit(page, C::EditGraphdelay,
         QStringLiteral(
             "Minimum wait between screen frames (o is fastest) In Milliseconds. use larger numbers to "
             "slow fast CPUS"),
         QRect(260, y - 2, 60, 22));
    y += 36;
    rowLabel(QStringLiteral("Unit Move Delay"), QStringLiteral("Milliseconds"));
    edit(page, C::EditUnitMoveDelay,
         QStringLiteral("How much to wait per hex a unit moves (Milliseconds) in multi-hex moves"),
         QRect(260, y - 2, 60, 22));

    QAction* reset = action("ActionSetDefaults", QStringLiteral("Reset Default Settings"), {});
    connect(reset, &QAction::triggered, this, [this] { options_->ActionSetDefaultsExecute(); });
    QToolButton* b = speedButton(page, "SpeedButtonReset", {}, QRect(20, 330, 200, 30));
    b->setDefaultAction(reset);
    // Has to come after setDefaultAction(), which copies the action's own tool tip onto the
    // button. A later change to the action would copy its properties again and replace this text.
    b->setToolTip(QStringLiteral("Rset to the default Settings"));
    b->setStyleSheet(style);
}

void TFormGCP::buildUtilitiesPage(QWidget* page) {
    const QString style = buttonStyle(QStringLiteral("white"));
    // Caption, hint and button name come from the launch table; the caller gives only the place
    // and the handler. actionName must be a name findLaunch() knows, because the entry is read
    // without a test.
    auto launchButton = [&](const char* actionName, QRect geo, std::function<void()> run) {
        const LaunchEntry* e = findLaunch(actionName);
        QAction* a = action(actionName, QString::fromLatin1(e->caption), QString::fromLatin1(e->hint));
        connect(a, &QAction::triggered, this, std::move(run));
        QToolButton* b = speedButton(page, e->button, {}, geo);
        b->setDefaultAction(a);
        b->setStyleSheet(style);
        return b;
    };
    launchButton("ActionOpenPBEMDir", QRect(20, 20, 170, 30),
                 [this] { launch_->ActionOpenPBEMDirExecute(); });
    launchButton("ActionOpenTourneyGames", QRect(410, 20, 170, 30),
                 [this] { launch_->ActionOpenTourneyGamesExecute(); });
    QAction* manage = action("ActionManageCustomOOBSets", QStringLiteral("Manage OOB Sets"),
                             QStringLiteral("Use to load custom OOBS or to restore the defaults"));
    connect(manage, &QAction::triggered, this, [this] { ActionManageCustomOOBSetsExecute(); });
    QToolButton* b = speedButton(page, "SpeedButton7", {}, QRect(170, 80, 260, 40));
    b->setDefaultAction(manage);
    b->setStyleSheet(style);
    launchButton("ActionrunGelvorn", QRect(170, 140, 260, 40),
                 [this] { launch_->ActionrunGelvornExecute(); });
    launchButton("ActionRunMapViewer", QRect(170, 200, 260, 40),
                 [this] { launch_->ActionRunMapViewerExecute(); });
    launchButton("ActionRunMapEditor", QRect(170, 260, 260, 40),
                 [this] { launch_->ActionRunMapEditorExecute(); });
}

void TFormGCP::buildHelpPage(QWidget* page) {
    label(page, QStringLiteral("Game Documentation:"), QRect(20, 20, 200, 20));
    // Made without label(), so it gets no dark plate and keeps its full width. Right alignment in
    // a box from 400 to 590 holds the text against the right side of the page.
    auto* version = new QLabel(QStringLiteral("Version : 6th September 2005"), page);
    version->setStyleSheet(QStringLiteral("color: black; font-size: 8pt; background: transparent;"));
    version->setGeometry(400, 4, 190, 16);
    version->setAlignment(Qt::AlignRight);
    const QString style = buttonStyle(QStringLiteral("white"));
    for (auto [name, geo] : {std::pair{"ActionGameGuide", QRect(170, 100, 260, 40)},
                             std::pair{"ActionGelvornHelp", QRect(170, 160, 260, 40)}}) {
        const LaunchEntry* e = findLaunch(name);
        QAction* a = action(name, QString::fromLatin1(e->caption), QString::fromLatin1(e->hint));
        // Compared as a string, since comparing the two char pointers would not compare their
        // text. The handler captures the flag by value because it runs after the loop variables
        // are gone.
        bool guide = std::string(name) == "ActionGameGuide";
        connect(a, &QAction::triggered, this, [this, guide] {
            if (guide)
                launch_->ActionGameGuideExecute();
            else
                launch_->ActionGelvornHelpExecute();
        });
        QToolButton* b = speedButton(page, e->button, {}, geo);
        b->setDefaultAction(a);
        // Replaces the caption from the launch table, on the button only. It must follow
        // setDefaultAction(), which sets the button's text from the action.
        if (guide) b->setText(QStringLiteral("Game Manual"));
        b->setStyleSheet(style);
    }
}

void TFormGCP::loadPicture(QLabel* image, const char* rel) {
    std::string path;
    ImageRgb rgb;
    std::string err;
    // A missing picture leaves its page plain; the settings matter more than the decoration.
    if (!winResolvePath(root_, rel, &path) || !decodeJpegFile(path, &rgb, &err)) {
        // An empty err means that no decoder message was left, as when the path was not resolved
        // and decoding was not tried; that is reported as missing.
        std::fprintf(stderr, "Setharn: cannot show picture %s: %s\n", rel,
                     err.empty() ? "missing" : err.c_str());
        return;
    }
    // This image only points into rgb.pixels. The row length is given because the rows are packed:
    // a picture 5 wide has rows of 15 bytes, while Qt would otherwise expect each row to start on
    // a 4-byte boundary.
    QImage img(rgb.pixels.data(), rgb.width, rgb.height, rgb.width * 3, QImage::Format_RGB888);
    // The copy gives the pixels an owner of their own, as rgb is freed when this method returns.
    image->setPixmap(QPixmap::fromImage(img.copy()));
}

// Runs once, from the constructor, in a fixed order: dialogs, pages and their controls, then
// settings, pictures, nation names and values. LoadSettings() comes late because the values it
// shows need the controls and the date lists to be there.
void TFormGCP::FormCreate() {
    setObjectName(QStringLiteral("FormGCP"));
    setWindowTitle(QStringLiteral("WinTQZEV Game Options"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(607, 423);

    // The two pickers are made once and reused at each click; as children of the form they are
    // deleted with it. The date picker must exist before the options call selectDateEntries(),
    // which uses it without a test.
    formNationPick_ = new TFormNationPick(this);
    formPickDate_ = new TFormPickDate(this);
    // Adds 75 years in rising order. The options deal in list positions, not years, so another
    // first year or order would change what a position means: in a list that starts empty, 1946 is
    // 0 and 2020 is 74.
    for (int y = 1946; y <= 2020; ++y)
        formPickDate_->ComboBoxYear->addItem(QString::number(y));

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setGeometry(0, 0, 607, 423);
    struct PageDef {
        const char* name;
        const char* caption;
        const char* image;
        const char* picture;
    };
    // The order here is the tab order and must match the four build calls below, which take the
    // pages by index. The image names do not follow that order: the second page holds Image3 and
    // the last one Image2.
    const PageDef defs[] = {
        {"TabSheetMain", "Main", "Image1", "game data\\pictures\\interface\\MCPPic.jpg"},
        {"TabSheetDetail", "Misc", "Image3", "game data\\pictures\\interface\\MCPPic1.jpg"},
        {"TabSheetUtilities", "Utilities", "Image4", "game data\\pictures\\interface\\MCPPic3.jpg"},
        {"TabSheetHelp", "Help", "Image2", "game data\\pictures\\interface\\MCPPic2.jpg"},
    };
    QWidget* page[4];
    QLabel* image[4];
    for (int i = 0; i < 4; ++i) {
        page[i] = new QWidget;
        page[i]->setObjectName(QString::fromLatin1(defs[i].name));
        pages_->addTab(page[i], QString::fromLatin1(defs[i].caption));
        // Made before the page's other widgets, because Qt puts later children on top of earlier
        // ones. Created after them, the picture would cover the captions and buttons.
        image[i] = new QLabel(page[i]);
        image[i]->setObjectName(QString::fromLatin1(defs[i].image));
        image[i]->setAlignment(Qt::AlignCenter);
        // Dark under the picture, so the light captions stay readable when a picture is missing.
        image[i]->setStyleSheet(QStringLiteral("background-color: #2e3a28;"));
        image[i]->setGeometry(0, 0, 603, 396);
    }
    // These calls fill buttons_ and edits_. A value sent to a control that is not yet entered
    // there is dropped without a message, so they must come before the settings calls.
    buildMainPage(page[0]);
    buildMiscPage(page[1]);
    buildUtilitiesPage(page[2]);
    buildHelpPage(page[3]);

    formOOBManager_ = new TFormOOBManager(root_, hooks_, this);

    options_->OpenSettings();
    for (int i = 0; i < 4; ++i)
        loadPicture(image[i], defs[i].picture);
    // The options hold a pointer to nations_, so the names are read before LoadSettings() brings
    // up the stored values.
    nations_.ReadNationNames(root_);
    options_->LoadSettings();
    pages_->setCurrentIndex(0);
}

void TFormGCP::showCaption(LauncherControl c, const std::string& text) {
    // Looked up with find() so that an id without a button is ignored; the [] operator would add a
    // null button under that id.
    auto it = buttons_.find(c);
    if (it != buttons_.end()) it->second->setText(q(text));
}

void TFormGCP::showEditText(LauncherControl c, const std::string& text) {
    auto it = edits_.find(c);
    // An equal text is left alone because setText() moves the cursor to the end, which would
    // disturb someone typing in the middle when the options send back the same text. setText()
    // does not emit textEdited, so the handler in edit() is not run again from here.
    if (it != edits_.end() && it->second->text() != q(text)) it->second->setText(q(text));
}

// Takes list positions, not a month number or a year. A position past the end selects nothing:
// with 75 years in the list, 74 picks the last one, while 75 becomes -1 and leaves the box blank.
void TFormGCP::selectDateEntries(int monthEntry, int yearEntry) {
    formPickDate_->ComboBoxMonth->setCurrentIndex(
        monthEntry < formPickDate_->ComboBoxMonth->count() ? monthEntry : -1);
    formPickDate_->ComboBoxYear->setCurrentIndex(yearEntry < formPickDate_->ComboBoxYear->count() ? yearEntry
                                                                                                  : -1);
}

// The dialog is made anew for each click and starts on the current width. Its result code is not
// looked at: whatever chosenWidth() gives is passed on, so that method decides what a cancelled
// dialog means. The width is read before the dialog is deleted.
void TFormGCP::SpeedButtonScreenWidthClick() {
    auto* dlg = new TFormChooseResolution(this);
    dlg->SelectResolution(options_->Settings().screenWidth);
    hooks_->execDialog(dlg);
    int32_t width = dlg->chosenWidth();
    delete dlg;
    options_->SetScreenWidth(width);
}

// Both players share one dialog, and which only tells the options whose nation to set. Any result
// but Accepted leaves the nation as it was.
void TFormGCP::pickPlayer(int which) {
    if (hooks_->execDialog(formNationPick_) != QDialog::Accepted) return;
    options_->SetPlayerNation(which, formNationPick_->pickedNation());
}

void TFormGCP::SpeedButtonYrMonthClick() {
    if (hooks_->execDialog(formPickDate_) != QDialog::Accepted) return;
    // Passes the chosen positions, in the same form that selectDateEntries() receives. Storing
    // comes first so that ShowBattleDate() shows the new date; a cancelled dialog returns before
    // either call.
    options_->StoreBattleDate(formPickDate_->ComboBoxMonth->currentIndex(),
                              formPickDate_->ComboBoxYear->currentIndex());
    options_->ShowBattleDate();
}

void TFormGCP::ActionPlayAGameExecute() {
    // The settings stay open while the game has not started, so the launcher stays usable.
    if (!launch_->ActionPlayAGameExecute()) return;
    // Reached only when the launch reported success. close() then sends a close event, so
    // FormClose() runs after CloseSettings() on this path.
    options_->CloseSettings();
    close();
}

void TFormGCP::ActionExitExecute() {
    options_->ActionExitExecute();
    // Closing goes through closeEvent() as well, so FormClose() follows the options' own exit
    // step.
    close();
}

void TFormGCP::ActionManageCustomOOBSetsExecute() {
    hooks_->execDialog(formOOBManager_);
}

void TFormGCP::showEvent(QShowEvent* e) {
    // The names were read in FormCreate(), before the window could be shown. Qt can send more than
    // one show event, for example after the window was hidden, so fill() may be called again on
    // the same dialog.
    formNationPick_->fill(nations_);
    QWidget::showEvent(e);
}

// Shared by the window's close button, Exit and a successful launch, which makes it the place for
// work that must be done however the form is closed. The event is not refused here.
void TFormGCP::closeEvent(QCloseEvent* e) {
    options_->FormClose();
    QWidget::closeEvent(e);
}
