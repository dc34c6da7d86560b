/*
 * Starts the program, runs it and shuts it down, and passes window messages on to the button code.
 * gameMain fills a ProgramShell, and runProgramShell brings up media, settings, the system layer,
 * surfaces and the window, in that order, before calling its run function. runGame then sets up
 * the game's resources, runs the main menu and releases what was loaded. Keys and mouse presses
 * reach the screens through shared input state that the window procedure updates. A flag guards
 * the system layer's shutdown, because more than one exit path leads to it.
 */
#include "shell/entry.h"

#include "platform/media/media.h"
#include "platform/syslayer/syslayer.h"
#include "shell/blockcache.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/sysglue.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

void* gMainWindow = nullptr;
uint8_t gSystemLayerClosed = 0;

namespace {

bool gIdleTimerSet = false;
constexpr uint32_t kIdleTimerId = 8;
// Keys whose key-down is followed by a character message: the two are one press.
bool producesChar(uint32_t vk) {
    // Covers Backspace, Tab, Enter, Esc, Space, digits, letters, the number pad and punctuation.
    // Arrow and function keys fall outside, so their key-down stands alone.
    return vk == 0x08 || vk == 0x09 || vk == 0x0D || vk == 0x1B || vk == 0x20 || (vk >= 0x30 && vk <= 0x39) ||
           (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x60 && vk <= 0x6F) || (vk >= 0xBA && vk <= 0xC0) ||
           (vk >= 0xDB && vk <= 0xDF);
}

void idleTick(uint32_t) {}

// The leading separator is removed because the resolver takes a path relative to the game folder.
// The result is empty when the path cannot be resolved.
std::string gamePath(const char* rootRelative) {
    std::string real;
    std::string folder = gGameFolder;
    std::string rel = rootRelative;
    if (!rel.empty() && (rel[0] == '\\' || rel[0] == '/')) rel.erase(0, 1);
    if (!resolveGamePath(rel.c_str(), &real)) return std::string();
    return real;
}

} // namespace

// Key messages end here with 0; mouse and sound messages are noted and still go on to the default
// procedure. With oneStepAtMost, repeats of a held arrow do not pile up: three unread key-downs
// leave the counter at 1 instead of 3.
intptr_t shellInputWindowProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam,
                              bool oneStepAtMost) {
    switch (msg) {
    case SYS_WM_KEYDOWN: {
        uint32_t vk = static_cast<uint32_t>(wParam) & 0xFF;
        const auto step = [oneStepAtMost](int32_t& c) {
            if (!oneStepAtMost)
                ++c;
            else if (c <= 0)
                c = 1;
        };
        if (vk == SYS_VK_RIGHT) step(gScrollKeys[0]);
        if (vk == SYS_VK_LEFT) step(gScrollKeys[1]);
        if (vk == SYS_VK_UP) step(gScrollKeys[2]);
        if (vk == SYS_VK_DOWN) step(gScrollKeys[3]);
        recordKeyDown(static_cast<int16_t>(vk), producesChar(vk));
        return 0;
    }
    case SYS_WM_CHAR:
        recordKeyChar(static_cast<int16_t>(wParam & 0xFF));
        return 0;
    case SYS_WM_MOUSEMOVE:
        gMouseX = sysParamX(lParam);
        gMouseY = sysParamY(lParam);
        break;
    case SYS_WM_LBUTTONDOWN:
    case SYS_WM_RBUTTONDOWN:
    case SYS_WM_MBUTTONDOWN:
        // Set before handleMouseButton, which copies the position as the place of the click.
        gMouseX = sysParamX(lParam);
        gMouseY = sysParamY(lParam);
        handleMouseButton(msg == SYS_WM_LBUTTONDOWN, msg == SYS_WM_RBUTTONDOWN, msg == SYS_WM_MBUTTONDOWN);
        break;
    default:
        if (msg >= SYS_WM_SOUND_FIRST && msg <= SYS_WM_SOUND_LAST)
            drainSoundEvents(static_cast<int>(msg - SYS_WM_SOUND_FIRST));
        break;
    }
    return sysDefWindowProc(window, msg, wParam, lParam);
}

intptr_t mainWindowProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return shellInputWindowProc(window, msg, wParam, lParam, false);
}

void shutDownSystemLayer() {
    if (gSystemLayerClosed) return;
    // Set before the call, so that a second request, even one made during the shutdown, returns at
    // once.
    gSystemLayerClosed = 1;
    shellSysShutdown();
}

// Handed to shellSysStartup. It takes the same steps as shutDownMedia, then ends the process, so
// it does not return.
void exitCallback() {
    stopAllSounds();
    if (gComReady) mediaShutdown();
    shutDownSystemLayer();
    std::exit(0);
}

void shutDownMedia() {
    stopAllSounds();
    if (gComReady) mediaShutdown();
    shutDownSystemLayer();
}

void startIdleTimer() {
    gIdleTimerSet = shellSetTimer(kIdleTimerId, 1000, idleTick);
}

void stopTimers() {
    if (gIdleTimerSet) shellKillTimer(kIdleTimerId);
    gIdleTimerSet = false;
}

void releaseScreenResources() {
    setHintBox(gLayout[4].x0, gLayout[4].y0, gLayout[4].x1, gLayout[4].y1);
    stopPaletteTimer();
    freeResourceFiles();
    closeBlockCache();
    releaseSurfaces();
}

void showErrorBox(const char* caption, const char* text) {
    // Cycling is resumed only if it was running, so showing a box does not switch it on.
    bool cycling = paletteCyclingOn();
    if (cycling) stopPaletteCycling();
    shellMessageBox(caption, text);
    if (cycling) startPaletteCycling();
}

void defaultInitGameState() {
    resetStatusLine();
    initGameResources();
    shellSysOptionValue(startPaletteTimer() ? 1 : 0);
    readGameIniGame();
    // The built-in ranges stand for every range the cycling file does not set.
    resetPaletteCycles();
    readCycleFile();
}

void runGame() {
    shellSysOption(3, 0);
    setDisplayMode(gSettings.launchInFullScreen != 0);
    shellSysOptionValue(shellSysOption(7, gSettings.useDXInWindows));
    if (gShellHooks.initGameState)
        gShellHooks.initGameState();
    else
        defaultInitGameState();
    shellServiceMessages();
    startIdleTimer();
    // Catching here lets the timers be stopped and the resources released after a failure too.
    try {
        if (gShellHooks.runMainMenu) gShellHooks.runMainMenu();
    } catch (...) {
        // The main menu's failures end the run as a normal return does.
    }
    stopTimers();
    releaseScreenResources();
}

// readSettings and run are called unchecked and must be set; afterWindow may be null. The result
// is 0 on success and failure alike.
int runProgramShell(const ProgramShell& p) {
    gComReady = mediaInit() ? 1 : 0;
    shellScreenMetrics(&gFullScreenWidth, &gFullScreenHeight, &gFrameWidth);
    char cwd[260];
    // Must come before the first gamePath call below, which resolves against this folder.
    setGameFolder(getcwd(cwd, sizeof cwd) ? cwd : ".");
    p.readSettings();
    if (!shellSysStartup(p.caption, exitCallback)) return 0;
    if (gSettings.useWindowsCrossHair) {
        shellUseSystemCross(1);
    } else {
        shellLoadCursorFile(1, gamePath("\\game data\\pictures\\interface\\Gunsight.cur").c_str());
        shellLoadCursorFile(0, gamePath("\\game data\\pictures\\interface\\arrow.cur").c_str());
        shellLoadCursorFile(2, gamePath("\\game data\\pictures\\interface\\hourglass.cur").c_str());
    }
    gScreenWidth = gSettings.screenWidth;
    gScreenHeight = 480;
    shellSetScreenSizes(&gScreenWidth, &gScreenHeight, &gPlayAreaX, &gPlayAreaY);
    // Copied after shellSetScreenSizes, which gets the addresses and so may change the sizes.
    gRequestedWidth = gScreenWidth;
    gRequestedHeight = gScreenHeight;
    layoutScreen();
    createSurfaces();
    if (!shellSysCreateMainWindow(p.caption,
                                  gamePath("\\game data\\pictures\\interface\\small.ico").c_str())) {
        shutDownSystemLayer();
        return 0;
    }
    gMainWindow = shellMainWindow();
    // Runs before the program's window procedure is installed, so input during it does not reach
    // the button code by that route.
    if (p.afterWindow) p.afterWindow();
    shellSysSetWindowProc(p.windowProc);
    resetSoundChannels();
    p.run();
    shutDownMedia();
    return 0;
}

int gameMain() {
    ProgramShell p;
    p.caption = kGameCaption;
    p.readSettings = readGameIni;
    p.windowProc = mainWindowProc;
    p.afterWindow = [] {
        if (gSettings.showIntro) playIntroCutscene("game data\\pictures\\interface\\splash.jpg");
    };
    p.run = runGame;
    return runProgramShell(p);
}

// Returns 0 without playing when media did not start, or when the name is null or cannot be
// resolved.
int playIntroCutscene(const char* file) {
    if (!gComReady || !file) return 0;
    std::string path;
    if (!resolveGamePath(file, &path)) return 0;
    return mediaPlayIntro(path, kMediaIntroMaxMs);
}

int startPictureAnimation(int, int, int, int, int) {
    return 0;
}
int pollPictureAnimation(int, int) {
    return 0;
}
void stopPictureAnimation() {}
