#pragma once
// The editor's state outside the pages: the loaded file, its folders, the settings read at start, the
// record each page shows, the transfer records and the paste options. One instance lives in the main
// form; the dialogs get it by reference.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_buffers.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_ops.h"
#include "oobeditor/lib/oob_pages.h"

inline constexpr const char* kApplicationTitle = "Gelvorn - WinZEV V 1";
inline constexpr const char* kSettingsFileName = "RUROD.ini";
inline constexpr const char* kHelpFileName = "RURODHelp.htm";

// What the settings file gives (defaults when it or a key is missing).
struct GelvornSettings {
    int transparentColour = 240; // clamped to 0..255
    bool hints = true;           // "Hints" exactly 1
    int hintPauseMs = 3000;      // "HintDelay" x 500 when hints are on
};

// Reads the settings file at `path` (missing: every default) and fills the nation and unit class name
// tables.
GelvornSettings readinifile(const std::string& path);

// The folder of the editor's program file when the file is named "GelvornZEV" (any case, with or
// without ".exe"), with a trailing slash; otherwise the whole path, so the settings are not found.
std::string ProgramFolderOf(const std::string& programPath);
// The game root from the current folder: everything from the character before the first "GELVORN"
// (any case) on removed; the folder itself when the word does not occur or stands first.
std::string GameRootOf(const std::string& currentFolder);
// root + a relative folder, matching existing components without regard to case.
std::string RootFolder(const std::string& root, const std::string& rel);

struct GelvornState {
    std::unique_ptr<OobFile> file = std::make_unique<OobFile>(); // ObatBuffer and the records
    std::string ProgramFolder;
    std::string ObatFolder;   // the folder the nation list shows
    std::string LoadedFolder; // where the loaded file came from; Save writes there
    std::string PicturesFolder;
    std::string GraphicsFolder;
    GelvornSettings settings;
    int TransparentColour = 240;

    OobPage CurrentPage = OobPage::LoadSave;
    int CurrentWeapon = 1;
    int CurrentUnit = 1;
    int CurrentFormation = 1;
    int CurrentFormationType = 0;

    // Records changed in memory since the last load or save.
    bool Unsaved = false;

    XferUnit XferBufferUnit;
    XferWeapon XferBufferWpn;
    XferFormation XferBufferFormation;
    bool PasteArmourOnly = false;
    bool PasteAsNation = false;

    bool SearchFormOpen = false;

    OobFile& f() { return *file; }
    const OobFile& f() const { return *file; }
    bool loaded() const { return file->loaded; }
    int nation() const { return file->nation; }
};

// "obat0" + n (below 10) or "obat" + n, then " - " and the nation's name; " ? " in front when the
// file is missing.
QString KobLine(int nation, bool exists);

// Names and texts of the file are 8-bit characters.
inline QString qs(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string ss(const QString& s) {
    return s.toLatin1().toStdString();
}
