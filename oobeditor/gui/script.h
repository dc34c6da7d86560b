#pragma once
// The editor run without a display from an input script (TQZ_INPUT), one command a line:
//   folder <path>            the folder list's folder
//   load <nation>            select the nation's line and open it
//   page units|weapons|formations|info|load
//   record <n>               show record n of the current page
//   set <objectName> <text>  type a text into an edit
//   commit | restore | save  the speed bar's and the Load/Save page's commands
//   shot <file.png>          the window as a picture
//   quit
// Questions are answered Yes, boxes are logged to standard error, dialogs are cancelled.
#include <string>
#include <vector>

#include "oobeditor/gui/prompts.h"

class TSDIAppForm;

class ScriptPrompts : public GelvornPrompts {
  public:
    void message(QWidget*, GelBox kind, const QString& caption, const QString& text) override;
    bool askYesNo(QWidget*, const QString& caption, const QString& text) override;
    int execDialog(QDialog* dialog) override;
    QString chooseFile(QWidget*, const GelFileDialog&) override { return QString(); }
    bool chooseFont(QWidget*, QFont*) override { return false; }
    bool printLines(QWidget*, const QStringList&, const QFont&) override { return false; }
};

// Reads the script file; false when it cannot be read.
bool readGelvornScript(const std::string& path, std::vector<std::string>* lines);
// Runs the lines against the form; false at the first line that fails (its text in *error).
bool runGelvornScript(TSDIAppForm& form, const std::vector<std::string>& lines, std::string* error);
