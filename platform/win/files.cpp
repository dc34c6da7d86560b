// File services on POSIX calls. Writers go through a temporary file in the target's folder and a
// rename, so a reader never sees half a file and a failed write leaves the old one whole.
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

int64_t statMtimeNs(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// Closes a descriptor and removes a temporary file unless it was kept.
struct TempFile {
    std::string path;
    // -1 means there is nothing to close; finishTemp puts it back after its own close, so the
    // destructor cannot close the number a second time.
    int fd = -1;
    bool keep = false;
    ~TempFile() {
        // The caller reads errno for the reason of a failed write: the clean-up keeps it.
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
        errno = err;
    }
};

// The temporary sits beside the target because rename works only within one file system. mkstemp
// writes the final name over the X's, so it needs a writable, terminated copy of the path.
bool openTemp(const std::string& target, TempFile* t) {
    std::string dir = winPathFolder(target);
    std::string name = winPathName(target);
    t->path = winJoinPath(dir, "." + name + ".tmpXXXXXX");
    std::vector<char> buf(t->path.begin(), t->path.end());
    buf.push_back('\0');
    t->fd = ::mkstemp(buf.data());
    if (t->fd < 0) {
        // No file was made, so the destructor must find no name to unlink.
        t->path.clear();
        return false;
    }
    t->path.assign(buf.data());
    return true;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a call broken
// off by a signal is repeated.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// A target that exists must be an ordinary file that its owner may write.
bool targetWritable(const std::string& path, struct stat* st, bool* exists) {
    *exists = ::stat(path.c_str(), st) == 0;
    // A missing target is fine, as it will be created. A missing folder gives ENOENT too and
    // passes here; openTemp then fails on it.
    if (!*exists) return errno == ENOENT;
    if (!S_ISREG(st->st_mode)) {
        errno = EISDIR;
        return false;
    }
    // rename needs write permission on the folder, not on the file it replaces, so without this
    // test a read-only file would be replaced.
    if (!(st->st_mode & S_IWUSR)) {
        errno = EACCES;
        return false;
    }
    return true;
}

// The order matters: mode and data are settled and flushed before the rename gives them the
// target's name. On any failure `keep` stays false and the destructor removes the temporary,
// leaving the target as it was.
bool finishTemp(TempFile* t, const std::string& target, mode_t mode) {
    if (::fchmod(t->fd, mode) != 0) return false;
    if (::fsync(t->fd) != 0) return false;
    // close can report a late write error, so its result counts. The descriptor is given up either
    // way.
    if (::close(t->fd) != 0) {
        t->fd = -1;
        return false;
    }
    t->fd = -1;
    if (::rename(t->path.c_str(), target.c_str()) != 0) return false;
    t->keep = true;
    return true;
}

} // namespace

const char* winWriteFailureReason(int err) {
    switch (err) {
    case ENOSPC:
    case EDQUOT:
        return "the disk is full";
    case EROFS:
        return "the disk is read-only";
    case EACCES:
    case EPERM:
        return "the file or its folder is read-only";
    case EISDIR:
        return "a folder stands in its place";
    case ENOENT:
    case ENOTDIR:
        return "its folder cannot be made";
    default:
        // strerror's text may be overwritten by a later call, so use it before asking again.
        return err ? std::strerror(err) : "the write failed";
    }
}

// Walks both texts once and remembers only the latest '*'. On a mismatch that star swallows one
// more character and matching resumes behind it. "*b" on "abb": the star first takes nothing, then
// "a", which matches the first 'b' but leaves one over, then "ab", and the last 'b' fits.
bool winMatchPattern(std::string_view pattern, std::string_view name) {
    // Through the loop below, "*.*" would demand a dot in the name.
    if (pattern == "*" || pattern == "*.*") return true;
    size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty run; anything else left over means the name was too
    // short.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<WinFindData> winFindFiles(const std::string& folder, std::string_view pattern) {
    std::vector<WinFindData> out;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return out;
    int dfd = ::dirfd(d);
    while (struct dirent* e = ::readdir(d)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!winMatchPattern(pattern, name)) continue;
        WinFindData f;
        f.name.assign(name);
        f.hidden = name[0] == '.';
        struct stat st;
        // Looked up relative to the open folder, following links. An entry that cannot be
        // examined, such as a dangling link, is still listed, with size and time 0.
        if (::fstatat(dfd, e->d_name, &st, 0) == 0) {
            f.directory = S_ISDIR(st.st_mode);
            f.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
            f.mtimeNs = statMtimeNs(st);
        }
        out.push_back(std::move(f));
    }
    ::closedir(d);
    // A name that begins another comes first. Names that differ only in case fall back to byte
    // order, "A" before "a", so the result never depends on the order readdir gave.
    std::sort(out.begin(), out.end(), [](const WinFindData& a, const WinFindData& b) {
        const std::string &x = a.name, &y = b.name;
        for (size_t i = 0; i < x.size() && i < y.size(); ++i) {
            char cx = lower(x[i]), cy = lower(y[i]);
            if (cx != cy) return cx < cy;
        }
        if (x.size() != y.size()) return x.size() < y.size();
        return x < y;
    });
    return out;
}

std::vector<WinFindData> winFindFilesPath(const std::string& folderAndPattern) {
    return winFindFiles(winPathFolder(folderAndPattern), winPathName(folderAndPattern));
}

bool winCopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    struct stat src;
    if (::stat(from.c_str(), &src) != 0 || !S_ISREG(src.st_mode)) return false;
    struct stat dst;
    bool exists = false;
    if (!targetWritable(to, &dst, &exists)) return false;
    if (exists && failIfExists) return false;
    // Copying a file onto itself would read the file being replaced; it is already there.
    if (exists && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) return !failIfExists;
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    TempFile t;
    bool ok = openTemp(to, &t);
    char buf[1 << 16];
    while (ok) {
        ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ok = false;
        // Leaves both at the end of the file (0) and on an error, which has just cleared `ok`.
        if (r <= 0) break;
        ok = writeAll(t.fd, buf, static_cast<size_t>(r));
    }
    ::close(in);
    if (!ok) return false;
    // Set after the last write, which would move the modification time, and before finishTemp
    // closes the descriptor.
    struct timespec times[2] = {src.st_atim, src.st_mtim};
    if (::futimens(t.fd, times) != 0) return false;
    return finishTemp(&t, to, src.st_mode & 07777);
}

bool winFileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool winIsDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool winIsRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool winFileSize(const std::string& path, uint64_t* size) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (size) *size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool winGetFileTime(const std::string& path, int64_t* mtimeNs) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return false;
    if (mtimeNs) *mtimeNs = statMtimeNs(st);
    return true;
}

bool winSetFileTime(const std::string& path, int64_t mtimeNs) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is.
    times[0].tv_nsec = UTIME_OMIT;
    int64_t sec = mtimeNs / 1'000'000'000, ns = mtimeNs % 1'000'000'000;
    // Division rounds toward zero, but tv_nsec must lie in 0..999,999,999. For -1 ns, sec 0 and ns
    // -1 become sec -1 and ns 999,999,999.
    if (ns < 0) {
        ns += 1'000'000'000;
        --sec;
    }
    times[1].tv_sec = static_cast<time_t>(sec);
    times[1].tv_nsec = static_cast<long>(ns);
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

bool winCreateDirectory(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0;
}

bool winCreateDirectories(const std::string& path) {
    if (path.empty()) return false;
    // Makes each prefix that ends before a '/' or at the end: "a/b" gives "a", then "a/b".
    // Starting at 1 keeps a leading '/' from yielding an empty part.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir says when a plain file has the name, so the end result is checked.
    return winIsDirectory(path);
}

bool winDeleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool winReadFile(const std::string& path, std::string* data, uint64_t maxBytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    std::string buf;
    buf.reserve(static_cast<size_t>(st.st_size));
    char chunk[1 << 16];
    bool ok = true;
    for (;;) {
        ssize_t r = ::read(fd, chunk, sizeof chunk);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) ok = false;
        if (r <= 0) break;
        // Checked again while reading, since the file may grow after fstat or hold more than the
        // size it reported.
        if (buf.size() + static_cast<size_t>(r) > maxBytes) {
            ok = false;
            break;
        }
        buf.append(chunk, static_cast<size_t>(r));
    }
    ::close(fd);
    // `*data` changes only on full success; a null `data` just tests that the file can be read.
    if (ok && data) *data = std::move(buf);
    return ok;
}

bool winWriteFileAtomic(const std::string& path, std::string_view data) {
    struct stat st;
    bool exists = false;
    if (!targetWritable(path, &st, &exists)) return false;
    TempFile t;
    if (!openTemp(path, &t)) return false;
    if (!writeAll(t.fd, data.data(), data.size())) return false;
    // mkstemp creates files that only the owner can open, so the mode is set outright: the
    // replaced file's own bits, or 0644 for a new one, whatever the umask.
    return finishTemp(&t, path, exists ? (st.st_mode & 07777) : 0644);
}
