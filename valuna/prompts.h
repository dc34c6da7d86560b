#pragma once
// The cost calculator's message boxes and file dialogs. The form asks through this interface only,
// so tests can answer every box and dialog.
#include <QString>

class QWidget;

// One of the form's file dialogs, by its name on the form.
struct FileDialogSpec {
    QString name; // "OpenDialog1", "OpenDialog2", "SaveDialog1"
    QString title;
    QString filter; // Qt filter text, e.g. "ZEV OB Files (obat*.obf);;WW2 OB Files (tqob*.obf)"
    QString defaultSuffix;
    bool mustExist = true;
};

enum class BoxIcon { None, Error, Question };

class ValunaPrompts {
  public:
    virtual ~ValunaPrompts() = default;
    // The chosen path, or "" when the user cancelled.
    virtual QString openFile(QWidget* parent, const FileDialogSpec& spec, const QString& startFolder) = 0;
    virtual QString saveFile(QWidget* parent, const FileDialogSpec& spec, const QString& startFolder) = 0;
    // Yes and No; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;
    // An OK box.
    virtual void message(QWidget* parent, BoxIcon icon, const QString& text) = 0;
};

// The real dialogs and boxes.
class QtValunaPrompts : public ValunaPrompts {
  public:
    QString openFile(QWidget* parent, const FileDialogSpec& spec, const QString& startFolder) override;
    QString saveFile(QWidget* parent, const FileDialogSpec& spec, const QString& startFolder) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    void message(QWidget* parent, BoxIcon icon, const QString& text) override;
};
