#pragma once
// The INI text model behind profile.h, on text in memory (no files): parsing for reads and the
// line edits of a write. Kept apart so that the rules can be tested and fuzzed without a disk.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct IniKey {
    std::string name;  // as spelt in the file, trimmed
    std::string value; // trimmed, quotes kept
};
struct IniSection {
    std::string name; // as spelt in the file
    std::vector<IniKey> keys;
    // Lower-case name -> the first key of that name, made by iniParse (a model made otherwise is
    // searched in order).
    std::unordered_map<std::string, size_t> keyIndex;
    bool indexed = false;
};
struct IniModel {
    std::vector<IniSection> sections; // lines before the first header belong to no section
    std::unordered_map<std::string, size_t> sectionIndex; // as keyIndex, for the sections
    bool indexed = false;
    const IniSection* find(std::string_view section) const;
    const IniKey* find(std::string_view section, std::string_view key) const;
};

IniModel iniParse(std::string_view text);

bool iniEqualNoCase(std::string_view a, std::string_view b);
std::string iniLowered(std::string_view name); // the form the indexes hold
// The value as the string reader returns it: one pair of enclosing quotes removed.
std::string iniUnquote(std::string_view value);
// Leading-digits integer of the integer reader.
int32_t iniLeadingInt(std::string_view value);

// Text edits of a write. value std::nullopt removes the key; iniRemoveSection removes the header
// and the lines up to the next header. They return the new text of the whole file.
bool iniValidName(std::string_view section, std::string_view key);
bool iniValidValue(std::string_view value);
std::string iniSetKey(std::string_view text, std::string_view section, std::string_view key,
                      std::optional<std::string_view> value);
std::string iniRemoveSection(std::string_view text, std::string_view section);
// The same write on a model made by iniParse: afterwards *m is what iniParse gives for the text
// iniSetKey returns, so a file kept in memory need not be parsed again after each write.
void iniSetKeyInModel(IniModel* m, std::string_view section, std::string_view key, std::string_view value);
// Models compare by their sections and keys (the indexes follow from those).
bool operator==(const IniKey& a, const IniKey& b);
bool operator==(const IniSection& a, const IniSection& b);
bool operator==(const IniModel& a, const IniModel& b);
