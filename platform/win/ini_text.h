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

// Finds the first item of a name without regard to case and without copying the name asked for:
// each item's case-folded hash with its place, sorted, so that items of one hash keep file order.
struct IniNameIndex {
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    // For an item placed after every item indexed so far.
    void add(std::string_view name, size_t pos);
    // The place of the first item of items named name, or items.size().
    template <typename Item> size_t find(const std::vector<Item>& items, std::string_view name) const;
};

struct IniSection {
    std::string name; // as spelt in the file
    std::vector<IniKey> keys;
    IniNameIndex keyIndex; // made by iniParse (a model made otherwise is searched in order)
    bool indexed = false;
};
struct IniModel {
    std::vector<IniSection> sections; // lines before the first header belong to no section
    IniNameIndex sectionIndex;        // as keyIndex, for the sections
    bool indexed = false;
    const IniSection* find(std::string_view section) const;
    const IniKey* find(std::string_view section, std::string_view key) const;
};

// The first key of the name in a section (none in no section).
const IniKey* iniFindKey(const IniSection* s, std::string_view key);

IniModel iniParse(std::string_view text);

bool iniEqualNoCase(std::string_view a, std::string_view b);
uint32_t iniNameHash(std::string_view name); // the same for names that differ only in case
// The value as the string reader returns it: one pair of enclosing quotes removed (a view into
// value).
std::string_view iniUnquote(std::string_view value);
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

template <typename Item>
size_t IniNameIndex::find(const std::vector<Item>& items, std::string_view name) const {
    const uint32_t h = iniNameHash(name);
    size_t lo = 0, hi = entries.size();
    while (lo < hi) { // the first entry of hash h
        const size_t mid = lo + (hi - lo) / 2;
        if (entries[mid].first < h)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (; lo < entries.size() && entries[lo].first == h; ++lo)
        if (iniEqualNoCase(items[entries[lo].second].name, name)) return entries[lo].second;
    return items.size();
}
