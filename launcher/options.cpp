/*
 * Keeps the sixteen settings in s_ in step with the form and the settings file. OpenSettings has
 * to come first, then LoadSettings, which reads each value and passes most of them through the
 * same show-and-write handlers that the clicks and edits use. A handler takes the value from s_,
 * or from the edit text for the five number boxes, corrects it where it has a rule, shows it and
 * writes it through writeInt. A change of width or screen mode also runs ApplyScreen640Rule, which
 * may call those two handlers again. Once CloseSettings has run, nothing more is written.
 */
#include "launcher/options.h"
#include "platform/win/path.h"

namespace {

using C = LauncherControl;

// The two numbers differ in use: the first is what a missing key reads as, the second is what a
// reset writes. A missing ScreenWidth therefore reads as 640, while a reset stores 800.
const std::array<LauncherKey, 16> kKeys = {{
    {"Screen", "ShowIntro", true, 1, 1, C::SpeedButtonVideoOnOff},
    {"Screen", "LaunchInFullScreen", true, 1, 1, C::SpeedButtonLaunchMode},
    {"Screen", "ScreenWidth", false, 640, 800, C::SpeedButtonScreenWidth},
    {"Screen", "UseDXInWindows", true, 0, 1, C::SpeedButtonUseGDI},
    {"game", "TQTPlayer0", false, 12, 12, C::SpeedButtonPlayerOne},
    {"game", "TQTPlayer1", false, 11, 11, C::SpeedButtonPlayerTwo},
    {"game", "TQTScenarioMonth", false, 6, 6, C::SpeedButtonYrMonth},
    {"game", "TQTScenarioYear", false, 67, 67, C::SpeedButtonYrMonth},
    {"game", "ScrollSensitivity", false, 12, 12, C::EditScrollSensitivity},
    {"game", "ScrollSpeed", false, 250, 250, C::EditScrollSpeed},
    {"game", "TQTShowIDNos", true, 0, 0, C::SpeedButtonTQTShowIDNos},
    {"game", "TQTRangeCode", false, 1, 1, C::SpeedButtonTQTRangeCode},
    {"game", "TQTShotgunpercent", false, 50, 50, C::EditShotgun},
    {"game", "TQTInterfaceClick", true, 1, 1, C::SpeedButtonInterfaceClick},
    {"graphics", "Graphdelay", false, 40, 40, C::EditGraphdelay},
    {"graphics", "UnitMoveDelay", false, 50, 50, C::EditUnitMoveDelay},
}};

// These values are row numbers of kKeys, so both must keep the same order; a row inserted in only
// one of them would make handlers read and write a neighbouring key.
enum KeyIndex {
    kShowIntro,
    kFullScreen,
    kScreenWidth,
    kUseDX,
    kPlayer0,
    kPlayer1,
    kMonth,
    kYear,
    kScrollSensitivity,
    kScrollSpeed,
    kShowIDNos,
    kRangeCode,
    kShotgun,
    kInterfaceClick,
    kGraphdelay,
    kUnitMoveDelay,
};

const LauncherKey& key(KeyIndex k) {
    return kKeys[static_cast<size_t>(k)];
}

// Years are stored as offsets from 1900, so entry 0 is stored as 46 and the last entry, 74, as
// 120.
constexpr int kYearEntries = 75; // 1946..2020

} // namespace

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const ScreenSize kScreenSizes[6] = {{640, "640 x 480"},   {800, "800 x 600"},    {1024, "1024 x 768"},
                                    {1152, "1152 x 864"}, {1280, "1280 x 1024"}, {1600, "1600 x 1280"}};
const char* const kSettingsFile = "\\game data\\Zidedavi.ini";

const std::array<LauncherKey, 16>& launcherKeys() {
    return kKeys;
}

const char* launcherControlName(LauncherControl c) {
    switch (c) {
    case C::SpeedButtonVideoOnOff:
        return "SpeedButtonVideoOnOff";
    case C::SpeedButtonLaunchMode:
        return "SpeedButtonLaunchMode";
    case C::SpeedButtonScreenWidth:
        return "SpeedButtonScreenWidth";
    case C::SpeedButtonUseGDI:
        return "SpeedButtonUseGDI";
    case C::SpeedButtonPlayerOne:
        return "SpeedButtonPlayerOne";
    case C::SpeedButtonPlayerTwo:
        return "SpeedButtonPlayerTwo";
    case C::SpeedButtonYrMonth:
        return "SpeedButtonYrMonth";
    case C::EditScrollSensitivity:
        return "EditScrollSensitivity";
    case C::EditScrollSpeed:
        return "EditScrollSpeed";
    case C::SpeedButtonTQTShowIDNos:
        return "SpeedButtonTQTShowIDNos";
    case C::SpeedButtonTQTRangeCode:
        return "SpeedButtonTQTRangeCode";
    case C::EditShotgun:
        return "EditShotgun";
    case C::SpeedButtonInterfaceClick:
        return "SpeedButtonInterfaceClick";
    case C::EditGraphdelay:
        return "EditGraphdelay";
    case C::EditUnitMoveDelay:
        return "EditUnitMoveDelay";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "";
}

// Nothing is opened or read here. view and nations may be null and an empty primaryScreenWidth
// counts as width 0, but prompts is used without a check. The pointers are not owned and must
// outlive this object.
GameOptions::GameOptions(std::string root, LauncherView* view, LauncherPrompts* prompts,
                         const NationTables* nations, std::function<int()> primaryScreenWidth)
    : root_(std::move(root)), view_(view), prompts_(prompts), nations_(nations),
      primaryScreenWidth_(std::move(primaryScreenWidth)) {}

void GameOptions::OpenSettings() {
    // A refused path leaves settingsPath_ empty, yet ini_ is created all the same, so SettingsOpen
    // is true after this call in either case.
    if (!winRootPath(root_, kSettingsFile, &settingsPath_)) settingsPath_.clear();
    ini_ = std::make_unique<WinIniFile>(settingsPath_);
}

void GameOptions::writeInt(const char* section, const char* k, int32_t v) {
    // Nothing is written before the settings were read, so a value never read is never stored.
    if (!ini_ || (!loaded_ && !loading_)) return;
    if (ini_->writeInteger(section, k, v)) {
        // A successful write arms the error box again, so a later run of failures is reported
        // anew.
        writeErrorShown_ = false;
        return;
    }
    // One box for a run of failures, not one for each of the keys a handler chain writes.
    if (!writeErrorShown_) prompts_->error("Unable to write to " + ini_->path());
    writeErrorShown_ = true;
}

void GameOptions::writeFlag(const char* section, const char* k, bool v) {
    writeInt(section, k, v ? 1 : 0);
}

// editIndex and editMember must accept the same controls: editAction tests only the index before
// it uses the member pointer. The index also has to stay within the five entries of editText_.
int GameOptions::editIndex(LauncherControl edit) {
    switch (edit) {
    case C::EditScrollSensitivity:
        return 0;
    case C::EditScrollSpeed:
        return 1;
    case C::EditShotgun:
        return 2;
    case C::EditGraphdelay:
        return 3;
    case C::EditUnitMoveDelay:
        return 4;
    default:
        return -1;
    }
}

int32_t* GameOptions::editMember(LauncherControl edit) {
    switch (edit) {
    case C::EditScrollSensitivity:
        return &s_.scrollSensitivity;
    case C::EditScrollSpeed:
        return &s_.scrollSpeed;
    case C::EditShotgun:
        return &s_.shotgun;
    case C::EditGraphdelay:
        return &s_.graphDelay;
    case C::EditUnitMoveDelay:
        return &s_.unitMoveDelay;
    default:
        return nullptr;
    }
}

const std::string& GameOptions::EditText(LauncherControl edit) const {
    // Static, so that the reference returned for a control without an edit text stays valid.
    static const std::string none;
    int i = editIndex(edit);
    return i < 0 ? none : editText_[static_cast<size_t>(i)];
}

// Putting a different text into a box runs its change handler; the same text changes nothing,
// which ends the chain.
void GameOptions::putEditText(LauncherControl edit, const std::string& text) {
    int i = editIndex(edit);
    if (i < 0 || editText_[static_cast<size_t>(i)] == text) return;
    // The text is stored before the handler runs; the handler calls back into putEditText, and
    // only the equal text found there stops the recursion.
    editText_[static_cast<size_t>(i)] = text;
    if (view_) view_->setEditText(edit, text);
    editAction(edit);
}

// The view is not told of the text, as the change came from it. It hears back only when editAction
// turns the text into a different one.
void GameOptions::EditChanged(LauncherControl edit, const std::string& text) {
    int i = editIndex(edit);
    if (i < 0 || editText_[static_cast<size_t>(i)] == text) return;
    editText_[static_cast<size_t>(i)] = text;
    editAction(edit);
}

// Text that is no number falls back to the member's current value, so "abc" in a box holding 50
// becomes "50" again. With "150" in EditShotgun, v is cut to 100 and putEditText stores "100" and
// runs this method once more; that inner pass finds the text equal and writes 100, then the outer
// pass writes the same value again.
void GameOptions::editAction(LauncherControl edit) {
    int i = editIndex(edit);
    if (i < 0) return;
    int32_t* member = editMember(edit);
    KeyIndex k = kScrollSensitivity;
    // The upper limit for the boxes that do not set their own below; the two that do stop at 100.
    int32_t hi = 32000;
    switch (edit) {
    case C::EditScrollSensitivity:
        k = kScrollSensitivity, hi = 100;
        break;
    case C::EditScrollSpeed:
        k = kScrollSpeed;
        break;
    case C::EditShotgun:
        k = kShotgun, hi = 100;
        break;
    case C::EditGraphdelay:
        k = kGraphdelay;
        break;
    default:
        k = kUnitMoveDelay;
        break;
    }
    int32_t v;
    if (!winParseStrictInt(editText_[static_cast<size_t>(i)], &v)) v = *member;
    if (v < 0) v = 0;
    if (v > hi) v = hi;
    *member = v;
    putEditText(edit, std::to_string(v));
    writeInt(key(k).section, key(k).key, *member);
}

void GameOptions::ActionCheckForVideoExecute() {
    if (view_) view_->setCaption(C::SpeedButtonVideoOnOff, s_.showIntro ? "Yes" : "No");
    writeFlag(key(kShowIntro).section, key(kShowIntro).key, s_.showIntro);
}

void GameOptions::ActionCheckFullscreenExecute() {
    if (view_) view_->setCaption(C::SpeedButtonLaunchMode, s_.fullScreen ? "Full Screen" : "Windowed");
    writeFlag(key(kFullScreen).section, key(kFullScreen).key, s_.fullScreen);
    // During a load the screen mode is handled before the width has been read. Applying the rule
    // then would judge a stale width, so it waits for ActiongScreenWidthExecute.
    if (widthReadInLoad_) ApplyScreen640Rule();
}

void GameOptions::ActiongScreenWidthExecute() {
    const char* caption = nullptr;
    for (const ScreenSize& sz : kScreenSizes)
        if (sz.width == s_.screenWidth) caption = sz.caption;
    // Only exact table widths are accepted: 1000 is not rounded to 1024 but becomes 640, and the
    // corrected value is what gets written.
    if (!caption) {
        caption = kScreenSizes[0].caption;
        s_.screenWidth = 640;
    }
    if (view_) view_->setCaption(C::SpeedButtonScreenWidth, caption);
    writeInt(key(kScreenWidth).section, key(kScreenWidth).key, s_.screenWidth);
    ApplyScreen640Rule();
}

void GameOptions::ActiongUseDXInWindowsExecute() {
    if (view_) view_->setCaption(C::SpeedButtonUseGDI, s_.useDX ? "DirectX" : "GDI");
    writeFlag(key(kUseDX).section, key(kUseDX).key, s_.useDX);
}

// The caption may show a clamped id, but the id itself is written unchanged.
void GameOptions::ActiongTQTPlayer0Execute() {
    ShowPlayerNation(1, s_.player0);
    writeInt(key(kPlayer0).section, key(kPlayer0).key, s_.player0);
}

void GameOptions::ActiongTQTPlayer1Execute() {
    ShowPlayerNation(2, s_.player1);
    writeInt(key(kPlayer1).section, key(kPlayer1).key, s_.player1);
}

void GameOptions::ActionTQTShowIDNosExecute() {
    if (view_) view_->setCaption(C::SpeedButtonTQTShowIDNos, s_.showIDNos ? "Yes" : "No");
    writeFlag(key(kShowIDNos).section, key(kShowIDNos).key, s_.showIDNos);
}

void GameOptions::ActionTQTRangeCodeExecute() {
    // Any code other than 0 and 1 shows as "Hexes" and is written back as it is.
    const char* caption = s_.rangeCode == 0 ? "Yards" : s_.rangeCode == 1 ? "Metres" : "Hexes";
    if (view_) view_->setCaption(C::SpeedButtonTQTRangeCode, caption);
    writeInt(key(kRangeCode).section, key(kRangeCode).key, s_.rangeCode);
}

void GameOptions::ActiongTQTInterfaceClickExecute() {
    if (view_) view_->setCaption(C::SpeedButtonInterfaceClick, s_.interfaceClick ? "On" : "Off");
    writeFlag(key(kInterfaceClick).section, key(kInterfaceClick).key, s_.interfaceClick);
}

void GameOptions::SpeedButtonVideoOnOffClick() {
    s_.showIntro = !s_.showIntro;
    ActionCheckForVideoExecute();
}

void GameOptions::SpeedButtonLaunchModeClick() {
    s_.fullScreen = !s_.fullScreen;
    ActionCheckFullscreenExecute();
}

void GameOptions::SpeedButtonUseGDIClick() {
    s_.useDX = !s_.useDX;
    ActiongUseDXInWindowsExecute();
}

void GameOptions::SpeedButtonTQTShowIDNosClick() {
    s_.showIDNos = !s_.showIDNos;
    ActionTQTShowIDNosExecute();
}

void GameOptions::SpeedButtonInterfaceClickClick() {
    s_.interfaceClick = !s_.interfaceClick;
    ActiongTQTInterfaceClickExecute();
}

void GameOptions::SpeedButtonTQTRangeCodeClick() {
    // Cycles 0, 1, 2 and back to 0. A larger value read from the file, such as 7, also goes to 0
    // on the next click.
    s_.rangeCode += 1;
    if (s_.rangeCode > 2) s_.rangeCode = 0;
    ActionTQTRangeCodeExecute();
}

void GameOptions::SetScreenWidth(int32_t width) {
    s_.screenWidth = width;
    ActiongScreenWidthExecute();
}

// Player 1 is kept in player0 and any other value of which in player1. An id of 0 or less leaves
// the setting alone.
void GameOptions::SetPlayerNation(int which, int32_t id) {
    if (id <= 0) return;
    if (which == 1) {
        s_.player0 = id;
        ActiongTQTPlayer0Execute();
    } else {
        s_.player1 = id;
        ActiongTQTPlayer1Execute();
    }
}

// The clamp works on the local copy, so the setting keeps its value: an id of 95 is looked up as
// 91. A record that is not in use, or a null nations_, gives an empty caption.
void GameOptions::ShowPlayerNation(int which, int32_t id) {
    if (id < 1) id = 1;
    if (id > 91) id = 91;
    NationDataStruct rec;
    std::string caption;
    if (nations_ && nations_->GetNationRecord(id, &rec)) caption = rec.name;
    if (view_) view_->setCaption(which == 1 ? C::SpeedButtonPlayerOne : C::SpeedButtonPlayerTwo, caption);
}

// Entries count from 0: month entry 5 is stored as 6 and year entry 21 as 67, which is 1967. The
// entries are remembered even when they are -1, so ShowBattleDate then leaves the month out.
void GameOptions::StoreBattleDate(int monthEntry, int yearEntry) {
    monthEntry_ = monthEntry;
    yearEntry_ = yearEntry;
    // A list with nothing selected leaves its key as it was, rather than storing month 0 or year 45.
    if (monthEntry >= 0 && monthEntry < 12) {
        s_.month = monthEntry + 1;
        writeInt(key(kMonth).section, key(kMonth).key, s_.month);
    }
    if (yearEntry >= 0 && yearEntry < kYearEntries) {
        s_.year = yearEntry + 46;
        writeInt(key(kYear).section, key(kYear).key, s_.year);
    }
}

void GameOptions::ShowBattleDate() {
    std::string caption = monthEntry_ >= 0 && monthEntry_ < 12 ? kMonthNames[monthEntry_] : "";
    // The year comes from the setting and not from the list entry, so a year outside the list is
    // still shown: 130 gives 2030.
    caption += " " + std::to_string(1900 + s_.year);
    if (view_) view_->setCaption(C::SpeedButtonYrMonth, caption);
}

// Acts only on a primary screen 640 wide, where everything but 640 in full screen is replaced: 800
// in full screen brings the message and ends as 640. Without an open settings file it does
// nothing.
void GameOptions::ApplyScreen640Rule() {
    if (!ini_) return;
    int primary = primaryScreenWidth_ ? primaryScreenWidth_() : 0;
    if (primary != 640 || (s_.screenWidth == 640 && s_.fullScreen)) return;
    prompts_->message("640 screen can only be set to \n 640 wide full-screen mode", "Information");
    // Both members are set before either handler runs, because each handler comes back to this
    // rule. With both in place it returns at once; with only one set it would show the message
    // again and recurse.
    s_.fullScreen = true;
    s_.screenWidth = 640;
    ActionCheckFullscreenExecute();
    ActiongScreenWidthExecute();
}

// May be called again to refresh the form from the file, as a reset does. The handlers write while
// it runs, so corrected values go back to the file at once: a flag stored as 5 reads as true and
// is rewritten as 1. Month and year are only read here, not written back.
void GameOptions::LoadSettings() {
    WinIniFile reader(settingsPath_);
    // Lets the handlers write during the first load, when loaded_ is still false.
    loading_ = true;
    widthReadInLoad_ = false;
    auto readInt = [&](KeyIndex k) {
        return reader.readInteger(key(k).section, key(k).key, key(k).readDefault);
    };
    auto readFlag = [&](KeyIndex k) { return readInt(k) != 0; };

    s_.showIntro = readFlag(kShowIntro);
    ActionCheckForVideoExecute();
    s_.fullScreen = readFlag(kFullScreen);
    ActionCheckFullscreenExecute();
    s_.screenWidth = readInt(kScreenWidth);
    if (s_.screenWidth < 640) s_.screenWidth = 640;
    widthReadInLoad_ = true;
    ActiongScreenWidthExecute();
    s_.useDX = readFlag(kUseDX);
    ActiongUseDXInWindowsExecute();
    s_.player0 = readInt(kPlayer0);
    ActiongTQTPlayer0Execute();
    s_.player1 = readInt(kPlayer1);
    ActiongTQTPlayer1Execute();
    s_.month = readInt(kMonth);
    s_.year = readInt(kYear);
    // A month or year outside the lists selects nothing, while the value read stays in s_: month 6
    // gives entry 5, month 13 gives -1.
    monthEntry_ = s_.month >= 1 && s_.month <= 12 ? s_.month - 1 : -1;
    yearEntry_ = s_.year >= 46 && s_.year < 46 + kYearEntries ? s_.year - 46 : -1;
    if (view_) view_->setDateEntries(monthEntry_, yearEntry_);
    s_.scrollSensitivity = readInt(kScrollSensitivity);
    putEditText(C::EditScrollSensitivity, std::to_string(s_.scrollSensitivity));
    // putEditText runs the handler only when the text differs, so this call is needed for a value
    // whose text is already in the box, such as 0 on the first load. The other edit boxes follow
    // the same pattern.
    ActionScrollSensitivityExecute();
    s_.scrollSpeed = readInt(kScrollSpeed);
    putEditText(C::EditScrollSpeed, std::to_string(s_.scrollSpeed));
    ActionScrollSpeedExecute();
    s_.showIDNos = readFlag(kShowIDNos);
    ActionTQTShowIDNosExecute();
    s_.rangeCode = readInt(kRangeCode);
    ActionTQTRangeCodeExecute();
    s_.shotgun = readInt(kShotgun);
    putEditText(C::EditShotgun, std::to_string(s_.shotgun));
    ActiongTQTShotgunpercentExecute();
    s_.interfaceClick = readFlag(kInterfaceClick);
    ActiongTQTInterfaceClickExecute();
    s_.graphDelay = readInt(kGraphdelay);
    putEditText(C::EditGraphdelay, std::to_string(s_.graphDelay));
    ActionGraphdelayExecute();
    s_.unitMoveDelay = readInt(kUnitMoveDelay);
    putEditText(C::EditUnitMoveDelay, std::to_string(s_.unitMoveDelay));
    ActionUnitMoveDelayExecute();
    ShowBattleDate();
    loading_ = false;
    loaded_ = true;
}

// The values reach the form by way of the file: the factory numbers are written first, then
// LoadSettings reads them back. On a primary screen 640 wide the factory width of 800 is therefore
// turned into 640 during that load. Before a first load writeInt stores nothing, so the reset only
// loads.
void GameOptions::ActionSetDefaultsExecute() {
    if (!prompts_->askOkCancel("Do you want to apply the Factory Default Settings?", "Reset")) return;
    for (const LauncherKey& k : kKeys)
        writeInt(k.section, k.key, k.factory);
    LoadSettings();
}

void GameOptions::ActionExitExecute() {
    // The rule has to run before the file is closed, as it does nothing without ini_ and its
    // corrections could not be written.
    ApplyScreen640Rule();
    CloseSettings();
}

void GameOptions::FormClose() {
    // After ActionExitExecute the file is already closed, so the rule does not run a second time.
    if (SettingsOpen()) ApplyScreen640Rule();
}
