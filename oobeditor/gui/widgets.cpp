/*
 * Small input controls, with two helpers that build ready-styled ones. The press handlers add a
 * signal and then pass the event to the Qt base class, so normal button and label behaviour stays.
 * GelUpDown keeps no number of its own: the text of its edit is the only state, read afresh for a
 * step and written back within the limits.
 */
#include "oobeditor/gui/widgets.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "oobeditor/gui/colours.h"
#include "oobeditor/lib/oob_vocab.h"

GelSpeedButton::GelSpeedButton(const QString& name, const QString& caption, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setAutoRaise(true);
    if (!caption.isEmpty()) setText(caption);
    setFocusPolicy(Qt::NoFocus);
}

void GelSpeedButton::mousePressEvent(QMouseEvent* e) {
    // Goes out before QToolButton handles the press, so a directly connected receiver runs ahead
    // of the button's own pressed and clicked signals.
    if (isEnabled()) emit mouseDown(e->button());
    QToolButton::mousePressEvent(e);
}

// The edit is held by plain pointer and must outlive the arrows; lo must not exceed hi, as
// std::clamp requires.
GelUpDown::GelUpDown(const QString& name, QLineEdit* buddy, int lo, int hi, QWidget* parent)
    : QWidget(parent), buddy_(buddy), lo_(lo), hi_(hi) {
    setObjectName(name);
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(up);
    l->addWidget(down);
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
}

int GelUpDown::position() const {
    std::optional<int> v = oobParseInt(buddy_->text().toStdString());
    return std::clamp(v ? *v : 0, lo_, hi_);
}

void GelUpDown::setPosition(int v) {
    buddy_->setText(QString::number(std::clamp(v, lo_, hi_)));
}

// With limits 1 to 10, an edit holding "abc" reads as 1 and steps up to 2, and one holding 50
// steps down to 9.
void GelUpDown::step(int delta) {
    setPosition(position() + delta);
}

GelClickLabel::GelClickLabel(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
}

void GelClickLabel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(e);
}

QLabel* gelCaption(const QString& text, QWidget* parent, const char* name) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    SetMarkColour(l, OobColour::Navy);
    return l;
}

GelSpeedButton* gelPickButton(const QString& name, const QString& hint, QWidget* parent) {
    auto* b = new GelSpeedButton(name, QStringLiteral("..."), parent);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    if (!hint.isEmpty()) b->setToolTip(hint);
    b->setFixedWidth(22);
    return b;
}
