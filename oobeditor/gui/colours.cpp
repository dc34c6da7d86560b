/*
 * Maps the field marks to colours and applies them through a widget's palette. Line edits draw
 * their text with the Text role and captions with WindowText, so setting and reading both choose
 * the role by isEdit and thus agree.
 */
#include "oobeditor/gui/colours.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

namespace {
bool isEdit(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) != nullptr;
}
} // namespace

QColor MarkColour(OobColour c, bool forEdit) {
    switch (c) {
    case OobColour::WindowText:
        return QApplication::palette().color(forEdit ? QPalette::Text : QPalette::WindowText);
    case OobColour::Navy:
        return QColor(0, 0, 128);
    case OobColour::Maroon:
        return QColor(128, 0, 0);
    case OobColour::Blue:
        return QColor(0, 0, 255);
    case OobColour::Red:
        return QColor(255, 0, 0);
    }
    // Reached only by a value outside the enumeration; the colour returned is invalid.
    return QColor();
}

void SetMarkColour(QWidget* w, OobColour c) {
    const bool edit = isEdit(w);
    QPalette p = w->palette();
    p.setColor(edit ? QPalette::Text : QPalette::WindowText, MarkColour(c, edit));
    w->setPalette(p);
}

QColor TextColourOf(const QWidget* w) {
    return w->palette().color(isEdit(w) ? QPalette::Text : QPalette::WindowText);
}
