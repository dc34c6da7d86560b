// The unit and formation description pages of the default nations, laid out by the game's own
// text-page renderer from the built game folder: every unit and formation in each nation's built
// order-of-battle file has its page, the unit page fits the unit sheet's first page in the sheet's
// fixed-width small font, the formation pages run to their end in the viewer's text font, and no
// word is cut or lost on the way.
#include "tests/support/default_oob.h"
#include "tests/support/paths.h"
#include "tests/support/platform/syslayer/screen_driver.h"
#include "tests/support/shell/shell_fixtures.h"

#include "mapview/textpages.h"
#include "oobeditor/lib/oob_file.h"
#include "platform/win/files.h"
#include "platform/win/path.h"
#include "shell/resources.h"
#include "shell/text.h"
#include "state/hooks.h"
#include "state/state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

namespace {

// The default nations: one source file each in data/oob.
std::vector<int> defaultNations() {
    std::vector<int> nations;
    for (const WinFindData& f : winFindFiles(winJoinPath(testSourceDir(), "data/oob"), "nation*.txt"))
        nations.push_back(std::atoi(f.name.c_str() + 6));
    std::sort(nations.begin(), nations.end());
    return nations;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < '!' || c == '*') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w += ch;
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

struct Layout {
    int32_t next = 0;
    std::vector<std::string> lines;
};

class DescriptionPages : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        driver_ = new SysScreenDriver;
        resetGameState();
        resetStateHooks();
        ASSERT_EQ(shellfix::startShell(testGameDir()), 0);
    }
    static void TearDownTestSuite() {
        gFixedWidth = 0;
        shellfix::stopShell();
        resetStateHooks();
        delete driver_;
        driver_ = nullptr;
    }

    // One page of a file into the rectangle, with the lines it printed.
    static Layout page(const std::string& rel, int x0, int y0, int x1, int y1, int32_t offset) {
        driver_->clearTextLog();
        Layout l;
        l.next = drawTextFilePage(rel.c_str(), x0, y0, x1, y1, false, offset);
        for (const std::string& e : driver_->textLog()) {
            size_t at = 0; // "pane x y ink text"
            for (int k = 0; k < 4; ++k)
                at = e.find(' ', at) + 1;
            l.lines.push_back(e.substr(at));
        }
        return l;
    }

    // Plain printable text in lines, without the marks that would show other than written.
    static void expectPlainText(const std::string& text) {
        for (size_t k = 0; k < text.size(); ++k) {
            const unsigned char c = static_cast<unsigned char>(text[k]);
            const bool ok = c == '\r' || c == '\n' || (c >= ' ' && c <= '~' && c != '_');
            EXPECT_TRUE(ok) << "character " << int(c) << " at " << k;
        }
        EXPECT_EQ(text.find(".."), std::string::npos);
    }

    // Every printed line inside the width, and the words of the file shown in order, none split
    // (all of them when the whole file was laid out, else the first ones).
    static void expectWordsKept(const std::string& text, const std::vector<std::string>& lines, int width,
                                bool whole) {
        std::string shown;
        for (const std::string& line : lines) {
            std::string visible = line.substr(0, line.find_last_not_of(' ') + 1);
            EXPECT_LT(textWidth(visible.c_str()), width) << "line too wide: " << line;
            shown += line + "\n";
        }
        std::vector<std::string> expected = words(text);
        const std::vector<std::string> seen = words(shown);
        if (!whole && seen.size() < expected.size()) expected.resize(seen.size());
        EXPECT_EQ(seen, expected);
    }

    static SysScreenDriver* driver_;
};
SysScreenDriver* DescriptionPages::driver_ = nullptr;

TEST_F(DescriptionPages, EveryUnitAndFormationHasAPageThatFits) {
    const std::vector<int> nations = defaultNations();
    ASSERT_GE(nations.size(), 4u);
    for (int nation : nations) {
        SCOPED_TRACE("nation " + std::to_string(nation));
        char rel[96];
        std::snprintf(rel, sizeof rel, "game data/oobs/obat%.3d.obf", nation);
        std::string real;
        ASSERT_TRUE(winResolvePath(testGameDir(), rel, &real));
        auto f = std::make_unique<OobFile>();
        ASSERT_EQ(oobReadPath(*f, real, static_cast<uint16_t>(nation)), OobStatus::Ok);

        // The unit sheet: first font, fixed-width cells, (220, 250)-(590, 450), the first page only.
        selectFont(gFonts[kFont1]);
        gFixedWidth = 1;
        int units = 0;
        for (int i = 1; i <= oobl::kMaxUnit; ++i) {
            const std::string name = oobTrim(f->units[i].name);
            if (name.empty()) continue;
            ++units;
            SCOPED_TRACE("unit " + std::to_string(i) + " " + name);
            std::snprintf(rel, sizeof rel, "game data/text/et%.3d%.3d.txt", nation, i);
            std::string text, path;
            ASSERT_TRUE(winResolvePath(testGameDir(), rel, &path) && winReadFile(path, &text)) << rel;
            expectPlainText(text);
            const Layout l = page(rel, 220, 250, 590, 450, 0);
            EXPECT_EQ(l.next, kTextPageEnd) << "does not fit the first page";
            ASSERT_FALSE(l.lines.empty());
            EXPECT_EQ(l.lines[0].rfind(name, 0), 0u) << l.lines[0];
            expectWordsKept(text, l.lines, 590 - 220 + 1, l.next == kTextPageEnd);
        }
        EXPECT_GE(units, defaultOobMinimumUnits(nation));

        // The formation viewer: the text font, (40, 40)-(430, 430), page after page.
        gFixedWidth = 0;
        selectFont(gDefaultFont);
        int formations = 0;
        for (int i = 1; i <= oobl::kMaxFormation; ++i) {
            const std::string name = oobTrim(f->formations[i].name);
            if (name.empty()) continue;
            ++formations;
            SCOPED_TRACE("formation " + std::to_string(i) + " " + name);
            std::snprintf(rel, sizeof rel, "game data/text/ft%.3d%.3d.txt", nation, i);
            std::string text, path;
            ASSERT_TRUE(winResolvePath(testGameDir(), rel, &path) && winReadFile(path, &text)) << rel;
            expectPlainText(text);
            std::vector<std::string> lines;
            int32_t offset = 0;
            int pages = 0;
            while (offset != kTextPageEnd && pages < 10) {
                const Layout l = page(rel, 40, 40, 430, 430, offset);
                ASSERT_TRUE(l.next == kTextPageEnd || l.next > offset) << "page " << pages;
                lines.insert(lines.end(), l.lines.begin(), l.lines.end());
                offset = l.next;
                ++pages;
            }
            EXPECT_EQ(offset, kTextPageEnd);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].rfind(name, 0), 0u) << lines[0];
            expectWordsKept(text, lines, 430 - 40 + 1, offset == kTextPageEnd);
        }
        EXPECT_GE(formations, 40);
    }
}

} // namespace
