#pragma once
// The order-of-battle editor's main form: the speed bar, the Units, Weapons, Formations, Info and
// Load/Save pages, the menus and the status bar. File and rule logic lives in the library
// (oobeditor/lib); the form shows what it returns and answers the user's commands.
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <array>
#include <string>
#include <vector>

#include "oobeditor/gui/gel_state.h"
#include "oobeditor/lib/oob_checks.h"
#include "oobeditor/lib/oob_vocab.h"

class GelClickLabel;
class GelSpeedButton;
class GelUpDown;
class GelvornHints;
class GelvornPrompts;
class QAction;
class QComboBox;
class QHBoxLayout;
class QListWidget;
class QMenu;
class QPushButton;
class QStatusBar;
class QTabWidget;
class TFormColour;
class TFormFormSearch;
class TLBMBrowseForm;
class TPasterDlg;
class TPickForm;
class TRenatDlg;
class TmyAboutBox;

class TSDIAppForm : public QMainWindow {
    Q_OBJECT
  public:
    // programPath: the editor's own program file; currentFolder: the folder it was started in.
    TSDIAppForm(GelvornPrompts* prompts, const std::string& programPath, const std::string& currentFolder,
                QWidget* parent = nullptr);
    ~TSDIAppForm() override;

    GelvornState& state() { return st_; }
    GelvornPrompts* prompts() const { return prompts_; }
    GelvornHints* hints() const { return hints_; }
    TPickForm* pickForm() const { return pick_; }
    TPasterDlg* pasterDlg() const { return paster_; }
    TRenatDlg* renatDlg() const { return renat_; }
    TFormColour* colourDlg() const { return colour_; }
    TLBMBrowseForm* browser() const { return browser_; }
    TFormFormSearch* searchForm() const { return search_; }
    TmyAboutBox* aboutBox() const { return about_; }

    // ---- start-up and the Load/Save page
    void SetList();
    void KobListBoxDblClick();
    void OpenBtnClick() { KobListBoxDblClick(); }
    // False when nothing was saved (no file loaded, or the write failed).
    bool SaveBtnClick();
    void DirectoryListBox1Change();
    // Points the folder list at a folder (as the user choosing it does).
    void setDirectory(const QString& folder);

    // ---- pages
    void UnitsEnter();
    void WeaponsEnter();
    void FormationsEnter();
    void LoadEnter();
    void InfoEnter();
    void SetButtons(bool on);
    void wpnlistboxInit(int n);
    void UnitlistboxInit(int n);
    void FormationlistboxInit(int n);
    void Fwd1BtnClick();
    void Back1BtnClick();
    void Fwd1BtnMouseDown(Qt::MouseButton b);
    void Back1BtnMouseDown(Qt::MouseButton b);
    void CommitButtonClick();
    void RestoreButtonClick();
    void FormKeyDown(int key);

    void ShowUnit();
    bool SaveUnit();
    void ShowWeapon();
    bool SaveWeapon();
    void ShowFormation();
    bool SaveFormation();
    void ShowInfo();
    void SaveInfo();

    // Page texts of the record pages.
    UnitPageTexts unitTexts() const;
    void setUnitTexts(const UnitPageTexts& t);
    WeaponPageTexts weaponTexts() const;
    void setWeaponTexts(const WeaponPageTexts& t);
    FormationPageTexts formationTexts() const;
    void setFormationTexts(const FormationPageTexts& t);

    // ---- pick buttons
    void UnitGetNationBtnClick();
    void UnitPickUCBtnClick();
    void UnitPickMCBtnClick();
    void UnitWpnPickBtnClick(int slot); // 1..4
    void WpnClassPickbtnClick();
    void FormPickNationBtnClick();
    void FormCatPickBtnClick();
    void FormTypePickBtnClick();
    void FormSlotPickBtnClick(int slot);                             // 1..10, left click
    void FormSlotPickBtnMouseDown(int slot, Qt::MouseButton button); // 2..10, right button

    // ---- field marks and formation checks
    void UnitClassEditChange();
    void UnitNationEditChange();
    void UnitEWEditChange();
    void UnitVisionEditChange();
    void UnitSurviveEditChange();
    void UnitFCEditChange();
    void UnitSDEditChange();
    void UnitROFEditChange();
    void UnitERAEditChange(int face);
    void FormNationEditChange();
    void FormTypeEditChange();
    void FormTypeEditExit();
    void FormPageEditChange();
    void FormSlot1EditKeyUp();
    void CheckFormationSlot(int slot);
    void ShowFormationKindLabel();
    bool FormationTakesFormations = false;
    bool FormationTakesSectionsOnly = false;
    bool ShowingFormation = false;

    // ---- icons and pictures
    void UnitIconEditChange();
    void UnitWinterIconEditChange();
    void UnitDesertIconEditChange();
    void UnitLBMEditChange();
    void LBMPickButtonClick();
    // Writes the visible icon images as bitmaps into the order-of-battle folder; the number written.
    int SaveVisibleImages();

    // ---- editing commands and menus
    void EraseButtonClick();
    void SpeedButton_MoveClick();
    void SpeedButtonFindClick();
    void SaveAs1Click();
    void SaveAsBtnClick();
    void ExportBtnClick();
    void Button1Click(); // help
    void Renationalise1Click();
    void Reclassify1Click();
    void ChangeTransparentColour1Click();
    void FindformClick();
    void ResetAllIcons1Click();
    void About1Click();
    void CopyButtonClick();
    void PasteButtonClick();
    // The search history of the find box, newest first.
    const std::vector<std::string>& searchHistory() const { return history_; }
    // Re-shows the record of the current page (after a tool changed the records).
    void RefreshCurrentPage();
    // Called by the check window when it opens and closes.
    void setSearchFormOpen(bool open);
    // The transparent colour changed: draw the icons again.
    void setTransparentColour(int c);

    // ---- controls (object names as on the form)
    QMenu* FileMenu = nullptr;
    QAction *SaveAs1 = nullptr, *WriteCSV1 = nullptr, *Reclassify1 = nullptr, *Renationalise1 = nullptr,
            *ResetAllIcons1 = nullptr, *SaveFileAs1 = nullptr, *ChangeTransparentColour1 = nullptr,
            *Findform = nullptr, *ExitItem = nullptr, *Help2 = nullptr, *About1 = nullptr;
    GelSpeedButton *EraseButton = nullptr, *CopyButton = nullptr, *PasteButton = nullptr,
                   *SpeedButton_Move = nullptr, *Back1Btn = nullptr, *Fwd1Btn = nullptr,
                   *RestoreButton = nullptr, *CommitButton = nullptr, *SpeedButtonFind = nullptr;
    QComboBox* EditFind = nullptr;
    QTabWidget* Viewer = nullptr;
    QWidget *Units = nullptr, *Weapons = nullptr, *Formations = nullptr, *Info = nullptr, *Load = nullptr;
    QStatusBar* StatusBar = nullptr;

    // Load/Save page
    QListWidget* KobListBox = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QPushButton *OpenBtn = nullptr, *SaveBtn = nullptr, *SaveAsBtn = nullptr, *ExportBtn = nullptr,
                *Button1 = nullptr, *ExitButton = nullptr;

    // Units page
    QListWidget* UnitListBox = nullptr;
    QLabel *UnitNumLabel = nullptr, *UnitNationLabel = nullptr, *UnitClassLabel = nullptr,
           *UnitMCLabel = nullptr;
    QLineEdit *UnitnameEdit = nullptr, *UnitClassEdit = nullptr, *UnitNationEdit = nullptr,
              *UnitMCEdit = nullptr, *UnitMonthAvailEdit = nullptr, *UnitYrAvailEdit = nullptr,
              *UnitMonthUnAvailEdit = nullptr, *UnitYrUnavailEdit = nullptr, *UnitSoundByteEdit = nullptr,
              *UnitCostEdit = nullptr, *UnitCrewEdit = nullptr, *UnitSizeEdit = nullptr,
              *UnitCarryEdit = nullptr, *UnitWeightEdit = nullptr, *UnitLBMEdit = nullptr,
              *UnitSpeedEdit = nullptr, *UnitSwimEdit = nullptr, *UnitEWEdit = nullptr,
              *UnitRadioEdit = nullptr, *UnitVisionEdit = nullptr, *UnitSabotAmmoEdit = nullptr,
              *UnitHEATAmmoEdit = nullptr, *UnitFCEdit = nullptr, *UnitRFEdit = nullptr,
              *UnitStabiliserEdit = nullptr, *UnitSurviveEdit = nullptr, *UnitROFEdit = nullptr,
              *UnitSDEdit = nullptr, *UnitIconEdit = nullptr, *UnitWinterIconEdit = nullptr,
              *UnitDesertIconEdit = nullptr;
    std::array<QLineEdit*, 4> UnitWpnEdit{}, UnitWpnHEAmmoEdit{}, UnitWpnAPAmmoEdit{}, UnitWPNSoundEdit{};
    std::array<QLabel*, 4> UnitWpnNameLbl{};
    std::array<GelSpeedButton*, 4> UnitWpnPickBtn{};
    std::array<std::array<QLineEdit*, 7>, 2> UnitArmourEdit{}; // steel, HEAT
    std::array<QLineEdit*, 7> UnitERAEdit{};
    GelSpeedButton *UnitGetNationBtn = nullptr, *UnitPickUCBtn = nullptr, *UnitPickMCBtn = nullptr,
                   *LBMPickButton = nullptr;
    GelUpDown *UpDown1 = nullptr, *UpDown2 = nullptr, *UpDown3 = nullptr;
    QLabel *Label42 = nullptr, *Label58 = nullptr, *Label61 = nullptr, *Label62 = nullptr, *Label63 = nullptr,
           *LabelEW = nullptr;
    QLabel *HullImage = nullptr, *TurretImage = nullptr, *BigImage = nullptr, *LBMImage = nullptr;

    // Weapons page
    QListWidget* wpnlistbox = nullptr;
    QLabel *WeaponNumberLabel = nullptr, *WeaponClassLabel = nullptr;
    QLineEdit *WeaponNameEdit = nullptr, *WeaponClassEdit = nullptr, *WeaponAccuracyEdit = nullptr,
              *WeaponSizeEdit = nullptr, *WarheadSizeEdit = nullptr, *WeaponHEPenEdit = nullptr,
              *WeaponHEKillEdit = nullptr, *WeaponAPPenEdit = nullptr, *WeaponAPKillEdit = nullptr,
              *WeaponSabotPenEdit = nullptr, *WeaponsabotrangeEdit = nullptr, *WeaponHEATPenEdit = nullptr,
              *WeaponRangeEdit = nullptr;
    GelSpeedButton* WpnClassPickbtn = nullptr;

    // Formations page
    QListWidget* FormationListBox = nullptr;
    QLabel *FormNamelabel = nullptr, *FormNationLabel = nullptr, *FormCatLabel = nullptr,
           *FormTypeLabel = nullptr, *LabelCo = nullptr, *TotalCount = nullptr;
    QLineEdit *FormNameEdit = nullptr, *FormNationEdit = nullptr, *FormMonthAvailEdit = nullptr,
              *FormAvailEdit = nullptr, *FormMonthUnAvailEdit = nullptr, *FormUntilEdit = nullptr,
              *FormPageEdit = nullptr, *FormTypeEdit = nullptr, *FormExpModEdit = nullptr,
              *FormMoraleModEdit = nullptr;
    std::array<QLineEdit*, 10> FormSlotEdit{};
    std::array<GelSpeedButton*, 10> FormSlotPickBtn{};
    std::array<QLabel*, 10> Formslotlabel{}, FormDateLabel{}, FormTypeLabels{};
    GelSpeedButton *FormPickNationBtn = nullptr, *FormCatPickBtn = nullptr, *FormTypePickBtn = nullptr;

    // Info page
    QLineEdit* GelCommentEdit = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

  private:
    void buildMenus();
    void buildSpeedPanel(QWidget* host);
    QWidget* buildUnitsPage();
    QWidget* buildWeaponsPage();
    QWidget* buildFormationsPage();
    QWidget* buildInfoPage();
    QWidget* buildLoadPage();
    QLineEdit* makeEdit(const char* name, int maxLen, QWidget* parent);
    void pageChanged(int index);
    void fillRecordList(QListWidget* list, int count, int n, bool trimNames);
    void listClicked(QListWidget* list, int row);
    // A record page's frame: the page named pageName, its record list (named listName) on the left,
    // and the row that the page's panel joins.
    QHBoxLayout* listPageRow(QWidget* page, const QString& pageName, QListWidget** list,
                             const QString& listName);
    void showMessages(const std::vector<OobMessage>& messages);
    void conversionError(const std::string& text);
    // The end of a page's save: the error shown when the texts did not convert, else the file
    // marked changed and the page shown again from the record.
    bool finishSave(bool saved, const std::string& error, void (TSDIAppForm::*show)());
    void setStatus(const QString& text);
    void enableFileCommands(bool on);
    void afterLoad(const QString& line);
    void fillDirectoryList();
    void showIconSet(int iconNumber, bool controlsFollow);
    void refreshFindHistory();
    bool confirmDiscard();
    void step(int delta, bool tenStep);

    GelvornPrompts* prompts_;
    GelvornState st_;
    GelvornHints* hints_ = nullptr;
    TPickForm* pick_ = nullptr;
    TPasterDlg* paster_ = nullptr;
    TRenatDlg* renat_ = nullptr;
    TFormColour* colour_ = nullptr;
    TLBMBrowseForm* browser_ = nullptr;
    TFormFormSearch* search_ = nullptr;
    TmyAboutBox* about_ = nullptr;
    std::vector<std::string> history_;
    QSize minimumSize_;
    bool settingList_ = false;
    bool inTypeExit_ = false;
    bool closeConfirmed_ = false;
};
