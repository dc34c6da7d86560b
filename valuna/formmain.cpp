/*
 * Builds the calculator's window and passes commands between the user and the costing session. A
 * button click runs inside guarded, asks prompts_ for a file name where one is needed, and calls
 * the session. The session answers through SessionBridge, whose refresh call makes refreshControls
 * copy the session's state into the widgets and reload the three grid models. Those models point
 * straight at text grids inside the session, so construction and destruction order matter. The
 * session can also have events pumped while it works, so a handler may start while another command
 * is still running.
 */
#include "valuna/formmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "costcalc/scaleset.h"
#include "valuna/gridmodel.h"

namespace {

// Maps each byte to the character with the same code, so no byte sequence is invalid and the
// length is kept.
QString toQt(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
std::string fromQt(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

// The scale column takes whole numbers of at most three characters (-99..999), so a scale set saved
// from the grid always loads back the same.
class ScaleDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class fills the line edit from the cell and hands its text back to the model, so
    // only creation is overridden. The validator is a child of the editor and goes with it. The
    // model runs its own check as well, set in buildControls, before a text reaches the grid.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        e->setObjectName("ScaleEditor");
        e->setMaxLength(3);
        e->setValidator(new QIntValidator(costcalc::kMinScale, costcalc::kMaxScale, e));
        return e;
    }
};

QFrame* panel(const char* name, QWidget* parent) {
    auto* p = new QFrame(parent);
    p->setObjectName(name);
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    return b;
}

// Name of the dynamic property in which grid leaves the designed column widths for fitColumns.
constexpr const char* kBaseWidths = "baseWidths";

QTableView* grid(const char* name, GridModel* model, const std::initializer_list<int>& widths,
                 QWidget* parent) {
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    // The model has to be set before the widths, because a header without a model has no sections
    // to resize.
    v->setModel(model);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(20);
    QVariantList base;
    int c = 0;
    for (int w : widths) {
        v->setColumnWidth(c++, w);
        base << w;
    }
    // Kept apart from the live widths, so fitColumns measures from the design each time and a
    // column that grew for one file can shrink again for the next.
    v->setProperty(kBaseWidths, base);
    return v;
}

// Each column keeps the width the layout gives it, and grows where its header or one of its cells
// needs more room, so no header ("Old OOB Points") or class name is cut.
void fitColumns(QTableView* v) {
    const QAbstractItemModel* m = v->model();
    if (!m) return;
    const QVariantList base = v->property(kBaseWidths).toList();
    const QFontMetrics cells(v->font());
    const QFontMetrics heads(v->horizontalHeader()->font());
    // Room for the margins around a text. With a header margin of 4 the pad is 16, so a text 90
    // pixels wide widens an 80 pixel column to 106, while one of 50 leaves it at 80.
    const int pad = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v) + 8;
    for (int c = 0; c < m->columnCount(); ++c) {
        // A column beyond the designed list starts from its present width, so it can grow but not
        // shrink.
        int w = c < base.size() ? base[c].toInt() : v->columnWidth(c);
        // isHidden is true only for a header hidden on purpose. isVisible would also be false
        // during the first call, which comes from the constructor before the window is shown.
        if (!v->horizontalHeader()->isHidden())
            w = std::max(w, heads.horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()) + pad);
        for (int r = 0; r < m->rowCount(); ++r)
            w = std::max(w, cells.horizontalAdvance(m->index(r, c).data().toString()) + pad);
        if (v->columnWidth(c) != w) v->setColumnWidth(c, w);
    }
}

} // namespace

// The session's questions, handed to the form's own steps.
class SessionBridge final : public costcalc::SessionUi {
  public:
    explicit SessionBridge(TFormMain& form) : form_(form) {}
    void errorBox(const std::string& text) override { form_.showErrorBox(text); }
    void messageBox(const std::string& text) override { form_.showMessageBox(text); }
    bool confirm(const std::string& text) override { return form_.askConfirm(text); }
    void status(const std::string& text) override { form_.showStatus(text); }
    void refresh() override { form_.refreshControls(); }
    void processMessages() override { form_.pumpEvents(); }
    void busy(bool on) override { form_.setBusyCursor(on); }

  private:
    TFormMain& form_;
};

// buildControls has to come before FormCreate, which ends in refreshControls and so touches the
// widgets and models. The form doesn't delete prompts, which must outlive it.
TFormMain::TFormMain(ValunaPrompts* prompts, const QString& programPath, QWidget* parent)
    : QWidget(parent), prompts_(prompts), bridge_(std::make_unique<SessionBridge>(*this)),
      session_(bridge_.get()) {
    setObjectName("FormMain");
    setWindowTitle(QString::fromLatin1(kFormCaption));
    resize(930, 600);
    buildControls();
    FormCreate(programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath);
}

TFormMain::~TFormMain() {
    // The grids live in the session, which goes before the widgets: detach the views first.
    for (QTableView* v : {StringGridCosts, StringGridWpns, StringGridScales})
        v->setModel(nullptr);
}

FileDialogSpec TFormMain::openDialog1() {
    return {"OpenDialog1", "Select an OB File:", "ZEV OB Files (obat*.obf);;WW2 OB Files (tqob*.obf)", "obf",
            true};
}

FileDialogSpec TFormMain::openDialog2() {
    return {"OpenDialog2", "Select a ScaleSet file", "Scale Files (*.sss);;Text Files (*.Txt);;All Files (*)",
            "sss", true};
}

FileDialogSpec TFormMain::saveDialog1() {
    return {"SaveDialog1", "Save ScaleSet file", "Scale Files (*.sss);;Text Files (*.txt);;All Files (*)",
            "sss", false};
}

// Creates the widgets and connects them once. It reads nothing from a loaded file; refreshControls
// fills in the contents later.
void TFormMain::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel1 = panel("Panel1", this);
    Panel1->setFixedHeight(69);
    auto* top = new QHBoxLayout(Panel1);
    auto* names = new QVBoxLayout;
    Label1 = new QLabel("Currently loaded OB File :", Panel1);
    Label1->setObjectName("Label1");
    EditOBFileName = new QLineEdit(Panel1);
    EditOBFileName->setObjectName("EditOBFileName");
    EditOBInfo = new QLineEdit(Panel1);
    EditOBInfo->setObjectName("EditOBInfo");
    for (QLineEdit* e : {EditOBFileName, EditOBInfo}) {
        // Both boxes only display session state. Without focus they are also skipped by the Tab
        // key.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(EditOBFileName, 1);
    names->addLayout(row);
    names->addWidget(EditOBInfo);
    top->addLayout(names, 1);
    Panel2 = panel("Panel2", Panel1);
    auto* buttons = new QHBoxLayout(Panel2);
    BitBtnReCalc = button("BitBtnReCalc", "Recalculate", Panel2);
    BitBtnWriteOOB = button("BitBtnWriteOOB", "SAVE OOB", Panel2);
    BitBtnLoadOB = button("BitBtnLoadOB", "Load OB", Panel2);
    BitBtnBatchCalc = button("BitBtnBatchCalc", "Batch Calc", Panel2);
    BitBtnExit = button("BitBtnExit", "Exit", Panel2);
    for (QPushButton* b : {BitBtnReCalc, BitBtnWriteOOB, BitBtnLoadOB, BitBtnBatchCalc, BitBtnExit})
        buttons->addWidget(b);
    top->addWidget(Panel2);
    outer->addWidget(Panel1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setDocumentMode(true);
    outer->addWidget(PageControl1, 1);

    costcalc::CostModel& m = session_.model;
    // The two numbers are the fixed rows and fixed columns. Costs and weapons use their first grid
    // row as headings, while the scale grid has no heading row, so its first row is already data.
    costsModel_ = new GridModel(&m.costs, 1, 2, this);
    wpnsModel_ = new GridModel(&m.wpns, 1, 2, this);
    scalesModel_ = new GridModel(&m.scales, 0, 2, this);
    // Only the verdict of parseScale counts here. The parsed number is dropped, since the grid
    // stores the text itself.
    scalesModel_->setEditableColumn(2, [](const std::string& t) {
        int v = 0;
        return costcalc::parseScale(t, &v);
    });

    // The pages are made without a parent because addTab takes them over.
    TabSheetCost = new QWidget;
    TabSheetCost->setObjectName("TabSheetCost");
    auto* costLayout = new QVBoxLayout(TabSheetCost);
    StringGridCosts =
        grid("StringGridCosts", costsModel_, {80, 110, 80, 80, 80, 80, 80, 80, 80, 100, 80}, TabSheetCost);
    costLayout->addWidget(StringGridCosts);
    PageControl1->addTab(TabSheetCost, "Calculated Cost");

    TabSheetWeapons = new QWidget;
    TabSheetWeapons->setObjectName("TabSheetWeapons");
    auto* wpnLayout = new QVBoxLayout(TabSheetWeapons);
    StringGridWpns =
        grid("StringGridWpns", wpnsModel_, {64, 168, 102, 80, 76, 74, 82, 80, 64}, TabSheetWeapons);
    wpnLayout->addWidget(StringGridWpns);
    PageControl1->addTab(TabSheetWeapons, "Weapons Values");

    TabSheetScales = new QWidget;
    TabSheetScales->setObjectName("TabSheetScales");
    auto* scaleLayout = new QVBoxLayout(TabSheetScales);
    Panel4 = panel("Panel4", TabSheetScales);
    auto* p4 = new QVBoxLayout(Panel4);
    Panel5 = panel("Panel5", Panel4);
    auto* p5 = new QVBoxLayout(Panel5);
    auto* heads = new QHBoxLayout;
    Label2 = new QLabel("Class ID", Panel5);
    Label2->setObjectName("Label2");
    Label2->setFixedWidth(64);
    Label3 = new QLabel("Class Name", Panel5);
    Label3->setObjectName("Label3");
    heads->addWidget(Label2);
    heads->addWidget(Label3);
    heads->addStretch(1);
    p5->addLayout(heads);
    StringGridScales = grid("StringGridScales", scalesModel_, {64, 114, 154}, Panel5);
    // Label2 and Label3 stand in for the header. Label2's fixed width of 64 equals the designed
    // width of the first column, so the two should be changed together.
    StringGridScales->horizontalHeader()->hide();
    // The view doesn't take ownership of a delegate, so the grid is made its parent to have it
    // deleted.
    StringGridScales->setItemDelegateForColumn(2, new ScaleDelegate(StringGridScales));
    // The scale cell's editor opens as soon as the cell is current.
    StringGridScales->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                                      QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    p5->addWidget(StringGridScales);
    p4->addWidget(Panel5, 1);
    scaleLayout->addWidget(Panel4, 1);
    Panel3 = panel("Panel3", TabSheetScales);
    auto* p3 = new QHBoxLayout(Panel3);
    BitBtnLoadScales = button("BitBtnLoadScales", "Load Scaleset", Panel3);
    BitBtnsavescales = button("BitBtnsavescales", "Save Scaleset", Panel3);
    Label4 = new QLabel("Overall Multiplier", Panel3);
    Label4->setObjectName("Label4");
    EditMultiplier = new QLineEdit("1.0", Panel3);
    EditMultiplier->setObjectName("EditMultiplier");
    p3->addWidget(BitBtnLoadScales);
    p3->addWidget(BitBtnsavescales);
    p3->addStretch(1);
    p3->addWidget(Label4);
    p3->addWidget(EditMultiplier);
    scaleLayout->addWidget(Panel3);
    PageControl1->addTab(TabSheetScales, "Scalings");

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    outer->addWidget(StatusBar1);

    for (QTableView* v : {StringGridCosts, StringGridWpns})
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);

    connect(BitBtnLoadOB, &QPushButton::clicked, this, &TFormMain::BitBtnLoadOBClick);
    connect(BitBtnReCalc, &QPushButton::clicked, this, &TFormMain::BitBtnReCalcClick);
    connect(BitBtnWriteOOB, &QPushButton::clicked, this, &TFormMain::BitBtnWriteOOBClick);
    connect(BitBtnBatchCalc, &QPushButton::clicked, this, &TFormMain::BitBtnBatchCalcClick);
    connect(BitBtnLoadScales, &QPushButton::clicked, this, &TFormMain::BitBtnLoadScalesClick);
    connect(BitBtnsavescales, &QPushButton::clicked, this, &TFormMain::BitBtnsavescalesClick);
    connect(BitBtnExit, &QPushButton::clicked, this, &TFormMain::BitBtnExitClick);
    // The model reads the multiplier's text at every unit of a run.
    connect(EditMultiplier, &QLineEdit::textChanged, this,
            [this](const QString& t) { session_.model.multiplierText = fromQt(t); });
}

// The session sets itself up first, so that the closing refreshControls has its state to show.
void TFormMain::FormCreate(const QString& programPath) {
    session_.FormCreate(fromQt(programPath));
    PageControl1->setCurrentWidget(TabSheetCost);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->availableGeometry();
        // Leaves 80 pixels of the screen's height free but never goes below 200: a 1080 line
        // screen gives 1000. Without a screen the size from the constructor stays.
        resize(width(), std::max(200, screen->geometry().height() - 80));
        // Needs the new size, so it follows resize. On a free area of 1920 x 1040 at the origin, a
        // 930 x 1000 window goes to (495, 20).
        move(desk.center() - rect().center());
    }
    refreshControls();
}

// Wraps the commands that call the session, because Qt doesn't support exceptions passing through
// its event loop. The rest of the failed command is skipped, so cleanup that must happen belongs
// after the guarded call.
template <class F> void TFormMain::guarded(F&& f) {
    // A fault inside a command is reported and the program goes on.
    try {
        f();
    } catch (const std::exception& e) {
        prompts_->message(this, BoxIcon::Error, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompts_->message(this, BoxIcon::Error, "Unexpected error");
    }
}

// Enabling is separate from the visibility set in refreshControls, so a button hidden there stays
// hidden when it is enabled here.
void TFormMain::setCommandsEnabled(bool on) {
    for (QPushButton* b : {BitBtnReCalc, BitBtnWriteOOB, BitBtnLoadOB, BitBtnBatchCalc, BitBtnExit,
                           BitBtnLoadScales, BitBtnsavescales})
        b->setEnabled(on);
}

void TFormMain::BitBtnLoadOBClick() {
    guarded([&] {
        // Tested before the dialog opens, since a click can arrive through pumpEvents while a
        // batch is working.
        if (session_.running()) return;
        const QString path = prompts_->openFile(this, openDialog1(), toQt(session_.WorkFolder));
        // An empty path means that no file was chosen, and the session is left as it was.
        if (path.isEmpty()) return;
        session_.LoadOb(fromQt(path));
    });
}

void TFormMain::BitBtnReCalcClick() {
    guarded([&] { session_.ReCalc(); });
}

void TFormMain::BitBtnWriteOOBClick() {
    guarded([&] { session_.WriteOob(); });
}

void TFormMain::BitBtnBatchCalcClick() {
    guarded([&] {
        if (session_.running()) return;
        // Events are still delivered during the batch, so the buttons are greyed to keep a second
        // command from starting inside it.
        setCommandsEnabled(false);
        session_.BatchCalc();
        setCommandsEnabled(true);
    });
    // Repeated outside guarded because an exception from the batch skips the line above, which
    // would leave the buttons grey for good.
    setCommandsEnabled(true);
}

void TFormMain::BitBtnLoadScalesClick() {
    guarded([&] {
        if (session_.running()) return;
        const QString path = prompts_->openFile(this, openDialog2(), toQt(session_.WorkFolder));
        if (path.isEmpty()) return;
        session_.LoadScales(fromQt(path));
    });
}

void TFormMain::BitBtnsavescalesClick() {
    guarded([&] {
        if (session_.running()) return;
        // An editor still open on a scale cell hands its text over first.
        StringGridScales->setCurrentIndex(QModelIndex());
        const QString path = prompts_->saveFile(this, saveDialog1(), toQt(session_.WorkFolder));
        if (path.isEmpty()) return;
        session_.SaveScales(fromQt(path));
    });
}

// Goes through close, so closeEvent decides here just as it does for the window's own close
// button.
void TFormMain::BitBtnExitClick() {
    close();
}

void TFormMain::closeEvent(QCloseEvent* e) {
    // A batch in progress finishes its files first.
    if (session_.running())
        e->ignore();
    else
        e->accept();
}

// ---- what the session asks of the window

void TFormMain::showErrorBox(const std::string& text) {
    prompts_->message(this, BoxIcon::Error, toQt(text));
}
void TFormMain::showMessageBox(const std::string& text) {
    prompts_->message(this, BoxIcon::None, toQt(text));
}
bool TFormMain::askConfirm(const std::string& text) {
    return prompts_->askYesNo(this, toQt(text));
}
void TFormMain::showStatus(const std::string& text) {
    StatusBar1->showMessage(toQt(text));
}

// Pulls everything from the session again instead of tracking what changed, so it can be called at
// any time once the controls exist.
void TFormMain::refreshControls() {
    EditOBFileName->setText(toQt(session_.editOBFileName));
    EditOBInfo->setText(toQt(session_.editOBInfo));
    BitBtnReCalc->setVisible(session_.reCalcVisible);
    BitBtnWriteOOB->setVisible(session_.writeVisible);
    BitBtnLoadScales->setVisible(session_.scalesVisible);
    BitBtnsavescales->setVisible(session_.scalesVisible);
    BitBtnBatchCalc->setVisible(session_.batchVisible);
    const QString m = toQt(session_.model.multiplierText);
    // Setting the same text again would move the cursor to the end and drop the selection while
    // the user is typing.
    if (EditMultiplier->text() != m) EditMultiplier->setText(m);
    // A reset also clears the current cell and the selection in the views. The reloads come before
    // fitColumns, which has to measure the new rows and columns.
    costsModel_->reload();
    wpnsModel_->reload();
    scalesModel_->reload();
    for (QTableView* v : {StringGridCosts, StringGridWpns, StringGridScales})
        fitColumns(v);
}

void TFormMain::pumpEvents() {
    // Handlers of this form can run inside this call, before the session's current step has
    // returned. The running checks in the commands and in closeEvent exist for that case.
    QCoreApplication::processEvents();
}

// Qt keeps override cursors on a stack, so each call with true needs one with false, or the wait
// cursor stays.
void TFormMain::setBusyCursor(bool on) {
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
