/*
 * Puts up real Qt boxes and dialogs, each run modally, so a call returns once the user has
 * answered. A cancelled dialog comes back as an empty path or false, and the caller's font is
 * changed only when one was chosen. Printing is compiled in with GELVORN_PRINTING; without it
 * printLines shows an error box and returns false.
 */
#include "oobeditor/gui/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPainter>
#ifdef GELVORN_PRINTING
#include <QPrintDialog>
#include <QPrinter>
#endif

void QtGelvornPrompts::message(QWidget* parent, GelBox kind, const QString& caption, const QString& text) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case GelBox::Plain:
        break;
    case GelBox::Info:
        icon = QMessageBox::Information;
        break;
    case GelBox::Warning:
        icon = QMessageBox::Warning;
        break;
    case GelBox::Error:
        icon = QMessageBox::Critical;
        break;
    }
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtGelvornPrompts::askYesNo(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Closing the box with Escape counts as No, since only the Yes button gives true.
    return box.exec() == QMessageBox::Yes;
}

int QtGelvornPrompts::execDialog(QDialog* dialog) {
    return dialog->exec();
}

QString QtGelvornPrompts::chooseFile(QWidget* parent, const GelFileDialog& spec) {
    QFileDialog d(parent, spec.title, spec.folder, spec.filter);
    d.setObjectName(spec.name);
    if (!spec.defaultSuffix.isEmpty()) d.setDefaultSuffix(spec.defaultSuffix);
    if (!spec.fileName.isEmpty()) d.selectFile(spec.fileName);
    d.setAcceptMode(spec.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The empty string is the sign of a cancel, so a caller tests isEmpty() before it uses the
    // path.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().front();
}

bool QtGelvornPrompts::chooseFont(QWidget* parent, QFont* font) {
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, *font, parent);
    if (ok) *font = f;
    return ok;
}

bool QtGelvornPrompts::printLines(QWidget* parent, const QStringList& lines, const QFont& font) {
#ifdef GELVORN_PRINTING
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    QPainter p;
    if (!p.begin(&printer)) {
        message(parent, GelBox::Error, QApplication::applicationDisplayName(), QStringLiteral("I/O error"));
        return false;
    }
    // Made against the printer, the font gives its metrics in printer pixels, the unit that y and
    // bottom are in.
    p.setFont(QFont(font, &printer));
    const int lineHeight = p.fontMetrics().lineSpacing();
    const int bottom = printer.pageLayout().paintRectPixels(printer.resolution()).height();
    int y = lineHeight;
    for (const QString& line : lines) {
        // y is the baseline of the line about to be drawn. With lineHeight 50 and bottom 120,
        // lines go at 50 and 100; the third would be at 150, so a new page begins and it goes at
        // 50.
        if (y > bottom) {
            printer.newPage();
            y = lineHeight;
        }
        p.drawText(0, y, line);
        y += lineHeight;
    }
    p.end();
    return true;
#else
    (void)lines;
    (void)font;
    message(parent, GelBox::Error, QApplication::applicationDisplayName(),
            QStringLiteral("No printer is available"));
    return false;
#endif
}
