/*
 * Builds three dialogs that keep the user's choice for the caller to read after they close. The
 * nation list carries each id inside its row, and a click copies that id to picked_. The
 * resolution radios write their width to chosen_ when switched on. The date dialog stores no
 * result of its own; its two public combo boxes hold it. Fill the nation list and preselect the
 * resolution before showing those dialogs.
 */
#include "launcher/form/pickers.h"
#include "launcher/options.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Both buttons come back unconnected through the out parameters; the caller wires the clicks and
// puts the panel in its layout. The stretch pushes them to the right.
QWidget* bottomPanel(QDialog* dlg, QPushButton** ok, QPushButton** cancel) {
    auto* panel = new QFrame(dlg);
    auto* row = new QHBoxLayout(panel);
    row->addStretch();
    *ok = new QPushButton(QStringLiteral("OK"), panel);
    (*ok)->setObjectName(QStringLiteral("BitBtnOK"));
    row->addWidget(*ok);
    *cancel = new QPushButton(QStringLiteral("Cancel"), panel);
    (*cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    row->addWidget(*cancel);
    return panel;
}

} // namespace

TFormNationPick::TFormNationPick(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormNationPick"));
    setWindowTitle(QStringLiteral("Pick Nation"));
    setFixedSize(418, 498);
    auto* col = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("ListView1"));
    // Rows are sorted by caption, so a row number says nothing about the nation; the id has to
    // come from the item's UserRole data.
    list_->setSortingEnabled(true);
    col->addWidget(list_);
    QPushButton* cancel = nullptr;
    col->addWidget(bottomPanel(this, &ok_, &cancel));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TFormNationPick::BitBtnCancelClick);
    connect(list_, &QListWidget::itemClicked, this, [this] { ListView1Click(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ListView1DblClick(); });
}

void TFormNationPick::fill(NationTables& tables) {
    // clear() deletes the old items, so filling again makes no duplicates. picked_ is not touched
    // here.
    list_->clear();
    for (const NationListItem& it : tables.FillNationList()) {
        auto* item = new QListWidgetItem(QString::fromStdString(it.caption));
        item->setData(Qt::UserRole, it.id);
        list_->addItem(item);
    }
}

// Resets picked_ before the dialog appears, so OK without a click gives -1 even if a row is still
// highlighted from an earlier visit.
void TFormNationPick::showEvent(QShowEvent* e) {
    FormShow();
    QDialog::showEvent(e);
}

void TFormNationPick::ListView1Click() {
    QList<QListWidgetItem*> sel = list_->selectedItems();
    if (!sel.isEmpty()) picked_ = sel.first()->data(Qt::UserRole).toInt();
}

// Records the row first, so picked_ is already set when the OK button runs accept().
void TFormNationPick::ListView1DblClick() {
    ListView1Click();
    ok_->click();
}

void TFormNationPick::BitBtnCancelClick() {
    // Drops a row clicked earlier, so pickedNation() gives -1 after this button.
    picked_ = -1;
    reject();
}

TFormChooseResolution::TFormChooseResolution(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormChooseResolution"));
    setWindowTitle(QStringLiteral("Choose Resolution"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(219, 219);
    auto* col = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* radios = new QVBoxLayout(panel);
    // Radio i stands for row i of kScreenSizes, so the table needs at least as many rows as this
    // loop counts.
    for (int i = 0; i < 6; ++i) {
        radio_[i] = new QRadioButton(QString::fromLatin1(kScreenSizes[i].caption), panel);
        radio_[i]->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        int32_t w = kScreenSizes[i].width;
        // toggled also fires for the radio going off; only the one going on may write chosen_. The
        // width is captured by value because the loop's variables are gone by then.
        connect(radio_[i], &QRadioButton::toggled, this, [this, w](bool on) {
            if (on) chosen_ = w;
        });
        radios->addWidget(radio_[i]);
    }
    col->addWidget(panel);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    QFont f = ok->font();
    f.setBold(true);
    ok->setFont(f);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    col->addWidget(ok);
}

// A width that matches no row selects row 0, and if two rows share a width the later one wins.
void TFormChooseResolution::SelectResolution(int32_t width) {
    int pick = 0;
    for (int i = 0; i < 6; ++i) {
        radio_[i]->setEnabled(true);
        if (kScreenSizes[i].width == width) pick = i;
    }
    radio_[pick]->setChecked(true);
    // Set directly as well, because setChecked() emits no toggled signal when the radio is already
    // on.
    chosen_ = kScreenSizes[pick].width;
}

TFormPickDate::TFormPickDate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPickDate"));
    setWindowTitle(QStringLiteral("Select Battle Date"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(214, 90);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    ComboBoxMonth = new QComboBox(this);
    ComboBoxMonth->setObjectName(QStringLiteral("ComboBoxMonth"));
    ComboBoxMonth->setMaxVisibleItems(12);
    for (const char* m : kMonthNames)
        ComboBoxMonth->addItem(QString::fromLatin1(m));
    // Starts without entries, unlike the month box; the years have to be added from outside.
    ComboBoxYear = new QComboBox(this);
    ComboBoxYear->setObjectName(QStringLiteral("ComboBoxYear"));
    ComboBoxYear->setMaxVisibleItems(12);
    row->addWidget(ComboBoxMonth);
    row->addWidget(ComboBoxYear);
    col->addLayout(row);
    QPushButton *ok = nullptr, *cancel = nullptr;
    col->addWidget(bottomPanel(this, &ok, &cancel));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Cancelling does not put the combo boxes back, so the caller must go by the dialog's result.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
