#pragma once
// An e-mail game between two human players for the security suites: nations 11 and 12 with
// order-of-battle files in the game folder, both passwords set, and helpers that save and load the
// e-mail slot the way the battle driver does.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/datafile.h"
#include "state/container.h"
#include "state/oob_tables.h"
#include "state/pbem.h"
#include "state/state.h"

namespace pbemfix {

inline constexpr const char* kPassword1 = "Xylophone"; // nine characters, the longest
inline constexpr const char* kPassword2 = "Quartz42";

inline std::string oobPath(const std::string& folder, int nation) {
    char name[32];
    std::snprintf(name, sizeof name, "obat%.3d.obf", nation);
    return folder + "/game data/oobs/" + name;
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::vector<uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return out;
}

inline bool contains(const std::vector<uint8_t>& hay, const std::string& needle) {
    if (needle.empty() || hay.size() < needle.size()) return false;
    for (size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (std::memcmp(hay.data() + i, needle.data(), needle.size()) == 0) return true;
    return false;
}

// Order-of-battle stand-ins: only their bytes matter to the security check.
inline void writeOobFiles(const std::string& folder) {
    for (int nation : {11, 12}) {
        std::vector<uint8_t> bytes(3000);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + nation);
        writeBytes(oobPath(folder, nation), bytes);
    }
}

// Makes folder the game folder of both the data files and the order-of-battle tables.
inline void useFolder(const std::string& folder) {
    setGameFolder(folder.c_str());
    setGameFolder(std::string(folder));
}

// Two humans, nations 11 and 12, both passwords, full security, the given phase.
inline void prepareEmailGame(int phase) {
    gEmail.sideControl = 2;
    gEmail.playerIsComputer[0] = gEmail.playerIsComputer[1] = 0;
    gEmail.controlChosen = 1;
    gSideControl = 2;
    gScenario.nation[0] = 11;
    gScenario.nation[1] = 12;
    gScenario.battlePhase = static_cast<uint8_t>(phase);
    gPBEMMode = 0;
    setPbemPassword(0, kPassword1);
    setPbemPassword(1, kPassword2);
    gEmail.passwordSet[0] = gEmail.passwordSet[1] = 1;
}

inline bool saveEmail(int slot) {
    int32_t list[kSaveChunkSlots];
    pbemEmailChunkList(list);
    return writeSaveFile(kSaveEmail, slot, 0, list);
}

inline bool loadEmail(int slot) {
    int32_t list[kSaveChunkSlots];
    pbemEmailChunkList(list);
    return readSaveFile(kSaveEmail, slot, 0, list);
}

inline std::string emailPath(const std::string& folder, int slot) {
    char name[64];
    std::snprintf(name, sizeof name, "/PBEM Games/TqEml%.3d.dat", slot);
    return folder + name;
}

} // namespace pbemfix
