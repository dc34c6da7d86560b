// The launcher's readers: the nation names of the editor's settings file and the game's settings
// file. Any text gives names of bounded length for every nation and settings the form can show.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "fuzz/scratch.h"
#include "launcher/nations.h"
#include "launcher/options.h"
#include "platform/win/path.h"
#include "platform/win/profile.h"

namespace {

// The two files live in memory: the paths the launcher builds are handed to the profile layer's
// memory files, so no input is written to disk.
std::string gNations, gSettings;
std::string gNationsPath, gSettingsPath;

// Hands the two paths to the memory files afresh: the parse an input left behind is dropped, so
// that it is not counted as the next input's leak.
void useMemoryFiles() {
    winUseMemoryProfile(gNationsPath, &gNations);
    winUseMemoryProfile(gSettingsPath, &gSettings);
}

const std::string& root() {
    static const std::string dir = [] {
        const std::string d = fuzzScratchFolder();
        mkdir((d + "/gelvorn").c_str(), 0755);
        mkdir((d + "/game data").c_str(), 0755);
        if (!winRootPath(d, "\\gelvorn\\rurod.ini", &gNationsPath) ||
            !winRootPath(d, kSettingsFile, &gSettingsPath))
            std::abort();
        useMemoryFiles();
        return d;
    }();
    return dir;
}

struct NullView : LauncherView {
    void setCaption(LauncherControl, const std::string& text) override {
        if (text.size() > 4096) std::abort();
    }
    void setEditText(LauncherControl, const std::string&) override {}
    void setDateEntries(int month, int year) override {
        if (month < -1 || month > 11 || year < -1) std::abort();
    }
};

struct NoPrompts : LauncherPrompts {
    void message(const std::string&, const std::string&) override {}
    bool askYesNo(const std::string&, const std::string&) override { return false; }
    bool askOkCancel(const std::string&, const std::string&) override { return true; }
    void error(const std::string&) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    const bool settings = data[0] & 1;
    root();
    gNations.assign(reinterpret_cast<const char*>(data + 1), settings ? 0 : size - 1);
    NationTables nations;
    nations.ReadNationNames(root());
    for (int id = 1; id <= NationTables::kNationCount; ++id)
        if (nations.NationTable(id).name.size() > NationTables::kMaxNameChars) std::abort();
    const std::vector<NationListItem> items = nations.FillNationList();
    for (const NationListItem& item : items)
        if (item.id < 1 || item.id >= NationTables::kPickEntries) std::abort();
    // Every settings key the form writes edits the text and the next read parses it again; a
    // settings file of more than a few kilobytes only costs time here (the nation names and the
    // shell's targets read long files).
    if (!settings || size > 2048) {
        useMemoryFiles();
        return 0;
    }

    gSettings.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    NullView view;
    NoPrompts prompts;
    GameOptions options(root(), &view, &prompts, &nations, [] { return 1024; });
    options.OpenSettings();
    options.LoadSettings();
    if (options.Settings().screenWidth < 640) std::abort();
    options.ApplyScreen640Rule();
    options.CloseSettings();
    useMemoryFiles();
    return 0;
}
