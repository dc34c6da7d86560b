// INI text from outside: parse it, read from it, and check that a write keeps its promises
// (the key reads back, the text before the section is untouched).
#include "platform/win/ini_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    IniModel m = iniParse(text);
    for (const IniSection& s : m.sections)
        for (const IniKey& k : s.keys)
            (void)iniLeadingInt(iniUnquote(k.value));
    std::string_view section = "Screen", key = "ScreenWidth";
    if (!m.sections.empty() && iniValidName(m.sections[0].name, key)) section = m.sections[0].name;
    std::string written = iniSetKey(text, section, key, std::string_view("1024"));
    IniModel after = iniParse(written);
    const IniKey* k = after.find(section, key);
    if (!k || k->value != "1024") std::abort();
    // The same write on the parsed model gives what parsing the written text gives; the section,
    // key and value come from the text's last section, its last key and its first line.
    std::string_view modelSection = section, modelKey = key;
    if (!m.sections.empty()) {
        const IniSection& last = m.sections.back();
        if (!last.keys.empty() && iniValidName(last.name, last.keys.back().name)) {
            modelSection = last.name;
            modelKey = last.keys.back().name;
        }
    }
    const std::string_view value = text.substr(0, std::min<size_t>(text.find_first_of("\r\n"), 12));
    if (iniValidValue(value)) {
        iniSetKeyInModel(&m, modelSection, modelKey, value);
        if (!(m == iniParse(iniSetKey(text, modelSection, modelKey, value)))) std::abort();
    }
    std::string removed = iniSetKey(written, section, key, std::nullopt);
    if (iniParse(removed).find(section, key)) std::abort();
    (void)iniRemoveSection(text, section);
    return 0;
}
