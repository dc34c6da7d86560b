// INI text rules. Lines are kept byte for byte; a write touches only the line of its key (or
// inserts one), so comments, blank lines, order and other sections survive.
#include "platform/win/ini_text.h"

#include <algorithm>
#include <array>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Names compare without regard to the case of ASCII letters (the only ones the locale folds). A
// table rather than two comparisons: every look-up folds each character of a name.
constexpr std::array<unsigned char, 256> kFold = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t;
}();
unsigned char lower(char c) {
    return kFold[static_cast<unsigned char>(c)];
}

// A header line gives its name; other lines give nothing.
bool headerName(std::string_view line, std::string_view* name) {
    std::string_view t = trim(line);
    if (t.empty() || t[0] != '[') return false;
    size_t rb = t.rfind(']');
    if (rb == std::string_view::npos || rb == 0) return false;
    *name = trim(t.substr(1, rb - 1));
    return true;
}

// A key line gives its name and value; comments and lines without '=' give nothing.
bool keyLine(std::string_view line, std::string_view* name, std::string_view* value) {
    std::string_view t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view n = trim(t.substr(0, eq));
    if (n.empty()) return false;
    *name = n;
    *value = trim(t.substr(eq + 1));
    return true;
}

// One line of the file with its own line ending ("\n", "\r\n" or none for an unterminated end).
struct RawLine {
    std::string_view body;
    std::string_view eol;
};

// The lines of a text one at a time, each with where it starts.
struct LineCursor {
    std::string_view text;
    size_t pos = 0;
    bool next(RawLine* l, size_t* start) {
        if (pos >= text.size()) return false;
        *start = pos;
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) {
            *l = {text.substr(pos), {}};
            pos = text.size();
            return true;
        }
        size_t bodyEnd = nl;
        if (bodyEnd > pos && text[bodyEnd - 1] == '\r') --bodyEnd;
        *l = {text.substr(pos, bodyEnd - pos), text.substr(bodyEnd, nl + 1 - bodyEnd)};
        pos = nl + 1;
        return true;
    }
};

std::vector<RawLine> splitLines(std::string_view text) {
    std::vector<RawLine> lines;
    LineCursor cursor{text};
    RawLine l;
    size_t start = 0;
    while (cursor.next(&l, &start))
        lines.push_back(l);
    return lines;
}

// New lines follow the file's own line ending.
std::string_view fileEol(const std::vector<RawLine>& lines) {
    for (const RawLine& l : lines)
        if (!l.eol.empty()) return l.eol;
    return "\n";
}

std::string join(const std::vector<RawLine>& lines) {
    std::string out;
    size_t n = 0;
    for (const RawLine& l : lines)
        n += l.body.size() + l.eol.size();
    out.reserve(n);
    for (const RawLine& l : lines) {
        out.append(l.body);
        out.append(l.eol);
    }
    return out;
}

} // namespace

uint32_t iniNameHash(std::string_view s) {
    uint32_t h = 2166136261u; // FNV-1a
    for (char c : s)
        h = (h ^ lower(c)) * 16777619u;
    return h;
}

void IniNameIndex::add(std::string_view name, size_t pos) {
    const std::pair<uint32_t, uint32_t> e{iniNameHash(name), static_cast<uint32_t>(pos)};
    entries.insert(std::upper_bound(entries.begin(), entries.end(), e), e);
}

bool iniEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    unsigned differ = 0; // no test per character: names found by their hash are mostly equal
    for (size_t i = 0; i < a.size(); ++i)
        differ |= lower(a[i]) ^ lower(b[i]);
    return differ == 0;
}

const IniSection* IniModel::find(std::string_view section) const {
    if (indexed) {
        const size_t i = sectionIndex.find(sections, section);
        return i == sections.size() ? nullptr : &sections[i];
    }
    for (const IniSection& s : sections)
        if (iniEqualNoCase(s.name, section)) return &s;
    return nullptr;
}

const IniKey* iniFindKey(const IniSection* s, std::string_view key) {
    if (!s) return nullptr;
    if (s->indexed) {
        const size_t i = s->keyIndex.find(s->keys, key);
        return i == s->keys.size() ? nullptr : &s->keys[i];
    }
    for (const IniKey& k : s->keys)
        if (iniEqualNoCase(k.name, key)) return &k;
    return nullptr;
}

const IniKey* IniModel::find(std::string_view section, std::string_view key) const {
    return iniFindKey(find(section), key);
}

IniModel iniParse(std::string_view text) {
    IniModel m;
    IniSection* cur = nullptr;
    for (const RawLine& l : splitLines(text)) {
        std::string_view name, value;
        if (headerName(l.body, &name)) {
            m.sections.push_back({std::string(name), {}, {}, false});
            cur = &m.sections.back();
        } else if (cur && keyLine(l.body, &name, &value)) {
            cur->keys.push_back({std::string(name), std::string(value)});
        }
    }
    // The first of each name is the one found, as a search in file order finds it: entries of one
    // hash stay in file order.
    auto index = [](IniNameIndex* idx, const auto& items) {
        idx->entries.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            idx->entries[i] = {iniNameHash(items[i].name), static_cast<uint32_t>(i)};
        std::sort(idx->entries.begin(), idx->entries.end());
    };
    index(&m.sectionIndex, m.sections);
    for (IniSection& sec : m.sections) {
        index(&sec.keyIndex, sec.keys);
        sec.indexed = true;
    }
    m.indexed = true;
    return m;
}

std::string_view iniUnquote(std::string_view v) {
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    return v;
}

int32_t iniLeadingInt(std::string_view v) {
    size_t i = 0;
    while (i < v.size() && static_cast<unsigned char>(v[i]) <= ' ')
        ++i;
    bool neg = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
    unsigned base = 10;
    if (i + 1 < v.size() && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Unsigned arithmetic wraps as the 32-bit reader does on overflow.
    uint32_t n = 0;
    for (; i < v.size(); ++i) {
        char c = v[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        n = n * base + d;
    }
    if (neg) n = 0u - n;
    return static_cast<int32_t>(n);
}

bool iniValidName(std::string_view section, std::string_view key) {
    auto clean = [](std::string_view s) {
        return s.find_first_of("\r\n") == std::string_view::npos && s.find('\0') == std::string_view::npos;
    };
    if (!clean(section) || section.find(']') != std::string_view::npos) return false;
    std::string_view k = trim(key);
    if (k.empty() || !clean(key) || key.find('=') != std::string_view::npos) return false;
    return k[0] != ';' && k[0] != '[';
}

bool iniValidValue(std::string_view value) {
    return value.find_first_of("\r\n") == std::string_view::npos;
}

namespace {

// A write of a value, spliced into the text: the same result as editing the split lines and joining
// them, without copying every line of the file into a list first (a settings form writes a key at a
// time).
std::string setKeyValue(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    const size_t firstNl = text.find('\n');
    const std::string_view eol =
        firstNl != std::string_view::npos && firstNl > 0 && text[firstNl - 1] == '\r' ? "\r\n" : "\n";
    LineCursor lines{text};
    RawLine l, last;
    size_t start = 0;
    bool found = false;
    while (lines.next(&l, &start)) {
        last = l;
        std::string_view name;
        if (headerName(l.body, &name) && iniEqualNoCase(name, section)) {
            found = true;
            break;
        }
    }
    const std::string_view wantKey = trim(key);
    std::string out;
    if (!found) {
        out.reserve(text.size() + section.size() + wantKey.size() + value.size() + 4 * eol.size() + 3);
        out.assign(text);
        if (!out.empty() && out.back() != '\n') out.append(eol);
        if (!text.empty() && !trim(last.body).empty()) out.append(eol);
        out.append("[").append(section).append("]").append(eol);
        out.append(wantKey).append("=").append(value).append(eol);
        return out;
    }
    // After the last key line of the section (or its header) when the key is not there.
    size_t insertAt = lines.pos;
    bool insertNeedsEol = l.eol.empty();
    while (lines.next(&l, &start)) {
        std::string_view name, v;
        if (headerName(l.body, &name)) break;
        if (!keyLine(l.body, &name, &v)) continue;
        if (iniEqualNoCase(name, wantKey)) {
            // Keep the spelling already in the file.
            const std::string_view lineEol = l.eol.empty() ? eol : l.eol;
            out.reserve(text.size() + value.size() + eol.size());
            out.assign(text.substr(0, start)).append(name).append("=").append(value).append(lineEol);
            out.append(text.substr(lines.pos));
            return out;
        }
        insertAt = lines.pos;
        insertNeedsEol = l.eol.empty();
    }
    out.reserve(text.size() + wantKey.size() + value.size() + 2 * eol.size() + 1);
    out.assign(text.substr(0, insertAt));
    if (insertNeedsEol) out.append(eol);
    out.append(wantKey).append("=").append(value).append(eol);
    out.append(text.substr(insertAt));
    return out;
}

} // namespace

std::string iniSetKey(std::string_view text, std::string_view section, std::string_view key,
                      std::optional<std::string_view> value) {
    if (value) return setKeyValue(text, section, key, *value);
    std::vector<RawLine> lines = splitLines(text);
    const std::string_view eol = fileEol(lines);
    std::string newLine; // must outlive the views in lines
    size_t header = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        if (headerName(lines[i].body, &name) && iniEqualNoCase(name, section)) {
            header = i;
            break;
        }
    }
    std::string_view wantKey = trim(key);
    if (header == lines.size()) {
        if (!value) return std::string(text);
        std::string out(text);
        if (!out.empty() && out.back() != '\n') out.append(eol);
        if (!lines.empty() && !trim(lines.back().body).empty()) out.append(eol);
        out.append("[").append(section).append("]").append(eol);
        out.append(wantKey).append("=").append(*value).append(eol);
        return out;
    }
    size_t lastKey = header;
    bool removed = false;
    for (size_t i = header + 1; i < lines.size(); ++i) {
        std::string_view name, v;
        if (headerName(lines[i].body, &name)) break;
        if (!keyLine(lines[i].body, &name, &v)) continue;
        if (iniEqualNoCase(name, wantKey)) {
            if (!value) {
                // Every copy goes, so that a later read does not find a second one.
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                --i;
                removed = true;
                continue;
            } else {
                // Keep the spelling already in the file.
                newLine.assign(name).append("=").append(*value);
                lines[i].body = newLine;
                if (lines[i].eol.empty()) lines[i].eol = eol;
            }
            return join(lines);
        }
        lastKey = i;
    }
    if (!value) return removed ? join(lines) : std::string(text);
    newLine.assign(wantKey).append("=").append(*value);
    if (lines[lastKey].eol.empty()) lines[lastKey].eol = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastKey + 1), RawLine{newLine, eol});
    return join(lines);
}

std::string iniRemoveSection(std::string_view text, std::string_view section) {
    std::vector<RawLine> lines = splitLines(text);
    std::vector<RawLine> kept;
    kept.reserve(lines.size());
    bool inside = false;
    for (const RawLine& l : lines) {
        std::string_view name;
        if (headerName(l.body, &name)) inside = iniEqualNoCase(name, section);
        if (!inside) kept.push_back(l);
    }
    return join(kept);
}

// Mirrors iniSetKey line by line: the first header of the name is the model's first section of it,
// and the key lines below it up to the next header are that section's keys in order. A new line
// reads back with its name trimmed and its value trimmed, whatever the line ending.
void iniSetKeyInModel(IniModel* m, std::string_view section, std::string_view key, std::string_view value) {
    const std::string_view wantKey = trim(key);
    const std::string_view wantValue = trim(value);
    IniSection* sec = nullptr;
    for (IniSection& s : m->sections)
        if (iniEqualNoCase(s.name, section)) {
            sec = &s;
            break;
        }
    if (!sec) {
        // A new header at the end of the file; its name reads back trimmed.
        m->sections.push_back({std::string(trim(section)), {}, {}, true});
        m->sectionIndex.add(m->sections.back().name, m->sections.size() - 1);
        sec = &m->sections.back();
    }
    for (IniKey& k : sec->keys)
        if (iniEqualNoCase(k.name, wantKey)) {
            k.value.assign(wantValue);
            return;
        }
    sec->keys.push_back({std::string(wantKey), std::string(wantValue)});
    sec->keyIndex.add(wantKey, sec->keys.size() - 1);
}

bool operator==(const IniKey& a, const IniKey& b) {
    return a.name == b.name && a.value == b.value;
}

bool operator==(const IniSection& a, const IniSection& b) {
    return a.name == b.name && a.keys == b.keys;
}

bool operator==(const IniModel& a, const IniModel& b) {
    return a.sections == b.sections;
}
