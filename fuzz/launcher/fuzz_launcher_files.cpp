// The launcher's readers: the nation names of the editor's settings file and the game's settings
// file. Any text gives names of bounded length for every nation and settings the form can show.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "fuzz/scratch.h"
#include "launcher/nations.h"
#include "launcher/options.h"

namespace {

const std::string& root() {
    static const std::string dir = [] {
        const std::string d = fuzzScratchFolder();
        mkdir((d + "/gelvorn").c_str(), 0755);
        mkdir((d + "/game data").c_str(), 0755);
        return d;
    }();
    return dir;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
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
    writeFile(root() + "/gelvorn/rurod.ini", data + 1, settings ? 0 : size - 1);
    NationTables nations;
    nations.ReadNationNames(root());
    for (int id = 1; id <= NationTables::kNationCount; ++id)
        if (nations.NationTable(id).name.size() > NationTables::kMaxNameChars) std::abort();
    const std::vector<NationListItem> items = nations.FillNationList();
    for (const NationListItem& item : items)
        if (item.id < 1 || item.id >= NationTables::kPickEntries) std::abort();
    if (!settings) return 0;

    writeFile(root() + "/game data/ZIDEDAVI.INI", data + 1, size - 1);
    NullView view;
    NoPrompts prompts;
    GameOptions options(root(), &view, &prompts, &nations, [] { return 1024; });
    options.OpenSettings();
    options.LoadSettings();
    if (options.Settings().screenWidth < 640) std::abort();
    options.ApplyScreen640Rule();
    options.CloseSettings();
    return 0;
}
