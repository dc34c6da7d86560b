#pragma once
// INI profile files read and written with the private-profile rules of the platform the programs
// were written for: section and key names match without regard to case, a missing key gives the
// default, the integer reader takes leading digits and reads a non-number as 0, every write goes
// to the file at once and keeps every other line. Paths are real paths (see path.h).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct IniModel;
struct IniSection;

// Integer read: optional blanks and sign, then decimal digits (or 0x and hex digits) up to the first
// other character; "12abc" reads 12, "abc" reads 0, "-600" reads -600. A missing file, section or
// key, or an empty value, gives def.
int32_t winGetPrivateProfileInt(std::string_view section, std::string_view key, int32_t def,
                                const std::string& file);

// String read into a caller's buffer: copies at most size - 1 characters and a terminating zero,
// returns the number of characters copied. The value is trimmed and one pair of enclosing quotes is
// removed. A missing key copies def.
uint32_t winGetPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    char* buf, uint32_t size, const std::string& file);

// The same read without a length limit.
std::string winGetProfileString(std::string_view section, std::string_view key, std::string_view def,
                                const std::string& file);

// True when the section holds the key (whatever its value).
bool winProfileHasKey(std::string_view section, std::string_view key, const std::string& file);

// The readers above for many keys of one file: the file is read (or checked against the copy
// already parsed) once, when the view is made, and each look-up reads that copy. A later change of
// the file is seen by the next view. section() finds a section once for many keys of it; it reads
// the view's copy, so it lives no longer than the view.
class WinProfileSection {
  public:
    int32_t getInt(std::string_view key, int32_t def) const;
    std::string getString(std::string_view key, std::string_view def) const;
    uint32_t getString(std::string_view key, std::string_view def, char* buf, uint32_t size) const;
    bool hasKey(std::string_view key) const;

  private:
    friend class WinProfileView;
    explicit WinProfileSection(const IniSection* s) : section_(s) {}
    const IniSection* section_; // null: no such section
};

class WinProfileView {
  public:
    explicit WinProfileView(const std::string& file);
    ~WinProfileView();
    WinProfileSection section(std::string_view name) const;
    int32_t getInt(std::string_view section, std::string_view key, int32_t def) const {
        return this->section(section).getInt(key, def);
    }
    std::string getString(std::string_view section, std::string_view key, std::string_view def) const {
        return this->section(section).getString(key, def);
    }
    uint32_t getString(std::string_view section, std::string_view key, std::string_view def, char* buf,
                       uint32_t size) const {
        return this->section(section).getString(key, def, buf, size);
    }
    bool hasKey(std::string_view section, std::string_view key) const {
        return this->section(section).hasKey(key);
    }

  private:
    std::shared_ptr<const IniModel> model_;
};

// Names of the keys of a section, in file order (first spelling of each), and of all sections.
std::vector<std::string> winGetPrivateProfileKeys(std::string_view section, const std::string& file);
std::vector<std::string> winGetPrivateProfileSections(const std::string& file);

// Writes key=value: an existing key keeps its place and spelling, a new key goes after the last
// key of its section, a new section at the end of the file; the file is created when missing.
// Refuses (false) names or values that would break the line structure (line breaks, '=' in a key,
// ']' in a section), a read-only file and a missing folder. The file is replaced atomically.
bool winWritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                                  const std::string& file);
bool winWritePrivateProfileInt(std::string_view section, std::string_view key, int32_t value,
                               const std::string& file);
// Removes a key, or a whole section with its lines. Removing what is not there succeeds.
bool winDeletePrivateProfileKey(std::string_view section, std::string_view key, const std::string& file);
bool winDeletePrivateProfileSection(std::string_view section, const std::string& file);

// Keeps the profile file at this path in memory (tests, fuzzing): every read of the path parses
// *text and every write edits it, and the disk is not touched. Null gives the path back to the disk.
void winUseMemoryProfile(const std::string& file, std::string* text);

// Strict integer text: optional blanks, optional sign, decimal digits or 0x/$ and hex digits,
// optional blanks, nothing else, and within 32 bits. Used where a non-number must keep a default.
bool winParseStrictInt(std::string_view text, int32_t* out);

// An INI file object for the form programs: every read and write goes to the file at once.
// readInteger gives def for a value that is not a strict integer; readBool is readInteger != 0.
class WinIniFile {
  public:
    explicit WinIniFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
    int32_t readInteger(std::string_view section, std::string_view key, int32_t def) const;
    bool readBool(std::string_view section, std::string_view key, bool def) const;
    bool hasKey(std::string_view section, std::string_view key) const;

    bool writeString(std::string_view section, std::string_view key, std::string_view value) const;
    bool writeInteger(std::string_view section, std::string_view key, int32_t value) const;
    bool writeBool(std::string_view section, std::string_view key, bool value) const; // "1" / "0"
    bool deleteKey(std::string_view section, std::string_view key) const;
    bool eraseSection(std::string_view section) const;

  private:
    std::string path_;
};
