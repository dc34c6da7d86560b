#pragma once
// The launcher's sixteen game settings: what the main form shows for each and how each change is
// written to the game's settings file at once. The form supplies a view (captions and edit texts)
// and the prompts; everything else is here so it runs without a window.
#include "launcher/nations.h"
#include "launcher/prompts.h"
#include "platform/win/profile.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class LauncherControl {
    SpeedButtonVideoOnOff,
    SpeedButtonLaunchMode,
    SpeedButtonScreenWidth,
    SpeedButtonUseGDI,
    SpeedButtonPlayerOne,
    SpeedButtonPlayerTwo,
    SpeedButtonYrMonth,
    EditScrollSensitivity,
    EditScrollSpeed,
    SpeedButtonTQTShowIDNos,
    SpeedButtonTQTRangeCode,
    EditShotgun,
    SpeedButtonInterfaceClick,
    EditGraphdelay,
    EditUnitMoveDelay,
};
const char* launcherControlName(LauncherControl c);

// One key of the settings file as the launcher handles it.
struct LauncherKey {
    const char* section;
    const char* key;
    bool flag;
    int32_t readDefault;
    int32_t factory;
    LauncherControl control;
};
// The sixteen keys in the order they are read and reset.
const std::array<LauncherKey, 16>& launcherKeys();

// The month names of the date picker, entry i = month i + 1.
extern const char* const kMonthNames[12];
// The six screen widths and their captions.
struct ScreenSize {
    int32_t width;
    const char* caption;
};
extern const ScreenSize kScreenSizes[6];
// Relative path of the settings file.
extern const char* const kSettingsFile;

class LauncherView {
  public:
    virtual ~LauncherView() = default;
    virtual void setCaption(LauncherControl c, const std::string& text) = 0;
    // Shows text in an edit box without running its change handler (the options run it).
    virtual void setEditText(LauncherControl c, const std::string& text) = 0;
    // Selects the entries of the date picker's lists (-1: nothing selected).
    virtual void setDateEntries(int monthEntry, int yearEntry) = 0;
};

// The members in the order of the form.
struct LauncherSettings {
    bool fullScreen = false;
    bool showIntro = false;
    int32_t screenWidth = 0;
    bool useDX = false;
    int32_t player0 = 0;
    int32_t player1 = 0;
    int32_t month = 0;
    int32_t year = 0;
    int32_t scrollSensitivity = 0;
    int32_t scrollSpeed = 0;
    bool showIDNos = false;
    int32_t rangeCode = 0;
    int32_t shotgun = 0;
    bool interfaceClick = false;
    int32_t graphDelay = 0;
    int32_t unitMoveDelay = 0;
};

class GameOptions {
  public:
    // primaryScreenWidth is asked each time the 640 rule runs.
    GameOptions(std::string root, LauncherView* view, LauncherPrompts* prompts, const NationTables* nations,
                std::function<int()> primaryScreenWidth);

    // Opens the settings file root + "\game data\Zidedavi.ini" (the existing spelling is used).
    void OpenSettings();
    void CloseSettings() { ini_.reset(); }
    bool SettingsOpen() const { return ini_ != nullptr; }
    const std::string& SettingsPath() const { return settingsPath_; }

    void LoadSettings();
    bool Loaded() const { return loaded_; }

    // Show-and-write handlers.
    void ActionCheckForVideoExecute();
    void ActionCheckFullscreenExecute();
    void ActiongScreenWidthExecute();
    void ActiongUseDXInWindowsExecute();
    void ActiongTQTPlayer0Execute();
    void ActiongTQTPlayer1Execute();
    void ActionTQTShowIDNosExecute();
    void ActionTQTRangeCodeExecute();
    void ActiongTQTInterfaceClickExecute();
    // Edit handlers: take the number from the edit text, clamp, show and write.
    void ActionScrollSensitivityExecute() { editAction(LauncherControl::EditScrollSensitivity); }
    void ActionScrollSpeedExecute() { editAction(LauncherControl::EditScrollSpeed); }
    void ActiongTQTShotgunpercentExecute() { editAction(LauncherControl::EditShotgun); }
    void ActionGraphdelayExecute() { editAction(LauncherControl::EditGraphdelay); }
    void ActionUnitMoveDelayExecute() { editAction(LauncherControl::EditUnitMoveDelay); }
    // The user changed the text of an edit box.
    void EditChanged(LauncherControl edit, const std::string& text);

    // Button clicks that need no dialog.
    void SpeedButtonVideoOnOffClick();
    void SpeedButtonLaunchModeClick();
    void SpeedButtonUseGDIClick();
    void SpeedButtonTQTShowIDNosClick();
    void SpeedButtonInterfaceClickClick();
    void SpeedButtonTQTRangeCodeClick();

    // What the dialogs hand back.
    void SetScreenWidth(int32_t width);          // the resolution dialog's chosen width
    void SetPlayerNation(int which, int32_t id); // nation picker closed with OK and id > 0
    void StoreBattleDate(int monthEntry, int yearEntry);
    void ShowBattleDate();
    void ShowPlayerNation(int which, int32_t id);

    void ApplyScreen640Rule();
    void ActionSetDefaultsExecute();
    // Exit: the 640 rule, then the settings file is closed.
    void ActionExitExecute();
    // The window closed from its title bar: the rule while the file is still open.
    void FormClose();

    const LauncherSettings& Settings() const { return s_; }
    int MonthEntry() const { return monthEntry_; }
    int YearEntry() const { return yearEntry_; }
    const std::string& EditText(LauncherControl edit) const;

  private:
    void writeInt(const char* section, const char* key, int32_t v);
    void writeFlag(const char* section, const char* key, bool v);
    void putEditText(LauncherControl edit, const std::string& text);
    void editAction(LauncherControl edit);
    int32_t* editMember(LauncherControl edit);
    static int editIndex(LauncherControl edit);

    std::string root_;
    std::string settingsPath_;
    LauncherView* view_;
    LauncherPrompts* prompts_;
    const NationTables* nations_;
    std::function<int()> primaryScreenWidth_;
    std::unique_ptr<WinIniFile> ini_;
    LauncherSettings s_;
    std::array<std::string, 5> editText_{"0", "0", "0", "0", "0"};
    int monthEntry_ = -1;
    int yearEntry_ = -1;
    bool loaded_ = false;
    bool loading_ = false;
    bool widthReadInLoad_ = true;
    bool writeErrorShown_ = false;
};
