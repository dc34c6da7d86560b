/*
 * Runs the INI file functions against short texts whose correct reading or rewriting can be worked
 * out by hand. Most tests write a text into their own temporary folder, call the profile functions
 * on its path, then compare the returned value or the bytes left on disk. Two tests bind a path to
 * a string in memory instead, so the string stands in for the file. Two others work on the parsed
 * model directly and compare its lookups and edits with expected values or with a fresh parse.
 * Tests share no state beyond the constant sample text.
 */
#include "platform/win/files.h"
#include "platform/win/ini_text.h"
#include "platform/win/profile.h"
#include "tests/platform/win/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Shared by the first three tests, so a changed line can shift expectations in each of them. Big
// is 2^32 + 1: cut to 32 bits it reads 1, while a range check refuses it.
const char* kGameIni = "; game settings\n"
                       "[screen]\n"
                       "ScreenWidth=800\n"
                       "LaunchInFullScreen = 1 \n"
                       "\n"
                       "[graphics]\n"
                       "UnitMoveDelay=abc\n"
                       "BattleSoundsLevel=-600\n"
                       "Graphdelay=12ms\n"
                       "Empty=\n"
                       "Quoted=\"  two words \"\n"
                       "Hex=0x1F\n"
                       "Plus=+7\n"
                       "Spaced=   42\n"
                       "Big=4294967297\n";

// One lookup and its result. Where the number must come from the file, def differs from expect, so
// a lookup that wrongly fell back to the default would show up.
struct IntCase {
    const char* section;
    const char* key;
    int32_t def;
    int32_t expect;
};

TEST(ProfileRead, IntegerRulesTable) {
    TempDir d;
    d.write("a.ini", kGameIni);
    const IntCase cases[] = {
        {"screen", "ScreenWidth", 640, 800},        // as written
        {"Screen", "screenwidth", 640, 800},        // section and key without regard to case
        {"SCREEN", "LaunchInFullScreen", 0, 1},     // blanks around the value
        {"graphics", "UnitMoveDelay", 50, 0},       // not a number reads 0
        {"graphics", "BattleSoundsLevel", 0, -600}, // negative
        {"graphics", "Graphdelay", 20, 12},         // leading digits
        {"graphics", "Empty", 33, 33},              // empty value gives the default
        {"graphics", "Hex", 0, 31},
        {"graphics", "Plus", 0, 7},
        {"graphics", "Spaced", 0, 42},
        {"graphics", "Big", 0, 1},       // wraps at 32 bits
        {"graphics", "Missing", 25, 25}, // missing key
        {"debug", "FLAGCheatOn", 0, 0},  // missing section
        {"debug", "FLAGCheatOn", -4, -4},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(winGetPrivateProfileInt(c.section, c.key, c.def, d.file("a.ini")), c.expect)
            << c.section << "/" << c.key;
    // A file that does not exist acts like a missing key: the default comes back and no error is
    // reported.
    EXPECT_EQ(winGetPrivateProfileInt("screen", "ScreenWidth", 640, d.file("nofile.ini")), 640);
}

TEST(ProfileRead, StringsAreTrimmedUnquotedAndBounded) {
    TempDir d;
    d.write("a.ini", kGameIni);
    std::string f = d.file("a.ini");
    EXPECT_EQ(winGetProfileString("GRAPHICS", "quoted", "x", f), "  two words ");
    EXPECT_EQ(winGetProfileString("graphics", "nokey", "Unused", f), "Unused");
    // A key that is present but empty gives the empty string here, although the integer read of
    // the same key gives its default.
    EXPECT_EQ(winGetProfileString("graphics", "Empty", "Unused", f), "");
    // Room for five characters and the terminator. The returned count leaves the terminator out,
    // so "-600" fits whole and reports 4.
    char buf[6];
    EXPECT_EQ(winGetPrivateProfileString("graphics", "BattleSoundsLevel", "", buf, sizeof buf, f), 4u);
    EXPECT_STREQ(buf, "-600");
    // Unquoting keeps the two leading blanks, and they count towards the limit: two blanks and
    // "two" make the five characters that fit.
    EXPECT_EQ(winGetPrivateProfileString("graphics", "Quoted", "", buf, sizeof buf, f), 5u);
    EXPECT_STREQ(buf, "  two");
    // A size of 1 holds the terminator alone, so even the default is cut to nothing and the count
    // is 0.
    EXPECT_EQ(winGetPrivateProfileString("graphics", "nokey", "Unused", buf, 1, f), 0u);
    EXPECT_STREQ(buf, "");
}

// The strict reader wants the whole value to be a number in range. The plain integer read turns
// "12ms" into 12, "abc" into 0 and Big into 1; this one returns the caller's default for all
// three. Hexadecimal with 0x is still accepted.
TEST(ProfileRead, StrictIntegerOfTheFormPrograms) {
    TempDir d;
    d.write("a.ini", kGameIni);
    WinIniFile ini(d.file("a.ini"));
    EXPECT_EQ(ini.readInteger("graphics", "UnitMoveDelay", 50), 50); // not a number keeps the default
    EXPECT_EQ(ini.readInteger("graphics", "Graphdelay", 40), 40);
    EXPECT_EQ(ini.readInteger("graphics", "BattleSoundsLevel", 0), -600);
    EXPECT_EQ(ini.readInteger("graphics", "Big", 9), 9);
    EXPECT_EQ(ini.readInteger("graphics", "Hex", 0), 31);
    EXPECT_TRUE(ini.readBool("screen", "LaunchInFullScreen", false));
    EXPECT_TRUE(ini.readBool("screen", "Missing", true));
    int32_t v;
    // Blanks around the number are allowed, and the lowest 32-bit value is in range. The next
    // check is one above the highest, 2147483647, and must be refused rather than wrapped.
    EXPECT_TRUE(winParseStrictInt(" -2147483648 ", &v));
    EXPECT_EQ(v, INT32_MIN);
    EXPECT_FALSE(winParseStrictInt("2147483648", &v));
    EXPECT_FALSE(winParseStrictInt("", &v));
    EXPECT_FALSE(winParseStrictInt("-", &v));
    EXPECT_FALSE(winParseStrictInt("1 2", &v));
}

TEST(ProfileWrite, KeepsEveryOtherLine) {
    TempDir d;
    d.write("a.ini", "; head comment\n[Screen]\nScreenWidth = 640\n; keep me\nShowIntro=1\n\n"
                     "[game]\nTQTPlayer0=7\n");
    std::string f = d.file("a.ini");
    // Existing key: value replaced in place, the file's spelling kept.
    ASSERT_TRUE(winWritePrivateProfileInt("screen", "SCREENWIDTH", 1024, f));
    // New key: after the last key of its section.
    ASSERT_TRUE(winWritePrivateProfileString("SCREEN", "UseDXInWindows", "0", f));
    // New section: at the end.
    ASSERT_TRUE(winWritePrivateProfileInt("graphics", "UnitMoveDelay", 50, f));
    // The new key goes in before the blank line that closes its section, not after it. A new
    // section gets a blank line of its own in front. The rewritten ScreenWidth line loses the
    // blanks around its equals sign, but both comments stay where they were.
    EXPECT_EQ(d.read("a.ini"), "; head comment\n[Screen]\nScreenWidth=1024\n; keep me\nShowIntro=1\n"
                               "UseDXInWindows=0\n\n[game]\nTQTPlayer0=7\n\n[graphics]\nUnitMoveDelay=50\n");
    EXPECT_EQ(winGetPrivateProfileInt("Graphics", "unitmovedelay", 0, f), 50);
}

TEST(ProfileWrite, LineEndingsAndUnterminatedLastLine) {
    TempDir d;
    // An added line takes the ending the file already uses; a bare newline here would leave the
    // file with mixed endings.
    d.write("crlf.ini", "[a]\r\nx=1\r\n");
    ASSERT_TRUE(winWritePrivateProfileString("a", "y", "2", d.file("crlf.ini")));
    EXPECT_EQ(d.read("crlf.ini"), "[a]\r\nx=1\r\ny=2\r\n");
    // The last line has no newline, so one must be added before the new key, or the two would run
    // together as "x=1y=2".
    d.write("nonl.ini", "[a]\nx=1");
    ASSERT_TRUE(winWritePrivateProfileString("a", "y", "2", d.file("nonl.ini")));
    EXPECT_EQ(d.read("nonl.ini"), "[a]\nx=1\ny=2\n");
    // The same repair when a section is added: one newline ends the open line and a second makes
    // the blank line before the header.
    d.write("nonl2.ini", "[a]\nx=1");
    ASSERT_TRUE(winWritePrivateProfileString("b", "y", "2", d.file("nonl2.ini")));
    EXPECT_EQ(d.read("nonl2.ini"), "[a]\nx=1\n\n[b]\ny=2\n");
}

TEST(ProfileWrite, MissingFileIsCreatedMissingFolderFails) {
    TempDir d;
    ASSERT_TRUE(winWritePrivateProfileInt("Screen", "ShowIntro", 1, d.file("new.ini")));
    EXPECT_EQ(d.read("new.ini"), "[Screen]\nShowIntro=1\n");
    // A write may create the file but not the folder holding it, and the failure is reported
    // through the return value.
    EXPECT_FALSE(winWritePrivateProfileInt("Screen", "ShowIntro", 1, d.file("no folder/new.ini")));
}

TEST(ProfileWrite, DeleteKeyAndSection) {
    TempDir d;
    std::string f = d.file("a.ini");
    // x and X are one key to a lookup without regard to case, so a single delete has to remove
    // both lines. Removing just the first would let the second one show through as the key's
    // value.
    d.write("a.ini", "[a]\nx=1\ny=2\nX=3\n[b]\nz=1\n; b's comment\n[c]\nw=1\n");
    ASSERT_TRUE(winDeletePrivateProfileKey("A", "x", f));
    EXPECT_EQ(d.read("a.ini"), "[a]\ny=2\n[b]\nz=1\n; b's comment\n[c]\nw=1\n");
    // A section reaches up to the next header, so the comment line inside it goes as well.
    ASSERT_TRUE(winDeletePrivateProfileSection("B", f));
    EXPECT_EQ(d.read("a.ini"), "[a]\ny=2\n[c]\nw=1\n");
    // Deleting what is not there counts as success, and it must not create the file as a side
    // effect.
    EXPECT_TRUE(winDeletePrivateProfileKey("a", "nothere", f));
    EXPECT_TRUE(winDeletePrivateProfileKey("a", "x", d.file("missing.ini")));
    EXPECT_FALSE(winFileExists(d.file("missing.ini")));
}

// Each refused argument would read back as something else: a newline in the value starts a new
// section, "]" ends the header early, "=" in the key moves the split, and a leading ";" turns the
// line into a comment. A refusal has to leave the file untouched.
TEST(ProfileWrite, RefusesWhatWouldBreakTheLines) {
    TempDir d;
    std::string f = d.file("a.ini");
    d.write("a.ini", "[a]\nx=1\n");
    EXPECT_FALSE(winWritePrivateProfileString("a", "x", "1\n[evil]\ny=2", f));
    EXPECT_FALSE(winWritePrivateProfileString("a]", "x", "1", f));
    EXPECT_FALSE(winWritePrivateProfileString("a", "x=y", "1", f));
    EXPECT_FALSE(winWritePrivateProfileString("a", "", "1", f));
    EXPECT_FALSE(winWritePrivateProfileString("a", ";x", "1", f));
    EXPECT_EQ(d.read("a.ini"), "[a]\nx=1\n");
}

// The mode set here does not hinder the cleanup, since removing a file needs write permission on
// its folder, not on the file.
TEST(ProfileWrite, ReadOnlyFileIsRefusedAndKept) {
    TempDir d;
    std::string f = d.file("a.ini");
    d.write("a.ini", "[a]\nx=1\n");
    ::chmod(f.c_str(), 0444);
    EXPECT_FALSE(winWritePrivateProfileInt("a", "x", 2, f));
    EXPECT_EQ(d.read("a.ini"), "[a]\nx=1\n");
}

TEST(ProfileRead, SeesChangesMadeBehindItsBack) {
    TempDir d;
    std::string f = d.file("a.ini");
    d.write("a.ini", "[a]\nx=1\n");
    EXPECT_EQ(winGetPrivateProfileInt("a", "x", 0, f), 1);
    // The text grows from 8 to 9 bytes, so the two versions differ in size even if both writes get
    // the same time stamp.
    d.write("a.ini", "[a]\nx=22\n"); // same file rewritten in place, size changes
    EXPECT_EQ(winGetPrivateProfileInt("a", "x", 0, f), 22);
    ASSERT_TRUE(winWritePrivateProfileInt("a", "x", 5, f));
    EXPECT_EQ(winGetPrivateProfileInt("a", "x", 0, f), 5);
    // With the file gone the default must return, not the 5 that was read a moment before.
    std::remove(f.c_str());
    EXPECT_EQ(winGetPrivateProfileInt("a", "x", 9, f), 9);
}

TEST(ProfileRead, CorruptInputNeverBreaksTheReader) {
    TempDir d;
    std::string junk;
    // 131 is odd, so each run of 256 steps yields every byte value once, 16 times over in all.
    // Zero bytes, line ends and brackets are therefore among the junk.
    for (int i = 0; i < 4096; ++i)
        junk.push_back(static_cast<char>((i * 131) & 0xFF));
    // The leading newline closes whatever line the junk left open; without it the header would not
    // start a line of its own.
    junk += "\n[long]\nk=" + std::string(300000, '9') + "\n"; // a very long line
    d.write("j.ini", junk + "[ok]\nk=5");                     // no newline at the end
    std::string f = d.file("j.ini");
    EXPECT_EQ(winGetPrivateProfileInt("ok", "k", 0, f), 5);
    EXPECT_EQ(winGetProfileString("long", "k", "", f).size(), 300000u);
    winGetPrivateProfileInt("long", "k", 0, f); // overflows without harm
    ASSERT_TRUE(winWritePrivateProfileInt("ok", "k", 8, f));
    EXPECT_EQ(winGetPrivateProfileInt("ok", "k", 0, f), 8);
    // The one difference outside the changed value is the final newline, which the write adds to
    // the unterminated last line.
    EXPECT_EQ(d.read("j.ini"), junk + "[ok]\nk=8\n"); // the junk is kept byte for byte
}

TEST(ProfileRead, KeyAndSectionLists) {
    TempDir d;
    // OBAT1 repeats obat1 and is listed once, in the first spelling. The second section of the
    // same name is not merged in, so obat3 is missing from the expected keys.
    d.write("a.ini", "[NationNames]\nobat1=Alpha\nOBAT1=dup\nobat2=Beta\n[nationnames]\nobat3=x\n[Other]\n");
    std::vector<std::string> keys = winGetPrivateProfileKeys("nationnames", d.file("a.ini"));
    EXPECT_EQ(keys, (std::vector<std::string>{"obat1", "obat2"}));
    EXPECT_EQ(winGetProfileString("NATIONNAMES", "obat1", "", d.file("a.ini")), "Alpha"); // first wins
    EXPECT_EQ(winGetPrivateProfileSections(d.file("a.ini")),
              (std::vector<std::string>{"NationNames", "Other"}));
}

// "keyktzx" and "key51cd" have one hash in the name index: each is still found by its own name,
// whatever its case, the first of a name wins, and a name written into the model is found too.
TEST(ProfileRead, NamesOfOneHashAreToldApart) {
    // Guards the test itself: if the hash changed and these names stopped colliding, the lookups
    // below would pass without trying a collision. It also shows that the hash ignores case.
    ASSERT_EQ(iniNameHash("keyktzx"), iniNameHash("KEY51CD"));
    IniModel m = iniParse("[keyktzx]\nkeyktzx=1\nKEY51CD=2\nkey51cd=3\n[key51cd]\nkeyktzx=4\n");
    // The fourth case matters most: section key51cd holds just keyktzx, so asking it for key51cd
    // meets an entry of equal hash and must still find nothing.
    struct Case {
        const char* section;
        const char* key;
        const char* value; // null: not found
    } cases[] = {
        {"keyktzx", "KEYKTZX", "1"},     {"KeyKtzx", "key51cd", "2"},     {"KEY51CD", "keyktzx", "4"},
        {"key51cd", "key51cd", nullptr}, {"keyktzy", "keyktzx", nullptr},
    };
    for (const Case& c : cases) {
        const IniKey* k = m.find(c.section, c.key);
        // Leaves the test on a mismatch, so a key that is found below has a non-null expected
        // value to compare with.
        ASSERT_EQ(k != nullptr, c.value != nullptr) << c.section << "/" << c.key;
        if (k) {
            EXPECT_EQ(k->value, c.value) << c.section << "/" << c.key;
        }
    }
    // Adds the colliding key to the section that lacked it. Afterwards both names must be found
    // there, each with its own value.
    iniSetKeyInModel(&m, "key51cd", "Key51cd", "5");
    ASSERT_NE(m.find("KEY51CD", "key51cd"), nullptr);
    EXPECT_EQ(m.find("KEY51CD", "key51cd")->value, "5");
    EXPECT_EQ(m.find("KEY51CD", "keyktzx")->value, "4");
}

// A view reads the file as it was when it was made; the next view (and every plain read) sees a
// change. A missing section or file gives the defaults.
TEST(ProfileRead, AViewReadsTheFileOnceForManyKeys) {
    TempDir d;
    const std::string file = d.file("view.ini");
    std::string text = "[Sounds]\nsound000=\"a.wav\"\nsound001=  12x \n";
    // Binds the path to the string itself, not to a copy: views made later read whatever it then
    // holds. The string must outlive the binding, which the null pointer near the end removes.
    winUseMemoryProfile(file, &text);
    const WinProfileView view(file);
    const WinProfileSection sounds = view.section("sounds");
    // Changed after the view and its section were made, so the reads through them must still
    // answer from the old text: a.wav, and 12 from "12x".
    text = "[Sounds]\nsound000=b.wav\n";
    EXPECT_EQ(sounds.getString("SOUND000", "none"), "a.wav");
    EXPECT_EQ(sounds.getInt("sound001", 7), 12);
    EXPECT_TRUE(sounds.hasKey("sound001"));
    // Three characters and the terminator fit, so "a.wav" is cut to "a.w" and the count is 3.
    char buf[4];
    EXPECT_EQ(sounds.getString("sound000", "", buf, sizeof buf), 3u);
    EXPECT_STREQ(buf, "a.w");
    EXPECT_EQ(view.getString("other", "sound000", "none"), "none");
    EXPECT_EQ(view.section("other").getInt("sound001", 7), 7);
    EXPECT_EQ(WinProfileView(file).getString("sounds", "sound000", ""), "b.wav");
    EXPECT_FALSE(WinProfileView(file).hasKey("sounds", "sound001"));
    winUseMemoryProfile(file, nullptr);
    // No file was ever written under this path, so once the binding is gone the default is all
    // that is left.
    EXPECT_EQ(WinProfileView(file).getInt("sounds", "sound001", 9), 9);
}

// A write on a parsed model must leave what parsing the written text gives, in the cases where the
// text edit is least plain: a repeated section or key, names that differ in case or blanks, a last
// line without its ending, blanks and quotes around the value, no section yet.
TEST(ProfileWrite, AModelWriteMatchesParsingTheWrittenText) {
    struct Case {
        const char* text;
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"", "Screen", "Width", "800"},
        {"k=1\n; note\n", "Screen", "Width", "800"},
        {"[Screen]\nWidth = 640 \n", "screen", "WIDTH", " 800\t"},
        {"[A]\nx=1\n[a]\nx=2\n", "A", "x", "3"},
        {"[A]\nx=1\nX=2\n", "a", "x", "\"q\""},
        {"[A]\r\nx=1\r\n[B]\r\ny=2", "B", "z", ""},
        {"[A]\nx=1\r", "C", " new ", "v"},
        {"[A]\n", " A ", "k", "v"},
        {"[ A ]\nk=1\n", "A", "k", "2"},
        {"[A]\n=1\n;k=1\n[k=2\nk\n", "A", "k", "  "},
        {"[A]", "A", "k", "v"},
    };
    for (const Case& c : cases) {
        IniModel model = iniParse(c.text);
        // Two routes to one result: here the parsed model is edited directly, while the next line
        // edits the text and parses it afresh. Any difference means a model kept after a write
        // would disagree with its file.
        iniSetKeyInModel(&model, c.section, c.key, c.value);
        const IniModel parsed = iniParse(iniSetKey(c.text, c.section, c.key, std::string_view(c.value)));
        EXPECT_TRUE(model == parsed) << c.text << " / " << c.section << " / " << c.key;
        // The indexes find what a search of the parsed text finds.
        const IniKey* a = model.find(c.section, c.key);
        const IniKey* b = parsed.find(c.section, c.key);
        // Either both lookups find the key or neither does. Stopping here on a mismatch keeps b
        // from being null when it is read below.
        ASSERT_EQ(a == nullptr, b == nullptr) << c.text;
        if (a) {
            EXPECT_EQ(a->value, b->value);
        }
    }
}

TEST(ProfileRead, AFileKeptInMemoryIsReadAndWrittenThere) {
    TempDir d;
    const std::string file = d.file("mem.ini");
    std::string text = "[screen]\nScreenWidth=800\n";
    winUseMemoryProfile(file, &text);
    EXPECT_EQ(winGetPrivateProfileInt("Screen", "screenwidth", 0, file), 800);
    EXPECT_TRUE(winWritePrivateProfileInt("screen", "ScreenWidth", 1024, file));
    EXPECT_EQ(text, "[screen]\nScreenWidth=1024\n");
    EXPECT_EQ(winGetPrivateProfileInt("screen", "screenwidth", 0, file), 1024); // a write reads back
    EXPECT_TRUE(winWritePrivateProfileInt("Sound", "Volume", 5, file));
    EXPECT_EQ(winGetPrivateProfileInt("sound", "volume", 0, file), 5);
    // Replacing the whole string also drops the Sound section written above, so the next read must
    // not answer from the earlier parse.
    text = "[screen]\nScreenWidth=640\n"; // changed by its owner: read again
    EXPECT_EQ(winGetPrivateProfileInt("screen", "ScreenWidth", 0, file), 640);
    // The write that follows has to start from this text, not from the one last read. Working from
    // the old one would lose the appended section or add it a second time. The key keeps the
    // spelling Volume although VOLUME is passed.
    text += "[Sound]\nVolume=3\n"; // and changed again after a read
    EXPECT_TRUE(winWritePrivateProfileInt("sound", "VOLUME", 4, file));
    EXPECT_EQ(text, "[screen]\nScreenWidth=640\n[Sound]\nVolume=4\n");
    EXPECT_EQ(winGetPrivateProfileInt("Sound", "Volume", 0, file), 4);
    struct stat st;
    EXPECT_NE(::stat(file.c_str(), &st), 0); // nothing reached the disk
    winUseMemoryProfile(file, nullptr);
    EXPECT_EQ(winGetPrivateProfileInt("screen", "ScreenWidth", 7, file), 7);
}

} // namespace
