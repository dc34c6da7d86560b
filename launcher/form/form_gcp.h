#pragma once
// The launcher's main form: four pages over the game's settings, the launch buttons and the set
// manager. Values and writes live in GameOptions; this class shows them.
#include "launcher/launch.h"
#include "launcher/nations.h"
#include "launcher/options.h"

#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class LauncherUiHooks;
class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TFormNationPick;
class TFormOOBManager;
class TFormPickDate;

class TFormGCP : public QWidget {
    Q_OBJECT
  public:
    // root: the installation folder; starter and hooks stay owned by the caller.
    // primaryScreenWidth: asked by the 640 rule (the primary screen's width when empty).
    TFormGCP(const std::string& root, LauncherUiHooks* hooks, ProgramStarter* starter,
             std::function<int()> primaryScreenWidth = {}, QWidget* parent = nullptr);
    ~TFormGCP() override;

    const std::string& GameRootDir() const { return root_; }
    GameOptions& options() { return *options_; }
    NationTables& nations() { return nations_; }
    TFormNationPick* FormNationPick() const { return formNationPick_; }
    TFormPickDate* FormPickDate() const { return formPickDate_; }
    TFormOOBManager* FormOOBManager() const { return formOOBManager_; }

    void SpeedButtonScreenWidthClick();
    void SpeedButtonPlayerOneClick() { pickPlayer(1); }
    void SpeedButtonPlayerTwoClick() { pickPlayer(2); }
    void SpeedButtonYrMonthClick();
    void ActionPlayAGameExecute();
    void ActionExitExecute();
    void ActionManageCustomOOBSetsExecute();

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    friend class FormView;
    // What the options show on the form, through its view (FormView in the .cpp).
    void showCaption(LauncherControl c, const std::string& text);
    void showEditText(LauncherControl c, const std::string& text);
    void selectDateEntries(int monthEntry, int yearEntry);

    void FormCreate();
    void buildMainPage(QWidget* page);
    void buildMiscPage(QWidget* page);
    void buildUtilitiesPage(QWidget* page);
    void buildHelpPage(QWidget* page);
    QAction* action(const char* name, const QString& caption, const QString& hint);
    QToolButton* speedButton(QWidget* page, const char* name, const QString& hint, QRect geo);
    // A value button of a page, in the page's style, kept by its control.
    QToolButton* valueButton(QWidget* page, LauncherControl c, const QString& hint, QRect geo,
                             const QString& style);
    QLineEdit* edit(QWidget* page, LauncherControl c, const QString& hint, QRect geo);
    void loadPicture(QLabel* image, const char* rel);
    void pickPlayer(int which);

    std::string root_;
    LauncherUiHooks* hooks_;
    ProgramStarter* starter_;
    NationTables nations_;
    std::unique_ptr<LauncherView> view_;
    std::unique_ptr<GameOptions> options_;
    std::unique_ptr<LaunchActions> launch_;
    QTabWidget* pages_ = nullptr;
    std::map<LauncherControl, QToolButton*> buttons_;
    std::map<LauncherControl, QLineEdit*> edits_;
    TFormNationPick* formNationPick_ = nullptr;
    TFormPickDate* formPickDate_ = nullptr;
    TFormOOBManager* formOOBManager_ = nullptr;
};
