#pragma once
// Generated resources for the shell's tests and a game folder that holds them.
#include <cstdint>
#include <string>
#include <vector>

namespace shellfix {

// A font of line height 10: every printable glyph 6 pixels wide, except 'i' and 'l' (2) and 'W' (8);
// the background value is 0 and the ink 9.
std::vector<uint8_t> makeFont();
// A shape file whose frames are w x h blocks of the given colours (origin 0, 0).
std::vector<uint8_t> makeShape(int frames, int w, int h, uint8_t colour = 20);
// A 4 x 4 PBM picture whose palette entry i is (i, 255 - i, i / 2).
std::vector<uint8_t> makePalettePicture();
// A 32 x 32 cursor file (or, with icon set, an icon file) holding one 32-bit picture.
std::vector<uint8_t> makeCursorFile(bool icon = false);

// The ways a data file arrives damaged: cut in half, cut to a few bytes, garbage of the same size.
struct DamagedFile {
    const char* what;
    std::vector<uint8_t> bytes;
};
std::vector<DamagedFile> damagedVersions(const std::vector<uint8_t>& good);

struct FolderOptions {
    bool palette = true;
    bool fonts = true;
    bool shapes = true;
    bool terrainSource = false; // "ter00z4.shp" with 3 frames
};

// A fresh folder under the test's working directory with "game data" and the files the start-up
// reads. Returns its path.
std::string makeGameFolder(const std::string& name, const FolderOptions& options = {});
void writeFile(const std::string& path, const std::vector<uint8_t>& data);
void writeText(const std::string& path, const std::string& text);

// Puts the shell into the state a screen expects: game folder, display mode, resources loaded.
// Returns the exit code the start-up would have given (0 = ready).
int startShell(const std::string& folder, int width = 640);
// Starts the way the game's run does: game folder, settings and display mode, then the start-up
// initialisation of the game state (the hook a program installed, else the shell's own). The hooks
// are left as the caller installed them.
void startGame(const std::string& folder, int width = 640);
void stopShell();

// Presses the button with this id of the active button lists, as a player would: the mouse goes
// over the button's centre, rests, and clicks. The input lines are queued for the screen loop that
// polls next. False (nothing queued) when no active list holds the id.
bool queueButtonPress(int id);
// True when an active button list holds the id.
bool buttonShown(int id);

} // namespace shellfix
