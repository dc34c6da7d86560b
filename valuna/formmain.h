#pragma once
// The cost calculator's main form: the loaded file's name and comment, the buttons, and three pages
// (calculated costs, weapon values, class scales). The work is done by costcalc::CostCalcSession;
// the form shows its state and answers its questions through ValunaPrompts.
#include <QWidget>
#include <memory>

#include "costcalc/session.h"
#include "valuna/prompts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QFrame;
class GridModel;

inline constexpr const char* kFormCaption = "The Tolm Studios OOB Cost Calculator V6.1";
inline constexpr const char* kApplicationTitle = "Tolm Studio Points Calculator";

class SessionBridge;

class TFormMain : public QWidget {
    Q_OBJECT
  public:
    // `programPath` is where the program's settings file and trace file live (the running program's
    // path when empty).
    explicit TFormMain(ValunaPrompts* prompts, const QString& programPath = QString(),
                       QWidget* parent = nullptr);
    ~TFormMain() override;

    costcalc::CostCalcSession& session() { return session_; }
    static FileDialogSpec openDialog1();
    static FileDialogSpec openDialog2();
    static FileDialogSpec saveDialog1();

  public slots:
    void BitBtnLoadOBClick();
    void BitBtnReCalcClick();
    void BitBtnWriteOOBClick();
    void BitBtnBatchCalcClick();
    void BitBtnLoadScalesClick();
    void BitBtnsavescalesClick();
    void BitBtnExitClick();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void FormCreate(const QString& programPath);
    void buildControls();
    template <class F> void guarded(F&& f);
    void setCommandsEnabled(bool on);

    // What the session asks of the window, through SessionBridge.
    friend class SessionBridge;
    void showErrorBox(const std::string& text);
    void showMessageBox(const std::string& text);
    bool askConfirm(const std::string& text);
    void showStatus(const std::string& text);
    void refreshControls();
    void pumpEvents();
    void setBusyCursor(bool on);

    ValunaPrompts* prompts_;
    std::unique_ptr<SessionBridge> bridge_; // made before the session, which keeps a pointer to it
    costcalc::CostCalcSession session_;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* EditOBFileName = nullptr;
    QLineEdit* EditOBInfo = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* BitBtnReCalc = nullptr;
    QPushButton* BitBtnWriteOOB = nullptr;
    QPushButton* BitBtnLoadOB = nullptr;
    QPushButton* BitBtnBatchCalc = nullptr;
    QPushButton* BitBtnExit = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheetCost = nullptr;
    QWidget* TabSheetWeapons = nullptr;
    QWidget* TabSheetScales = nullptr;
    QTableView* StringGridCosts = nullptr;
    QTableView* StringGridWpns = nullptr;
    QFrame* Panel4 = nullptr;
    QFrame* Panel5 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QTableView* StringGridScales = nullptr;
    QFrame* Panel3 = nullptr;
    QPushButton* BitBtnLoadScales = nullptr;
    QPushButton* BitBtnsavescales = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditMultiplier = nullptr;

    GridModel* costsModel_ = nullptr;
    GridModel* wpnsModel_ = nullptr;
    GridModel* scalesModel_ = nullptr;
};
