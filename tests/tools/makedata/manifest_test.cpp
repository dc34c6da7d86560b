// The built "game data" tree against data/manifest.txt: every listed file is there and loads with
// the game's own readers, and every listed frame of a shape file exists with a sensible size.
#include "tests/support/paths.h"

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_files.h"
#include "platform/image/image.h"
#include "platform/win/files.h"
#include "platform/win/ini_text.h"
#include "platform/win/path.h"
#ifdef TQZ_HAVE_SYSLAYER
#include "platform/syslayer/syslayer.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

namespace {

// Manifest lines become rows, and each row's file is read whole into memory and passed to a check
// chosen by its extension, which answers with a reason or with an empty string. The parsed rows
// serve two tests: one opens and decodes the files, the other compares the paths as a set with the
// builder's list. A third test walks the built folder itself and does not use the manifest. Paths
// are lowercased before they are compared, so a difference in case alone never counts as a
// different file.
struct Row {
    std::string path;
    std::vector<int> frames;
    int line = 0;
};

// Carriage returns are cut too, so a manifest with Windows line ends parses the same; a line of
// blanks gives an empty string.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
    // The cast to unsigned char matters because tolower is undefined for negative values, which a
    // plain char above 127 can have.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Only the string is lowercased, so the tail must be passed in lower case or it never matches.
bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    return s.size() >= n && lower(s.substr(s.size() - n)) == tail;
}

std::vector<Row> readManifest() {
    std::string text;
    EXPECT_TRUE(winReadFile(winJoinPath(testSourceDir(), "data/manifest.txt"), &text));
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted as well, so the number in a failure message is the
        // line's real place in the manifest.
        ++n;
        line = trim(line);
        if (line.empty() || line[0] == '#') continue;
        Row r;
        r.line = n;
        size_t bar = line.find('|');
        // Without a bar the position is npos, so the whole line is the path and the frame list
        // stays empty.
        r.path = trim(line.substr(0, bar));
        if (bar != std::string::npos) {
            std::istringstream fs(line.substr(bar + 1));
            std::string tok;
            while (fs >> tok) {
                size_t dash = tok.find('-');
                int a = std::atoi(tok.c_str());
                // A single number is a range of one. For example "3 7-9" gives frames 3, 7, 8 and
                // 9, while a reversed range such as "9-7" adds none.
                int b = dash == std::string::npos ? a : std::atoi(tok.c_str() + dash + 1);
                for (int f = a; f <= b; ++f)
                    r.frames.push_back(f);
            }
        }
        rows.push_back(r);
    }
    return rows;
}

// The pointer looks into the string's own buffer, so the string must outlive its use and stay
// unchanged.
const uint8_t* bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Loads one file the way the game reads its kind; an empty string when it is fine.
std::string checkFile(const Row& r, const std::string& data) {
    if (data.empty()) return "empty";
    const std::string& p = r.path;
    if (endsWith(p, ".shp")) {
        GfxShape shape{bytes(data), data.size()};
        // The file is validated as a whole before its form is asked for or a frame is decoded.
        if (!gfxValidateShape(shape)) return "not a valid shape file";
        // The zoomed terrain sets come from the game's own set builder, which writes "01.1".
        const bool zoomedTerrain = p.find("/ter") != std::string::npos && p.size() > 6 &&
                                   p[p.size() - 6] == 'z' && p[p.size() - 5] != '4';
        // The two characters before ".shp" decide: a terrain name ending in "z2" must have the
        // OffsetSecond form, one ending in "z4" the OffsetFirst form like every other shape file.
        const GfxShapeForm form = zoomedTerrain ? GfxShapeForm::OffsetSecond : GfxShapeForm::OffsetFirst;
        if (gfxShapeForm(shape) != form)
            return zoomedTerrain ? "not written in the \"01.1\" form" : "not written in the \"1.10\" form";
        // A row without frames passes here once the file's form is right.
        for (int f : r.frames) {
            int w = 0, h = 0;
            if (!gfxFrameDims(shape, f, &w, &h)) return "frame " + std::to_string(f) + " missing";
            if (w < 1 || h < 1 || w > 1024 || h > 768)
                return "frame " + std::to_string(f) + " has the size " + std::to_string(w) + "x" +
                       std::to_string(h);
            GfxImage8 img;
            if (gfxDecodeFrame(shape, f, 255, &img) != GfxDecodeResult::Ok)
                return "frame " + std::to_string(f) + " does not decode";
            // Decoding was given 255 as the value for unset pixels, so an image of nothing but 255
            // would draw nothing.
            if (std::all_of(img.pixels.begin(), img.pixels.end(), [](uint8_t v) { return v == 255; }))
                return "frame " + std::to_string(f) + " has no visible pixel";
        }
        return {};
    }
    if (endsWith(p, ".lbm")) {
        GfxPicture pic;
        GfxLbmResult res = gfxDecodeLbm(bytes(data), data.size(), &pic);
        // An Ok result alone is not enough; the picture's coding error flag must be clear too.
        if (res != GfxLbmResult::Ok || pic.codingError) return "does not decode as LBM";
        return {};
    }
    if (endsWith(p, ".jpg")) {
        ImageRgb img;
        std::string err;
        if (!decodeJpeg(bytes(data), data.size(), &img, &err)) return "does not decode as JPEG: " + err;
        return {};
    }
    // A .dat file outside a fonts folder skips this check and only has to be non-empty.
    if (lower(p).find("/fonts/") != std::string::npos && endsWith(p, ".dat")) {
        if (!gfxValidateFont(GfxFont{bytes(data), data.size()})) return "not a valid font";
        return {};
    }
    if (endsWith(p, ".ini")) {
        IniModel m = iniParse(data);
        size_t keys = 0;
        for (auto& s : m.sections)
            keys += s.keys.size();
        // The parser hands back a model and no status, so a file without a single key is what
        // counts as failure.
        if (keys == 0) return "no keys";
        return {};
    }
    if (endsWith(p, ".wav")) {
        // A canonical WAV header takes 44 bytes, with "RIFF" at byte 0 and "WAVE" at byte 8; the
        // sound data is not examined.
        if (data.size() < 44 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
            return "not a WAV file";
        return {};
    }
    if (endsWith(p, ".cur") || endsWith(p, ".ico")) {
#ifdef TQZ_HAVE_SYSLAYER
        SysIconImage img;
        std::string err;
        if (!sysParseIconFile(bytes(data), data.size(), 32, &img, &err)) return "does not parse: " + err;
        // Only cursors are held to this, and the hot spot must lie on a pixel, so in an image 32
        // wide hotX runs from 0 to 31.
        if (endsWith(p, ".cur") &&
            (img.hotX < 0 || img.hotX >= img.width || img.hotY < 0 || img.hotY >= img.height))
            return "hot spot outside the cursor";
#else
        uint16_t type = static_cast<uint16_t>(bytes(data)[2] | bytes(data)[3] << 8);
        if (data.size() < 22 || type != (endsWith(p, ".cur") ? 2 : 1)) return "not an icon directory";
#endif
        return {};
    }
    // Any other extension passes as long as the file has content.
    return {};
}

TEST(MakedataManifest, EveryListedFileExistsAndLoads) {
    std::vector<Row> rows = readManifest();
    ASSERT_FALSE(rows.empty());
    std::set<std::string> seen;
    for (const Row& r : rows) {
        SCOPED_TRACE("manifest line " + std::to_string(r.line) + ": " + r.path);
        EXPECT_TRUE(seen.insert(lower(r.path)).second) << "listed twice";
        std::string real;
        // A missing or unreadable file ends the test at that row, whereas a failed content check
        // is recorded and the loop goes on.
        ASSERT_TRUE(winResolvePath(testGameDir(), r.path, &real)) << "missing from the built folder";
        std::string data;
        ASSERT_TRUE(winReadFile(real, &data));
        EXPECT_EQ(checkFile(r, data), "");
    }
}

// The builder's own list of what it wrote and the manifest agree, so neither drifts.
TEST(MakedataManifest, ListsTheSameFilesTheBuilderWrote) {
    std::string list;
    ASSERT_TRUE(winReadFile(TQZ_MAKEDATA_LIST, &list)) << "run the gamedata target first";
    std::set<std::string> written;
    std::istringstream in(list);
    std::string line;
    while (std::getline(in, line))
        if (!trim(line).empty()) written.insert(lower(trim(line)));
    std::set<std::string> listed;
    for (const Row& r : readManifest())
        listed.insert(lower(r.path));
    // Both directions are needed, since each loop finds only the names absent from the other set.
    for (const std::string& w : written)
        EXPECT_TRUE(listed.count(w)) << w << " is written but not in the manifest";
    for (const std::string& l : listed)
        EXPECT_TRUE(written.count(l)) << l << " is in the manifest but not written";
}

// One spelling per folder: two folders that differ only in case would split the game's files.
TEST(MakedataManifest, NoFolderExistsInTwoSpellings) {
    std::vector<std::string> stack{testGameDir()};
    while (!stack.empty()) {
        std::string dir = stack.back();
        stack.pop_back();
        // The set is new for each folder, so the same name may appear in different folders; plain
        // files are checked along with folders.
        std::set<std::string> names;
        for (const WinFindData& f : winFindFiles(dir, "*")) {
            EXPECT_TRUE(names.insert(lower(f.name)).second)
                << dir << "/" << f.name << " exists in two spellings";
            // The name is pushed as spelled on disk, not lowercased, so the path still opens where
            // case matters.
            if (f.directory) stack.push_back(winJoinPath(dir, f.name));
        }
    }
}

} // namespace
