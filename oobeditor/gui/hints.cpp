#include "oobeditor/gui/hints.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {
GelvornHints* gHints = nullptr;
}

GelvornHints* gelvornHints() {
    return gHints;
}

GelvornHints::GelvornHints(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &GelvornHints::showPending);
    gHints = this;
}

void GelvornHints::install() {
    qApp->installEventFilter(this);
}

void GelvornHints::setAlwaysHint(QWidget* w) {
    w->setProperty("gelvornAlwaysHint", true);
}

bool GelvornHints::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || showing_) return QObject::eventFilter(watched, event);
    QWidget* w = qobject_cast<QWidget*>(watched);
    if (!w) return QObject::eventFilter(watched, event);
    const bool always = w->property("gelvornAlwaysHint").toBool();
    if (!enabled_ && !always) {
        // No hints at all: the tooltip never shows.
        QToolTip::hideText();
        return true;
    }
    // Hold the hint back for the pause, then show it when the mouse is still over the widget.
    pending_ = w;
    pendingPos_ = static_cast<QHelpEvent*>(event)->globalPos();
    // The toolkit has already waited its own wake-up time (700 ms) before this event.
    timer_.start(pauseMs_ > 700 ? pauseMs_ - 700 : 0);
    return true;
}

void GelvornHints::showPending() {
    QWidget* w = pending_.data();
    if (!w || !w->isVisible() || w->toolTip().isEmpty()) return;
    if (!w->rect().contains(w->mapFromGlobal(QCursor::pos()))) return;
    showing_ = true;
    QToolTip::showText(pendingPos_, w->toolTip(), w);
    showing_ = false;
}
