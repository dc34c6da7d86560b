// A full run over a generated file against its recorded trace and points. Set TQZ_UPDATE_GOLDEN=1
// to record them anew after a deliberate change to the model.
#include <gtest/gtest.h>

#include <cstdlib>

#include "costcalc/model.h"
#include "tests/costcalc/cc_fixtures.h"
#include "tests/support/oobeditor/oob_fixtures.h"

using namespace costcalc;

namespace {

// In update mode the text is recorded and nothing is compared. A fatal failure here leaves only
// this function, so a caller's next comparison still runs.
void compareWithGolden(const std::string& name, const std::string& got) {
    const std::string path = std::string(CC_GOLDEN_DIR) + "/" + name;
    const char* update = std::getenv("TQZ_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ccfix::writeText(path, got);
        return;
    }
    const std::string want = ccfix::readText(path);
    // An empty recorded file counts as missing.
    ASSERT_FALSE(want.empty()) << "missing " << path;
    if (want == got) return;
    // Finds the first differing character; if one text is the start of the other, that is the
    // shorter one's length.
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at])
        ++at;
    const size_t line =
        static_cast<size_t>(std::count(got.begin(), got.begin() + static_cast<long>(at), '\n')) + 1;
    // Searching from at - 1 keeps a difference on a line's own newline with that line. For got
    // "ab\ncd\n" and at 4, the newline at 2 gives start 3 and the text "cd".
    const size_t from = got.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t start = from == std::string::npos ? 0 : from + 1;
    FAIL() << name << " differs at line " << line << ": got \""
           << got.substr(start, got.find('\n', at) - start) << "\"";
}

std::string pointsTable(const CostModel& m) {
    std::string out;
    for (int i = 0; i < kCostRows; ++i) {
        // Row 0 is kept whatever it holds; unused slots are left out.
        if (i > 0 && m.costs.cell(kColName, i) == "UNUSED") continue;
        for (int c = 0; c < kCostCols; ++c)
            out += (c ? "|" : "") + m.costs.cell(c, i);
        out += "\n";
    }
    for (int w = 0; w < kWpnRows; ++w) {
        if (w > 0 && m.wpns.cell(kWColId, w).empty()) continue;
        for (int c = 0; c < kWpnCols; ++c)
            out += (c ? "|" : "") + m.wpns.cell(c, w);
        out += "\n";
    }
    return out;
}

} // namespace

TEST(GoldenRun, ZevFile) {
    OobFile f;
    ccfix::makePricingOob(f);
    CostModel m;
    // The model works on f's own buffer, so f must outlive the run.
    m.image = f.image.data();
    m.debugText = true;
    m.traceFilePath = oobfix::makeTempFolder("ccgolden") + "/TQTDebug.txt";
    m.InitAllScaleRows();
    m.RecalculateAllUnits();
    compareWithGolden("zev_trace.txt", ccfix::readText(m.traceFilePath));
    compareWithGolden("zev_points.txt", pointsTable(m));
}

TEST(GoldenRun, Ww2FileWithMultiplier) {
    OobFile f;
    ccfix::makePricingOob(f);
    CostModel m;
    m.image = f.image.data();
    m.ww2File = true;
    m.multiplierText = "1.1";
    m.InitAllScaleRows();
    // Set after InitAllScaleRows, so the edit holds for the run.
    m.scales.setCell(2, 13, "55");
    m.RecalculateAllUnits();
    // The run rewrites the text from a 32-bit float, whose nearest value to 1.1 is slightly
    // larger.
    EXPECT_EQ(m.multiplierText, "1.10000002384186");
    compareWithGolden("ww2_points.txt", pointsTable(m));
}
