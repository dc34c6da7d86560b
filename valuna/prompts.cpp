/*
 * Puts the calculator's questions to the user through modal Qt dialogs, each call blocking until
 * its dialog is closed. Opening and saving share one helper and differ in the flag they pass to
 * it. Nothing is kept between calls, so the caller supplies the start folder each time.
 */
#include "valuna/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {

QString runFileDialog(QWidget* parent, const FileDialogSpec& spec, const QString& startFolder, bool save) {
    QFileDialog d(parent, spec.title, startFolder, spec.filter);
    d.setObjectName(spec.name);
    d.setDefaultSuffix(spec.defaultSuffix);
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // mustExist counts only when opening; a save must accept a name that does not exist yet.
    d.setFileMode(save ? QFileDialog::AnyFile
                       : (spec.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    // Cancelling gives a null QString, for which isEmpty() is true. The list test keeps front()
    // off an empty list.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().front();
}

} // namespace

QString QtValunaPrompts::openFile(QWidget* parent, const FileDialogSpec& spec, const QString& startFolder) {
    return runFileDialog(parent, spec, startFolder, false);
}

QString QtValunaPrompts::saveFile(QWidget* parent, const FileDialogSpec& spec, const QString& startFolder) {
    return runFileDialog(parent, spec, startFolder, true);
}

bool QtValunaPrompts::askYesNo(QWidget* parent, const QString& text) {
    // Closing the box with Escape counts as No.
    return QMessageBox::question(parent, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtValunaPrompts::message(QWidget* parent, BoxIcon icon, const QString& text) {
    // Only Error gets an icon; Question is drawn like None.
    QMessageBox box(icon == BoxIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}
