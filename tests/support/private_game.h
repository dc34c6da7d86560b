#pragma once
// A game folder of one test's own, made from the installation: the folders a game writes (saved
// games, maps, scenarios, campaigns) and the small loose files beside the programs are copies,
// everything else is linked in. Saves, the e-mail report and new maps then stay private, and the
// suites running alongside never see the installation's lists change under them.
#include <filesystem>
#include <string>
#include <system_error>

namespace gamefolderfix {

inline bool isWrittenFolder(const std::filesystem::path& name) {
    for (const char* f : {"saved games", "maps", "scenarios", "campaigns", "PBEM Games", "Tournaments"})
        if (name == f) return true;
    return false;
}

// Makes `to` (emptied first) from `from`; false with `error` set when a part could not be made.
// Files another test is writing at that moment (their hidden temporary names) are left out.
inline bool makePrivateGameFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                                  std::string* error = nullptr) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    auto fail = [&](const fs::path& p) {
        if (error) *error = p.string() + ": " + ec.message();
        return false;
    };
    if (ec) return fail(to);
    const fs::path source = fs::absolute(from, ec);
    if (ec) return fail(from);
    for (const fs::directory_entry& e : fs::directory_iterator(source, ec)) {
        const fs::path name = e.path().filename();
        if (name.string().empty() || name.string()[0] == '.') continue;
        const fs::path target = to / name;
        std::error_code kind;
        if (e.is_directory(kind) && isWrittenFolder(name)) {
            fs::create_directories(target, ec);
            if (ec) return fail(target);
            for (const fs::directory_entry& f : fs::directory_iterator(e.path(), ec)) {
                const std::string file = f.path().filename().string();
                if (file.empty() || file[0] == '.' || !f.is_regular_file(kind)) continue;
                std::error_code gone; // a file removed by its writer meanwhile is simply not copied
                fs::copy_file(f.path(), target / file, gone);
            }
            if (ec) return fail(e.path());
        } else if (e.is_regular_file(kind) && e.file_size(kind) < (1u << 20)) {
            std::error_code gone;
            fs::copy_file(e.path(), target, gone);
        } else {
            fs::create_symlink(e.path(), target, ec);
            if (ec) return fail(target);
        }
    }
    if (ec) return fail(from);
    return true;
}

} // namespace gamefolderfix
