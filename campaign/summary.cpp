/*
 * Turns the campaign's tallies of battle results into a score and shows both on a screen that
 * waits for the player. showCampaignSummary() computes the score once, draws the pictures and then
 * the table over them, and polls its single button until it is left. The small text functions
 * supply the date, the name of the last result and the closing verdict. A user campaign adds
 * leftover money to the score and has a verdict, both read through gUserCampaignScoring.
 */
#include "campaign/summary.h"

#include <algorithm>
#include <cstdio>

#include "battleui/battle_state.h"
#include "shell/buttons.h"
#include "shell/hints.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "shell/resources.h"
#include "shell/sysglue.h"
#include "shell/text.h"
#include "state/random.h"
#include "state/state.h"

// Null until installUserCampaignRecord() points it at marginalLossLevel inside gUserCampaign. It
// is a view and not a copy, so a write through it changes the campaign record itself.
UserCampaignScoring* gUserCampaignScoring = nullptr;

namespace {
// The unit pictures a summary shows: two of these columns of three, drawn at random.
constexpr int16_t kPictures[93][3] = {
    {1, 11286, 11361},     {11211, 11212, 11213}, {11214, 11215, 11216}, {11217, 11218, 11219},
    {11220, 11221, 11222}, {11223, 11224, 11225}, {11226, 11227, 11228}, {11229, 11230, 11231},
    {11232, 11233, 11234}, {11235, 11236, 11237}, {11238, 11239, 11240}, {11241, 11242, 11243},
    {11244, 11245, 11246}, {11247, 11248, 11249}, {11250, 11251, 11252}, {11253, 11254, 11255},
    {11256, 11257, 11258}, {11259, 11260, 11261}, {11262, 11263, 11264}, {11265, 11266, 11267},
    {11268, 11269, 11270}, {11271, 11272, 11273}, {11274, 11275, 11276}, {11277, 11278, 11279},
    {11280, 11281, 11282}, {11283, 11284, 11285}, {11287, 11288, 11289}, {11290, 11291, 11292},
    {11293, 11294, 11295}, {11296, 11297, 11298}, {11299, 11300, 11301}, {11302, 11303, 11304},
    {11305, 11306, 11307}, {11308, 11309, 11310}, {11311, 11312, 11313}, {11314, 11315, 11316},
    {11317, 11318, 11319}, {11320, 11321, 11322}, {11323, 11324, 11325}, {11326, 11327, 11328},
    {11329, 11330, 11331}, {11332, 11333, 11334}, {11335, 11336, 11337}, {11338, 11339, 11340},
    {11341, 11342, 11343}, {11344, 11345, 11346}, {11347, 11348, 11349}, {11350, 11351, 11352},
    {11353, 11354, 11355}, {11356, 11357, 11358}, {11359, 11360, 11362}, {11363, 11364, 11365},
    {11366, 11367, 11368}, {11369, 11370, 11371}, {11372, 11373, 11374}, {11375, 11376, 11377},
    {11378, 11379, 11380}, {11381, 11382, 11383}, {11384, 11385, 11386}, {11387, 11388, 11389},
    {11390, 11391, 11392}, {11393, 11394, 11395}, {11396, 11397, 11398}, {11399, 11400, 11401},
    {11402, 11403, 11404}, {11405, 11406, 11407}, {11408, 11409, 11410}, {11411, 11412, 11413},
    {11414, 11415, 11416}, {11417, 11418, 11419}, {11420, 11421, 11422}, {11423, 11424, 11425},
    {11426, 11427, 11428}, {11429, 11430, 11431}, {11432, 11433, 11434}, {11435, 11436, 11437},
    {11438, 11439, 11440}, {11441, 11442, 11443}, {11444, 11445, 11446}, {11447, 11448, 11449},
    {11450, 11451, 11452}, {11453, 11454, 11455}, {11456, 11457, 11458}, {11459, 11460, 11461},
    {11462, 11463, 11464}, {11465, 11466, 11467}, {11468, 11469, 11470}, {11471, 11472, 11473},
    {11474, 11475, 11476}, {11477, 11478, 11479}, {11480, 11481, 11482}, {11483, 11484, 11485},
    {11211, 11286, 11361},
};

// Between the two picture columns (x 50..210 and from 430).
constexpr int kTextX = 220, kTextRight = 426;

void printLine(int y, const char* label, int value) {
    printTextAt(kTextX, y, "%s", label);
    printTextAt(kTextX + 170, y, "%d", value);
}
} // namespace

int16_t campaignScore() {
    const int16_t* t = gScenario.campaignTallies;
    // The even tallies 0, 2, 4, 6 and 8 count the results -2..+2; defeats add nothing. With t[8] =
    // 4, t[6] = 3 and t[4] = 2 the score is 12 + 6 + 2 = 20.
    int32_t score = 3 * int32_t(t[8]) + 2 * int32_t(t[6]) + int32_t(t[4]);
    // The zero test comes before the division: a divisor of 0 means that money is ignored. With
    // 2500 left and a divisor of 1000 the score gains 2, and the remainder is lost.
    if (gCampNum == 3 && gUserCampaignScoring && gUserCampaignScoring->moneyDivisor != 0) {
        if (gUserCampaignScoring->moneyDivisor > 9999) gUserCampaignScoring->moneyDivisor = 9999;
        score += gMoney / gUserCampaignScoring->moneyDivisor;
    }
    // The sum is held in 32 bits and limited before the cast, as a large amount of money would
    // otherwise wrap into a wrong score.
    if (score > 32767) score = 32767;
    if (score < -32768) score = -32768;
    return static_cast<int16_t>(score);
}

const char* campaignResultText(int16_t result) {
    static const char* const kTexts[5] = {"decisive defeat", "marginal defeat", "draw", "marginal victory",
                                          "decisive victory"};
    // Keeps the index below within 0..4: result -2 reads entry 0 and +2 reads entry 4.
    if (result < -2 || result > 2) return "";
    return kTexts[result + 2];
}

// The first level above the score decides, so the levels must rise from entry 0 to entry 3. With
// levels 100, 200, 300 and 400 a score of 250 is a draw, and a score of exactly 300 is already a
// marginal win. With all levels at 0 a score of 0 gives a decisive victory. A negative score
// compares correctly because both sides are promoted to int.
const char* userCampaignVerdict(int16_t score, const uint16_t victoryLevel[4]) {
    if (score < victoryLevel[0]) return "- Decisively beaten";
    if (score < victoryLevel[1]) return "- Marginally beaten";
    if (score < victoryLevel[2]) return "- A draw";
    if (score < victoryLevel[3]) return "- Marginal win";
    return "- Decisive victory";
}

void formatSummaryDate(char* out, int size, int month, int year) {
    // The year counts from 1900, so 85 prints as 1985 and 105 as 2005. The text ends in a newline
    // in both forms.
    if (year < 100)
        std::snprintf(out, size_t(size), "Date: %d/19%.2d\n", month, year);
    else
        std::snprintf(out, size_t(size), "Date: %d/20%.2d\n", month, year - 100);
}

void showCampaignSummary(bool final) {
    stopPaletteCycling();
    int32_t ox = 0, oy = 0;
    setPanelPanes(&ox, &oy);
    closeButtonList(&gBattleButtons);
    // Taken once, so that the score line and the verdict agree.
    const int16_t score = campaignScore();
    gCurrentPane = kPaneScreen;
    loadInterfaceShapeFile("battle.shp");
    showInterfaceShape("biglcd2.shp");
    clearButtonHints();
    setHintBox(ox + 66, oy + 4, ox + 572, oy + 20);
    // The pictures are drawn first, so the table stands over any that reach into the middle.
    const int16_t left = randomBelow(93);
    // Drawn independently of the left column, so both sides can show the same three pictures.
    const int16_t right = randomBelow(93);
    for (int i = 0; i < 3; ++i) {
        showUnitPhoto(kPictures[left][i], 50, 95 + 100 * i);
        showUnitPhoto(kPictures[right][i], 430, 95 + 100 * i);
    }
    gTextBackground = -1;
    setTableInk(0, 14);
    if (final) {
        setTableInk(0, 242);
        printTextAt(kTextX, 100, "THE CAMPAIGN IS FINISHED !!");
        printTextAt(kTextX, 110, "Here is your final score:");
        setTableInk(0, 14);
    } else {
        char date[40];
        formatSummaryDate(date, sizeof date, gScenario.month, gScenario.year);
        printTextAt(kTextX, 100, "CAMPAIGN SUMMARY\n");
        printTextAt(kTextX, 110, "%s", date);
    }
    const int16_t* t = gScenario.campaignTallies;
    static const char* const kLabels[5] = {"Decisive Defeats", "Marginal Defeats", "Drawn Battles",
                                           "Marginal Victories", "Decisive Victories"};
    // The rows run down from here: the five tallies at 130..170, battles fought at 180, the score
    // at 200, the last result at 210 and the verdict at 230.
    int y = 130;
    for (int i = 0; i < 5; ++i, y += 10)
        printLine(y, kLabels[i], t[2 * i]);
    printLine(y, "Battles Fought", gScenario.battlesFought);
    y += 20;
    printLine(y, "Campaign Score", score);
    y += 10;
    // The result lines are the longest: one that would reach the right pictures is narrowed.
    char last[64];
    // A result outside -2..+2 gives an empty text, which leaves the label standing alone.
    std::snprintf(last, sizeof last, "Last Result: %s", campaignResultText(gScenario.battleResult));
    printTextWithin(kTextX, y, kTextRight, last);
    if (final && gCampNum == 3 && gUserCampaignScoring) {
        y += 20;
        printTextAt(kTextX, y, "Campaign Result");
        // The verdict starts at x 320 or 6 past gTextX, whichever is further right: 310 gives 320,
        // while 330 gives 336. This keeps it clear of a wide heading.
        const int verdictX = std::max(kTextX + 100, gTextX + 6);
        printTextWithin(verdictX, y, kTextRight,
                        userCampaignVerdict(score, gUserCampaignScoring->victoryLevel));
    }
    resetTextColours();
    openButtonList(&gBattleButtons, 110, 330, -1, "");
    setActiveButtonList(&gBattleButtons);
    addShapeButton(&gBattleButtons, 1, 270, 380, gInterfaceShape, 8, "CONTINUE");
    setButtonHint(1, "Press this button to continue");
    updateScreenForPane(kPaneScreen);
    resetMouseState();
    while (!shellQuitRequested()) {
        shellServiceMessages();
        const int id = pollButtons(true);
        updateStatusLine(15, false);
        presentBackBuffer();
        // ESC (9999) leaves like the button does; a request to quit ends the loop without either.
        if (id == 1 || id == 9999) break;
    }
    closeButtonList(&gBattleButtons);
}
