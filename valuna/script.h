#pragma once
// Valuna run without a display from an input script (TQZ_INPUT), one command a line:
//   load <file>               "Load OB", choosing the file in its dialog
//   page cost|weapons|scales  the page shown
//   scale <class> <value>     the class's cell of the Scalings grid; the class by number or by name
//   set <objectName> <text>   type a text into an edit (the overall multiplier is EditMultiplier)
//   price                     "Recalculate"
//   save                      "SAVE OOB": the costs written back into the loaded file
//   batch                     "Batch Calc": the numbered set in the loaded file's folder, from 1 to
//                             the first file missing
//   loadscales <file.sss>     "Load Scaleset", choosing the file
//   savescales <file.sss>     "Save Scaleset", choosing the file
//   shot <file.png>           the window as a picture
//   quit                      "Exit"
// Questions are answered Yes and boxes OK, each logged to standard error. A file dialog takes the
// file its command names; a dialog no command asked for is cancelled. A command fails when its
// button is not there to press or when it does not take effect (the file does not load, is not
// written, the value is refused).
#include <QString>
#include <string>
#include <vector>

#include "valuna/prompts.h"

class TFormMain;

class ValunaScriptPrompts : public ValunaPrompts {
  public:
    // The answer of the next file dialog.
    void choose(const QString& path) { pending_ = path; }
    // Error boxes shown so far.
    int errors() const { return errors_; }

    QString openFile(QWidget*, const FileDialogSpec& spec, const QString&) override;
    QString saveFile(QWidget*, const FileDialogSpec& spec, const QString&) override;
    bool askYesNo(QWidget*, const QString& text) override;
    void message(QWidget*, BoxIcon icon, const QString& text) override;

  private:
    QString take(const FileDialogSpec& spec);
    QString pending_;
    int errors_ = 0;
};

// Reads the script file; false when it cannot be read.
bool readValunaScript(const std::string& path, std::vector<std::string>* lines);
// Runs the lines against the form, whose prompts must be `prompts`; false at the first line that
// fails (its text in *error).
bool runValunaScript(TFormMain& form, ValunaScriptPrompts& prompts, const std::vector<std::string>& lines,
                     std::string* error);
