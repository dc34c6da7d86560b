// Profile reads go through a small cache of parsed files, checked against the file's identity,
// size and time on every read so that an edit by another program is seen at once. Writes edit the
// file's own text and replace it atomically.
#include "platform/win/profile.h"
#include "platform/win/files.h"
#include "platform/win/ini_text.h"
#include "platform/win/path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace {

// Profile files are small; anything this large is not one and reads as empty.
constexpr uint64_t kMaxProfileBytes = 16u << 20;

// A parsed disk file together with the identity its text was read under. All four stat fields must
// match before load hands the model out again, so a replaced file (new inode) or an edit in place
// (new size or time) is parsed afresh.
struct CachedFile {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;
    std::shared_ptr<const IniModel> model;
};

// Guards both gCache and gMemoryFiles. rewrite takes gWriteMutex first and this one inside it,
// through memoryFile and forget; keep that order, since the reverse could deadlock.
std::mutex gCacheMutex;
std::map<std::string, CachedFile> gCache;
// Held across the whole read, edit and replace of a write, so that two writes in this process
// cannot start from the same text and lose one of the changes.
std::mutex gWriteMutex;

// One shared model without sections stands for every file that cannot be read, so callers of load
// never have to test for null.
std::shared_ptr<const IniModel> emptyModel() {
    static const std::shared_ptr<const IniModel> m = std::make_shared<IniModel>();
    return m;
}

// Profile files kept in memory in place of the disk (winUseMemoryProfile).
struct MemoryFile {
    // Belongs to the caller of winUseMemoryProfile and is read again at every load, so it must
    // stay alive until the entry is removed or given another text.
    std::string* text = nullptr;
    std::string parsed; // the text the model was made from
    std::shared_ptr<IniModel> model;
};
std::map<std::string, MemoryFile> gMemoryFiles;

// The returned pointer is used after the lock is released. A std::map keeps its elements in place
// when others are added, so it stays valid until this file's own entry is erased.
MemoryFile* memoryFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    auto it = gMemoryFiles.find(file);
    return it == gMemoryFiles.end() ? nullptr : &it->second;
}

std::shared_ptr<const IniModel> load(const std::string& file) {
    if (MemoryFile* m = memoryFile(file)) {
        // The texts are compared in full because the owner may change the string directly, without
        // passing through rewrite.
        if (!m->model || m->parsed != *m->text) {
            m->parsed = *m->text;
            m->model = std::make_shared<IniModel>(iniParse(m->parsed));
        }
        return m->model;
    }
    // Taken before the read on purpose: if the file changes in between, the newer text is stored
    // under the older identity, the next call sees a mismatch and parses again.
    struct stat st;
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return emptyModel();
    int64_t mt = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    {
        std::lock_guard<std::mutex> lock(gCacheMutex);
        auto it = gCache.find(file);
        if (it != gCache.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
            it->second.size == st.st_size && it->second.mtimeNs == mt)
            return it->second.model;
    }
    std::string text;
    if (!winReadFile(file, &text, kMaxProfileBytes)) return emptyModel();
    auto model = std::make_shared<const IniModel>(iniParse(text));
    std::lock_guard<std::mutex> lock(gCacheMutex);
    // The cache is emptied as a whole once it holds 65 files, not trimmed by age. Views still
    // holding a model keep it alive through their shared_ptr.
    if (gCache.size() > 64) gCache.clear();
    gCache[file] = CachedFile{st.st_dev, st.st_ino, st.st_size, mt, model};
    return model;
}

void forget(const std::string& file) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    gCache.erase(file);
}

// A write that has no model edit makes the next read of a memory file parse its text again.
struct NoModelEdit {
    bool operator()(IniModel*) const { return false; }
};

// Reads the current text (a missing file is empty), applies edit, writes when it changed. A file
// kept in memory whose model is current gets modelEdit too, so that the next read need not parse
// the new text again; the model is copied first while a reader still holds it.
template <typename Edit, typename ModelEdit = NoModelEdit>
bool rewrite(const std::string& file, Edit edit, ModelEdit modelEdit = {}) {
    // Locks out other writers for the rest of the function; readers do not take this mutex.
    std::lock_guard<std::mutex> lock(gWriteMutex);
    if (MemoryFile* m = memoryFile(file)) {
        // Must be worked out before the text is edited, since afterwards parsed would differ from
        // it and a current model would look stale.
        const bool current = m->model && m->parsed == *m->text;
        *m->text = edit(*m->text);
        // A count above one means that a view shares this model. Editing a copy leaves that view
        // with the values it was opened on.
        if (current && m->model.use_count() > 1) m->model = std::make_shared<IniModel>(*m->model);
        if (current && modelEdit(m->model.get()))
            m->parsed = *m->text;
        else
            m->model.reset();
        return true;
    }
    std::string text;
    struct stat st;
    bool exists = ::stat(file.c_str(), &st) == 0;
    // A failed read ends the write here. Going on would apply the edit to an empty text and
    // replace the file's real contents with the result.
    if (exists && !winReadFile(file, &text, kMaxProfileBytes)) return false;
    // errno still comes from stat, because winReadFile is not called when exists is false. Only a
    // file that is truly absent may be created; a denied folder, for example, is an error.
    if (!exists && errno != ENOENT) return false;
    std::string updated = edit(text);
    if (exists && updated == text) return true;
    bool ok = winWriteFileAtomic(file, updated);
    // Done even when the write failed, so the next read goes back to the disk instead of relying
    // on the identity check alone.
    forget(file);
    return ok;
}

} // namespace

// The model is fetched once, so all reads through one view agree with each other and later writes
// do not show in it. Open a new view to see them.
WinProfileView::WinProfileView(const std::string& file) : model_(load(file)) {}
WinProfileView::~WinProfileView() = default;

// The section refers into the model that this view holds, so use it only while the view lives. An
// unknown name still gives a usable section, whose reads return their defaults.
WinProfileSection WinProfileView::section(std::string_view name) const {
    return WinProfileSection(model_->find(name));
}

// The default covers a missing key and also an empty value, including one that is only a pair of
// quotes, as the quotes are removed before the test.
int32_t WinProfileSection::getInt(std::string_view key, int32_t def) const {
    const IniKey* k = iniFindKey(section_, key);
    if (!k) return def;
    const std::string_view v = iniUnquote(k->value);
    if (v.empty()) return def;
    return iniLeadingInt(v);
}

std::string WinProfileSection::getString(std::string_view key, std::string_view def) const {
    const IniKey* k = iniFindKey(section_, key);
    // Only a stored value loses its quotes; def is returned exactly as passed.
    return std::string(k ? iniUnquote(k->value) : def);
}

// Cuts the value to fit and always ends it with a NUL. With size 5, the value abcdefg is stored as
// abcd and 4 is returned, the count without the NUL.
uint32_t WinProfileSection::getString(std::string_view key, std::string_view def, char* buf,
                                      uint32_t size) const {
    if (!buf || size == 0) return 0;
    const IniKey* k = iniFindKey(section_, key);
    const std::string_view v = k ? iniUnquote(k->value) : def;
    const size_t n = std::min<size_t>(v.size(), size - 1);
    std::memcpy(buf, v.data(), n);
    buf[n] = '\0';
    return static_cast<uint32_t>(n);
}

bool WinProfileSection::hasKey(std::string_view key) const {
    return iniFindKey(section_, key) != nullptr;
}

int32_t winGetPrivateProfileInt(std::string_view section, std::string_view key, int32_t def,
                                const std::string& file) {
    return WinProfileView(file).getInt(section, key, def);
}

std::string winGetProfileString(std::string_view section, std::string_view key, std::string_view def,
                                const std::string& file) {
    return WinProfileView(file).getString(section, key, def);
}

uint32_t winGetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    char* buf, uint32_t size, const std::string& file) {
    if (!buf || size == 0) return 0;
    return WinProfileView(file).getString(section, key, def, buf, size);
}

bool winProfileHasKey(std::string_view section, std::string_view key, const std::string& file) {
    return WinProfileView(file).hasKey(section, key);
}

// Lists names in file order, once each, in the spelling of their first appearance: keys Speed,
// speed, Size give Speed, Size. For the second one the index answers place 0, not 1, so it is
// skipped.
std::vector<std::string> winGetPrivateProfileKeys(std::string_view section, const std::string& file) {
    std::vector<std::string> out;
    // Keeps the model alive while s points into it.
    auto m = load(file);
    const IniSection* s = m->find(section);
    if (s && s->indexed) {
        // A key is the first of its name when the index finds it.
        for (size_t i = 0; i < s->keys.size(); ++i)
            if (s->keyIndex.find(s->keys, s->keys[i].name) == i) out.push_back(s->keys[i].name);
    } else if (s)
        for (const IniKey& k : s->keys) {
            bool seen = false;
            for (const std::string& o : out)
                seen = seen || iniEqualNoCase(o, k.name);
            if (!seen) out.push_back(k.name);
        }
    return out;
}

std::vector<std::string> winGetPrivateProfileSections(const std::string& file) {
    std::vector<std::string> out;
    auto m = load(file);
    for (const IniSection& s : m->sections) {
        bool seen = false;
        for (const std::string& o : out)
            seen = seen || iniEqualNoCase(o, s.name);
        if (!seen) out.push_back(s.name);
    }
    return out;
}

bool winWritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                  const std::string& file) {
    if (!iniValidName(section, key) || !iniValidValue(value)) return false;
    return rewrite(
        file, [&](const std::string& t) { return iniSetKey(t, section, key, value); },
        [&](IniModel* m) {
            // Must make the same change as iniSetKey above. Returning true tells rewrite that
            // model and new text agree, so a difference would be served to later reads.
            iniSetKeyInModel(m, section, key, value);
            return true;
        });
}

bool winWritePrivateProfileInt(std::string_view section, std::string_view key, int32_t value,
                               const std::string& file) {
    // Room enough for the longest value, -2147483648, which needs 12 bytes with its NUL.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(value));
    return winWritePrivateProfileString(section, key, buf, file);
}

bool winDeletePrivateProfileKey(std::string_view section, std::string_view key, const std::string& file) {
    if (!iniValidName(section, key)) return false;
    // Nothing to delete counts as success. Going on to rewrite would create an empty file, since
    // it skips an unchanged text only when the file exists.
    if (!winFileExists(file)) return true;
    return rewrite(file, [&](const std::string& t) { return iniSetKey(t, section, key, std::nullopt); });
}

bool winDeletePrivateProfileSection(std::string_view section, const std::string& file) {
    // iniValidName checks a section and key together, so a fixed key fills the second place.
    if (!iniValidName(section, "x")) return false;
    if (!winFileExists(file)) return true;
    return rewrite(file, [&](const std::string& t) { return iniRemoveSection(t, section); });
}

// Accepts the whole text or nothing: blanks around it, one sign, then decimal digits or hex after
// 0x or $. So -0x10 gives -16 and $FF gives 255, while 12abc, a lone sign and a blank after the
// sign fail. On failure *out is left untouched.
bool winParseStrictInt(std::string_view t, int32_t* out) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && blank(t.back()))
        t.remove_suffix(1);
    bool neg = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        neg = t[0] == '-';
        t.remove_prefix(1);
    }
    unsigned base = 10;
    // The size test demands a digit after the prefix; a bare 0x stays decimal and fails at the x.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    } else if (t.size() > 1 && t[0] == '$') {
        base = 16;
        t.remove_prefix(1);
    }
    if (t.empty()) return false;
    int64_t n = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        n = n * base + d;
        // Checked at every digit, so n cannot overflow 64 bits however long the text is. The limit
        // is one above INT32_MAX to let -2147483648 through; the range test after the sign is
        // applied refuses the positive 2147483648.
        if (n > 0x80000000LL) return false;
    }
    if (neg) n = -n;
    if (n > INT32_MAX || n < INT32_MIN) return false;
    if (out) *out = static_cast<int32_t>(n);
    return true;
}

std::string WinIniFile::readString(std::string_view section, std::string_view key,
                                   std::string_view def) const {
    return winGetProfileString(section, key, def, path_);
}

// Stricter than WinProfileSection::getInt: a value with anything after its digits, such as 12abc,
// gives def instead of its leading number.
int32_t WinIniFile::readInteger(std::string_view section, std::string_view key, int32_t def) const {
    int32_t v;
    if (!hasKey(section, key)) return def;
    return winParseStrictInt(readString(section, key, ""), &v) ? v : def;
}

// Any nonzero number is true. Words are not understood: a value of true or yes does not parse and
// gives def.
bool WinIniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool WinIniFile::hasKey(std::string_view section, std::string_view key) const {
    return winProfileHasKey(section, key, path_);
}

bool WinIniFile::writeString(std::string_view section, std::string_view key, std::string_view value) const {
    return winWritePrivateProfileString(section, key, value, path_);
}

bool WinIniFile::writeInteger(std::string_view section, std::string_view key, int32_t value) const {
    return winWritePrivateProfileInt(section, key, value, path_);
}

bool WinIniFile::writeBool(std::string_view section, std::string_view key, bool value) const {
    return winWritePrivateProfileString(section, key, value ? "1" : "0", path_);
}

bool WinIniFile::deleteKey(std::string_view section, std::string_view key) const {
    return winDeletePrivateProfileKey(section, key, path_);
}

bool WinIniFile::eraseSection(std::string_view section) const {
    return winDeletePrivateProfileSection(section, path_);
}

// Registering a file again drops its old model, so the next read parses the new text. A null text
// removes the entry, and reads and writes of that name go to the disk again.
void winUseMemoryProfile(const std::string& file, std::string* text) {
    std::lock_guard<std::mutex> lock(gCacheMutex);
    if (text)
        gMemoryFiles[file] = MemoryFile{text, {}, nullptr};
    else
        gMemoryFiles.erase(file);
}
