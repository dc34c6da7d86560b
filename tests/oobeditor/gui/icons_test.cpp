// The icon and picture fields of the Units page over the default game data's shape and picture files:
// which images show for each kind of class, when the winter and desert numbers can be edited, the
// picture preview and the bitmaps F5 writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "oobeditor/gui/images.h"
#include "oobeditor/gui/prompts.h"
#include "oobeditor/gui/sdimain.h"
#include "oobeditor/gui/widgets.h"
#include "oobeditor/lib/oob_icons.h"
#include "oobeditor/lib/oob_io.h"
#include "oobeditor/pictures/oob_pictures.h"
#include "tests/support/oobeditor/oob_fixtures.h"
#include "tests/support/paths.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace fs = std::filesystem;

namespace {

QApplication* app() {
    static int argc = 1;
    static char name[] = "gelvorn_icon_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return a;
}

struct Prompts : GelvornPrompts {
    std::vector<std::string> shown;
    std::deque<std::function<int(QDialog*)>> dialogs;
    void message(QWidget*, GelBox, const QString& caption, const QString& text) override {
        shown.push_back(caption.toStdString() + "|" + text.toStdString());
    }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return true; }
    int execDialog(QDialog* d) override {
        if (dialogs.empty()) return QDialog::Rejected;
        auto a = dialogs.front();
        dialogs.pop_front();
        return a(d);
    }
    QString chooseFile(QWidget*, const GelFileDialog&) override { return QString(); }
    bool chooseFont(QWidget*, QFont*) override { return false; }
    bool printLines(QWidget*, const QStringList&, const QFont&) override { return false; }
};

const std::string& defaultData() {
    static const std::string d = testGameDir() + "/game data";
    return d;
}

// An installation with the small nation 5 and the named shape and picture files of the default data.
struct Install {
    std::string root, program, oobs, graphics, pictures;
    Install(std::initializer_list<const char*> shapes, std::initializer_list<const char*> pics) {
        root = oobfix::makeTempFolder("oobicons");
        program = root + "/gelvorn";
        oobs = root + "/game data/oobs";
        graphics = root + "/game data/graphics";
        pictures = root + "/game data/pictures";
        for (const std::string& d : {program, oobs, graphics, pictures})
            fs::create_directories(d);
        std::ofstream(program + "/RUROD.ini") << "[NationNames]\nobat5=Testland\n";
        oobfix::writeSmallOob(oobs, 5);
        for (const char* s : shapes)
            fs::copy_file(defaultData() + "/graphics/" + s, graphics + "/" + s);
        for (const char* p : pics)
            fs::copy_file(defaultData() + "/pictures/" + p, pictures + "/" + p);
    }
    ~Install() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

struct Editor {
    Prompts prompts;
    std::unique_ptr<TSDIAppForm> form;
    explicit Editor(const Install& in) {
        app();
        form = std::make_unique<TSDIAppForm>(&prompts, in.program + "/GelvornZEV", in.program);
        form->KobListBox->setCurrentRow(4);
        form->KobListBoxDblClick();
    }
    ~Editor() { form->close(); }
    TSDIAppForm* operator->() { return form.get(); }
    void unit(int n) { form->UnitListBox->setCurrentRow(n - 1); }
    // Which of hull, turret and big image show, as "htb" with '-' for a hidden one.
    std::string shown() {
        std::string s;
        s += form->HullImage->isHidden() ? '-' : 'h';
        s += form->TurretImage->isHidden() ? '-' : 't';
        s += form->BigImage->isHidden() ? '-' : 'b';
        return s;
    }
    bool seasonsEnabled() {
        const bool on = form->UnitWinterIconEdit->isEnabled();
        EXPECT_EQ(form->UpDown2->isEnabled(), on);
        EXPECT_EQ(form->UnitDesertIconEdit->isEnabled(), on);
        EXPECT_EQ(form->UpDown3->isEnabled(), on);
        return on;
    }
};

// Shape `number` as the installation's files hold it.
OobBitmap8 shape(const Install& in, int number) {
    OobBitmap8 b;
    EXPECT_TRUE(LoadShapeNumber(in.graphics, number, kDefaultTransparentColour, &b)) << number;
    return b;
}

QImage argb(const QImage& i) {
    return i.convertToFormat(QImage::Format_ARGB32);
}

// What an image control shows, against a shape drawn with the transparent colour.
void expectShows(QLabel* image, const OobBitmap8& b) {
    ASSERT_FALSE(image->isHidden()) << image->objectName().toStdString();
    EXPECT_EQ(argb(image->pixmap().toImage()), argb(ImageFromBitmap8(b, kDefaultTransparentColour)))
        << image->objectName().toStdString();
}

} // namespace

TEST(GelvornIcons, EachKindOfClassShowsItsShapes) {
    // Icon 69: hull 100 and turret 101; icon 120: hull 240 and turret 241; icon 0: shapes 0 and 1.
    // A copy of a file stands in as file 93, so icon 4697 (hull shape 9394) has a hull, and a turret:
    // image 96 of that copy is a gap of the default data, one transparent pixel.
    Install in({"Icon0000.shp", "Icon0001.shp", "Icon0002.shp"}, {});
    fs::copy_file(in.graphics + "/Icon0002.shp", in.graphics + "/Icon0093.shp");
    Editor e(in);
    e.unit(2); // Leopard 1, class 13, icon 69
    EXPECT_EQ(e.shown(), "ht-");
    expectShows(e->HullImage, shape(in, 100));
    expectShows(e->TurretImage, shape(in, 101));
    EXPECT_TRUE(e.seasonsEnabled());
    EXPECT_EQ(e->UnitWinterIconEdit->text(), QStringLiteral("70"));

    struct Case {
        const char *classId, *icon, *shown;
        int shape; // of the hull or the big image; -1 for none
    } cases[] = {
        {"44", "120", "--b", 240},   {"53", "120", "--b", 240},   {"13", "120", "ht-", 240},
        {"13", "9999", "ht-", 9394}, {"44", "9999", "--b", 9394}, {"13", "-5", "ht-", 0},
        {"13", "", "ht-", 0},        {"13", "3000", "---", -1},   {"44", "3000", "---", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.classId) + " icon " + c.icon);
        e->UnitClassEdit->setText(QString::fromLatin1(c.classId));
        e->UnitIconEdit->setText(QString::fromLatin1(c.icon));
        e->UnitIconEditChange();
        EXPECT_EQ(e.shown(), c.shown);
        if (c.shape >= 0) expectShows(c.shown[2] == 'b' ? e->BigImage : e->HullImage, shape(in, c.shape));
        EXPECT_TRUE(e.seasonsEnabled());
    }
    e->UnitClassEdit->setText(QStringLiteral("13"));
    e->UnitIconEdit->setText(QStringLiteral("120"));
    e->UnitIconEditChange();
    expectShows(e->TurretImage, shape(in, 241));

    // Off-map classes: no image, and the seasonal numbers greyed out with their own values.
    for (const char* offMap : {"10", "31", "155", "156", "210", "211"}) {
        SCOPED_TRACE(offMap);
        e.unit(1);
        e.unit(2);
        e->UnitClassEdit->setText(QString::fromLatin1(offMap));
        e->UnitIconEdit->setText(QStringLiteral("120"));
        EXPECT_EQ(e.shown(), "---");
        EXPECT_FALSE(e.seasonsEnabled());
        EXPECT_EQ(e->UnitWinterIconEdit->text(), QStringLiteral("70"));
        EXPECT_EQ(e->UnitDesertIconEdit->text(), QStringLiteral("71"));
        e->UnitWinterIconEdit->setText(QStringLiteral("120")); // the winter field hides them too
        EXPECT_EQ(e.shown(), "---");
    }
    // A class text that is no number hides the images and leaves the fields as they were.
    e.unit(1);
    e.unit(2);
    e->UnitClassEdit->setText(QStringLiteral("1-3"));
    e->UnitIconEdit->setText(QStringLiteral("120"));
    EXPECT_EQ(e.shown(), "---");
    EXPECT_TRUE(e.seasonsEnabled());
    EXPECT_TRUE(e.prompts.shown.empty());
}

// A shape file with the wrong tag ("Invalid file") or without the image asked for ("required icon not
// available") is an error, not "no shape": every image is hidden and the winter and desert fields keep
// their state, so an infantry unit never shows a vehicle icon nor unlocks its seasonal icons.
TEST(GelvornIcons, UnreadableShapeFilesHideTheIconsAndKeepTheSeasonalFields) {
    Install in({"Icon0001.shp", "Icon0013.shp"}, {});
    Editor e(in);
    e.unit(1); // Rifle Squad, class 1, nation 5: the figures of Icon0013.shp
    e->UnitIconEdit->setText(QStringLiteral("69"));
    ASSERT_EQ(e.shown(), "h--");
    ASSERT_FALSE(e.seasonsEnabled());

    std::ofstream(in.graphics + "/Icon0013.shp", std::ios::binary) << "XXXX not a shape file";
    e->UnitIconEdit->setText(QStringLiteral("70"));
    EXPECT_EQ(e.shown(), "---");
    EXPECT_FALSE(e.seasonsEnabled());
    EXPECT_EQ(e->UnitWinterIconEdit->text(), QStringLiteral("70")); // still following the summer number
    e->CommitButtonClick();
    EXPECT_EQ(e->state().f().units[1].winterIcon, 70);

    // The tank's hull image lies beyond the count of a short file: an error again, fields kept.
    e.unit(2); // Leopard 1, class 13, icon 69 (hull shape 100, image 1 of Icon0001.shp)
    ASSERT_EQ(e.shown(), "ht-");
    ASSERT_TRUE(e.seasonsEnabled());
    std::ofstream(in.graphics + "/Icon0001.shp", std::ios::binary)
        << std::string("1.10\x01\0\0\0", 8) << std::string(8, '\0');
    e->UnitIconEditChange();
    EXPECT_EQ(e.shown(), "---");
    EXPECT_TRUE(e.seasonsEnabled());
    e->UnitWinterIconEdit->setText(QStringLiteral("69"));
    EXPECT_EQ(e.shown(), "---");
    EXPECT_TRUE(e.prompts.shown.empty());
}

TEST(GelvornIcons, SeasonalFieldsShowTheirOwnIcon) {
    Install in({"Icon0001.shp", "Icon0002.shp"}, {});
    Editor e(in);
    e.unit(2); // icons 69, 70 and 71
    e->UnitWinterIconEdit->setText(QStringLiteral("120"));
    EXPECT_EQ(e.shown(), "ht-");
    expectShows(e->HullImage, shape(in, 240));
    e->UnitDesertIconEdit->setText(QStringLiteral("69"));
    expectShows(e->HullImage, shape(in, 100));
    // Entering a field shows its icon again.
    e->show();
    e->UnitWinterIconEdit->setFocus();
    QApplication::processEvents();
    expectShows(e->HullImage, shape(in, 240));
    e->UnitClassEdit->setText(QStringLiteral("44"));
    e->UnitDesertIconEdit->setText(QStringLiteral("120"));
    EXPECT_EQ(e.shown(), "--b");
    EXPECT_TRUE(e.seasonsEnabled());
    // The summer number is shown last when a unit is shown.
    e.unit(5);
    e.unit(2);
    expectShows(e->HullImage, shape(in, 100));
    EXPECT_EQ(e->UnitDesertIconEdit->text(), QStringLiteral("71"));
    // The arrows stop at 0 and 32000.
    e->UnitWinterIconEdit->setText(QStringLiteral("32000"));
    e->UpDown2->step(1);
    EXPECT_EQ(e->UnitWinterIconEdit->text(), QStringLiteral("32000"));
    e->UnitDesertIconEdit->setText(QStringLiteral("0"));
    e->UpDown3->step(-1);
    EXPECT_EQ(e->UnitDesertIconEdit->text(), QStringLiteral("0"));
}

TEST(GelvornIcons, InfantryShowsItsMenAndFollowsTheSummerNumber) {
    // Nation 5 draws the figures of set 3: 13 men are shape 1300, 12 men shape 1303.
    Install in({"Icon0001.shp", "Icon0013.shp"}, {});
    Editor e(in);
    e.unit(1); // Rifle Squad, class 1, crew 9
    e->UnitIconEdit->setText(QStringLiteral("69"));
    struct Case {
        const char* crew;
        int shape;
    } cases[] = {{"20", 1300}, {"13", 1300}, {"12", 1303}, {"300", 1300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crew);
        e->UnitCrewEdit->setText(QString::fromLatin1(c.crew));
        e->UnitIconEditChange();
        EXPECT_EQ(e.shown(), "h--");
        expectShows(e->HullImage, shape(in, c.shape));
        EXPECT_FALSE(e.seasonsEnabled());
        EXPECT_EQ(e->UnitWinterIconEdit->text(), QStringLiteral("69"));
        EXPECT_EQ(e->UnitDesertIconEdit->text(), QStringLiteral("69"));
    }
    // The winter and desert numbers go on following the summer number, and are stored so.
    e->UnitCrewEdit->setText(QStringLiteral("20"));
    e->UpDown1->step(1);
    EXPECT_EQ(e->UnitWinterIconEdit->text(), QStringLiteral("70"));
    e->CommitButtonClick();
    const OobUnit& u = e->state().f().units[1];
    EXPECT_EQ(u.crew, 20);
    EXPECT_EQ(u.winterIcon, 70);
    EXPECT_EQ(u.desertIcon, 70);
    EXPECT_FALSE(e.seasonsEnabled());
    // No men: the icon's own shapes, and the fields can be edited again.
    e->UnitCrewEdit->setText(QStringLiteral("0"));
    e->UnitIconEdit->setText(QStringLiteral("69"));
    EXPECT_EQ(e.shown(), "ht-");
    EXPECT_TRUE(e.seasonsEnabled());
    // The next unit shown sets the fields for itself.
    e.unit(2);
    e.unit(1);
    EXPECT_FALSE(e.seasonsEnabled());
    e.unit(2);
    EXPECT_TRUE(e.seasonsEnabled());
}

TEST(GelvornIcons, PictureFollowsItsNumber) {
    Install in({}, {"Pm00001.lbm", "Pm00002.lbm"});
    fs::rename(in.pictures + "/Pm00001.lbm", in.pictures + "/Pm00123.lbm");
    fs::rename(in.pictures + "/Pm00002.lbm", in.pictures + "/pm00000.LBM");
    Editor e(in);
    e.unit(2); // picture 123
    ASSERT_FALSE(e->LBMImage->isHidden());
    OobBitmap8 b;
    ASSERT_TRUE(ShowPictureThumb(in.pictures, "Pm00123.lbm", &b));
    const QImage shownImage = e->LBMImage->pixmap().toImage();
    EXPECT_LE(shownImage.width(), 161);
    EXPECT_LE(shownImage.height(), 80);
    e->UnitLBMEdit->setText(QStringLiteral("0"));
    EXPECT_FALSE(e->LBMImage->isHidden());
    EXPECT_NE(e->LBMImage->pixmap().toImage(), shownImage);
    e->UnitLBMEdit->setText(QStringLiteral("124"));
    EXPECT_TRUE(e->LBMImage->isHidden());
    e->UnitLBMEdit->setText(QStringLiteral("00123"));
    EXPECT_FALSE(e->LBMImage->isHidden());
    e->UnitLBMEdit->setText(QStringLiteral("100123")); // held to 99999
    EXPECT_TRUE(e->LBMImage->isHidden());
    EXPECT_TRUE(e.prompts.shown.empty());

    // A file that cannot be read hides the picture and the page is filled to the end.
    std::ofstream(in.pictures + "/Pm00007.lbm") << "not a picture";
    e->state().f().units[2].picture = 7;
    e.unit(1);
    e.unit(2);
    EXPECT_TRUE(e->LBMImage->isHidden());
    EXPECT_EQ(e->UnitIconEdit->text(), QStringLiteral("69"));
    EXPECT_TRUE(e.prompts.shown.empty());
    // A number that does not read is a conversion error.
    e->UnitLBMEdit->setText(QStringLiteral("12-3"));
    EXPECT_TRUE(e->LBMImage->isHidden());
    ASSERT_FALSE(e.prompts.shown.empty());
    EXPECT_EQ(e.prompts.shown.back(), "Gelvorn - WinZEV V 1|'12-3' is not a valid integer value");
}

namespace {

// A saved bitmap against the shape it shows: its own size, and the shape's colours pixel by pixel,
// the transparent colour written as its palette colour.
void expectBitmap(const std::string& path, const OobBitmap8& b) {
    QImage saved(QString::fromStdString(path));
    ASSERT_FALSE(saved.isNull()) << path;
    std::ifstream in(path, std::ios::binary);
    char head[30] = {};
    in.read(head, sizeof head);
    EXPECT_EQ(head[28], 32) << path; // bits a pixel
    const QImage want = ImageFromBitmap8(b);
    ASSERT_EQ(saved.size(), want.size()) << path;
    EXPECT_EQ(argb(saved), argb(want)) << path;
}

} // namespace

TEST(GelvornIcons, F5SavesTheVisibleShapes) {
    Install in({"Icon0001.shp", "Icon0002.shp"}, {});
    Editor e(in);
    const std::string hull = in.oobs + "/hullimage.bmp", turret = in.oobs + "/TurretImage.bmp",
                      big = in.oobs + "/BigImage.bmp";
    auto written = [&] {
        std::string s;
        s += fs::exists(hull) ? 'h' : '-';
        s += fs::exists(turret) ? 't' : '-';
        s += fs::exists(big) ? 'b' : '-';
        for (const std::string& f : {hull, turret, big})
            fs::remove(f);
        return s;
    };
    e.unit(2);
    e->UnitIconEdit->setText(QStringLiteral("3000")); // no such shapes
    e->FormKeyDown(Qt::Key_F5);
    EXPECT_EQ(written(), "---");

    e->UnitIconEdit->setText(QStringLiteral("120"));
    e->FormKeyDown(Qt::Key_F5);
    expectBitmap(hull, shape(in, 240));
    expectBitmap(turret, shape(in, 241));
    EXPECT_EQ(written(), "ht-");

    // An earlier file of the same name is replaced.
    e->UnitClassEdit->setText(QStringLiteral("44"));
    e->UnitIconEdit->setText(QStringLiteral("69"));
    std::ofstream(big) << "old";
    e->FormKeyDown(Qt::Key_F5);
    expectBitmap(big, shape(in, 100));
    EXPECT_EQ(written(), "--b");

    // The images of the Units page are saved from any page.
    e->Viewer->setCurrentWidget(e->Weapons);
    e->FormKeyDown(Qt::Key_F5);
    EXPECT_EQ(written(), "--b");
    EXPECT_FALSE(fs::exists(in.program + "/BigImage.bmp"));
}

// Shapes and pictures are read whole, under a cap far above their size.
TEST(GelvornIcons, WholeFileReadsHoldToTheirCap) {
    const std::string folder = oobfix::makeTempFolder("oobread");
    struct Case {
        size_t size, cap;
        OobIo result;
    } cases[] = {
        {0, 0, OobIo::Ok},           {5, 5, OobIo::Ok},
        {6, 5, OobIo::TooLarge},     {200001, 1u << 26, OobIo::Ok},
        {131072, 131072, OobIo::Ok}, {131072, 131071, OobIo::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " under " + std::to_string(c.cap));
        std::vector<uint8_t> bytes(c.size);
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
        const std::string path = folder + "/f.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::vector<uint8_t> got = {1, 2, 3};
        EXPECT_EQ(oobReadWholeFile(path, c.cap, got), c.result);
        if (c.result == OobIo::Ok) {
            EXPECT_EQ(got, bytes);
        }
    }
    std::vector<uint8_t> got;
    EXPECT_EQ(oobReadWholeFile(folder + "/missing.bin", 100, got), OobIo::NotFound);
    fs::remove_all(folder);
}
