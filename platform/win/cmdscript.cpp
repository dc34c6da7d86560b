/*
 * Reads a script file whole and cuts it into trimmed lines without comments; a separate step
 * splits one such line into its first word and the remainder.
 */
#include "platform/win/cmdscript.h"

#include <cctype>

#include "platform/win/files.h"

namespace {
bool blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

bool readCommandScript(const std::string& path, std::vector<std::string>* lines) {
    std::string data;
    // A script over 1 MiB counts as unreadable, and `lines` is then left as it was.
    if (!winReadFile(path, &data, 1u << 20)) return false;
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(pos, end - pos);
        pos = end + 1;
        // Only the end is trimmed, so an indented '#' line is kept as a command.
        while (!line.empty() && blank(line.back()))
            line.pop_back();
        if (!line.empty() && line[0] != '#') lines->push_back(std::move(line));
    }
    return true;
}

void splitCommand(const std::string& line, std::string* word, std::string* rest) {
    size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    const size_t start = i;
    while (i < line.size() && !blank(line[i]))
        ++i;
    *word = line.substr(start, i - start);
    while (i < line.size() && blank(line[i]))
        ++i;
    *rest = line.substr(i);
}
