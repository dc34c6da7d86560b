// The calculator's files: loading and writing order-of-battle files, the file kinds, scale sets,
// the settings file and batch runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "costcalc/price.h"
#include "costcalc/scaleset.h"
#include "costcalc/session.h"
#include "oobeditor/lib/oob_file.h"
#include "tests/costcalc/cc_fixtures.h"
#include "tests/support/oobeditor/oob_fixtures.h"

using namespace costcalc;
namespace fs = std::filesystem;

namespace {

// Records what the session shows the user as one ordered list of text entries, each prefixed by
// its kind, so that a test can check both the wording and the order. Questions are answered from
// the answer field. refresh leaves no entry, and processMessages is only counted, so neither
// shifts the positions in the log.
struct FakeUi : SessionUi {
    std::vector<std::string> log;
    bool answer = true;
    int processed = 0;
    void errorBox(const std::string& t) override { log.push_back("error: " + t); }
    void messageBox(const std::string& t) override { log.push_back("box: " + t); }
    bool confirm(const std::string& t) override {
        log.push_back("confirm: " + t);
        return answer;
    }
    void status(const std::string& t) override { log.push_back("status: " + t); }
    void refresh() override {}
    void processMessages() override { ++processed; }
    void busy(bool on) override { log.push_back(on ? "busy" : "idle"); }
    // Matches a whole entry, prefix included. A shortened text does not match a longer entry.
    bool has(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
    // Walks the log from its end, so a box or a busy change logged later does not hide the last
    // status. 8 is the length of "status: ". Gives an empty string when no status was logged.
    std::string lastStatus() const {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->rfind("status: ", 0) == 0) return it->substr(8);
        return "";
    }
};

std::vector<uint8_t> pricingBytes(int nation = 5) {
    OobFile f;
    ccfix::makePricingOob(f, nation);
    // Set before encode so that it reaches the image: costAt finds 55 in the bytes of slot 7
    // before a save and 0 after it.
    f.units[7].cost = 55; // an empty slot with a stale cost
    ccfix::encode(f);
    oobfix::patternUndecoded(f, 99);
    return std::vector<uint8_t>(f.image.begin(), f.image.end());
}

// A session in its own temporary folder. The member order matters: dir and ui are initialised
// before s, which is given the address of ui. FormCreate gets a program path inside dir, so a
// settings file or trace file belongs to that folder and one test does not see another's.
struct Bench {
    std::string dir = oobfix::makeTempFolder("ccsession");
    FakeUi ui;
    CostCalcSession s{&ui};
    Bench() { s.FormCreate(dir + "/Valuna"); }
    // Returns the full path for the load that usually follows. The name may hold a subfolder, as
    // "TQOB/obat005.obf" does.
    std::string put(const std::string& name, std::vector<uint8_t> bytes) {
        const std::string path = dir + "/" + name;
        ccfix::writeFile(path, bytes);
        return path;
    }
};

// Reads a cost straight from the file bytes, independent of the session's own decoding. The column
// holds two bytes per unit, low byte first, from 72080: unit 30 lies at 72140 and 72141.
uint16_t costAt(const std::vector<uint8_t>& b, int unit) {
    return static_cast<uint16_t>(b[72080 + 2 * unit] | (b[72081 + 2 * unit] << 8));
}

} // namespace

TEST(Session, FileSizeLimits) {
    Bench b;
    std::vector<uint8_t> bytes = pricingBytes();
    // One byte short of 191080 is already refused; there is no tolerance downwards.
    bytes.pop_back();
    const std::string shortPath = b.put("obat005.obf", bytes);
    b.s.LoadOb(shortPath);
    // The box names the file and the reason.
    EXPECT_TRUE(b.ui.has("error: Could not Load\n" + shortPath +
                         ": it holds 191079 bytes; an order-of-battle file has 191080"));
    EXPECT_FALSE(b.s.loaded());
    EXPECT_FALSE(b.s.batchVisible);
    EXPECT_EQ(b.s.editOBFileName, "No OB Loaded");

    bytes = pricingBytes();
    // Two bytes too many are accepted on loading, but the save writes exactly 191080 bytes, so the
    // surplus is gone from the file afterwards.
    bytes.push_back(0x5a);
    bytes.push_back(0x5b);
    const std::string longPath = b.put("obat006.obf", bytes);
    b.s.LoadOb(longPath);
    ASSERT_TRUE(b.s.loaded());
    b.s.WriteOob();
    EXPECT_EQ(b.ui.lastStatus(), "OB File Written OK");
    EXPECT_EQ(fs::file_size(longPath), 191080u);
}

TEST(Session, SavingChangesOnlyTheCostColumn) {
    Bench b;
    const std::vector<uint8_t> before = pricingBytes();
    const std::string path = b.put("obat005.obf", before);
    b.s.LoadOb(path);
    // Positions count from the construction of the bench, so these must be the very first two
    // entries, in this order.
    EXPECT_EQ(b.ui.log.at(0), "status: Debug File is TQTDebug.txt");
    EXPECT_EQ(b.ui.log.at(1), "status: ZEV OOB obat005.obf loaded");
    EXPECT_EQ(b.s.editOBFileName, "ZEV OOB obat005.obf");
    EXPECT_EQ(b.s.editOBInfo, "Test file");
    EXPECT_TRUE(b.s.reCalcVisible && b.s.writeVisible && b.s.scalesVisible && b.s.batchVisible);

    // A refused confirmation must leave the file as it was, byte for byte. The same call with a
    // yes then does the write.
    b.ui.answer = false;
    b.s.WriteOob();
    EXPECT_EQ(ccfix::readFile(path), before);
    b.ui.answer = true;
    b.s.WriteOob();
    EXPECT_TRUE(b.ui.has("confirm: Overwrite this OOB?"));
    const std::vector<uint8_t> after = ccfix::readFile(path);
    ASSERT_EQ(after.size(), before.size());
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) continue;
        ++changed;
        // The range covers units 1 to 999: 72080 + 2 * 1 = 72082, and 72080 + 2 * 1000 = 74080 is
        // the first byte past it. Slot 0, at 72080 and 72081, must stay untouched too.
        EXPECT_TRUE(i >= 72082 && i < 74080) << "byte " << i;
    }
    // Without this the loop would also pass if the save had written nothing new.
    EXPECT_GT(changed, 0u);
    EXPECT_EQ(costAt(before, 7), 55);
    EXPECT_EQ(costAt(after, 7), 0);
    EXPECT_EQ(costAt(after, 30), 50); // the HQ
    EXPECT_EQ(b.s.model.costs.cell(kColNation, 7), "0");
    EXPECT_EQ(b.s.model.costs.cell(kColNation, 6), "12");
}

TEST(Session, FileKindComesFromTheFileName) {
    EXPECT_TRUE(isWw2FileName("c:\\oobs\\tqob005.obf"));
    EXPECT_TRUE(isWw2FileName("/data/oobs/TQOB005.OBF"));
    // Here only the folder carries the letters. The kind must come from the part after the last
    // separator, for both kinds of slash.
    EXPECT_FALSE(isWw2FileName("C:\\TQOB\\obat005.obf"));
    EXPECT_FALSE(isWw2FileName("/home/tqob/obat005.obf"));
    EXPECT_FALSE(isWw2FileName("obat005.obf"));

    Bench b;
    fs::create_directories(b.dir + "/TQOB");
    // The same folder trap through a real load. The label of scale entry 254 differs between the
    // two kinds, so it shows which scale set was put in place.
    b.s.LoadOb(b.put("TQOB/obat005.obf", pricingBytes()));
    EXPECT_FALSE(b.s.Ww2File);
    EXPECT_EQ(b.s.model.scales.cell(1, 254), "Machinegun Team");
    // The second load must switch an already loaded session to the other kind. The name is shown
    // in lower case although the file was given as Tqob007.obf.
    b.s.LoadOb(b.put("Tqob007.obf", pricingBytes()));
    EXPECT_TRUE(b.s.Ww2File);
    EXPECT_EQ(b.s.editOBFileName, "WW2 OOB tqob007.obf");
    EXPECT_EQ(b.ui.lastStatus(), "WW2 OOB tqob007.obf loaded");
    EXPECT_EQ(b.s.model.scales.cell(1, 254), "Bunker");
    // The folder follows the latest load and keeps its closing slash; after the first load it was
    // the TQOB subfolder.
    EXPECT_EQ(b.s.LastOobFolder, b.dir + "/");
}

TEST(Session, AFailedLoadKeepsTheImageWithItsOwnPath) {
    Bench b;
    const std::string good = b.put("obat005.obf", pricingBytes());
    b.s.LoadOb(good);
    // A good load sets the scales to 40, so 80 reveals whether the failed load below reset them.
    b.s.model.scales.setCell(2, 13, "80");
    std::vector<uint8_t> bad = pricingBytes(6);
    bad.resize(1000);
    const std::string badPath = b.put("obat006.obf", bad);
    b.s.LoadOb(badPath);
    EXPECT_TRUE(b.ui.has("error: Could not Load\n" + badPath +
                         ": it holds 1000 bytes; an order-of-battle file has 191080"));
    EXPECT_EQ(b.s.OobFilePath, good);
    EXPECT_EQ(b.s.model.scales.cell(2, 13), "80"); // no run, the scales stay
    // The save must go to the path that belongs to the image still in memory. If the failed load
    // had changed the path, the good file's contents would land in the bad file.
    b.s.WriteOob();
    EXPECT_EQ(ccfix::readFile(badPath), bad);
    EXPECT_EQ(ccfix::readFile(good).size(), 191080u);
    b.s.LoadOb(b.dir + "/missing.obf");
    EXPECT_EQ(b.s.OobFilePath, good);
}

TEST(Session, WriteFailureIsReported) {
    Bench b;
    const std::string sub = b.dir + "/set";
    fs::create_directories(sub);
    ccfix::writeFile(sub + "/obat005.obf", pricingBytes());
    b.s.LoadOb(sub + "/obat005.obf");
    // Removing the folder after the load leaves the session with a valid image but nowhere to
    // write it.
    fs::remove_all(sub);
    b.s.WriteOob();
    ASSERT_FALSE(b.ui.log.empty());
    // Only the start is compared, because the reason after the path comes from the system and its
    // wording can differ.
    EXPECT_EQ(b.ui.log.back().rfind("error: FILE WRITE ERROR!!\n" + sub + "/obat005.obf: ", 0), 0u);
}

// Writing the costs keeps the file's mode; a read-only file is refused, named, and left unchanged,
// in a single save and in a batch.
TEST(Session, WritesKeepTheModeAndRefuseReadOnlyFiles) {
    Bench b;
    const std::string path = b.put("obat001.obf", pricingBytes(1));
    // Owner-only access differs from the mode a new file commonly gets, so a save that replaced
    // the file without copying its mode would show.
    fs::permissions(path, fs::perms(0600));
    b.s.LoadOb(path);
    b.s.WriteOob();
    EXPECT_EQ(b.ui.lastStatus(), "OB File Written OK");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0600));

    const std::vector<uint8_t> before = ccfix::readFile(path);
    fs::permissions(path, fs::perms(0444));
    // Doubling the prices makes the image differ from the file. Unchanged bytes then prove that
    // the write was refused, not that it wrote the same values again.
    b.s.model.multiplierText = "2";
    b.s.ReCalc();
    b.s.WriteOob();
    EXPECT_TRUE(b.ui.has("error: FILE WRITE ERROR!!\n" + path + ": the file is read-only"));
    EXPECT_EQ(ccfix::readFile(path), before);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0444));

    // The batch step takes only a number; it makes the file name from that and finds the file in
    // this folder. Number 1 leads to the read-only obat001.obf.
    b.s.LastOobFolder = b.dir + "/";
    b.s.BatchProcessOobFile(1);
    EXPECT_TRUE(
        b.ui.has("error: FILE WRITE ERROR!! - batch operation aborted\n" + path + ": the file is read-only"));
    EXPECT_EQ(ccfix::readFile(path), before);
    fs::permissions(path, fs::perms(0644));
}

TEST(Session, RecalculateUsesTheScalesAndMultiplier) {
    Bench b;
    b.s.LoadOb(b.put("obat005.obf", pricingBytes()));
    // Loading already prices the units, so the scaled column is filled without a ReCalc.
    EXPECT_EQ(b.s.model.costs.cell(kColScaled, 30), "50");
    // Changing the text alone prices nothing; the next run applies it, here 50 * 2 = 100.
    b.s.model.multiplierText = "2";
    b.s.ReCalc();
    EXPECT_EQ(b.ui.lastStatus(), "Points Recalculated");
    EXPECT_EQ(b.s.model.costs.cell(kColScaled, 30), "100");
    // A new load resets the scales but keeps the multiplier.
    b.s.LoadOb(b.s.OobFilePath);
    EXPECT_EQ(b.s.model.costs.cell(kColScaled, 30), "100");
}

TEST(ScaleSets, RoundTripAndLimits) {
    Bench b;
    b.s.LoadOb(b.put("obat005.obf", pricingBytes()));
    // A reference into the model, so each later load of a file or scale set is seen through g.
    TextGrid& g = b.s.model.scales;
    // 999 and -99 are the widest values that parse; 1234 and -100 are refused at the end of this
    // test. An empty cell is saved as 0.
    g.setCell(2, 0, "999");
    g.setCell(2, 1, "-99");
    g.setCell(2, 2, "");
    const std::string path = b.dir + "/Mine.SSS";
    const std::string shown = oobfix::lowerCased(b.dir); // the status shows the chosen path lower-cased
    b.s.SaveScales(path);
    EXPECT_EQ(b.ui.lastStatus(), "ScaleSet " + shown + "/mine.sss saved OK");
    const std::string text = ccfix::readText(path);
    // The first three lines take 5 + 5 + 3 characters, and the fourteenth is the 4 of the
    // untouched 40 in entry 3.
    EXPECT_EQ(text.substr(0, 14), "999\r\n-99\r\n0\r\n4");
    // There is one line for each of the 256 entries, the last one ended as well.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 256);

    b.s.LoadOb(b.s.OobFilePath); // scales back to 40
    b.s.LoadScales(path);
    EXPECT_EQ(b.ui.lastStatus(), "ScaleSet " + shown + "/mine.sss loaded OK");
    EXPECT_EQ(g.cell(2, 0), "999");
    EXPECT_EQ(g.cell(2, 1), "-99");
    EXPECT_EQ(g.cell(2, 2), "0");
    EXPECT_EQ(g.cell(2, 255), "40");

    // Padded values load as numbers; any white space separates them.
    std::string padded = "007\t";
    // Adds entries 1 to 255, odd ones as 41 and even ones as 42, with tabs, spaces and both line
    // endings between them. Entry 255 is odd, hence the 41 below.
    for (int c = 1; c < 256; ++c)
        padded += (c % 2 ? " 41\n" : "42\r\n");
    ccfix::writeText(b.dir + "/padded.txt", padded);
    b.s.LoadScales(b.dir + "/padded.txt");
    EXPECT_EQ(g.cell(2, 0), "7");
    EXPECT_EQ(g.cell(2, 255), "41");

    // Puts 33 in the first and last entry before each load, so that a check afterwards can tell
    // how far the reading got.
    auto failing = [&](const std::string& name, const std::string& content) {
        g.setCell(2, 255, "33");
        g.setCell(2, 0, "33");
        ccfix::writeText(b.dir + "/" + name, content);
        b.s.LoadScales(b.dir + "/" + name);
        EXPECT_EQ(b.ui.lastStatus(), "ScaleSet " + shown + "/" + name + " LOAD FAILED!") << name;
    };
    std::string lines255;
    for (int c = 0; c < 255; ++c)
        lines255 += "50\r\n";
    // One value too few. The load reports failure but does not roll back: entry 0 has taken 50
    // while entry 255 still has its 33.
    failing("short.sss", lines255);
    EXPECT_EQ(g.cell(2, 0), "50");
    EXPECT_EQ(g.cell(2, 255), "33");
    // This file and the next two hold at least 256 tokens each, so it is the bad token that fails
    // them and not a shortage.
    failing("big.sss", "60\r\n1234\r\n" + lines255);
    EXPECT_EQ(g.cell(2, 0), "60");
    EXPECT_EQ(g.cell(2, 1), "50"); // not 1234, nor 123
    failing("word.sss", "60 sixty " + lines255);
    failing("long.sss", std::string(60, '1') + " " + lines255);
    // An empty file and, after the removal, an absent one must give the same status.
    failing("missing.sss", "");
    fs::remove(b.dir + "/missing.sss");
    b.s.LoadScales(b.dir + "/missing.sss");
    EXPECT_EQ(b.ui.lastStatus(), "ScaleSet " + shown + "/missing.sss LOAD FAILED!");
    b.s.SaveScales(b.dir + "/nofolder/x.sss");
    EXPECT_EQ(b.ui.lastStatus(), "ScaleSet " + shown + "/nofolder/x.sss SAVE FAILED!");

    int v = 0;
    EXPECT_FALSE(parseScale("1234", &v));
    EXPECT_FALSE(parseScale("-100", &v));
    // Leading zeros do not make the number octal: 040 is 40, not 32.
    EXPECT_TRUE(parseScale("040", &v));
    EXPECT_EQ(v, 40);
}

TEST(Batch, ZevSetStopsAtTheFirstMissingFile) {
    Bench b;
    for (int n = 1; n <= 4; ++n) {
        std::vector<uint8_t> bytes = pricingBytes(n);
        // Clears the costs of units 1 to 999, so that a cost found after the batch must have been
        // written by it.
        for (int u = 1; u < 1000; ++u)
            bytes[72080 + 2 * u] = bytes[72081 + 2 * u] = 0;
        b.put("obat00" + std::to_string(n) + ".obf", bytes);
    }
    b.s.LoadOb(b.dir + "/obat002.obf");
    b.s.model.scales.setCell(2, 55, "10"); // a batch prices with every scale at 40
    // Drops the entries of the load, so that front() is the batch's own question.
    b.ui.log.clear();
    b.s.BatchCalc();
    EXPECT_EQ(b.ui.log.front(), "confirm: Calculate and save entire ZEV OOB set?");
    EXPECT_TRUE(b.ui.has("status: ZEV OOB batch Calculation started"));
    EXPECT_TRUE(b.ui.has("status: ZEV OOB Obat004.obf loaded"));
    // The batch builds its names with a capital O while the files on disk are in lower case, so
    // the loads must find them whatever the case. The number after the last file present ends the
    // run.
    EXPECT_TRUE(b.ui.has("error: Could not Load\n" + b.dir + "/Obat005.obf: the file does not exist"));
    EXPECT_TRUE(b.ui.has("box: Couldn't load " + b.dir + "/Obat005.obf - batch operation aborted"));
    EXPECT_EQ(b.ui.lastStatus(), "OOB Batch Calculation - Job Complete");
    EXPECT_EQ(b.ui.log.back(), "status: OOB Batch Calculation - Job Complete");
    EXPECT_TRUE(b.ui.has("busy") && b.ui.has("idle"));
    // Four files were loaded, so a count above 4 means that messages are handled more often than
    // once per file.
    EXPECT_GT(b.ui.processed, 4);
    for (int n = 1; n <= 4; ++n) {
        const std::vector<uint8_t> bytes = ccfix::readFile(b.dir + "/obat00" + std::to_string(n) + ".obf");
        EXPECT_EQ(costAt(bytes, 30), 50) << n;
        EXPECT_GE(costAt(bytes, 1), 2) << n;
    }
    EXPECT_EQ(b.s.editOBFileName, "ZEV OOB Obat004.obf");
    // The path holds the name as it is on disk, while the title above shows the name the batch
    // built.
    EXPECT_EQ(b.s.OobFilePath, b.dir + "/obat004.obf");
}

TEST(Batch, Ww2SetVisitsItsThirtyFiles) {
    Bench b;
    // The list ends with 999, which is a stop mark and not a file number.
    for (int n : kWw2BatchNumbers) {
        if (n == 999) break;
        char name[32];
        // Pads the number to three digits: 43 gives tqob043.obf.
        std::snprintf(name, sizeof name, "tqob%3.3d.obf", n);
        b.put(name, pricingBytes(n));
    }
    b.put("tqob003.obf", pricingBytes(3)); // not in the list
    // This load only gives the batch its file kind and folder. Its number is not in the list, so
    // the file is priced in memory but its bytes keep a zero cost for unit 30.
    b.s.LoadOb(b.dir + "/tqob003.obf");
    b.ui.log.clear();
    b.s.BatchCalc();
    EXPECT_EQ(b.ui.log.front(), "confirm: Calculate and save entire WW2 OOB set?");
    int loadedFiles = 0, written = 0;
    for (const std::string& l : b.ui.log) {
        // The capital T is how the batch spells its names, so these entries are its own loads.
        if (l.rfind("status: WW2 OOB Tqob", 0) == 0) ++loadedFiles;
        if (l == "status: OB File Written OK") ++written;
    }
    EXPECT_EQ(loadedFiles, 30);
    EXPECT_EQ(written, 30);
    EXPECT_TRUE(b.ui.has("status: WW2 OOB Tqob043.obf loaded"));
    EXPECT_FALSE(b.ui.has("error: Could not Load"));
    EXPECT_EQ(b.ui.lastStatus(), "OOB Batch Calculation - Job Complete");
    EXPECT_EQ(costAt(ccfix::readFile(b.dir + "/tqob043.obf"), 30), 50);
    EXPECT_EQ(costAt(ccfix::readFile(b.dir + "/tqob003.obf"), 30), 0); // never written
}

TEST(Batch, DeclinedBatchDoesNothing) {
    Bench b;
    const std::vector<uint8_t> bytes = pricingBytes(1);
    b.put("obat001.obf", bytes);
    b.s.LoadOb(b.dir + "/obat001.obf");
    b.ui.answer = false;
    b.s.BatchCalc();
    EXPECT_EQ(ccfix::readFile(b.dir + "/obat001.obf"), bytes);
    // The batch reports busy once it runs, so no such entry means it stopped at the question.
    EXPECT_FALSE(b.ui.has("busy"));
}

TEST(Settings, DebugTextCreatesTheTraceFileInTheProgramFolder) {
    // Three cases: the key switched on, a settings file without the key, and no settings file at
    // all. Only the first may produce a trace.
    const char* const inis[] = {"[Options]\r\nDebugText=1\r\n", "[Options]\r\nOther=1\r\n", nullptr};
    for (const char* ini : inis) {
        Bench b;
        if (ini) ccfix::writeText(b.dir + "/Valuna.INI", ini);
        // The bench's own session ran FormCreate before the settings file was written, so a second
        // session is needed to read it.
        CostCalcSession s(&b.ui);
        s.FormCreate(b.dir + "/Valuna");
        const bool on = ini && std::string(ini).find("DebugText=1") != std::string::npos;
        EXPECT_EQ(s.DebugText, on);
        s.LoadOb(b.put("obat005.obf", pricingBytes()));
        EXPECT_EQ(fs::exists(b.dir + "/TQTDebug.txt"), on);
        if (on) {
            // Cutting the trace to 3 bytes makes an untouched or merely extended file fail the
            // check of its first line.
            fs::resize_file(b.dir + "/TQTDebug.txt", 3);
            s.ReCalc(); // recreated by every run
            const std::string t = ccfix::readText(b.dir + "/TQTDebug.txt");
            EXPECT_EQ(t.substr(0, 16), "== Start Run ==\n");
            EXPECT_EQ(t.substr(t.size() - 14), "== End Run ==\n");
        }
    }
    EXPECT_EQ(settingsPathOf("/x/y/Valuna"), "/x/y/Valuna.INI");
    // An extension is replaced, not kept in front of .INI.
    EXPECT_EQ(settingsPathOf("/x/y/Valuna.exe"), "/x/y/Valuna.INI");
}

TEST(Price, SimpleCallForOtherPrograms) {
    Bench b;
    const std::vector<uint8_t> before = pricingBytes();
    const std::string path = b.put("obat005.obf", before);
    std::string why;
    ASSERT_TRUE(priceOobFile(path, PriceOptions{}, &why)) << why;
    const std::vector<uint8_t> after = ccfix::readFile(path);
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) {
            ASSERT_TRUE(i >= 72082 && i < 74080) << i;
        }
    // The same prices as the form gives.
    b.put("obat006.obf", before);
    // Identical bytes under another name go through the session, and the result must match the
    // direct call byte for byte.
    b.s.LoadOb(b.dir + "/obat006.obf");
    b.s.WriteOob();
    EXPECT_EQ(ccfix::readFile(b.dir + "/obat006.obf"), after);

    OobFile f;
    ccfix::makePricingOob(f);
    // This form works on a file in memory. It has to update both the decoded unit and the raw
    // image, where unit 30 lies 60 bytes into the cost column.
    priceOobFile(f, false);
    EXPECT_EQ(f.units[30].cost, 50);
    EXPECT_EQ(oobGet16(f.image.data() + 72080 + 60), 50);
    EXPECT_FALSE(priceOobFile(b.dir + "/none.obf", PriceOptions{}, &why));
}

// A file of the right size whose unit records are mostly out of range is taken (the costs may be
// what the player means to mend) with a warning that names it; a good file gets none.
TEST(Session, AFileThatIsPlainlyNoOrderOfBattleIsTakenWithAWarning) {
    Bench b;
    const std::string good = b.put("obat005.obf", pricingBytes());
    b.s.LoadOb(good);
    EXPECT_FALSE(oobPlainlyForeign(b.s.OobImage));
    // Searches inside each entry, since the warning text follows the path and a whole-entry match
    // would miss it.
    for (const std::string& entry : b.ui.log)
        EXPECT_EQ(entry.find("does not look like"), std::string::npos) << entry;
    // The size is exactly right, so only the contents can raise the warning.
    const std::string foreign = b.put("obat006.obf", std::vector<uint8_t>(oobl::kFileSize, 0xEE));
    b.s.LoadOb(foreign);
    EXPECT_TRUE(b.s.loaded());
    // Unlike a failed load, this one replaces the image and its path.
    EXPECT_EQ(b.s.OobFilePath, foreign);
    EXPECT_TRUE(b.ui.has("box: " + foreign + ": " + kOobForeignWarning));
}
