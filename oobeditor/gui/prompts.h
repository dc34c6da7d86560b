#pragma once
// Every message box and modal dialog of the editor goes through this interface, so tests can answer
// them without a nested event loop. The Qt implementation shows the real boxes and dialogs.
#include <QFont>
#include <QString>
#include <QStringList>

class QDialog;
class QWidget;

enum class GelBox {
    Plain,   // the simple message box: the application's title as caption, OK
    Info,    // information icon, OK
    Warning, // warning icon, OK
    Error,   // error icon, OK
};

// A file dialog, by its name on the form.
struct GelFileDialog {
    QString name;   // "SaveAsOpenDialogue", "OpenDialog1", "SaveDialog1"
    QString title;  // window title
    QString filter; // Qt filter text
    QString folder; // start folder
    QString fileName;
    QString defaultSuffix;
    bool save = false;      // a save dialog (new names allowed)
    bool mustExist = false; // the chosen file must exist
    bool allowNewName = true;
};

class GelvornPrompts {
  public:
    virtual ~GelvornPrompts() = default;
    // A box with an OK button.
    virtual void message(QWidget* parent, GelBox kind, const QString& caption, const QString& text) = 0;
    // Yes / No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Shows a dialog modally; its result (QDialog::Accepted, Rejected, or a dialog's own code).
    virtual int execDialog(QDialog* dialog) = 0;
    // The chosen path, "" when cancelled.
    virtual QString chooseFile(QWidget* parent, const GelFileDialog& spec) = 0;
    // The font dialog; false when cancelled.
    virtual bool chooseFont(QWidget* parent, QFont* font) = 0;
    // The print dialog, then the lines to the printer in the font; false when cancelled or failed.
    virtual bool printLines(QWidget* parent, const QStringList& lines, const QFont& font) = 0;
};

class QtGelvornPrompts : public GelvornPrompts {
  public:
    void message(QWidget* parent, GelBox kind, const QString& caption, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    int execDialog(QDialog* dialog) override;
    QString chooseFile(QWidget* parent, const GelFileDialog& spec) override;
    bool chooseFont(QWidget* parent, QFont* font) override;
    bool printLines(QWidget* parent, const QStringList& lines, const QFont& font) override;
};
