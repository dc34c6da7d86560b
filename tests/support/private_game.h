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

// Makes `rel` (a folder or file inside the private game folder `root`) the folder's own, for a test
// that adds or changes a file there: each folder on the way that is a link into the installation
// becomes a real folder of links to what it held, and `rel` itself, when a linked file, a copy.
// What is written there afterwards stays private; the linked files it still holds stay shared.
inline bool ownGamePart(const std::filesystem::path& root, const std::filesystem::path& rel,
                        std::string* error = nullptr) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto fail = [&](const fs::path& p) {
        if (error) *error = p.string() + ": " + ec.message();
        return false;
    };
    fs::path at = root;
    for (const fs::path& part : rel) {
        at /= part;
        if (!fs::is_symlink(at, ec)) continue;
        const fs::path shared = fs::canonical(at, ec);
        if (ec) return fail(at);
        const bool folder = fs::is_directory(shared, ec);
        fs::remove(at, ec);
        if (ec) return fail(at);
        if (!folder) {
            fs::copy_file(shared, at, ec);
            if (ec) return fail(at);
            continue;
        }
        fs::create_directory(at, ec);
        if (ec) return fail(at);
        for (const fs::directory_entry& e : fs::directory_iterator(shared, ec)) {
            fs::create_symlink(e.path(), at / e.path().filename(), ec);
            if (ec) return fail(at / e.path().filename());
        }
        if (ec) return fail(shared);
    }
    return true;
}

} // namespace gamefolderfix
