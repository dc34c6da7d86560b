#include "oobeditor/gui/paster.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "oobeditor/gui/gel_state.h"
#include "oobeditor/gui/hints.h"

TPasterDlg::TPasterDlg(GelvornState& state, GelvornPrompts* prompts, QWidget* parent)
    : QDialog(parent), state_(state), prompts_(prompts) {
    setObjectName(QStringLiteral("PasterDlg"));
    setWindowTitle(QStringLiteral("Copy/Paste Dialogue"));
    resize(460, 480);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    QFont bold = LabelStatus->font();
    bold.setBold(true);
    LabelStatus->setFont(bold);
    CheckBoxPasteArmour = new QCheckBox(QStringLiteral("Paste Armour Suite"), this);
    CheckBoxPasteArmour->setObjectName(QStringLiteral("CheckBoxPasteArmour"));
    CheckBoxPasteArmour->setToolTip(
        QStringLiteral("For single pastes, paste only the armour to the target unit"));
    CheckBoxPasteAsnation = new QCheckBox(QStringLiteral("Paste As Target Nation"), this);
    CheckBoxPasteAsnation->setObjectName(QStringLiteral("CheckBoxPasteAsnation"));
    CheckBoxPasteAsnation->setToolTip(
        QStringLiteral("Paste single units as the target nation, not the source nation ID"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto button = [&](QPushButton*& b, const char* name, const QString& text, const QString& hint) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        if (!hint.isEmpty()) b->setToolTip(hint);
    };
    button(OKbtn, "OKbtn", QStringLiteral("OK"), QString());
    button(CancelBtn, "CancelBtn", QStringLiteral("Cancel"), QString());
    button(CopyAllBtn, "CopyAllBtn", QStringLiteral("All"),
           QStringLiteral("Copy all to paste buffer OR Paste all from paste buffer (overwrites)"));
    button(ImpBtn, "ImpBtn", QStringLiteral("Import"),
           QStringLiteral("Import all paste buffer data as .csv"));
    button(ExpBtn, "ExpBtn", QStringLiteral("Export"),
           QStringLiteral("Export all paste buffer data as .csv"));
    ImpBtn->setEnabled(false);
    ExpBtn->setEnabled(false);
    for (QWidget* w :
         {static_cast<QWidget*>(CopyAllBtn), static_cast<QWidget*>(ImpBtn), static_cast<QWidget*>(ExpBtn)})
        GelvornHints::setAlwaysHint(w);
    OKbtn->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(LabelStatus, 1);
    top->addWidget(CheckBoxPasteArmour);
    top->addWidget(CheckBoxPasteAsnation);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ImpBtn);
    buttons->addWidget(ExpBtn);
    buttons->addStretch();
    buttons->addWidget(CopyAllBtn);
    buttons->addWidget(OKbtn);
    buttons->addWidget(CancelBtn);
    auto* col = new QVBoxLayout(this);
    col->addLayout(top);
    col->addWidget(ListBox1, 1);
    col->addLayout(buttons);

    connect(OKbtn, &QPushButton::clicked, this, &TPasterDlg::OKBtnClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(CopyAllBtn, &QPushButton::clicked, this, &TPasterDlg::CopyAllBtnClick);
    connect(CheckBoxPasteArmour, &QCheckBox::clicked, this,
            [this] { state_.PasteArmourOnly = CheckBoxPasteArmour->isChecked(); });
    connect(CheckBoxPasteAsnation, &QCheckBox::clicked, this,
            [this] { state_.PasteAsNation = CheckBoxPasteAsnation->isChecked(); });
}

void TPasterDlg::OpenUnitBuffer(BufferMode mode, XferUnit* x) {
    kind_ = BufferKind::Unit;
    mode_ = mode;
    unit_ = x;
    RefreshSlotList();
}

void TPasterDlg::OpenWeaponBuffer(BufferMode mode, XferWeapon* x) {
    kind_ = BufferKind::Weapon;
    mode_ = mode;
    weapon_ = x;
    RefreshSlotList();
}

void TPasterDlg::OpenFormationBuffer(BufferMode mode, XferFormation* x) {
    // The unit options never carry over into a formation paste.
    CheckBoxPasteArmour->setChecked(false);
    CheckBoxPasteAsnation->setChecked(false);
    state_.PasteArmourOnly = false;
    state_.PasteAsNation = false;
    kind_ = BufferKind::Formation;
    mode_ = mode;
    formation_ = x;
    RefreshSlotList();
}

void TPasterDlg::RefreshSlotList() {
    slotLoaded_ = false;
    ListBox1->clear();
    LabelStatus->setText(qs(BufferCaption(kind_, mode_)));
    for (const std::string& line : SlotListLines(oobPasteBuffers(), kind_))
        ListBox1->addItem(qs(line));
    ListBox1->setCurrentRow(0);
}

void TPasterDlg::OKBtnClick() {
    const int row = ListBox1->currentRow();
    if (row >= 0) {
        const int slot = row + 1;
        PasteBuffers& b = oobPasteBuffers();
        if (mode_ == BufferMode::Copy) {
            if (kind_ == BufferKind::Unit && unit_) StoreUnitSlot(b, slot, *unit_);
            if (kind_ == BufferKind::Weapon && weapon_) StoreWeaponSlot(b, slot, *weapon_);
            if (kind_ == BufferKind::Formation && formation_) StoreFormationSlot(b, slot, *formation_);
        } else {
            if (kind_ == BufferKind::Unit && unit_) slotLoaded_ = LoadUnitSlot(b, slot, *unit_);
            if (kind_ == BufferKind::Weapon && weapon_) slotLoaded_ = LoadWeaponSlot(b, slot, *weapon_);
            if (kind_ == BufferKind::Formation && formation_)
                slotLoaded_ = LoadFormationSlot(b, slot, *formation_);
        }
    }
    done(QDialog::Accepted);
}

void TPasterDlg::CopyAllBtnClick() {
    if (mode_ == BufferMode::Copy)
        CopyAllToBuffer(oobPasteBuffers(), kind_, state_.f());
    else
        PasteAllFromBuffer(oobPasteBuffers(), kind_, state_.f());
    done(kResultAll);
}
