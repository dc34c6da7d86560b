// The interface shape files: whole-screen backdrops, button sets (five frames per button, one
// for each toolkit state), panels, badges and nation pictures.
#include "tools/makedata/canvas.h"
#include "tools/makedata/flags.h"
#include "tools/makedata/makedata.h"
#include "tools/makedata/palette.h"
#include "tools/makedata/text.h"
#include "tools/makedata/ui_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace makedata {
namespace {

using namespace pal;
using ui::Theme;

std::string shp(const char* name) {
    return std::string(kGraphicsDir) + "/" + name;
}

// Labels of the picture buttons, from data/interface/buttons.txt: file -> first frame -> label.
using LabelTable = std::map<std::string, std::map<int, std::string>>;

bool readLabels(const Ctx& ctx, LabelTable* out) {
    std::string text;
    if (!ctx.readSource("interface/buttons.txt", &text)) return false;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string file, label;
        int frame = -1;
        if (!(ls >> file >> frame >> label) || frame < 0) {
            ctx.error("interface/buttons.txt: bad line \"" + line + "\"");
            return false;
        }
        (*out)[file][frame] = label;
    }
    return true;
}

// Five state frames of one button from `first`. A frame already holding some button's normal
// state is kept, so buttons whose frame groups overlap keep their own first frame.
void putButton(ShapeSet& set, std::map<int, int>& stateOf, TextRaster& text, int first, int w, int h,
               Theme theme, const std::string& label, Face face = Face::CondensedBold, int size = 8) {
    for (int s = 0; s < 5; ++s) {
        int f = first + s;
        auto it = stateOf.find(f);
        if (it != stateOf.end() && it->second <= s) continue;
        set.put(f, ui::button(text, w, h, s, theme, label, face, size));
        stateOf[f] = s;
    }
}

// Plain buttons for every frame of a range not drawn yet, so any frame a screen names exists.
void fillRange(ShapeSet& set, std::map<int, int>& stateOf, TextRaster& text, int from, int to, int w, int h,
               Theme theme) {
    for (int f = from; f <= to; ++f)
        if (!stateOf.count(f)) {
            set.put(f, ui::button(text, w, h, f % 5, theme));
            stateOf[f] = f % 5;
        }
}

// ---- Whole-screen pictures -----------------------------------------------------------------

// The screens print their titles, text pages and button lists over these; the LCD glass is
// dark so inks 10, 13, 14 and 118 all read well on it.
Canvas lcdScreen(Theme theme, uint32_t seed, int variant) {
    Canvas c(640, 480);
    ui::bezel(c, theme, seed);
    // The hint strip across the top (66, 4)-(572, 20): a sunk slot the hint box fills.
    c.bevel(62, 1, 514, 23, kBlack, dark(kSteel + 1), kSteel + 5, 1, true);
    switch (variant) {
    case 0: // one large glass
        ui::lcdPanel(c, 24, 30, 592, 428);
        break;
    case 1: // glass with a button deck below
        ui::lcdPanel(c, 24, 30, 592, 290);
        ui::lcdPanel(c, 24, 326, 592, 132);
        break;
    case 2: // a list column and a detail column
        ui::lcdPanel(c, 20, 30, 300, 428);
        ui::lcdPanel(c, 330, 30, 290, 428);
        break;
    case 3: // a wide list and a narrow column
        ui::lcdPanel(c, 20, 30, 430, 428);
        ui::lcdPanel(c, 460, 30, 160, 428);
        break;
    default:
        break;
    }
    return c;
}

Canvas preferencesScreen(uint32_t seed) {
    Canvas c(640, 480);
    ui::bezel(c, Theme::Olive, seed);
    c.bevel(62, 1, 514, 23, kBlack, dark(kSteel + 1), kSteel + 5, 1, true);
    // The general column's last switches stand at x 254, 71 pixels wide: its glass reaches past
    // them, and the player column's starts just before its value boxes at 335.
    ui::lcdPanel(c, 18, 34, 312, 294);
    ui::lcdPanel(c, 334, 34, 288, 294);
    ui::lcdPanel(c, 18, 336, 604, 126);
    return c;
}

// The battle frame around the map view, right panel and message pane (640 x 480 layout).
Canvas screenFrame(uint32_t seed, bool withGlass) {
    Canvas c(640, 480);
    ui::bezel(c, Theme::Olive, seed);
    c.bevel(0, 0, 534, 18, kOlive + 5, kOlive + 2, kOlive + 0, 1, true);
    ui::lcdPanel(c, 2, 20, 530, 416);
    c.rect(534, 0, 106, 480, kOlive + 3);
    ui::plate(c, 534, 0, 106, 396, Theme::Olive, seed + 1);
    ui::lcdPanel(c, 538, 399, 100, 80);
    if (withGlass) ui::lcdPanel(c, 2, 440, 530, 38);
    return c;
}

// The mission planning lists: the map keeps its glass on the left (the lists take its right 200
// pixels), and the lists get one glass over the rest of the width, the right column included, so
// that a row of buttons with its time fits on it; the mini-map keeps its own glass below.
Canvas missionListFrame(uint32_t seed) {
    Canvas c(640, 480);
    ui::bezel(c, Theme::Olive, seed);
    c.bevel(0, 0, 534, 18, kOlive + 5, kOlive + 2, kOlive + 0, 1, true);
    ui::lcdPanel(c, 2, 20, 330, 416);
    ui::lcdPanel(c, 338, 26, 300, 410);
    c.rect(534, 396, 106, 84, kOlive + 3);
    ui::lcdPanel(c, 538, 399, 100, 80);
    ui::lcdPanel(c, 2, 440, 530, 38);
    return c;
}

// ---- Small pictures --------------------------------------------------------------------------

Canvas arrowButton(int w, int h, int state, bool up, TextRaster& text) {
    Canvas c = ui::button(text, w, h, state, Theme::Steel);
    int cx = w / 2 + (state >= 2 && state <= 3 ? 1 : 0), cy = h / 2;
    int s = std::min(w, h) / 3;
    uint8_t ink = state == 1 || state == 3 ? kYellow : state == 4 ? kGrey6 : kWhite;
    if (up)
        c.polygon({{cx - s, cy + s / 2}, {cx + s, cy + s / 2}, {cx, cy - s / 2 - 1}}, ink);
    else
        c.polygon({{cx - s, cy - s / 2}, {cx + s, cy - s / 2}, {cx, cy + s / 2 + 1}}, ink);
    return c;
}

// Two right-pointing arrow heads: "go on". Screens share this picture for ending the turn,
// generating a map and turning the editor's page, so it carries no word of any one of them.
Canvas goOnButton(int w, int h, int state, TextRaster& text) {
    Canvas c = ui::button(text, w, h, state, Theme::Olive);
    const int off = state >= 2 && state <= 3 ? 1 : 0;
    const int cx = w / 2 + off, cy = h / 2 + off, s = std::min(w, h) / 4;
    const uint8_t ink = state == 1 || state == 3 ? kYellow : state == 4 ? kGrey6 : kWhite;
    for (int k = 0; k < 2; ++k) {
        const int x0 = cx - s - 1 + k * (s + 1);
        c.polygon({{x0, cy - s}, {x0, cy + s}, {x0 + s, cy}}, ink);
    }
    return c;
}

Canvas arrowMark(int w, int h, bool up) {
    Canvas c(w, h);
    int cx = w / 2;
    if (up)
        c.polygon({{cx - h, h - 1}, {cx + h, h - 1}, {cx, 0}}, kSteel + 6);
    else
        c.polygon({{cx - h, 0}, {cx + h, 0}, {cx, h - 1}}, kSteel + 6);
    return c;
}

// A stylised soldier (human control) or a computer screen (computer control).
Canvas controlPicture(bool computer) {
    Canvas c(56, 44);
    c.bevel(0, 0, 56, 44, kSteel + 6, kSteel + 2, kSteel + 0, 2);
    if (computer) {
        c.rect(12, 8, 32, 22, kBlack);
        ui::lcdPanel(c, 14, 10, 28, 18);
        for (int i = 0; i < 4; ++i)
            c.hline(17, 24 + i * 4, 13 + i * 4, kGreen);
        c.rect(22, 31, 12, 3, kSteel + 1);
        c.rect(16, 34, 24, 4, kSteel + 4);
    } else {
        c.ellipse(28, 13, 9, 5, kOlive + 2, true); // helmet
        c.rect(19, 13, 19, 2, kOlive + 1);
        c.disc(28, 18, 4, kKhaki + 6); // face
        c.polygon({{18, 40}, {38, 40}, {35, 24}, {21, 24}}, kOlive + 4);
        c.line(20, 30, 36, 26, kBlack); // rifle
    }
    return c;
}

// Experience chevrons (frames 6..9) and kill marks (4 tens, 5 one, 10 hundreds).
Canvas badge(int frame) {
    if (frame == 4 || frame == 10) {
        int s = frame == 10 ? 13 : 9;
        Canvas c(s, s);
        int m = s / 2;
        std::vector<std::pair<int, int>> star;
        for (int k = 0; k < 10; ++k) {
            double a = -3.14159265 / 2 + k * 3.14159265 / 5;
            double r = (k % 2 ? 0.42 : 1.0) * (s / 2.0);
            star.push_back({m + int(std::lround(std::cos(a) * r)), m + int(std::lround(std::sin(a) * r))});
        }
        c.polygon(star, frame == 10 ? kFlame + 3 : kYellow);
        return c;
    }
    if (frame == 5) {
        Canvas c(4, 9);
        c.rect(0, 0, 4, 9, kRed);
        c.vline(0, 0, 8, kFire + 4);
        return c;
    }
    Canvas c(26, 20);
    c.bevel(0, 0, 26, 20, kKhaki + 6, kKhaki + 2, kKhaki + 0, 1);
    int chevrons = frame - 5; // 1..4
    for (int k = 0; k < std::min(chevrons, 3); ++k) {
        int y = 4 + k * 4;
        c.line(5, y + 2, 13, y - 1 + 2, kYellow);
        c.line(13, y + 1, 21, y + 2, kYellow);
        c.line(5, y + 3, 13, y + 2, kFire + 3);
        c.line(13, y + 2, 21, y + 3, kFire + 3);
    }
    if (chevrons == 4) c.disc(13, 15, 2, kWhite);
    return c;
}

// ---- Nation pictures ---------------------------------------------------------------------------

Canvas nationButton(int nation, int variant, int state, TextRaster& text) {
    Canvas c = ui::button(text, 52, 36, state, Theme::Steel);
    int off = state == 2 || state == 3 ? 1 : 0;
    Canvas f = nationFlag(nation, variant, 40, 26);
    if (state == 4)
        for (uint8_t& p : f.px)
            p = p == kBlack ? kBlack : kGrey5;
    c.blit(f, 6 + off, 5 + off);
    return c;
}

// ---- The files ----------------------------------------------------------------------------------

bool buildBackdrops(const Ctx& ctx) {
    bool ok = true;
    auto one = [&](const char* name, const Canvas& c) {
        ShapeSet s;
        s.put(0, c);
        ok = s.write(ctx, shp(name)) && ok;
    };
    one("BIGLCD2.SHP", lcdScreen(Theme::Olive, 2, 0));
    one("biglcd.shp", lcdScreen(Theme::Steel, 1, 0));
    one("BIGLCD3.shp", lcdScreen(Theme::Olive, 3, 2));
    one("BIGLCD4.SHP", lcdScreen(Theme::Olive, 4, 3));

    // The tile of the tiled background: woodland camouflage.
    Canvas tile(96, 96, kOlive + 2);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            // Smooth blobs from a few wrapped sine waves keep the tile seamless.
            double v = std::sin((x + 7) * 6.2831853 / 96 * 2) + std::sin((y + 3) * 6.2831853 / 96 * 3) +
                       std::sin((x + y) * 6.2831853 / 96 * 1) +
                       std::sin((x - 2 * y) * 6.2831853 / 96 * 2) * 0.7;
            uint8_t c = v > 1.4 ? kEarth + 2 : v > 0.3 ? kOlive + 3 : v > -1.0 ? kOlive + 1 : kFoliage + 2;
            if (hash32(uint32_t(x), uint32_t(y), 77) % 9 == 0) c = static_cast<uint8_t>(c + 1);
            tile.set(x, y, c);
        }
    one("Background.shp", tile);
    return ok;
}
MAKEDATA_BUILDER("backdrops", buildBackdrops);

bool buildButtonSets(const Ctx& ctx) {
    TextRaster text(ctx.fontDir());
    LabelTable labels;
    if (!readLabels(ctx, &labels)) return false;
    bool ok = true;

    // Icon buttons of the battle and map screens: 30 x 28 on the 32/35-pixel grids.
    {
        ShapeSet s;
        std::map<int, int> st;
        // The row buttons of the mission lists stand in rows of 15 pixels beside a unit's name.
        const std::pair<int, const char*> rowButtons[] = {{505, "INFO"}, {525, "BOMB"}, {530, "SMK"},
                                                          {535, "CNCL"}, {916, "LZ"},   {921, "OBS"}};
        for (const auto& [f, label] : rowButtons)
            putButton(s, st, text, f, 24, 15, Theme::Olive, label, Face::CondensedBold, 7);
        // The HQ menu's way-point and control buttons stand 22 pixels apart in rows of 20.
        const std::pair<int, const char*> hqButtons[] = {{510, "WAY"}, {515, "HUM"}, {520, "CPU"}};
        for (const auto& [f, label] : hqButtons)
            putButton(s, st, text, f, 22, 19, Theme::Olive, label, Face::CondensedBold, 7);
        // The orders panel's replay button stands at y 24, between the flag and the first row of
        // the grid at y 43.
        const std::pair<int, const char*> replayButtons[] = {
            {900, "REPLY"}, {905, "REPLY"}, {910, "REC/OFF"}};
        for (const auto& [f, label] : replayButtons)
            putButton(s, st, text, f, 30, 18, Theme::Olive, label, Face::CondensedBold, 7);
        for (int sdx = 0; sdx < 5; ++sdx) {
            s.put(850 + sdx, goOnButton(30, 28, sdx, text));
            st[850 + sdx] = sdx;
            // The map editor writes the hill level ("4", "+", ...) across the middle of this face,
            // so its word keeps to the top rows.
            Canvas hill = ui::button(text, 30, 28, sdx, Theme::Olive);
            const int off = sdx == 2 || sdx == 3 ? 1 : 0;
            const uint8_t ink = sdx == 2 || sdx == 3 ? kGreen : sdx == 1 ? kYellow : kWhite;
            text.drawCentred(hill, off + 1, off + 2, 30, 8, "HILL", Face::CondensedBold, 8, kBlack);
            text.drawCentred(hill, off, off + 1, 30, 8, "HILL", Face::CondensedBold, 8, ink);
            s.put(340 + sdx, hill);
            st[340 + sdx] = sdx;
        }
        for (auto& [f, label] : labels["newbut.shp"])
            putButton(s, st, text, f, 30, 28, Theme::Olive, label);
        fillRange(s, st, text, 0, 1080, 30, 28, Theme::Olive);
        ok = s.write(ctx, shp("newbut.shp")) && ok;
    }
    {
        ShapeSet s;
        std::map<int, int> st;
        for (auto& [f, label] : labels["pzbut.shp"])
            putButton(s, st, text, f, 30, 28, Theme::Khaki, label);
        fillRange(s, st, text, 0, 179, 30, 28, Theme::Khaki);
        ok = s.write(ctx, shp("pzbut.shp")) && ok;
    }
    {
        // Map menu buttons.
        ShapeSet s;
        std::map<int, int> st;
        fillRange(s, st, text, 0, 19, 30, 28, Theme::Steel);
        ok = s.write(ctx, shp("mbmuz.shp")) && ok;
    }
    // The general text-button sets: label-less faces the toolkit writes the labels on.
    for (int k = 1; k <= 2; ++k) {
        ShapeSet s;
        std::map<int, int> st;
        Theme theme = k == 1 ? Theme::Olive : Theme::Khaki;
        putButton(s, st, text, 0, 100, 22, theme, "");
        putButton(s, st, text, 5, 96, 20, theme, "");   // REACTION, EXIT, sort buttons
        putButton(s, st, text, 10, 230, 14, theme, ""); // platoon rows
        putButton(s, st, text, 15, 60, 16, theme, "");
        putButton(s, st, text, 20, 64, 18, theme, ""); // Help, Preferences, EXIT, ID
        for (int sdx = 0; sdx < 5; ++sdx) {
            s.put(25 + sdx, arrowButton(36, 18, sdx, true, text));
            s.put(30 + sdx, arrowButton(36, 18, sdx, false, text));
            st[25 + sdx] = st[30 + sdx] = sdx;
        }
        putButton(s, st, text, 35, 80, 16, theme, "");
        putButton(s, st, text, 40, 118, 15, theme, ""); // unit rows of the mission lists
        s.put(45, arrowMark(36, 6, true));
        s.put(46, arrowMark(36, 6, false));
        ok = s.write(ctx, shp(k == 1 ? "menubut1.shp" : "menubut2.shp")) && ok;
    }
    {
        ShapeSet s;
        std::map<int, int> st;
        // Air zone entry (0) and exit (5) markers around the mini-map.
        for (int sdx = 0; sdx < 5; ++sdx) {
            Canvas in = ui::button(text, 16, 14, sdx, Theme::Steel, "IN", Face::CondensedBold, 7);
            Canvas out = ui::button(text, 16, 14, sdx, Theme::Steel, "EX", Face::CondensedBold, 7);
            s.put(sdx, in);
            s.put(5 + sdx, out);
            st[sdx] = st[5 + sdx] = sdx;
        }
        // Shift and cluster buttons of the mission list rows.
        // Their labels take the largest size that fits inside the bevel: the row has no room to
        // widen them.
        for (const auto& [f, label] : {std::pair<int, const char*>{10, "SHIFT"}, {15, "CLSTR"}}) {
            int size = 7;
            while (size > 5 && text.measure(label, Face::CondensedBold, size, 0) > 24 - 6)
                --size;
            putButton(s, st, text, f, 24, 14, Theme::Khaki, label, Face::CondensedBold, size);
        }
        // Air entry and exit zones around the mini-map: each set shows the way the aircraft fly
        // (an entry in the north-east and an exit in the south-west both read "SW").
        const std::pair<int, const char*> zones[] = {{20, "E"},  {25, "SE"}, {30, "W"},
                                                     {35, "SW"}, {40, "NW"}, {45, "NE"}};
        for (const auto& [f, label] : zones)
            putButton(s, st, text, f, 16, 14, Theme::Steel, label, Face::CondensedBold, 7);
        for (auto& [f, label] : labels["menubut3.shp"])
            putButton(s, st, text, f, 30, 14, Theme::Khaki, label);
        fillRange(s, st, text, 0, 29, 30, 14, Theme::Khaki);
        ok = s.write(ctx, shp("menubut3.shp")) && ok;
    }
    {
        // Main menu and campaign screens.
        ShapeSet s;
        std::map<int, int> st;
        putButton(s, st, text, 0, 124, 28, Theme::Steel, "");
        putButton(s, st, text, 5, 124, 22, Theme::Steel, "");
        putButton(s, st, text, 10, 100, 18, Theme::Steel, "");
        putButton(s, st, text, 15, 100, 18, Theme::Steel, "");
        putButton(s, st, text, 20, 96, 14, Theme::Steel, "");
        for (int sdx = 0; sdx < 5; ++sdx) {
            s.put(25 + sdx, arrowButton(40, 18, sdx, true, text));
            s.put(30 + sdx, arrowButton(40, 18, sdx, false, text));
            st[25 + sdx] = st[30 + sdx] = sdx;
        }
        ok = s.write(ctx, shp("zevopen.shp")) && ok;
    }
    {
        // Purchase, repair and orders panels.
        ShapeSet s;
        std::map<int, int> st;
        putButton(s, st, text, 0, 100, 18, Theme::Olive, "");
        putButton(s, st, text, 5, 180, 16, Theme::Olive, "");
        fillRange(s, st, text, 10, 49, 100, 18, Theme::Olive);
        ok = s.write(ctx, shp("batbut.shp")) && ok;
    }
    {
        // Preferences: backdrop, switches, value box, step and entry buttons.
        ShapeSet s;
        s.put(0, preferencesScreen(9));
        for (int on = 0; on < 2; ++on) {
            Canvas sw(71, 29);
            sw.bevel(0, 0, 71, 29, kSteel + 6, kSteel + 2, kSteel + 0, 2, true);
            int knobX = on ? 37 : 4;
            sw.bevel(knobX, 4, 30, 21, kSteel + 7, kSteel + 4, kSteel + 1, 2);
            text.drawCentred(sw, on ? 4 : 36, 4, 31, 21, on ? "ON" : "OFF", Face::SansBold, 10,
                             on ? kGreen : kRed, 0);
            s.put(1 + on, sw);
        }
        Canvas box(44, 20);
        box.bevel(0, 0, 44, 20, kSteel + 6, dark(kFoliage + 1), kSteel + 0, 1, true);
        s.put(3, box);
        std::map<int, int> st{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        for (int sdx = 0; sdx < 5; ++sdx) {
            s.put(4 + sdx, ui::button(text, 18, 18, sdx, Theme::Steel, "+", Face::SansBold, 11));
            s.put(9 + sdx, ui::button(text, 18, 18, sdx, Theme::Steel, "-", Face::SansBold, 11));
            s.put(21 + sdx, ui::button(text, 18, 18, sdx, Theme::Steel, "#", Face::SansBold, 9));
            st[4 + sdx] = st[9 + sdx] = st[21 + sdx] = sdx;
        }
        // Level meters 0..4: a minus half and a plus half around four bars, `level` of them lit.
        for (int level = 0; level <= 4; ++level) {
            Canvas lv(60, 18);
            lv.bevel(0, 0, 60, 18, kSteel + 6, kSteel + 2, kSteel + 0, 1, true);
            text.drawCentred(lv, 1, 1, 12, 16, "-", Face::SansBold, 11, kWhite, 0);
            text.drawCentred(lv, 47, 1, 12, 16, "+", Face::SansBold, 11, kWhite, 0);
            for (int b = 0; b < 4; ++b)
                lv.rect(14 + b * 8, 4, 6, 10, b < level ? kGreen : dark(kSteel + 1));
            s.put(14 + level, lv);
        }
        fillRange(s, st, text, 19, 20, 18, 18, Theme::Steel);
        ok = s.write(ctx, shp("pref.shp")) && ok;
    }
    return ok;
}
MAKEDATA_BUILDER("buttons", buildButtonSets);

bool buildBattleShapes(const Ctx& ctx) {
    TextRaster text(ctx.fontDir());
    std::vector<NationPicture> nations;
    if (!readNationPictures(ctx, &nations)) return false;
    ShapeSet s;
    std::map<int, int> st;
    // The map editor's menu backdrop: a title plate and one glass.
    {
        Canvas c(640, 480);
        ui::bezel(c, Theme::Steel, 21);
        c.bevel(62, 1, 514, 23, kBlack, dark(kSteel + 1), kSteel + 5, 1, true);
        ui::lcdPanel(c, 24, 30, 592, 428);
        s.put(0, c);
        st[0] = 0;
    }
    for (int sdx = 0; sdx < 5; ++sdx) {
        // Player nation plates (frames 1 and 2 start a button each).
        Canvas plate = ui::button(text, 72, 44, sdx, Theme::Steel);
        if (!st.count(1 + sdx)) {
            s.put(1 + sdx, plate);
            st[1 + sdx] = sdx;
        }
    }
    s.put(6, controlPicture(false));
    s.put(7, controlPicture(true));
    st[6] = st[7] = 0;
    for (int sdx = 0; sdx < 5; ++sdx) {
        s.put(8 + sdx, ui::button(text, 120, 24, sdx, Theme::Olive));
        s.put(253 + sdx, ui::button(text, 100, 22, sdx, Theme::Olive));
        // The slot rows of the save and load lists, 14 pixels apart beside their numbers.
        s.put(258 + sdx, ui::button(text, 270, 13, sdx, Theme::Olive));
        s.put(275 + sdx, arrowButton(16, 12, sdx, true, text));
        s.put(280 + sdx, arrowButton(16, 12, sdx, false, text));
    }
    for (const NationPicture& n : nations)
        for (int sdx = 0; sdx < 5; ++sdx)
            s.put(n.button + sdx, nationButton(n.nation, n.variant, sdx, text));
    // The default nation button (unknown nations).
    for (int sdx = 0; sdx < 5; ++sdx)
        s.put(228 + sdx, nationButton(0, 0, sdx, text));
    {
        Canvas pic(420, 400);
        ui::plate(pic, 0, 0, 420, 400, Theme::Khaki, 5);
        ui::lcdPanel(pic, 16, 16, 388, 368);
        s.put(286, pic);
        s.put(287, lcdScreen(Theme::Khaki, 6, 3));
    }
    {
        Canvas alt(150, 28);
        alt.bevel(0, 0, 150, 28, kSteel + 6, kSteel + 3, kSteel + 0, 2);
        ui::lcdPanel(alt, 5, 4, 140, 20);
        s.put(291, alt);
        Canvas date(104, 26);
        date.bevel(0, 0, 104, 26, kKhaki + 7, kKhaki + 4, kKhaki + 0, 2);
        date.bevel(4, 4, 96, 18, kKhaki + 1, kKhaki + 2, kKhaki + 6, 1, true);
        s.put(292, date);
    }
    return s.write(ctx, shp("battle.shp"));
}
MAKEDATA_BUILDER("battle-shapes", buildBattleShapes);

bool buildActionMenu(const Ctx& ctx) {
    TextRaster text(ctx.fontDir());
    ShapeSet s;
    Canvas msg(534, 42);
    ui::plate(msg, 0, 0, 534, 42, Theme::Olive, 31);
    ui::lcdPanel(msg, 4, 3, 526, 36);
    s.put(0, msg);
    s.put(1, missionListFrame(32));
    s.put(2, screenFrame(33, false));
    s.put(3, lcdScreen(Theme::Olive, 34, 0));
    s.put(11, screenFrame(35, false));
    s.put(12, screenFrame(36, true));
    for (int f : {4, 5, 6, 7, 8, 9, 10})
        s.put(f, badge(f));
    return s.write(ctx, shp("actmenu.shp"));
}
MAKEDATA_BUILDER("actmenu", buildActionMenu);

bool buildNationBadges(const Ctx& ctx) {
    std::vector<NationPicture> nations;
    if (!readNationPictures(ctx, &nations)) return false;
    // The same frames are the badges of the panels and menus and, as sprites 9500 + frame, the
    // flags on the objectives of the map, which are drawn centred on the hex: the origin is the
    // centre of the picture.
    constexpr int kW = 30, kH = 20;
    ShapeSet s;
    for (const auto& [frame, shown] : flagsByBadge(nations, 125)) {
        Canvas c =
            frame == kNeutralBadge ? neutralFlag(kW, kH) : nationFlag(shown.first, shown.second, kW, kH);
        s.put(frame, c, kW / 2, kH / 2);
    }
    return s.write(ctx, shp("Icon0095.shp"));
}
MAKEDATA_BUILDER("nation-badges", buildNationBadges);

// Mouse pointer pictures, each with its hot spot as the origin.
bool buildMouseShapes(const Ctx& ctx) {
    ShapeSet s;
    Canvas arrow(12, 19);
    std::vector<std::pair<int, int>> a = {{0, 0}, {0, 15}, {4, 11}, {7, 18}, {9, 17}, {6, 10}, {11, 10}};
    arrow.polygon(a, kBlack);
    Canvas inner(12, 19);
    inner.polygon({{1, 2}, {1, 13}, {4, 10}, {7, 16}, {8, 16}, {5, 9}, {9, 9}}, kWhite);
    arrow.blit(inner, 0, 0);
    s.put(0, encodeFrame(arrow, 0, 0));
    Canvas sight(21, 21);
    sight.ellipse(10, 10, 7, 7, kRed, false);
    sight.hline(0, 6, 10, kRed);
    sight.hline(14, 20, 10, kRed);
    sight.vline(10, 0, 6, kRed);
    sight.vline(10, 14, 20, kRed);
    sight.set(10, 10, kYellow);
    s.put(1, encodeFrame(sight, 10, 10));
    Canvas glass(13, 19);
    glass.polygon({{0, 0}, {12, 0}, {7, 9}, {12, 18}, {0, 18}, {5, 9}}, kBlack);
    glass.polygon({{2, 1}, {10, 1}, {6, 8}}, kSand + 7);
    glass.polygon({{2, 17}, {10, 17}, {6, 12}}, kSand + 7);
    s.put(2, encodeFrame(glass, 6, 9));
    Canvas hand(13, 13);
    hand.disc(6, 6, 6, kBlack);
    hand.disc(6, 6, 4, kYellow);
    s.put(3, encodeFrame(hand, 6, 6));
    return s.write(ctx, shp("mouse.shp"));
}
MAKEDATA_BUILDER("mouse", buildMouseShapes);

} // namespace
} // namespace makedata
