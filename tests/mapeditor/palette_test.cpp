// The palette as a function of season, month, climate, palm-trees flag and page.
#include <gtest/gtest.h>

#include <algorithm>

#include "mapeditor/palette.h"

namespace {

const PaletteButton* at(const std::vector<PaletteButton>& p, int x, int y) {
    for (const PaletteButton& b : p)
        if (b.x == x && b.y == y) return &b;
    return nullptr;
}

PaletteState state(int season, int month, int climate, int palms, int page) {
    PaletteState s;
    s.season = static_cast<uint8_t>(season);
    s.month = static_cast<uint8_t>(month);
    s.climate = static_cast<uint8_t>(climate);
    s.palms = static_cast<uint8_t>(palms);
    s.page = static_cast<uint8_t>(page);
    return s;
}

TEST(EditorPalette, PlacesFollowTheConditions) {
    struct Case {
        PaletteState s;
        int x, y;
        int id, frame; // id -1: no button at the place
    } cases[] = {
        // Summer with palm trees: trees picture 655, palm swamp, paddy fields.
        {state(1, 6, 3, 1, 0), 68, 140, 13, 655},
        {state(1, 6, 3, 1, 0), 36, 50, 66, 966},
        {state(1, 6, 3, 1, 0), 68, 230, 304, 880},
        {state(1, 6, 2, 0, 0), 68, 140, 13, 355},
        {state(1, 6, 2, 0, 0), 36, 50, 8, 320},
        {state(1, 6, 2, 0, 0), 68, 230, 62, 951},
        // Winter February without palms: ice and frozen stream in place of water and stream.
        {state(2, 2, 2, 0, 0), 36, 140, 74, 1011},
        {state(2, 2, 2, 0, 0), 4, 140, 75, 1016},
        {state(2, 2, 2, 0, 0), 36, 50, 65, 961},
        {state(2, 3, 2, 0, 0), 36, 140, 12, 350},
        {state(2, 3, 2, 0, 0), 4, 140, 16, 345},
        {state(2, 3, 2, 0, 0), 4, 170, 64, 185},
        {state(2, 12, 2, 0, 0), 4, 170, 63, 956},
        // The clear button's picture (note a) and its page.
        {state(2, 6, 2, 0, 0), 4, 50, 7, 946},
        {state(0, 6, 0, 0, 0), 4, 50, 7, 420},
        {state(1, 1, 2, 0, 0), 4, 50, 7, 996},
        {state(1, 1, 3, 0, 0), 4, 50, 7, 315},
        {state(1, 6, 2, 0, 1), 4, 50, 77, 315},
        {state(3, 6, 2, 0, 0), 4, 50, -1, 0},
        // High grass: the early-season picture only without palms on a non-tropical map.
        {state(1, 11, 2, 0, 0), 68, 170, 19, 1001},
        {state(1, 6, 2, 0, 0), 68, 170, 19, 370},
        {state(0, 6, 0, 0, 0), 68, 170, 58, 941},
        // Page 1.
        {state(1, 6, 2, 0, 1), 4, 140, 308, 560},
        {state(0, 6, 0, 0, 1), 4, 170, 68, 976},
        {state(1, 6, 2, 0, 1), 68, 290, 23, 390},
        {state(1, 6, 2, 0, 1), 4, 320, 85, 1071},
        {state(1, 6, 2, 1, 0), 4, 320, 121, 660},
        {state(1, 6, 2, 0, 0), 4, 320, 121, 665},
    };
    for (const Case& c : cases) {
        const std::vector<PaletteButton> p = editorPalette(c.s);
        const PaletteButton* b = at(p, c.x, c.y);
        const std::string where = std::to_string(c.s.season) + "/" + std::to_string(c.s.month) + "/" +
                                  std::to_string(c.s.climate) + "/" + std::to_string(c.s.palms) + "/" +
                                  std::to_string(c.s.page) + " at " + std::to_string(c.x) + "," +
                                  std::to_string(c.y);
        if (c.id < 0) {
            EXPECT_EQ(b, nullptr) << where;
            continue;
        }
        ASSERT_NE(b, nullptr) << where;
        EXPECT_EQ(b->id, c.id) << where;
        EXPECT_EQ(b->frame, c.frame) << where;
    }
}

TEST(EditorPalette, TopHillLabelAndTheFirstOwnerOfAKey) {
    PaletteState s = state(1, 6, 2, 0, 0);
    s.topHill = 12;
    const std::vector<PaletteButton> p = editorPalette(s);
    const PaletteButton* top = at(p, 36, 110);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->label, "12");
    EXPECT_EQ(top->hint, "Create a Level 12 Hill in the Hex\n");
    // 'h' is the level 1 hill's: it is created before the wooden building.
    const auto firstH = std::find_if(p.begin(), p.end(), [](const PaletteButton& b) { return b.key == 'h'; });
    ASSERT_NE(firstH, p.end());
    EXPECT_EQ(firstH->id, 9);
    // Every place holds one button.
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = i + 1; j < p.size(); ++j)
            EXPECT_FALSE(p[i].x == p[j].x && p[i].y == p[j].y) << p[i].id << " " << p[j].id;
}

} // namespace
