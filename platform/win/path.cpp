// The one resolver of Windows-style paths. Each component is tried as spelt first (the common
// case costs one stat), then matched without regard to case against the folder's listing, which
// is cached per folder until the folder changes.
#include "platform/win/path.h"
#include "platform/win/ini_text.h"

#include <algorithm>
#include <dirent.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

struct DirListing {
    int64_t mtimeNs = 0;
    ino_t ino = 0;
    std::vector<std::string> names; // sorted, so the first match is always the same one
};

std::mutex gDirMutex;
std::map<std::string, DirListing> gDirCache;

// The first name of the folder's listing equal to name without regard to case, searched in the
// cached listing (not a copy of it).
bool findInDir(const std::string& dir, const struct stat& st, std::string_view name, std::string* found) {
    int64_t mt = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    auto search = [&](const std::vector<std::string>& names) {
        for (const std::string& n : names)
            if (iniEqualNoCase(n, name)) {
                *found = n;
                return true;
            }
        return false;
    };
    std::lock_guard<std::mutex> lock(gDirMutex);
    auto it = gDirCache.find(dir);
    if (it != gDirCache.end() && it->second.mtimeNs == mt && it->second.ino == st.st_ino)
        return search(it->second.names);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    DirListing l;
    l.mtimeNs = mt;
    l.ino = st.st_ino;
    while (struct dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") l.names.emplace_back(n);
    }
    ::closedir(d);
    std::sort(l.names.begin(), l.names.end());
    if (gDirCache.size() > 512) gDirCache.clear();
    const bool match = search(l.names);
    gDirCache[dir] = std::move(l);
    return match;
}

// The entry of dir that matches name: as spelt, else without regard to case.
bool matchEntry(const std::string& dir, std::string_view name, std::string* found) {
    std::string exact = winJoinPath(dir, name);
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) {
        found->assign(name);
        return true;
    }
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return findInDir(dir.empty() ? "." : dir, st, name, found);
}

// Splits a relative path; refuses what could leave the root.
bool splitRelative(std::string_view rel, std::vector<std::string_view>* parts) {
    if (!rel.empty() && (rel[0] == '\\' || rel[0] == '/')) return false;
    if (rel.size() >= 2 && rel[1] == ':') return false;
    if (rel.find('\0') != std::string_view::npos) return false;
    size_t pos = 0;
    while (pos <= rel.size()) {
        size_t end = rel.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view c = rel.substr(pos, end - pos);
        if (c == "..") return false;
        if (!c.empty() && c != ".") {
            if (c.find(':') != std::string_view::npos) return false; // drive or stream names
            parts->push_back(c);
        }
        pos = end + 1;
    }
    return true;
}

bool resolve(const std::string& root, std::string_view rel, bool allowNew, std::string* out) {
    std::vector<std::string_view> parts;
    if (!splitRelative(rel, &parts)) return false;
    // The usual case, every component as spelt: one lstat of the whole path tells it (its walk finds
    // each folder on the way as spelt, as the lstat of each would), and that path is the answer.
    if (!parts.empty()) {
        std::string whole = root;
        for (std::string_view c : parts)
            whole = winJoinPath(whole, c);
        struct stat st;
        if (::lstat(whole.c_str(), &st) == 0) {
            if (out) *out = std::move(whole);
            return true;
        }
    }
    std::string cur = root;
    bool missing = false;
    for (std::string_view c : parts) {
        std::string found;
        if (!missing && matchEntry(cur, c, &found)) {
            cur = winJoinPath(cur, found);
            continue;
        }
        if (!allowNew) return false;
        missing = true;
        cur = winJoinPath(cur, c);
    }
    if (out) *out = std::move(cur);
    return true;
}

} // namespace

bool winResolvePath(const std::string& root, std::string_view rel, std::string* out) {
    return resolve(root, rel, false, out);
}

bool winResolveNewPath(const std::string& root, std::string_view rel, std::string* out) {
    return resolve(root, rel, true, out);
}

bool winRootPath(const std::string& root, std::string_view rootRelative, std::string* out) {
    if (!rootRelative.empty() && (rootRelative[0] == '\\' || rootRelative[0] == '/'))
        rootRelative.remove_prefix(1);
    return resolve(root, rootRelative, true, out);
}

std::string winJoinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (out.empty()) return std::string(name);
    if (out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

std::string winPathFolder(std::string_view path) {
    size_t s = path.rfind('/');
    if (s == std::string_view::npos) return ".";
    if (s == 0) return "/";
    return std::string(path.substr(0, s));
}

std::string winPathName(std::string_view path) {
    size_t s = path.rfind('/');
    return std::string(s == std::string_view::npos ? path : path.substr(s + 1));
}
