// The shell's INI readers: the settings file and the sound list. Any text gives settings within their
// ranges, and no name from the sound list leads outside the sound folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/shell/fuzz_folder.h"
#include "platform/win/profile.h"
#include "shell/datafile.h"
#include "shell/settings.h"
#include "shell/sound.h"

namespace {

// Both files live in memory under the paths the shell builds for them; nothing is written to disk.
std::string gSettingsText, gSoundsText;
std::string gSettingsPath, gSoundsPath;

void settingsFile(const uint8_t* data, size_t size) {
    gSettingsText.assign(reinterpret_cast<const char*>(data), size);
    readGameIni();
    const GameSettings& s = gSettings;
    if (s.unitMoveDelay < 5) std::abort();
    if (s.scenarioMonth < 1 || s.scenarioMonth > 12) std::abort();
    if (s.scenarioYear < 49 || s.scenarioYear > 120) std::abort();
    for (uint8_t flag : {s.useWindowsCrossHair, s.useDXInWindows, s.launchInFullScreen, s.showIntro,
                         s.buildAllTer, s.debugFileOn, s.showBlastCircles, gCheatMode})
        if (flag > 1) std::abort();
    if (s.showIdNos != 0 && s.showIdNos != 1) std::abort();
}

void soundList(const uint8_t* data, size_t size) {
    gSoundsText.assign(reinterpret_cast<const char*>(data), size);
    reloadSoundList();
    for (int n = -1; n <= 256; ++n)
        (void)soundEffectExists(n);
    const std::string& ini = gSoundsPath;
    const std::string inside = fuzzdir::folder() + "/game data/sounds/";
    const WinProfileView file(ini);
    for (const std::string& section : {std::string("soundeffects"), std::string("soundtracks")}) {
        int plain = 0;
        const WinProfileSection keys = file.section(section);
        for (const std::string& key : winGetPrivateProfileKeys(section, ini)) {
            char value[260];
            keys.getString(key, "", value, sizeof value);
            // Every name that could lead elsewhere is looked up, and some plain ones: each look-up
            // asks the file system.
            const bool plainName = !std::strpbrk(value, "/\\:%~") && !std::strstr(value, "..");
            if (plainName && ++plain > 8) continue;
            std::string path;
            if (soundFilePath(value, &path) && (path.compare(0, inside.size(), inside) != 0 ||
                                                path.find('/', inside.size()) != std::string::npos))
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        setGameFolder(fuzzdir::folder().c_str());
        // The sound list is looked up as an existing file; the settings file may be missing.
        fuzzdir::write("game data/sounds/SOUNDS.INI", nullptr, 0);
        if (!resolveNewGamePath(kGameIniName, &gSettingsPath) ||
            !resolveGamePath("game data\\sounds\\SOUNDS.INI", &gSoundsPath))
            std::abort();
        winUseMemoryProfile(gSettingsPath, &gSettingsText);
        winUseMemoryProfile(gSoundsPath, &gSoundsText);
        return true;
    }();
    (void)ready;
    if (size < 1 || size > 65536) return 0;
    if (data[0] & 1)
        soundList(data + 1, size - 1);
    else
        settingsFile(data + 1, size - 1);
    // What the input parsed is freed with it, so that libFuzzer sees as many frees as allocations
    // and does not run the input a second time looking for a leak.
    reloadSoundList();
    winUseMemoryProfile(gSettingsPath, &gSettingsText);
    winUseMemoryProfile(gSoundsPath, &gSoundsText);
    return 0;
}
