#pragma once
// The pick list: one modal dialog from which a code, a unit, a formation or a weapon is chosen by name.
#include <QDialog>
#include <QLineEdit>
#include <QString>

#include "oobeditor/lib/oob_vocab.h"

class GelvornPrompts;
class QListWidget;
class QPushButton;
class QStatusBar;
struct GelvornState;

class TPickForm : public QDialog {
    Q_OBJECT
  public:
    TPickForm(GelvornState& state, GelvornPrompts* prompts, QWidget* parent = nullptr);
    // The number picked, -2 when cancelled, 0 for line 0 or a line marked as an invalid choice.
    int PickFromList(PickKind kind);
    void FillPickList(PickKind kind);
    // Picks a code into its number field and shows its name beside it (a label or a read-only
    // edit); false when nothing was picked.
    template <class Field, class NameOf>
    bool PickInto(PickKind kind, QLineEdit* number, Field* name, NameOf nameOf) {
        const int n = PickFromList(kind);
        if (n < 0) return false;
        number->setText(QString::number(n));
        name->setText(QString::fromStdString(nameOf(n)));
        return true;
    }

    QListWidget* ListBox1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

  private:
    GelvornState& state_;
    GelvornPrompts* prompts_;
    PickKind kind_ = PickUnit;
    PickList list_;
    int result_ = -1;
};
