/*
 * Declares three dialogs that borrow the editor's state, picker and main window instead of owning
 * them, so those must outlive the dialogs. Callers prepare a dialog with init or FormShow, let the
 * user work, and for the first two ask changedRecords() whether any record was altered.
 */
#pragma once
// The bulk tools of the File menu: renumbering a nation, reclassifying a unit class, and trying another
// transparent colour for the icons.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class GelSpeedButton;
class TPickForm;
class TSDIAppForm;
struct GelvornState;

class TRenatDlg : public QDialog {
    Q_OBJECT
  public:
    TRenatDlg(GelvornState& state, TPickForm* pick, QStatusBar* mainStatus, QWidget* parent = nullptr);
    void init(int nation);
    void UnitWpn1PickBtnClick();
    void SpeedButton1Click();
    void BitBtn1Click();
    // Whether a renumbering ran since init.
    bool changedRecords() const { return changed_; }

    QLabel *Label1 = nullptr, *RenatNamelabel = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    QLineEdit *RenatFromEdit = nullptr, *RenatToEdit = nullptr;
    GelSpeedButton *UnitWpn1PickBtn = nullptr, *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;

  private:
    // Held by reference, so each click works on the file that is open at that moment.
    GelvornState& state_;
    TPickForm* pick_;
    // May be null; results then appear only in the dialog.
    QStatusBar* mainStatus_;
    // The nation given to init, reduced to 0 to 255.
    int nation_ = 0;
    bool changed_ = false;
};

class TFormReclassify : public QDialog {
    Q_OBJECT
  public:
    TFormReclassify(GelvornState& state, TPickForm* pick, QWidget* parent = nullptr);
    void FormShow();
    void UnitWpn1PickBtnClick();
    void SpeedButton1Click();
    void BitBtn1Click();
    bool changedRecords() const { return changed_; }

    QLineEdit *EditFrom = nullptr, *EditTo = nullptr, *EditFromdesc = nullptr, *EditToDesc = nullptr;
    GelSpeedButton *UnitWpn1PickBtn = nullptr, *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

  private:
    GelvornState& state_;
    TPickForm* pick_;
    // Starts false and is never reset, not even by FormShow.
    bool changed_ = false;
};

class TFormColour : public QDialog {
    Q_OBJECT
  public:
    explicit TFormColour(TSDIAppForm* main);
    void FormShow();
    void Button1Click();
    void Button2Click();
    // The colour that Cancel restores; 240 stands only until FormShow reads the one in use.
    int SavedColour = 240;
    QSpinBox* SpinEdit1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

  private:
    TSDIAppForm* main_;
};
