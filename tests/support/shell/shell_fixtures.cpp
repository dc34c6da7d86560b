/*
 * Builds small game files in memory, writes them to a folder of their own, starts and stops the
 * shell on that folder, and presses its buttons through queued input lines. The usual path is
 * makeGameFolder, then startShell, then queueButtonPress, then stopShell. The shell's state is
 * global, so one shell runs at a time.
 */
#include "tests/support/shell/shell_fixtures.h"

#include "platform/gfx/gfx_files.h"
#include "platform/win/files.h"
#include "platform/syslayer/sys_test.h"
#include "shell/blockcache.h"
#include "shell/buttons.h"
#include "shell/datafile.h"
#include "shell/entry.h"
#include "shell/hints.h"
#include "shell/hooks.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/settings.h"
#include "shell/sound.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace shellfix {

// Characters 32 to 126 get a glyph; other codes keep an empty one. Three widths make text widths
// depend on the letters: the glyphs of "Will" add up to 8 + 2 + 2 + 2 = 14.
std::vector<uint8_t> makeFont() {
    std::vector<GfxGlyph> glyphs(128);
    for (int c = 32; c < 127; ++c) {
        int w = c == 'i' || c == 'l' ? 2 : c == 'W' ? 8 : 6;
        glyphs[c].width = w;
        glyphs[c].pixels.assign(static_cast<size_t>(w * 10), 0);
        // Ink goes in the left column of rows 1 to 8, leaving the top and bottom of the 10 rows
        // blank.
        for (int r = 1; r < 9; ++r)
            glyphs[c].pixels[static_cast<size_t>(r * w)] = kGfxGlyphInk; // a bar
    }
    return gfxWriteFont(10, 0, glyphs);
}

std::vector<uint8_t> makeShape(int frames, int w, int h, uint8_t colour) {
    std::vector<std::vector<uint8_t>> fs;
    for (int f = 0; f < frames; ++f) {
        // Each frame is one solid colour, so a pixel tells which frame was drawn. The colour wraps
        // past 255: 250 in frame 7 gives 1.
        std::vector<uint8_t> px(static_cast<size_t>(w * h), static_cast<uint8_t>(colour + f));
        fs.push_back(gfxEncodeImage(px.data(), w, h, w, -1, 0, 0));
    }
    return gfxWriteShapeFile(fs);
}

std::vector<uint8_t> makePalettePicture() {
    uint8_t pal[768];
    // Red equals the index, so no two entries are alike: entry 10 is 10, 245, 5.
    for (int i = 0; i < 256; ++i) {
        pal[i * 3] = static_cast<uint8_t>(i);
        pal[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        pal[i * 3 + 2] = static_cast<uint8_t>(i / 2);
    }
    uint8_t px[16] = {};
    return gfxWriteLbm(px, 4, 4, 4, pal);
}

std::vector<uint8_t> makeCursorFile(bool icon) {
    std::vector<uint8_t> f;
    auto put16 = [&](uint32_t x) {
        f.push_back(static_cast<uint8_t>(x));
        f.push_back(static_cast<uint8_t>(x >> 8));
    };
    auto put32 = [&](uint32_t x) {
        put16(x & 0xFFFF);
        put16(x >> 16);
    };
    // Header 40, pixels 4096 and mask 128 make 4264 bytes; with the 22 in front the file has 4286.
    const uint32_t payload = 40 + 32 * 32 * 4 + 32 * 4;
    put16(0);
    put16(icon ? 1 : 2);
    put16(1);
    f.push_back(32);
    f.push_back(32);
    f.push_back(0);
    f.push_back(0);
    put16(icon ? 1 : 15); // planes, or the hot spot of a cursor
    put16(icon ? 32 : 15);
    put32(payload);
    // The picture starts after the 6-byte file header and one 16-byte directory entry.
    put32(22);
    put32(40);
    put32(32);
    put32(64); // the picture and its mask
    put16(1);
    put16(32);
    // The fields above fill 16 bytes of the 40-byte picture header; these zeros fill the other 24.
    for (int i = 0; i < 6; ++i)
        put32(0);
    // The top byte makes each pixel opaque, and the low bytes hold its number, so no two pixels
    // are equal.
    for (int i = 0; i < 32 * 32; ++i)
        put32(0xFF000000u | static_cast<uint32_t>(i));
    f.insert(f.end(), 32 * 4, 0);
    return f;
}

std::vector<DamagedFile> damagedVersions(const std::vector<uint8_t>& good) {
    std::vector<uint8_t> garbage(good.size());
    // A fixed seed gives the same garbage on every run, so a failure can be repeated.
    uint32_t x = 12345;
    for (uint8_t& b : garbage) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    // The input must have at least 5 bytes, or the second cut would read past its end.
    return {{"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
            {"cut to a few bytes", std::vector<uint8_t>(good.begin(), good.begin() + 5)},
            {"same-size garbage", garbage}};
}

void writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A file that can't be opened is skipped without a word, so the caller finds it absent. Empty
    // data still makes an empty file.
    if (!f) return;
    if (!data.empty()) std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

void writeText(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string makeGameFolder(const std::string& name, const FolderOptions& o) {
    // The process id keeps test programs running side by side apart. Within one process a repeated
    // name wipes the earlier folder.
    std::string root =
        (std::filesystem::current_path() / ("shellfix_" + name + "_" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/game data");
    if (o.fonts)
        for (const char* f : {"font1", "font2", "spfont4", "spfont6", "spfont1", "spfont7", "spfont8"})
            writeFile(root + "/game data/fonts/" + f + ".dat", makeFont());
    if (o.shapes)
        for (const char* s : {"mouse", "mbmuz", "pzbut", "menubut1", "menubut2", "menubut3", "actmenu"})
            writeFile(root + "/game data/Graphics/" + s + ".shp", makeShape(10, 40, 12));
    if (o.palette) writeFile(root + "/game data/Pictures/Interface/palette.lbm", makePalettePicture());
    if (o.terrainSource) writeFile(root + "/game data/Graphics/ter00z4.shp", makeShape(3, 20, 20));
    return root;
}

namespace {
// Game folder, settings, display mode and a fresh toolkit: what every start begins with.
void prepareShell(const std::string& folder, int width) {
    setGameFolder(folder.c_str());
    readGameIni();
    // Set after the ini is read, so the caller's size replaces any size that came from it.
    gRequestedWidth = width;
    gRequestedHeight = 480;
    gFullScreenWidth = gFullScreenHeight = 0;
    setDisplayMode(true);
    resetButtonToolkit();
    resetSoundChannels();
}
} // namespace

int startShell(const std::string& folder, int width) {
    // Hooks are reset here but not in startGame: set them after startShell, but before startGame
    // if it is to use initGameState.
    resetShellHooks();
    prepareShell(folder, width);
    resetStatusLine();
    resetPaletteCycles();
    return loadGameResources();
}

void startGame(const std::string& folder, int width) {
    prepareShell(folder, width);
    if (gShellHooks.initGameState)
        gShellHooks.initGameState();
    else
        defaultInitGameState();
}

void stopShell() {
    resetButtonToolkit();
    stopAllSounds();
    stopPaletteTimer();
    stopPaletteCycling();
    freeResourceFiles();
    closeBlockCache();
    releaseSurfaces();
    resetShellHooks();
}

// Looks through the lists in the same order as queueButtonPress, so a button found here can be
// pressed on the same frame.
bool buttonShown(int id) {
    for (ButtonListRec* l = gActiveLists; l; l = l->next)
        if (findButton(l, id)) return true;
    return false;
}

bool queueButtonPress(int id) {
    for (ButtonListRec* l = gActiveLists; l; l = l->next)
        if (ButtonRec* b = findButton(l, id)) {
            // Button boxes are relative to their pane, so the pane's corner is added to the
            // centre: a pane at 100 with a button from 10 to 30 gives 120.
            const int x = gPaneRects[l->pane][0] + (b->x0 + b->x1) / 2;
            const int y = gPaneRects[l->pane][1] + (b->y0 + b->y1) / 2;
            const std::string at = std::to_string(x) + " " + std::to_string(y);
            sysQueueInputLine("move " + at);
            sysQueueInputLine("idle 2");
            sysQueueInputLine("click " + at);
            return true;
        }
    // No active list has the button, and no input was queued.
    return false;
}

} // namespace shellfix
