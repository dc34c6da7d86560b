/*
 * Builds three dialogs and passes what the user enters to the code that does the work. The
 * renumber and reclassify dialogs hand the raw text of their edits to Renumber and Reclassify
 * together with the open file; an empty result leaves everything as it was, and any other result
 * is reported and may set changed_, which the caller reads through changedRecords(). The colour
 * dialog works differently: it applies each new value to the main window at once and keeps the
 * earlier one for Cancel. Its FormShow and the renumber dialog's init have to be called before the
 * user sees the window.
 */
#include "oobeditor/gui/bulk.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "oobeditor/gui/colours.h"
#include "oobeditor/gui/gel_state.h"
#include "oobeditor/gui/picker.h"
#include "oobeditor/gui/sdimain.h"
#include "oobeditor/gui/widgets.h"
#include "oobeditor/lib/oob_ops.h"
#include "oobeditor/lib/oob_vocab.h"

namespace {

QLabel* label(const char* name, const QString& text, QWidget* parent, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A maxLen of 0 or less sets no limit of its own, so the edit keeps Qt's default maximum length;
// the reclassify dialog uses it that way.
QLineEdit* edit(const char* name, const QString& text, int maxLen, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLen > 0) e->setMaxLength(maxLen);
    e->setFixedWidth(48);
    return e;
}

} // namespace

// ---------------------------------------------------------------- renumber

TRenatDlg::TRenatDlg(GelvornState& state, TPickForm* pick, QStatusBar* mainStatus, QWidget* parent)
    : QDialog(parent), state_(state), pick_(pick), mainStatus_(mainStatus) {
    // The dialog is built with empty texts; the nation's number and name come in only with init.
    setObjectName(QStringLiteral("RenatDlg"));
    setWindowTitle(QStringLiteral("Renationalise Dialogue"));
    Label1 = label("Label1", QStringLiteral("Current OOB :"), this);
    RenatNamelabel = label("RenatNamelabel", QString(), this, true);
    RenatFromEdit = edit("RenatFromEdit", QString(), 2, this);
    RenatToEdit = edit("RenatToEdit", QString(), 2, this);
    UnitWpn1PickBtn = new GelSpeedButton(QStringLiteral("UnitWpn1PickBtn"), QStringLiteral("..."), this);
    SpeedButton1 = new GelSpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("..."), this);
    Label4 = label("Label4", QString(), this);
    Label5 = label("Label5", QString(), this);
    Label6 = label("Label6", QString(), this);
    BitBtn1 = new QPushButton(QStringLiteral("Renumber"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0, 1, 4);
    g->addWidget(RenatNamelabel, 1, 0, 1, 4);
    g->addWidget(label("Label2", QStringLiteral("Change any"), this), 2, 0);
    g->addWidget(RenatFromEdit, 2, 1);
    g->addWidget(UnitWpn1PickBtn, 2, 2);
    g->addWidget(Label4, 2, 3);
    g->addWidget(label("Label3", QStringLiteral("To"), this), 3, 0);
    g->addWidget(RenatToEdit, 3, 1);
    g->addWidget(SpeedButton1, 3, 2);
    g->addWidget(Label5, 3, 3);
    g->addWidget(Label6, 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    g->addLayout(buttons, 5, 0, 1, 4);
    g->setColumnStretch(3, 1);
    resize(380, 200);

    connect(UnitWpn1PickBtn, &QToolButton::clicked, this, &TRenatDlg::UnitWpn1PickBtnClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TRenatDlg::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TRenatDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
}

// Prepares the dialog for one nation: both edits start at the same number, and changed_ is cleared
// so that changedRecords() speaks only of the runs that follow.
void TRenatDlg::init(int nation) {
    // Only the low byte is kept, so the number is always 0 to 255: 300, for example, becomes 44.
    nation_ = nation & 0xff;
    changed_ = false;
    Label1->setText(qs(RenumberHeading(nation_)));
    RenatFromEdit->setText(QString::number(nation_));
    RenatToEdit->setText(QString::number(nation_));
    Label4->setText(qs(NationName(nation_)));
    Label5->setText(qs(NationName(nation_)));
    Label6->clear();
}

void TRenatDlg::UnitWpn1PickBtnClick() {
    // The edit and the label go in as a pair with NationName, the same function that init uses for
    // the label's text, so picked and initial names come from one source.
    pick_->PickInto(PickNation, RenatFromEdit, Label4, NationName);
}

void TRenatDlg::SpeedButton1Click() {
    pick_->PickInto(PickNation, RenatToEdit, Label5, NationName);
}

void TRenatDlg::BitBtn1Click() {
    // The count is shown as 0 before the work starts, so a run that gives no result leaves this
    // text standing instead of the total of an earlier run.
    Label6->setText(QStringLiteral("Processed : 0"));
    // The texts go in unparsed, so the dialog makes no check of its own; input that Renumber does
    // not accept has to come back as an empty optional.
    std::optional<RenumberResult> r =
        Renumber(state_.f(), ss(RenatFromEdit->text()), ss(RenatToEdit->text()));
    if (!r) return;
    // The flag is only ever raised here. After a run that changed 12 units and 3 formations, a
    // second run that changes none still leaves it true, so the caller does not miss the first.
    if (r->units + r->formations > 0) changed_ = true;
    Label6->setText(qs(r->text));
    // The main window's status bar is optional; the dialog's own label has the same text in any
    // case.
    if (mainStatus_) mainStatus_->showMessage(Label6->text());
}

// ---------------------------------------------------------------- reclassify

TFormReclassify::TFormReclassify(GelvornState& state, TPickForm* pick, QWidget* parent)
    : QDialog(parent), state_(state), pick_(pick) {
    setObjectName(QStringLiteral("FormReclassify"));
    setWindowTitle(QStringLiteral("Reclassify All"));
    auto* title = label("Label2", QStringLiteral("Reclassify all instances of target class to a new class"),
                        this, true);
    SetMarkColour(title, OobColour::Navy);
    // No length limit is set here, unlike the two characters allowed in the renumber dialog.
    EditFrom = edit("EditFrom", QStringLiteral("0"), 0, this);
    EditTo = edit("EditTo", QStringLiteral("0"), 0, this);
    UnitWpn1PickBtn = new GelSpeedButton(QStringLiteral("UnitWpn1PickBtn"), QStringLiteral("..."), this);
    SpeedButton1 = new GelSpeedButton(QStringLiteral("SpeedButton1"), QStringLiteral("..."), this);
    EditFromdesc = new QLineEdit(this);
    EditFromdesc->setObjectName(QStringLiteral("EditFromdesc"));
    EditToDesc = new QLineEdit(this);
    EditToDesc->setObjectName(QStringLiteral("EditToDesc"));
    // The descriptions are filled by the program only, so they are read-only and take the button
    // colour, which sets them apart from the number edits.
    for (QLineEdit* e : {EditFromdesc, EditToDesc}) {
        e->setReadOnly(true);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
    }
    BitBtn1 = new QPushButton(QStringLiteral("Reclassify"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Close"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Finished Reclassifying"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* g = new QGridLayout(this);
    g->addWidget(title, 0, 0, 1, 4);
    g->addWidget(label("Label1", QStringLiteral("From Class Number"), this), 1, 0);
    g->addWidget(EditFrom, 1, 1);
    g->addWidget(UnitWpn1PickBtn, 1, 2);
    g->addWidget(EditFromdesc, 1, 3);
    g->addWidget(label("Label3", QStringLiteral("To New Class Number"), this), 2, 0);
    g->addWidget(EditTo, 2, 1);
    g->addWidget(SpeedButton1, 2, 2);
    g->addWidget(EditToDesc, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    g->addLayout(buttons, 3, 0, 1, 4);
    g->addWidget(StatusBar1, 4, 0, 1, 4);
    g->setColumnStretch(3, 1);
    resize(440, 180);

    connect(UnitWpn1PickBtn, &QToolButton::clicked, this, &TFormReclassify::UnitWpn1PickBtnClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFormReclassify::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormReclassify::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    // FormShow is a plain method and not an event handler, so it is called here to give the fields
    // their first values.
    FormShow();
}

// Puts both numbers and both descriptions back to their starting values. It leaves changed_ and
// the status bar alone, so unlike TRenatDlg::init it does not start a new count of changes.
void TFormReclassify::FormShow() {
    EditFromdesc->setText(QString::fromLatin1(kReclassifyStartDesc));
    EditToDesc->setText(QString::fromLatin1(kReclassifyStartDesc));
    EditFrom->setText(QStringLiteral("0"));
    EditTo->setText(QStringLiteral("0"));
}

// Fills the "from" pair of number and description; SpeedButton1Click does the same for the "to"
// pair.
void TFormReclassify::UnitWpn1PickBtnClick() {
    pick_->PickInto(PickUnitClass, EditFrom, EditFromdesc, UnitClassName);
}

void TFormReclassify::SpeedButton1Click() {
    pick_->PickInto(PickUnitClass, EditTo, EditToDesc, UnitClassName);
}

void TFormReclassify::BitBtn1Click() {
    // As in the renumber dialog, the zero is shown first and stays when Reclassify returns
    // nothing.
    StatusBar1->showMessage(QStringLiteral("Reclassified : 0"));
    std::optional<ReclassifyResult> r = Reclassify(state_.f(), ss(EditFrom->text()), ss(EditTo->text()));
    if (!r) return;
    // Raised when at least one unit was changed and never lowered, so it covers the whole life of
    // the dialog.
    if (r->units > 0) changed_ = true;
    StatusBar1->showMessage(qs(r->text));
}

// ---------------------------------------------------------------- transparent colour

TFormColour::TFormColour(TSDIAppForm* main) : QDialog(main), main_(main) {
    // The main window is both parent and target: it owns the dialog, and main_ is used without a
    // null check, so it must be given.
    setObjectName(QStringLiteral("FormColour"));
    setWindowTitle(QStringLiteral("16 Bit Monitor Transparency Colour setup"));
    auto* col = new QVBoxLayout(this);
    col->addWidget(
        label("Label1", QStringLiteral("(For 32 bit True Colour and 256 Colour, 240 is best)"), this));
    col->addWidget(
        label("Label2", QStringLiteral("If you run in 16 bit High colour - you may need to change the value"),
              this));
    QLabel* l3 =
        label("Label3",
              QStringLiteral("use this utility to find a colour value your 16 bit colour display likes, then "
                             "change the value in the ini file manually"),
              this);
    l3->setWordWrap(true);
    col->addWidget(l3);
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range is one colour component, and setValue clamps to it.
    SpinEdit1->setRange(0, 255);
    SpinEdit1->setValue(0);
    col->addWidget(SpinEdit1);
    auto* buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    col->addLayout(buttons);
    resize(420, 160);
    // Every change is applied straight away, so the user can judge the colour in the main window
    // while the dialog is still open.
    connect(SpinEdit1, &QSpinBox::valueChanged, this, [this](int v) { main_->setTransparentColour(v); });
    connect(Button1, &QPushButton::clicked, this, &TFormColour::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFormColour::Button2Click);
}

// Has to run each time before the dialog is shown: it records the colour that Button2Click will
// restore.
void TFormColour::FormShow() {
    SavedColour = main_->state().TransparentColour;
    // The spin edit starts at the colour in use, so OK without a change keeps it.
    SpinEdit1->blockSignals(true);
    // With signals blocked, loading the value does not run the preview. A colour outside 0 to 255
    // would be shown clamped, while SavedColour keeps the exact number.
    SpinEdit1->setValue(SavedColour);
    SpinEdit1->blockSignals(false);
}

// Applies the value shown, even when no preview has run since FormShow.
void TFormColour::Button1Click() {
    main_->setTransparentColour(SpinEdit1->value());
    accept();
}

// Undoes the previews by applying the colour saved in FormShow, then closes with the rejected
// result.
void TFormColour::Button2Click() {
    main_->setTransparentColour(SavedColour);
    reject();
}
