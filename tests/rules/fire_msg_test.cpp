// The fire rules' messages: what each one hands the text drawing, where and in which ink.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/fire_msg.h"
#include "shell/hooks.h"
#include "shell/text.h"

namespace {

struct Drawn {
    int x, y, ink;
    std::string text;
    bool operator==(const Drawn&) const = default;
};
void PrintTo(const Drawn& d, std::ostream* os) {
    *os << d.x << "," << d.y << " ink " << d.ink << " \"" << d.text << '"';
}
std::vector<Drawn> sDrawn;

void recordDraw(const GfxPane*, int x, int y, const TextColourTable* table, const char* text) {
    sDrawn.push_back({x, y, table ? table->c[9] : -1, text ? text : "(none)"});
}

struct FireMessages : ::testing::Test {
    void SetUp() override {
        resetShellHooks();
        gShellHooks.waitMilliseconds = [](int32_t) {}; // the message pause waits for nobody
        resetTextColours();                            // the normal ink, 10
        sDrawn.clear();
        setTextDrawHook(recordDraw);
    }
    void TearDown() override {
        setTextDrawHook(nullptr);
        resetShellHooks();
        resetTextColours();
    }
};

TEST_F(FireMessages, PrintTheFormattedTextInTheMessageInk) {
    const char name[20] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                           'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}; // a full field, no terminator
    fireMsgAt(18, 4, "%.15s firing", name);
    fireMsgAt(18, 14, "range %u yards\n\n", 350u);
    setTextCursor(40, 24);
    fireMsgCursor(" at %.15s", "Tank");
    const std::vector<Drawn> want = {
        {18, 4, 14, "ABCDEFGHIJKLMNO firing"},
        {18, 14, 14, "range 350 yards\n\n"},
        {40, 24, 14, " at Tank"},
    };
    EXPECT_EQ(sDrawn, want);
}

// The texts without a format draw what fireMsgAt draws of "%.15s" + rest, and of a plain text.
TEST_F(FireMessages, NamedAndPlainTextsDrawAsTheirFormats) {
    const char name[20] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J',
                           'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}; // no terminator
    fireMsgNameAt(18, 4, name, " firing");
    fireMsgNameAt(18, 5, "", " firing");
    fireMsgNameAt(18, 6, "Rifle Squad", "");
    fireMsgTextAt(18, 14, "indirect fire\n\n");
    fireMsgTextAt(18, 15, "");
    const std::vector<Drawn> want = {
        {18, 4, 14, "ABCDEFGHIJKLMNO firing"}, {18, 5, 14, " firing"}, {18, 6, 14, "Rifle Squad"},
        {18, 14, 14, "indirect fire\n\n"},     {18, 15, 14, ""},
    };
    EXPECT_EQ(sDrawn, want);
}

TEST_F(FireMessages, AreCutAt255Bytes) {
    const std::string huge(300, 'x');
    fireMsgAt(0, 0, "%s!", huge.c_str());
    fireMsgCursor("%s", huge.c_str());
    fireMsgNameAt(0, 0, "Tank", huge.c_str());
    fireMsgTextAt(0, 0, huge.c_str());
    ASSERT_EQ(sDrawn.size(), 4u);
    EXPECT_EQ(sDrawn[0].text, std::string(255, 'x'));
    EXPECT_EQ(sDrawn[1].text, std::string(255, 'x'));
    EXPECT_EQ(sDrawn[2].text, "Tank" + std::string(251, 'x'));
    EXPECT_EQ(sDrawn[3].text, std::string(255, 'x'));
}

// The whole message clears the pane first: a clear that draws text of its own (as a recorder may)
// leaves the message as it was formatted.
TEST_F(FireMessages, WholeMessageClearsBeforeItsText) {
    gShellHooks.clearRecordedPane = [](int pane, int) { printTextAt(1, 2, "cleared %d", pane); };
    fireMessage(18, 5, "%.15s takes cover", "Rifle Squad");
    const std::vector<Drawn> want = {
        {1, 2, 10, "cleared 3"}, // the ink still as before the message
        {18, 5, 14, "Rifle Squad takes cover"},
    };
    EXPECT_EQ(sDrawn, want);
}

} // namespace
