/*
 * Drives the main form from text commands. Each line is split into a command word and its argument
 * and turned into the calls that a click on the form would make, so what a command can do depends
 * on the page and file that earlier ones opened. Events are processed after each command except
 * quit, and the first failure ends the run.
 */
#include "oobeditor/gui/script.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <cstdio>
#include <cstdlib>

#include "oobeditor/gui/sdimain.h"
#include "platform/win/cmdscript.h"

void ScriptPrompts::message(QWidget*, GelBox, const QString& caption, const QString& text) {
    std::fprintf(stderr, "[%s] %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
}

bool ScriptPrompts::askYesNo(QWidget*, const QString& caption, const QString& text) {
    std::fprintf(stderr, "[%s] %s -> Yes\n", caption.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    return true;
}

int ScriptPrompts::execDialog(QDialog*) {
    // The caller takes the path it has for a cancelled dialog.
    return QDialog::Rejected;
}

bool readGelvornScript(const std::string& path, std::vector<std::string>* lines) {
    return readCommandScript(path, lines);
}

bool runGelvornScript(TSDIAppForm& form, const std::vector<std::string>& lines, std::string* error) {
    for (const std::string& line : lines) {
        std::string cmd, arg;
        splitCommand(line, &cmd, &arg);
        bool ok = true;
        if (cmd == "folder") {
            form.setDirectory(QString::fromStdString(arg));
        } else if (cmd == "load") {
            const int n = std::atoi(arg.c_str());
            // atoi gives 0 for a text that is no number, and the range test then refuses it. An
            // empty list refuses any number.
            ok = n >= 1 && n <= form.KobListBox->count();
            if (ok) {
                form.KobListBox->setCurrentRow(n - 1);
                form.KobListBoxDblClick();
                // KobListBoxDblClick returns nothing, so success is read from the state: a file is
                // loaded and its nation is n.
                ok = form.state().loaded() && form.state().nation() == n;
            }
        } else if (cmd == "page") {
            QWidget* page = arg == "units"        ? form.Units
                            : arg == "weapons"    ? form.Weapons
                            : arg == "formations" ? form.Formations
                            : arg == "info"       ? form.Info
                            : arg == "load"       ? form.Load
                                                  : nullptr;
            // The record pages stay hidden until a file is loaded, so "page units" before a "load"
            // fails here.
            ok = page && form.Viewer->isTabVisible(form.Viewer->indexOf(page));
            if (ok) form.Viewer->setCurrentWidget(page);
        } else if (cmd == "record") {
            const int n = std::atoi(arg.c_str());
            QListWidget* list = form.state().CurrentPage == OobPage::Units        ? form.UnitListBox
                                : form.state().CurrentPage == OobPage::Weapons    ? form.wpnlistbox
                                : form.state().CurrentPage == OobPage::Formations ? form.FormationListBox
                                                                                  : nullptr;
            // list is null on the Info and Load/Save pages, where the command fails.
            ok = list && n >= 1 && n <= list->count();
            if (ok) list->setCurrentRow(n - 1);
        } else if (cmd == "set") {
            std::string name, text;
            splitCommand(arg, &name, &text);
            auto* e = form.findChild<QLineEdit*>(QString::fromStdString(name));
            ok = e != nullptr;
            // Only the text on the page changes; a later "commit" has to store it in the record.
            if (ok) e->setText(QString::fromLatin1(text.c_str()));
        } else if (cmd == "commit") {
            // A refused commit does not end the run, as nothing is returned; it shows only in the
            // logged messages.
            form.CommitButtonClick();
        } else if (cmd == "restore") {
            form.RestoreButtonClick();
        } else if (cmd == "save") {
            ok = form.SaveBtnClick();
        } else if (cmd == "shot") {
            // Lets pending layout and painting finish before the window is grabbed.
            QApplication::processEvents();
            ok = form.grab().save(QString::fromStdString(arg), "PNG");
        } else if (cmd == "quit") {
            return true;
        } else {
            ok = false;
        }
        QApplication::processEvents();
        if (!ok) {
            if (error) *error = line;
            return false;
        }
    }
    return true;
}
