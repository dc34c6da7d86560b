/*
 * Turns scale sets from text into column 2 of the scale grid and back. One reader serves both
 * files and memory by taking a function that yields the next character, and saving builds the
 * whole text first, so a scale out of range stops it before the file is touched.
 */
#include "costcalc/scaleset.h"

#include <cstdio>
#include <memory>

#include "oobeditor/lib/oob_io.h"
#include "platform/win/profile.h"

namespace costcalc {

bool parseScale(std::string_view text, int* value) {
    int32_t v = 0;
    if (!winParseStrictInt(text, &v) || v < kMinScale || v > kMaxScale) return false;
    *value = v;
    return true;
}

namespace {

// The reader over any source of characters (next() gives EOF at the end).
template <typename Next> bool readScales(Next next, TextGrid& scales) {
    auto isSpace = [](int ch) {
        return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n' || ch == '\f' || ch == '\v';
    };
    for (int c = 0; c < 256; ++c) {
        int ch = next();
        while (ch != EOF && isSpace(ch))
            ch = next();
        if (ch == EOF) return false;
        std::string token;
        while (ch != EOF && !isSpace(ch)) {
            // A token of 51 characters passes; the 52nd ends the load.
            if (token.size() >= kMaxScaleToken) return false;
            token.push_back(static_cast<char>(ch));
            ch = next();
        }
        int v = 0;
        if (!parseScale(token, &v)) return false;
        scales.setCell(2, c, std::to_string(v));
    }
    return true;
}

} // namespace

bool loadScaleSet(const std::string& path, TextGrid& scales) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    return readScales([&] { return std::fgetc(f.get()); }, scales);
}

bool readScaleSetText(std::string_view text, TextGrid& scales) {
    size_t at = 0;
    // The unsigned cast keeps a byte of 0xFF apart from EOF, which is negative.
    return readScales([&] { return at < text.size() ? static_cast<unsigned char>(text[at++]) : EOF; },
                      scales);
}

bool scaleSetText(const TextGrid& scales, std::string* text) {
    text->clear();
    for (int c = 0; c < 256; ++c) {
        int32_t v = 0;
        if (!winParseStrictInt(scales.cell(2, c), &v)) v = 0;
        // On failure the text keeps the lines built so far, so callers must go by the result.
        if (v < kMinScale || v > kMaxScale) return false;
        *text += std::to_string(v);
        *text += "\r\n";
    }
    return true;
}

bool saveScaleSet(const std::string& path, const TextGrid& scales) {
    std::string text;
    return scaleSetText(scales, &text) && oobWriteFileAtomic(path, text.data(), text.size());
}

} // namespace costcalc
