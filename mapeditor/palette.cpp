/*
 * Works out which buttons the edit screen shows, as a plain list computed from a PaletteState,
 * with no drawing. editorPalette walks a grid of places, columns at x 4, 36 and 68 and rows 30
 * apart, and offers the candidate buttons for a place in order of preference. The builder keeps
 * the first one whose condition holds, so the order of the lines is part of the logic. A place
 * where no condition holds gets no button.
 */
#include "mapeditor/palette.h"

#include <cstdio>

namespace {

// Call at before the candidates of a place: it also clears placed, without which the lines for the
// new place would be dropped.
struct Builder {
    const PaletteState& s;
    std::vector<PaletteButton> out;
    bool placed = false;
    int16_t x = 0, y = 0;

    void at(int px, int py) {
        x = static_cast<int16_t>(px);
        y = static_cast<int16_t>(py);
        placed = false;
    }
    // The first matching line of a place is the one created.
    void line(bool when, int id, int frame, char key, const char* hint, std::string label = "") {
        if (placed || !when) return;
        placed = true;
        out.push_back(
            {x, y, static_cast<int16_t>(id), static_cast<int16_t>(frame), key, std::move(label), hint});
    }
};

} // namespace

std::vector<PaletteButton> editorPalette(const PaletteState& s) {
    Builder b{s, {}};
    const int S = s.season, M = s.month, C = s.climate;
    const bool P = s.palms != 0, p0 = s.page == 0, p1 = s.page == 1;
    // December to February: the range runs over the year end, hence the "or". Months 3 to 11 are
    // the rest of winter, tested for button 64 below.
    const bool deepWinter = S == 2 && (M < 3 || M > 11);
    // Narrower than deepWinter, as December and palm maps are left out. Winter, month 12 and no
    // palms gives swamp button 65 but still the ordinary stream 16 on page 0.
    const bool iceMonths = S == 2 && !P && M < 3;

    b.at(68, 20);
    b.line(true, 27, 310, 'x', "Clear the Entire Map and Start Over [N]\n");

    // -1 stands for no picture: a season other than 0, 1 or 2 leaves it so, and the place at 4, 50
    // then stays empty on both pages.
    int clearFrame = -1;
    // Only summer looks further than the season: month 12, climate 2 and no palms gives 996, month
    // 5 gives 315.
    if (S == 2)
        clearFrame = 946;
    else if (S == 0)
        clearFrame = 420;
    else if (S == 1)
        clearFrame = !P && C < 3 && (M <= 3 || M >= 11) ? 996 : 315;
    b.at(4, 50);
    b.line(p1 && clearFrame >= 0, 77, clearFrame, 'c',
           "Add clear terrain to hex following the contours of the existing map");
    b.line(p0 && clearFrame >= 0, 7, clearFrame, 'c', "Clear All Terrain From Hex - Add Level Terrain [C]\n");
    b.at(36, 50);
    // Deep winter wins over palms: a palm map in winter, month 1, gets 65 and not 66. The last
    // line has no condition, so this place is filled in any case.
    b.line(deepWinter, 65, 961, 'u', "Add Winter Swamp Terrain to hex \n");
    b.line(P, 66, 966, 'u', "Make Swamp Terrain in Hex [U]\n");
    b.line(true, 8, 320, 'u', "Make Swamp Terrain in Hex [U]\n");
    b.at(68, 50);
    b.line(p0 && S == 1, 70, 325, 'r', "Add Rough to hex\n");
    b.line(p0 && S == 2, 72, 986, 'r', "Add Winter Rough to hex\n");
    b.line(p0 && S == 0, 71, 981, 'r', "Add Desert Rough to hex\n");
    b.line(p1, 69, 991, 'r', "Add Grey Rough to hex\n");

    b.at(4, 80);
    b.line(true, 9, 330, 'h', "Create a Level 1 Hill in the Hex [H]\n");
    b.at(36, 80);
    b.line(true, 10, 335, 'b', "Create a Level 2 Hill in the Hex [B]\n");
    b.at(68, 80);
    b.line(true, 29, 340, 't', "Create a Level 3 Hill in the Hex\n");

    // Button 37 shows topHill in both label and hint. The hint is copied into the button's string,
    // so this local buffer need not outlive the function.
    char topHint[64];
    std::snprintf(topHint, sizeof topHint, "Create a Level %d Hill in the Hex\n", s.topHill);
    b.at(4, 110);
    b.line(true, 36, 340, 'i', "Create a Level 4 Hill in the Hex\n", "4");
    b.at(36, 110);
    b.line(true, 37, 340, 'p', topHint, std::to_string(s.topHill));
    b.at(68, 110);
    b.line(true, 38, 340, 't', "Cycle Through Top Hill Levels\n", "+");

    b.at(4, 140);
    b.line(p1, 308, 560, 's', "Add Hedgerows to hex\n");
    // The frozen stream has to come before the plain one, whose condition also holds in those
    // months; the other way round it could never appear.
    b.line(p0 && iceMonths, 75, 1016, 's', "Add Frozen Stream to Hex \n");
    b.line(p0, 16, 345, 's', "Make a Stream - Set Start and End Points [P]\n");
    b.at(36, 140);
    b.line(p1, 309, 565, 'w', "Add Trench Line to hex\n");
    b.line(p0 && iceMonths, 74, 1011, 'w', "Add Thick Ice to Hex \n");
    b.line(p0, 12, 350, 'w', "Make a Water Hex [W]\n");
    b.at(68, 140);
    b.line(p1, 82, 1056, 'w', "Add Short Grass to Hex \n");
    b.line(p0, 13, P ? 655 : 355, 'w', "Add Trees to Hex [T]\n");

    b.at(4, 170);
    // Buttons 63 and 64 share out the winter months: 12, 1 and 2 give 63, 3 to 11 give 64. Only
    // the desert choice depends on the page.
    b.line(deepWinter, 63, 956, 'f', "Add Mid Winter Cultivated Fields to hex\n");
    b.line(S == 2 && M >= 3 && M <= 11, 64, 185, 'f', "Add Light Snow Cultivated Fields to hex\n");
    b.line(S == 1, 22, 360, 'f', "Add Wheat Crops to Hex [Y]\n");
    b.line(S == 0 && p0, 67, 971, 'f', "Add Red sand to hex\n");
    b.line(S == 0 && p1, 68, 976, 'f', "Add Grey sand to hex\n");
    b.at(36, 170);
    b.line(S == 2, 303, 195, 'v', "Add Winter Snowdrifts to hex\n");
    b.line(S == 0, 57, 936, 'v', "Add Black Volcanic sand to hex\n");
    b.line(S == 1, 28, 365, 'v', "Add Green Crops to Hex \n");
    b.at(68, 170);
    b.line(p1, 84, 1066, 'g', "Add Forest Ground Cover to Hex \n");
    b.line(p0 && S == 2, 302, 190, 'g', "Add Winter Grass to hex\n");
    // This line and the next both create id 19; only the frame differs. Summer, month 3, climate 2
    // and no palms shows 1001, month 5 shows 370.
    b.line(p0 && S == 1 && !P && C != 3 && (M <= 3 || M >= 11), 19, 1001, 'g', "Add High Grass to Hex [G]\n");
    b.line(p0 && S == 1, 19, 370, 'g', "Add High Grass to Hex [G]\n");
    b.line(p0 && S == 0, 58, 941, 'g', "Add soft sand to Hex [G]\n");

    b.at(4, 200);
    b.line(p1, 80, 1046, 'h', "Add Brick Cobblestones to Hex \n");
    b.line(p0, 17, 375, 'h', "Add a Wooden Building to Hex [H]\n");
    b.at(36, 200);
    b.line(p1, 81, 1051, 'b', "Add Stone Cobblestones to Hex \n");
    b.line(p0, 18, 380, 'b', "Add a Concrete/Stone Building to Hex \n");
    b.at(68, 200);
    b.line(p1, 83, 1061, 'g', "Add Short Grass to Hex \n");
    b.line(p0, 31, 385, 'g', "Add a Special Building to the Hex \n");

    b.at(4, 230);
    b.line(p1, 310, 575, 'd', "Make a Railway Line - Set Start and End Points [D]");
    b.line(p0, 14, 395, 'd', "Make a Secondary Road - Set Start and End Points [D]\n");
    b.at(36, 230);
    b.line(p1, 311, 570, 'p', "Make a Tramline - Set Start and End Points [D]");
    b.line(p0, 15, 400, 'p', "Make a Paved Road - Set Start and End Points [P]\n");
    b.at(68, 230);
    b.line(p1, 21, 405, 'l', "Add a Strip of Beach - Make Half of the Map into Ocean\n");
    // On page 0 palms take this place whatever the season. Without them winter gives 73, desert
    // 76, and 62 takes what is left, such as summer.
    b.line(p0 && P, 304, 880, 'c', "Add Paddy Fields to hex \n");
    b.line(p0 && !P && S == 2, 73, 1006, 'a', "Add Crop Stubble Fields to Hex \n");
    b.line(p0 && !P && S == 0, 76, 1021, 'a', "Add Red Sand Rough to Hex \n");
    b.line(p0 && !P, 62, 951, 'a', "Add Tilled Fields to Hex \n");

    b.at(4, 260);
    b.line(p1, 30, 620, 'p', "Make a Pavement Hex \n");
    b.line(p0, 305, 885, 'p', "Add Impassable Terrain to hex\n");
    b.at(36, 260);
    b.line(p1, 20, 410, 'o', "Convert All Streams into Wide Rivers [O]\n");
    b.line(p0, 301, 895, 'o', "Add Orchards in this hex\n");
    b.at(68, 260);
    b.line(p1, 101, 420, 'b', "Make a Beach Hex \n");
    b.line(p0, 307, 675, 'b', "Add Descriptive Text to hex\n");

    b.at(4, 290);
    b.line(p1, 102, 425, 'b', "Add Light Damage to Hex \n");
    b.line(p0, 78, 1036, 'b', "Add Bare Earth to Hex \n");
    b.at(36, 290);
    b.line(p1, 103, 430, 'b', "Add Heavy Damage to Hex \n");
    b.line(p0, 79, 1041, 'b', "Add Beach Sand to Hex \n");
    b.at(68, 290);
    b.line(p1, 23, 390, 'c', "Add a Section of City-Grid \n");
    b.line(p0, 306, 890, 'c', "Add Muddy Terrain to hex\n");

    b.at(4, 320);
    b.line(p1, 85, 1071, 'j', "Add Red Earth to Hex \n");
    // The id is 121 both ways; the hint names the change to come, not the present state, so a map
    // with palms shows the Off text.
    b.line(p0, 121, P ? 660 : 665, 'j', P ? "Toggle Palm Trees Off \n" : "Toggle Palm Trees On \n");
    b.at(36, 320);
    b.line(true, 111, 625, 'f', "Fill Area with Current Terrain \n");
    b.at(68, 320);
    b.line(true, 112, 630, 'f', "Set Terrain Fill Range \n");

    b.at(4, 350);
    b.line(true, 33, 445, 'e', "Save the Current Map to Disk [F]\n");
    b.at(36, 350);
    b.line(true, 26, 440, 'q', "Quit the Map Edit Menu [Q]\n");
    b.at(68, 350);
    b.line(true, 300, 850, 'n', "Go to the next editor button page (n)\n");
    // out is a member of b, not a local variable, so without the move the return would copy the
    // vector.
    return std::move(b.out);
}
