/*
 * Turns the settings file and the start-up paths into the values the editor runs with, and formats
 * a nation's list line. readinifile gives usable settings even without a file. ProgramFolderOf and
 * GameRootOf compare in upper case but cut the original string, so the spelling of the folders is
 * kept.
 */
#include "oobeditor/gui/gel_state.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "oobeditor/lib/oob_io.h"
#include "oobeditor/lib/oob_vocab.h"
#include "platform/win/path.h"
#include "platform/win/profile.h"

namespace {

std::string upper(std::string s) {
    // toupper is undefined for negative values, so a char above 127 has to pass through unsigned
    // char first.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

GelvornSettings readinifile(const std::string& path) {
    GelvornSettings s;
    const bool present = !path.empty() && std::filesystem::is_regular_file(path);
    WinIniFile ini(present ? path : std::string());
    auto readInt = [&](const char* key, int def) {
        return present ? ini.readInteger("Gelvorn", key, def) : def;
    };
    s.transparentColour = std::clamp(readInt("TransparentColour", 240), 0, 255);
    s.hints = readInt("Hints", 1) == 1;
    if (s.hints) {
        // A pause below zero or beyond a minute makes no sense for a hint; hold it there.
        const int delay = std::clamp(readInt("HintDelay", 1), 0, 120);
        // The key counts half seconds: 3 gives 1500 ms and the cap of 120 gives 60000 ms. A
        // missing key gives 500 ms; the struct's 3000 stays only when hints are off.
        s.hintPauseMs = delay * 500;
    }
    oobFillNameTables([&](const char* section, const std::string& key) -> std::optional<std::string> {
        // nullopt keeps a missing key distinct from one present with an empty value.
        if (!present || !ini.hasKey(section, key)) return std::nullopt;
        return ini.readString(section, key, "");
    });
    return s;
}

std::string ProgramFolderOf(const std::string& programPath) {
    const std::filesystem::path p(programPath);
    const std::string name = upper(p.filename().string());
    if (name == "GELVORNZEV" || name == "GELVORNZEV.EXE") {
        std::string folder = p.parent_path().string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        return folder;
    }
    return programPath;
}

std::string GameRootOf(const std::string& currentFolder) {
    const std::string up = upper(currentFolder);
    const size_t at = up.find("GELVORN");
    if (at == std::string::npos || at == 0) return currentFolder;
    // Also drops the separator before the word: "/games/GelvornZEV" gives "/games", and "/Gelvorn"
    // leaves nothing, which becomes "/".
    std::string root = currentFolder.substr(0, at - 1);
    return root.empty() ? std::string("/") : root;
}

std::string RootFolder(const std::string& root, const std::string& rel) {
    std::string out;
    if (winRootPath(root, rel, &out)) return out;
    return root + "/" + rel;
}

QString KobLine(int nation, bool exists) {
    QString line = exists ? QString() : QStringLiteral(" ? ");
    line += nation < 10 ? QStringLiteral("obat0") : QStringLiteral("obat");
    line += QString::number(nation) + QStringLiteral(" - ") + QString::fromStdString(NationName(nation));
    return line;
}
