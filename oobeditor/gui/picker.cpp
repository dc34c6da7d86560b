#include "oobeditor/gui/picker.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "oobeditor/gui/gel_state.h"
#include "oobeditor/gui/prompts.h"

TPickForm::TPickForm(GelvornState& state, GelvornPrompts* prompts, QWidget* parent)
    : QDialog(parent), state_(state), prompts_(prompts) {
    setObjectName(QStringLiteral("PickForm"));
    setWindowTitle(QStringLiteral("Pick List"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(408, 421);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    OKBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    BitBtn1 =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(ListBox1, 1);
    row->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(4, 4, 4, 0);
    all->addLayout(row, 1);
    all->addWidget(StatusBar1);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void TPickForm::FillPickList(PickKind kind) {
    list_ = ::FillPickList(kind, state_.f(), state_.CurrentFormationType);
    setWindowTitle(QString::fromStdString(list_.caption));
    ListBox1->clear();
    for (const std::string& line : list_.lines)
        ListBox1->addItem(QString::fromLatin1(line.c_str()));
    ListBox1->setCurrentRow(0);
}

int TPickForm::PickFromList(PickKind kind) {
    kind_ = kind;
    result_ = -1;
    FillPickList(kind);
    const int modal = prompts_->execDialog(this);
    result_ = PickResult(list_, ListBox1->currentRow(), modal != QDialog::Accepted);
    return result_;
}
