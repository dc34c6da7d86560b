/*
 * Lets the user choose a picture number by typing, scrolling, clicking a thumbnail or clicking a
 * file name. The text of LBMIDEdit is the shared state: the other controls write their number
 * there, and its textChanged signal makes RefreshPictureStrip reload the nine thumbnails and move
 * the scroll bar. StartPicture has to be set before FormShow, which fills the file list and the
 * first strip. The result is left in PickedPicture, which OK reads once more from the edit.
 */
#include "oobeditor/gui/lbmbrowser.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "oobeditor/gui/gel_state.h"
#include "oobeditor/gui/images.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/widgets.h"
#include "oobeditor/lib/oob_vocab.h"
#include "oobeditor/pictures/oob_pictures.h"

namespace {
const char* const kImageNames[9] = {"LBMImageMinus4", "LBMImageMinus3", "LBMImageMinus2",
                                    "LBMImageMinus1", "TheLBMImage",    "LBMImagePlus1",
                                    "LBMImagePlus2",  "LBMImagePlus3",  "LBMImagePlus4"};
}

TLBMBrowseForm::TLBMBrowseForm(GelvornState& state, GelvornPrompts* prompts, QWidget* parent)
    : QDialog(parent), state_(state), prompts_(prompts) {
    setObjectName(QStringLiteral("LBMBrowseForm"));
    setWindowTitle(QStringLiteral("LBM Browser"));
    setFixedSize(680, 348);
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < 9; ++i) {
        Images[i] = new GelClickLabel(QString::fromLatin1(kImageNames[i]), this);
        Images[i]->setFixedSize(160, 80);
        Images[i]->setAlignment(Qt::AlignCenter);
        if (i == 4) {
            Images[i]->setFrameShape(QFrame::Box);
            Images[i]->setLineWidth(2);
        }
        // Grid row 2 is left for the scroll bar: places 0 to 2 go in row 0, 3 to 5 in row 1 and 6
        // to 8 in row 3.
        const int row = i < 3 ? 0 : i < 6 ? 1 : 3;
        grid->addWidget(Images[i], row, i % 3);
        // The place becomes an offset from the middle picture, so place 0 sends -4, place 4 sends
        // 0 and place 8 sends 4.
        connect(Images[i], &GelClickLabel::clicked, this, [this, i] { PictureClick(i - 4); });
    }
    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    ScrollBar1->setRange(0, 64000);
    ScrollBar1->setPageStep(12);
    ScrollBar1->setSingleStep(5);
    ScrollBar1->setValue(5);
    grid->addWidget(ScrollBar1, 2, 0, 1, 3);

    auto* side = new QVBoxLayout;
    auto* idRow = new QHBoxLayout;
    auto* label1 = new QLabel(QStringLiteral("LBM ID : "), this);
    label1->setObjectName(QStringLiteral("Label1"));
    LBMIDEdit = new QLineEdit(QStringLiteral("5"), this);
    LBMIDEdit->setObjectName(QStringLiteral("LBMIDEdit"));
    idRow->addWidget(label1);
    idRow->addWidget(LBMIDEdit);
    side->addLayout(idRow);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    side->addWidget(Label2);
    FileListBox1 = new QListWidget(this);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    side->addWidget(FileListBox1, 1);
    auto* label3 = new QLabel(QStringLiteral("(Click on an LBM to select)"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    side->addWidget(label3);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setToolTip(QStringLiteral("Click to select the current LBM"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setToolTip(QStringLiteral("Ignore Changes"));
    for (QPushButton* b : {OKButton, CancelButton}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    side->addLayout(buttons);

    auto* row = new QHBoxLayout(this);
    row->addLayout(grid);
    row->addLayout(side, 1);

    // Connected only after the edit and the scroll bar have their first values, so building the
    // form loads no pictures.
    connect(LBMIDEdit, &QLineEdit::textChanged, this, &TLBMBrowseForm::RefreshPictureStrip);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TLBMBrowseForm::ScrollBar1Change);
    connect(FileListBox1, &QListWidget::itemClicked, this, &TLBMBrowseForm::FileListBox1Click);
    connect(OKButton, &QPushButton::clicked, this, &TLBMBrowseForm::OKButtonClick);
    // Cancel does not restore PickedPicture, which may already hold a clicked number, so it counts
    // only when the dialog was accepted.
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int TLBMBrowseForm::editNumber() const {
    // Text for which ClampToRange gives no value counts as picture 0, so the callers get a number
    // whatever was typed.
    std::optional<int> v = ClampToRange(0, 99999, LBMIDEdit->text().toStdString());
    return v ? *v : 0;
}

void TLBMBrowseForm::FormShow() {
    // The number is kept in 16 signed bits and read back as unsigned: 40000 is stored as -25536,
    // and GetPickedPicture returns 40000 again. A StartPicture of 0 means none was given and opens
    // at 5.
    PickedPicture = StartPicture > 0 ? static_cast<int16_t>(StartPicture) : 5;
    // The file list shows the picture files of the pictures folder.
    const QString folder = QString::fromStdString(state_.PicturesFolder);
    Label2->setText(folder);
    FileListBox1->clear();
    QDir dir(folder);
    if (dir.exists()) {
        dir.setNameFilters({QStringLiteral("*.lbm"), QStringLiteral("*.LBM"), QStringLiteral("*.Lbm")});
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            FileListBox1->addItem(name);
    }
    const QString text = QString::number(StartPicture > 0 ? StartPicture : 5);
    // setText emits textChanged only when the text differs, so reopening on the same number needs
    // the direct call; otherwise the strip would keep the pictures of the last showing.
    if (LBMIDEdit->text() == text)
        RefreshPictureStrip();
    else
        LBMIDEdit->setText(text);
    ScrollBar1->setValue(static_cast<uint16_t>(PickedPicture));
}

void TLBMBrowseForm::RefreshPictureStrip() {
    // Drops a call that arrives while the strip is still loading, for instance from a text change
    // while an error message is up.
    if (refreshing_) return;
    refreshing_ = true;
    const int n = editNumber();
    // With its signal live, the bar would write its own value back into the edit: a typed 70000
    // would turn into 64000, the end of the bar's range.
    ScrollBar1->blockSignals(true);
    ScrollBar1->setValue(std::min(n, 64000));
    ScrollBar1->blockSignals(false);
    const std::array<int, 9> numbers = PictureStripNumbers(n);
    for (int i = 0; i < 9; ++i) {
        OobBitmap8 b;
        const std::string name = PictureFileName(numbers[i]);
        std::string message;
        const bool shown = ShowPictureThumb(state_.PicturesFolder, name, &b, &message);
        // ShowPictureThumb has three outcomes: a picture to show, a failure with a message,
        // handled here, and a failure without one, which just hides that label and lets the loop
        // go on.
        if (!shown && !message.empty()) {
            // A picture that exists but cannot be read: its error is shown and the strip stops here.
            Images[i]->hide();
            if (prompts_)
                prompts_->message(this, GelBox::Error, QString::fromLatin1(kApplicationTitle), qs(message));
            // Leaves the loop rather than the method, so that refreshing_ is still reset below; if
            // it stayed true, no later refresh would run.
            break;
        }
        if (shown)
            Images[i]->setPixmap(
                QPixmap::fromImage(ImageFromBitmap8(b)).scaled(160, 80, Qt::KeepAspectRatio));
        Images[i]->setVisible(shown);
        if (i == 4 && shown) {
            // MatchFixedString ignores case, so the generated name also finds a file spelled
            // differently. Setting the current item does not emit itemClicked, so
            // FileListBox1Click is not run in turn.
            const QList<QListWidgetItem*> hits = FileListBox1->findItems(qs(name), Qt::MatchFixedString);
            if (!hits.isEmpty()) FileListBox1->setCurrentItem(hits.front());
        }
    }
    refreshing_ = false;
}

void TLBMBrowseForm::PictureClick(int k) {
    // The offset counts from the number in the edit and stops at zero: with 2 in the edit, a click
    // on the first picture (-4) gives 0, not -2.
    const int n = std::max(0, editNumber() + k);
    PickedPicture = static_cast<int16_t>(n);
    LBMIDEdit->setText(QString::number(static_cast<uint16_t>(n)));
}

void TLBMBrowseForm::ScrollBar1Change() {
    // The edit goes first, because editNumber on the next line reads it. The refresh this sets off
    // moves the bar with its signals blocked, so the two do not call each other endlessly.
    LBMIDEdit->setText(QString::number(ScrollBar1->value()));
    PickedPicture = static_cast<int16_t>(editNumber());
}

void TLBMBrowseForm::FileListBox1Click() {
    QListWidgetItem* it = FileListBox1->currentItem();
    if (!it) return;
    const int n = PictureNumberFromFileName(ss(it->text()));
    PickedPicture = static_cast<int16_t>(n);
    LBMIDEdit->setText(QString::number(static_cast<uint16_t>(n)));
}

void TLBMBrowseForm::OKButtonClick() {
    // Typing in the edit refreshes the strip but leaves PickedPicture alone, so a number entered
    // by hand is picked up only here.
    PickedPicture = static_cast<int16_t>(editNumber());
    accept();
}
