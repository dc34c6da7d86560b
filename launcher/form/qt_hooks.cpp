/*
 * Turns the launcher's notices and questions into modal Qt boxes and reduces the answers to a bool
 * or a dialog result. Text arrives as std::string and is read as UTF-8. Each call blocks until the
 * user answers, while events keep running.
 */
#include "launcher/form/qt_hooks.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QString q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

void QtLauncherHooks::message(const std::string& text, const std::string& caption) {
    QMessageBox::information(parent_, q(caption), q(text), QMessageBox::Ok);
}

// Only the Yes button gives true, so closing the box counts as No.
bool QtLauncherHooks::askYesNo(const std::string& text, const std::string& caption) {
    return QMessageBox::question(parent_, q(caption), q(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtLauncherHooks::askOkCancel(const std::string& text, const std::string& caption) {
    return QMessageBox::question(parent_, q(caption), q(text), QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void QtLauncherHooks::error(const std::string& text) {
    QMessageBox::critical(parent_, QStringLiteral("Setharn"), q(text), QMessageBox::Ok);
}

int QtLauncherHooks::execDialog(QDialog* dialog) {
    return dialog->exec();
}

// Uses the parent passed in, not parent_, so the file box sits over the dialog that asked.
bool QtLauncherHooks::pickFile(QWidget* parent, const QString& title, const QString& folder,
                               const QString& filter, QString* path) {
    QFileDialog dlg(parent, title, folder, filter);
    dlg.setObjectName(QStringLiteral("OpenDialogue1"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(QStringLiteral("obf"));
    dlg.setOption(QFileDialog::ReadOnly, false);
    dlg.setSizeGripEnabled(true);
    // *path is written only after an accepted choice.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return false;
    *path = dlg.selectedFiles().first();
    return true;
}
