// oobtool: prints an order-of-battle file or writes its CSV dump, from the command line.
//   oobtool dump FILE [--nation N]
//   oobtool csv FILE [--nation N]     (the three CSV files go into the current folder)
// The nation defaults to the number in a file named obatNNN.obf. Nation and unit class names come
// from the editor's settings file "RUROD.ini" in the current folder when there is one.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_csv.h"
#include "oobeditor/lib/oob_file.h"
#include "oobeditor/lib/oob_io.h"
#include "oobeditor/lib/oob_vocab.h"
#if OOBTOOL_SETTINGS
#include "platform/win/profile.h"
#endif

namespace {

// Exit status 2 stands for a wrong command line; main returns 1 when reading or writing fails and
// 0 on success.
int usage() {
    std::fprintf(stderr, "usage: oobtool dump FILE [--nation N]\n       oobtool csv FILE [--nation N]\n");
    return 2;
}

// The nation of a file named obatNNN.obf (any letter case), or -1.
int nationFromName(const std::string& path) {
    // The folder part is dropped first, so its digits and letters play no part in the match.
    std::string name = std::filesystem::path(path).filename().string();
    // Four letters, three digits and the four-character extension make 11. The exact length keeps
    // the fixed positions used below inside the string.
    if (name.size() != 11) return -1;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.compare(0, 4, "obat") != 0 || name.compare(7, 4, ".obf") != 0) return -1;
    int n = 0;
    for (int i = 4; i < 7; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        // For obat013.obf, n goes 0, 1, 13.
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Slots are counted from 1 up to and including the maximum. A record with an empty name counts as
// unused and is skipped, but the others keep their slot number, so gaps in the printed numbers are
// normal. Classes and nations are printed as plain numbers, without the name tables.
void dump(const OobFile& f) {
    std::printf("Nation %u, comment \"%s\"\n", static_cast<unsigned>(f.nation), f.comment.c_str());
    std::printf("Weapons:\n");
    for (int i = 1; i <= oobl::kMaxWeapon; ++i) {
        const OobWeapon& w = f.weapons[i];
        if (w.name.empty()) continue;
        std::printf(
            "  %03d %-15s class %u size %u warhead %u HE %u/%u AP %u/%u accuracy %u range %u sabot %u/%u "
            "HEAT %u\n",
            i, w.name.c_str(), w.weaponClass, w.size, w.warheadSize, w.hePen, w.heKill, w.apPen, w.apKill,
            w.accuracy, w.range, w.sabotRange, w.sabotPen, w.heatPen);
    }
    std::printf("Units:\n");
    for (int i = 1; i <= oobl::kMaxUnit; ++i) {
        const OobUnit& u = f.units[i];
        if (u.name.empty()) continue;
        std::printf(
            "  %03d %-15s class %u nation %u cost %u crew %u size %u speed %u move %u weapons %u,%u,%u,%u "
            "available %u/%u to %u/%u icon %u picture %u\n",
            i, u.name.c_str(), u.classId, u.nation, u.cost, u.crew, u.size, u.speed, u.moveClass, u.weapon[0],
            u.weapon[1], u.weapon[2], u.weapon[3], u.firstMonth, u.firstYear, u.lastMonth, u.lastYear, u.icon,
            u.picture);
    }
    std::printf("Formations:\n");
    for (int i = 1; i <= oobl::kMaxFormation; ++i) {
        const OobFormation& r = f.formations[i];
        if (r.name.empty()) continue;
        std::printf("  %03d %-15s type %u page %u country %u available %u/%u to %u/%u exp %d mor %d slots", i,
                    r.name.c_str(), r.formationType, r.buyPage, r.country, r.fromMonth, r.fromYear, r.toMonth,
                    r.toYear, r.expMod, r.morMod);
        for (uint16_t s : r.slot)
            std::printf(" %u", s);
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string command = argv[1], path = argv[2];
    // The file name gives only the default; a --nation option replaces it below, and the last one
    // given wins.
    int nation = nationFromName(path);
    for (int i = 3; i < argc; ++i) {
        // When --nation is the last argument it has no value, and it falls through to the usage
        // text.
        if (std::strcmp(argv[i], "--nation") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long v = std::strtol(argv[++i], &end, 10);
            // The whole argument must be a number: "12x" leaves end at the x and is refused. A
            // value too large for long comes back as LONG_MAX and fails the upper bound.
            if (!end || *end != 0 || v < 0 || v > 999) return usage();
            nation = static_cast<int>(v);
        } else {
            return usage();
        }
    }
    if (command != "dump" && command != "csv") return usage();
    // This must come before the cast to uint16_t below, which would turn -1 into 65535.
    if (nation < 0) nation = 0;

#if OOBTOOL_SETTINGS
    // Without a settings file the name tables keep the kNoIniText entries they start with.
    std::string ini = oobFindNoCase("", "RUROD.ini");
    if (!ini.empty()) {
        WinIniFile settings(ini);
        oobFillNameTables(
            [&](const std::string& section, const std::string& key) -> std::optional<std::string> {
                // Asking for the key first tells a missing key, which becomes kNoIniText, from one
                // that is present.
                if (!settings.hasKey(section, key)) return std::nullopt;
                return settings.readString(section, key, "");
            });
    }
#endif

    // The file record lives on the heap, not the stack, and is freed on each return path.
    auto f = std::make_unique<OobFile>();
    std::string message;
    if (oobReadPath(*f, path, static_cast<uint16_t>(nation), &message) != OobStatus::Ok) {
        std::fprintf(stderr, "oobtool: %s\n", message.c_str());
        return 1;
    }
    if (command == "dump") {
        dump(*f);
        return 0;
    }
    std::vector<std::string> messages;
    int written = DumpObatCsv(*f, nation, "", &messages);
    for (const std::string& m : messages)
        std::fprintf(stderr, "oobtool: %s\n", m.c_str());
    // Messages are printed before the count is tested, so a partial failure is still explained.
    // The three names reach standard output only when all three files were written.
    if (written != 3) return 1;
    std::printf("%s\n%s\n%s\n", CsvUnitFileName(nation).c_str(), CsvWeaponFileName(nation).c_str(),
                CsvFormationFileName(nation).c_str());
    return 0;
}
