// Unit icons, seen from above and facing east (the map turns them to the unit's bearing and
// mirrors them for westward bearings, so they are drawn symmetric across their length). Side
// colours lie in the 16..127 bank, which the colour remap table moves to the darker bank for the
// second side; tracks, wheels and outlines use the fixed greys, which stay as they are. The eastern
// scheme's red star is the fixed red, which no remap touches.
#include "tools/makedata/art_units.h"
#include "tools/makedata/makedata.h"

#include <algorithm>
#include <cmath>

namespace makedata::art {

namespace {

constexpr double kPi = 3.14159265358979;

// Chooses the drawing function in unitIcon, the paint in camoFor and the star's place in hullStar.
// A new value needs a case in unitIcon, or the hull picture stays empty.
enum class Body {
    Tracked,
    Wheeled,
    Truck,
    Jeep,
    Moto,
    Gun,
    Mortar,
    Heli,
    Jet,
    Prop,
    Glider,
    Boat,
    Ship,
    Bunker
};
// Decides what the separate turret picture holds. None yields an empty picture and Crew is
// replaced by a picture of men; the remaining values are drawn by turretTop around the pivot.
enum class Top {
    None,
    Turret,
    Cupola,
    Twin,
    Missiles,
    Rockets,
    Crane,
    Rotor,
    Crew,
    Radar,
    Bridge,
    Mortar,
    Flame
};

// One row of the icon table, with sizes in pixels. For winged aircraft the width is the span, and
// for helicopters the radius is that of the rotor. Several drawing functions also test the icon
// number itself (26, 27 and 47 in truckHull, for example), so renumbering a row changes how it is
// drawn.
struct Kind {
    int icon;
    const char* name;
    Body body;
    int length, width;
    Top top;
    int radius; // turret radius
    int barrel; // barrel length beyond the turret
    int offset; // turret pivot ahead (+) or behind (-) the hull centre
};

// Built once on the first call and not changed afterwards, which lets Look keep a pointer to an
// entry. The icon number is a field and not the position: 54 follows directly after 50, so search
// by icon instead of indexing.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> list = {
        {0, "Main battle tank", Body::Tracked, 28, 16, Top::Turret, 6, 15, -1},
        {1, "Medium tank", Body::Tracked, 25, 15, Top::Turret, 5, 12, 0},
        {2, "Light tank", Body::Tracked, 21, 13, Top::Turret, 4, 9, 0},
        {3, "Heavy tank", Body::Tracked, 31, 18, Top::Turret, 7, 16, -1},
        {4, "Cargo truck", Body::Truck, 26, 11, Top::None, 0, 0, 0},
        {5, "Infantry fighting vehicle", Body::Tracked, 26, 15, Top::Turret, 4, 9, 3},
        {6, "Tracked carrier", Body::Tracked, 24, 14, Top::Cupola, 2, 5, 4},
        {7, "Wheeled carrier, eight wheels", Body::Wheeled, 28, 13, Top::Turret, 4, 8, 2},
        {8, "Armoured car", Body::Wheeled, 20, 11, Top::Turret, 4, 9, 0},
        {9, "Self-propelled howitzer", Body::Tracked, 29, 16, Top::Turret, 7, 17, -3},
        {10, "Self-propelled anti-aircraft gun", Body::Tracked, 25, 15, Top::Twin, 6, 10, 0},
        {11, "Surface-to-air missile vehicle", Body::Tracked, 25, 15, Top::Missiles, 6, 0, -2},
        {12, "Rocket launcher", Body::Truck, 28, 12, Top::Rockets, 6, 0, -4},
        {13, "Anti-tank missile carrier", Body::Wheeled, 20, 11, Top::Missiles, 4, 0, -2},
        {14, "Light utility vehicle", Body::Jeep, 16, 9, Top::Cupola, 2, 5, -2},
        {15, "Engineer vehicle", Body::Tracked, 28, 16, Top::Crane, 5, 10, -2},
        {16, "Recovery vehicle", Body::Tracked, 28, 16, Top::Crane, 4, 12, 3},
        {17, "Tank destroyer", Body::Tracked, 27, 15, Top::Turret, 5, 18, 2},
        {18, "Wheeled carrier, six wheels", Body::Wheeled, 24, 12, Top::Cupola, 2, 5, 2},
        {19, "Mortar carrier", Body::Tracked, 24, 14, Top::Mortar, 3, 6, -3},
        {20, "Towed howitzer", Body::Gun, 24, 12, Top::Crew, 0, 16, 0},
        {21, "Towed anti-tank gun", Body::Gun, 20, 10, Top::Crew, 0, 14, 0},
        {22, "Towed anti-aircraft gun", Body::Gun, 18, 10, Top::Crew, 0, 10, 0},
        {23, "Bunker", Body::Bunker, 20, 18, Top::None, 0, 0, 0},
        {24, "Heavy mortar", Body::Mortar, 12, 10, Top::Crew, 0, 8, 0},
        {25, "Motorcycle", Body::Moto, 12, 5, Top::None, 0, 0, 0},
        {26, "Ammunition carrier", Body::Truck, 26, 12, Top::None, 0, 0, 0},
        {27, "Fuel truck", Body::Truck, 27, 11, Top::None, 0, 0, 0},
        {28, "Command vehicle", Body::Tracked, 25, 15, Top::Radar, 3, 0, -3},
        {29, "Attack helicopter", Body::Heli, 30, 6, Top::Rotor, 17, 0, 2},
        {30, "Transport helicopter", Body::Heli, 36, 9, Top::Rotor, 20, 0, 2},
        {31, "Fighter-bomber", Body::Jet, 34, 24, Top::None, 0, 0, 0},
        {32, "Ground-attack aircraft", Body::Jet, 32, 30, Top::None, 0, 0, 0},
        {33, "Transport aircraft", Body::Prop, 40, 46, Top::None, 0, 0, 0},
        {34, "Light aircraft", Body::Prop, 20, 26, Top::None, 0, 0, 0},
        {35, "Bomber", Body::Jet, 42, 40, Top::None, 0, 0, 0},
        {36, "Glider", Body::Glider, 26, 40, Top::None, 0, 0, 0},
        {37, "Assault boat", Body::Boat, 16, 7, Top::None, 0, 0, 0},
        {38, "Patrol boat", Body::Boat, 30, 10, Top::Turret, 3, 7, 6},
        {39, "Landing craft", Body::Boat, 30, 13, Top::None, 0, 0, 0},
        {40, "Amphibious carrier", Body::Wheeled, 26, 13, Top::Cupola, 2, 5, 2},
        {41, "Reconnaissance vehicle", Body::Tracked, 20, 12, Top::Turret, 3, 7, 0},
        {42, "Bridge layer", Body::Tracked, 28, 16, Top::Bridge, 0, 0, 0},
        {43, "Flame tank", Body::Tracked, 26, 15, Top::Flame, 5, 7, 0},
        {44, "Radar vehicle", Body::Truck, 26, 12, Top::Radar, 5, 0, -4},
        {45, "Staff car", Body::Jeep, 18, 9, Top::None, 0, 0, 0},
        {46, "Wheeled assault gun", Body::Wheeled, 26, 13, Top::Turret, 6, 15, -1},
        {47, "Tank transporter", Body::Truck, 38, 13, Top::None, 0, 0, 0},
        {48, "Towed rocket launcher", Body::Gun, 18, 12, Top::Crew, 0, 0, 0},
        {49, "Light truck", Body::Truck, 20, 10, Top::None, 0, 0, 0},
        {50, "Armoured carrier, four wheels", Body::Wheeled, 21, 11, Top::Cupola, 2, 5, 1},
        {54, "Warship", Body::Ship, 64, 14, Top::None, 0, 0, 0},
    };
    return list;
}

// Four palette indices from shadow to highlight. The drawing functions take their paint from here,
// so the same shape works for either army and any season.
struct Camo {
    uint8_t dark, mid, light, hi;
};

// One army's paint: vehicles in three seasons, aircraft and ships, and the truck canvas.
struct Scheme {
    // Seasons are numbered 0 summer, 1 winter and 2 desert. The air paint replaces summer for
    // aircraft, and the naval paint serves ships in all three.
    Camo summer, winter, desert, air, naval;
    uint8_t tarp[3], rib[3]; // by season
    bool star;               // a red star on every vehicle, aircraft and boat
};

// The position in this array is the scheme number that lookOf gets by dividing the icon number by
// kSchemeIconStep, so the order is part of the icon numbering.
const Scheme kSchemes[kSchemeCount] = {
    // Western: olive drab, blue-grey winter wash, khaki; blue-grey aircraft and ships.
    {{73, 75, 77, 79},
     {107, 109, 110, 111},
     {66, 68, 69, 70},
     {105, 107, 108, 110},
     {104, 106, 108, 109},
     {67, 110, 69},
     {65, 108, 67},
     false},
    // Eastern: deep green, a warm white wash over green, earth brown; warm grey aircraft and ships.
    {{49, 52, 55, 58},
     {52, 93, 94, 95},
     {82, 85, 86, 87},
     {90, 92, 93, 95},
     {89, 91, 93, 94},
     {51, 94, 86},
     {49, 92, 82},
     true},
};

bool aircraft(Body body) {
    return body == Body::Jet || body == Body::Prop || body == Body::Heli || body == Body::Glider;
}

// Aircraft have their own paint in summer but share the vehicles' winter and desert colours. Boats
// are not ships here: they fall through to the vehicle paint. The result refers into the scheme
// passed in, so that scheme must outlive it.
const Camo& camoFor(const Scheme& sc, int season, Body body) {
    if (aircraft(body)) return season == 1 ? sc.winter : season == 2 ? sc.desert : sc.air;
    if (body == Body::Ship) return sc.naval;
    return season == 1 ? sc.winter : season == 2 ? sc.desert : sc.summer;
}

// A canvas with its centre pixel at (e, f): pictures are drawn around the centre.
struct Sprite {
    // The size is odd so that one pixel is the exact centre. With halfW 16 the canvas is 33 wide,
    // cx is 16.5 and the centre is pixel 16. The half puts cx in the middle of that pixel.
    Canvas c;
    double cx, cy;
    Sprite(int halfW, int halfH) : c(2 * halfW + 1, 2 * halfH + 1), cx(halfW + 0.5), cy(halfH + 0.5) {}
    // Rounds outward, so a pixel that is touched at all gets painted. With cx 16.5, both -1..1 and
    // -1.5..1.5 give pixels 15, 16 and 17; whole-number edges therefore come out one pixel wider
    // than their difference.
    void rect(double x0, double y0, double x1, double y1, uint8_t col) {
        for (int y = int(std::floor(cy + y0)); y < int(std::ceil(cy + y1)); ++y)
            for (int x = int(std::floor(cx + x0)); x < int(std::ceil(cx + x1)); ++x)
                c.set(x, y, col);
    }
    // Paints the pixels whose middle lies within r of the given point. The loops run a pixel
    // beyond the radius so that rounding cannot clip the edge. At the centre, r 1.5 gives a full 3
    // by 3 block, since a corner is at squared distance 2 and the limit is 2.25.
    void disc(double x, double y, double r, uint8_t col) {
        for (int yy = int(cy + y - r - 1); yy <= int(cy + y + r + 1); ++yy)
            for (int xx = int(cx + x - r - 1); xx <= int(cx + x + r + 1); ++xx) {
                double ex = xx + 0.5 - (cx + x), ey = yy + 0.5 - (cy + y);
                if (ex * ex + ey * ey <= r * r) c.set(xx, yy, col);
            }
    }
    void line(double x0, double y0, double x1, double y1, double w, uint8_t col) {
        thickLine(c, cx + x0, cy + y0, cx + x1, cy + y1, w, col);
    }
    // Turns offsets from the centre into pixel numbers. Taking off 0.5 cancels the half in cx, so
    // a whole offset hits its pixel exactly: 2 with cx 16.5 becomes pixel 18.
    void poly(std::vector<std::pair<double, double>> pts, uint8_t col) {
        std::vector<std::pair<int, int>> ip;
        for (auto& p : pts)
            ip.push_back({int(std::lround(cx + p.first - 0.5)), int(std::lround(cy + p.second - 0.5))});
        c.polygon(ip, col);
    }
    // Hands the canvas over by move, so it must be the last call on a sprite. The size is read
    // from p.c because c has been emptied by then. Halving the odd width rounds down to the centre
    // pixel: 33 gives 16.
    Pic pic() {
        Pic p;
        p.c = std::move(c);
        p.u = p.c.width / 2;
        p.v = p.c.height / 2;
        return p;
    }
};

// ---- Hulls ---------------------------------------------------------------------------------

void trackedHull(Sprite& s, const Kind& k, const Camo& cm, double ox) {
    // A track takes a quarter of the width but at least 3 pixels: a 16 wide hull has tracks of 4,
    // an 11 wide one would still get 3. hullStar repeats this formula to stay off the track, so
    // change both together.
    const double L = k.length, W = k.width, tw = std::max(3.0, W / 4.0);
    const double x0 = ox - L / 2, x1 = ox + L / 2, y0 = -W / 2, y1 = W / 2;
    // Tracks with tread marks.
    for (double y : {y0, y1 - tw}) {
        s.rect(x0, y, x1, y + tw, 3);
        for (double x = x0 + 1; x < x1; x += 2)
            s.rect(x, y, x + 1, y + tw, 2);
    }
    // Reaches one pixel over the inner edge of both tracks, so no gap shows between track and
    // hull. It has to follow the tracks and come before the glacis and engine deck that lie on it.
    s.rect(x0 + 1, y0 + tw - 1, x1 - 1, y1 - tw + 1, cm.mid);
    s.rect(x1 - 5, y0 + tw - 1, x1 - 1, y1 - tw + 1, cm.light); // glacis
    s.rect(x0 + 1, y0 + tw, x0 + 6, y1 - tw, cm.dark);          // engine deck
    for (double y = y0 + tw + 1; y < y1 - tw; y += 2)
        s.rect(x0 + 2, y, x0 + 6, y + 1, 2);
    // Fenders catch the light on the upper side.
    s.rect(x0 + 2, y0 + tw - 1, x1 - 2, y0 + tw, cm.hi);
}

void wheeledHull(Sprite& s, const Kind& k, const Camo& cm, double ox) {
    const double L = k.length, W = k.width;
    const double x0 = ox - L / 2, x1 = ox + L / 2, y0 = -W / 2, y1 = W / 2;
    // The table gives no axle count, so length decides: 28 gives four, 24 and 26 give three, 20
    // and 21 give two. Changing a length in the table can therefore change the wheels.
    int axles = L >= 27 ? 4 : L >= 23 ? 3 : 2;
    for (int a = 0; a < axles; ++a) {
        // Spreads the axles evenly from x0 + 3 to x1 - 6. For length 24 the step is 15 / 2 = 7.5,
        // which puts the wheels at 3, 10.5 and 18 from the rear.
        double x = x0 + 3 + a * (L - 9) / double(std::max(1, axles - 1));
        s.rect(x, y0 - 1, x + 4, y0 + 2, 2);
        s.rect(x, y1 - 2, x + 4, y1 + 1, 2);
    }
    // Painted over the wheels, so that just their outer edges show. The cut corners at x1 mark the
    // front.
    s.poly(
        {{x0 + 1, y0 + 1}, {x1 - 4, y0 + 1}, {x1, y0 + 4}, {x1, y1 - 4}, {x1 - 4, y1 - 1}, {x0 + 1, y1 - 1}},
        cm.mid);
    s.rect(x1 - 6, y0 + 3, x1 - 1, y1 - 3, cm.light);
    s.rect(x0 + 2, y0 + 2, x0 + 5, y1 - 2, cm.dark);
    s.rect(x0 + 2, y0 + 1, x1 - 5, y0 + 2, cm.hi);
}

// The front 8 pixels are the cab and the load runs from the rear up to x1 - 9, so a longer table
// length lengthens the bed and leaves the cab as it is.
void truckHull(Sprite& s, const Kind& k, const Camo& cm, const Scheme& sc, int season, double ox) {
    const double L = k.length, W = k.width;
    const double x0 = ox - L / 2, x1 = ox + L / 2, y0 = -W / 2, y1 = W / 2;
    // One axle under the cab and two close together at the rear, whatever the length.
    for (double x : {x1 - 6.0, x0 + 3.0, x0 + 8.0}) {
        s.rect(x, y0 - 1, x + 3, y0 + 1.5, 2);
        s.rect(x, y1 - 1.5, x + 3, y1 + 1, 2);
    }
    // Cab with its windscreen, then the load bed.
    s.rect(x1 - 8, y0 + 1, x1, y1 - 1, cm.mid);
    s.rect(x1 - 3, y0 + 2, x1 - 1, y1 - 2, 106);
    s.rect(x1 - 8, y0 + 1, x1 - 7, y1 - 1, cm.dark);
    const uint8_t tarp = sc.tarp[season], rib = sc.rib[season];
    // The three loads picked by icon number must be tested before the Top::None case, because
    // their rows have Top::None too and would otherwise get a canvas cover.
    if (k.icon == 27) { // fuel tank
        s.rect(x0 + 1, y0 + 1.5, x1 - 9, y1 - 1.5, cm.light);
        s.rect(x0 + 1, -1, x1 - 9, 0.5, cm.hi);
    } else if (k.icon == 26) { // ammunition crates
        s.rect(x0 + 1, y0 + 1, x1 - 9, y1 - 1, cm.dark);
        // Crates 3 wide are set 4 apart, and the dark bed painted first shows between them.
        for (double x = x0 + 2; x < x1 - 10; x += 4)
            for (double y = y0 + 2; y < y1 - 2; y += 4)
                s.rect(x, y, x + 3, y + 3, 84);
    } else if (k.icon == 47) { // low loader
        s.rect(x0 + 1, y0 + 1, x1 - 9, y1 - 1, cm.dark);
        for (double x = x0 + 2; x < x1 - 10; x += 3)
            s.rect(x, y0 + 2, x + 1, y1 - 2, cm.mid);
    } else if (k.top == Top::None) {
        s.rect(x0 + 1, y0 + 1, x1 - 9, y1 - 1, tarp);
        for (double x = x0 + 3; x < x1 - 9; x += 4)
            s.rect(x, y0 + 1, x + 1, y1 - 1, rib);
    } else {
        // A bare dark bed for trucks that carry a turret piece, such as the rocket launcher and
        // the radar vehicle; unitIcon draws that piece as a picture of its own.
        s.rect(x0 + 1, y0 + 1, x1 - 9, y1 - 1, cm.dark);
    }
}

void jeepHull(Sprite& s, const Kind& k, const Camo& cm, double ox) {
    const double L = k.length, W = k.width;
    const double x0 = ox - L / 2, x1 = ox + L / 2, y0 = -W / 2, y1 = W / 2;
    for (double x : {x0 + 2.0, x1 - 5.0}) {
        s.rect(x, y0 - 1, x + 3, y0 + 1.5, 2);
        s.rect(x, y1 - 1.5, x + 3, y1 + 1, 2);
    }
    s.rect(x0 + 1, y0 + 1, x1, y1 - 1, cm.mid);
    s.rect(x1 - 5, y0 + 1, x1, y1 - 1, cm.light);
    // The windscreen goes on after the light bonnet, at its rear edge, and separates it from the
    // seats.
    s.rect(x1 - 6, y0 + 1, x1 - 5, y1 - 1, 106);
    s.rect(x0 + 2, y0 + 2, x0 + 6, y1 - 2, cm.dark);
}

// Drawn in fixed pixels. The table's length and width affect just the canvas size that unitIcon
// works out.
void motorcycle(Sprite& s, const Camo& cm) {
    s.line(-6, 0, 6, 0, 2, 2);
    s.rect(-3, -1.5, 3, 1.5, cm.mid);
    s.line(4, -3, 4, 3, 1, 3);   // handlebars
    s.disc(-1, 0, 1.6, cm.dark); // rider
}

// The origin is at the wheels: the trails run back half the table length and the barrel runs
// forward by the table's barrel length. The men are not drawn here but come as the turret picture.
void gunCarriage(Sprite& s, const Kind& k, const Camo& cm) {
    const double W = k.width;
    // Split trails behind, wheels, shield and the barrel forward.
    s.line(-2, 0, -k.length / 2.0, -W / 2 + 1, 1.6, cm.dark);
    s.line(-2, 0, -k.length / 2.0, W / 2 - 1, 1.6, cm.dark);
    s.rect(-2, -W / 2, 1, -W / 2 + 2.5, 2);
    s.rect(-2, W / 2 - 2.5, 1, W / 2, 2);
    if (k.icon == 48) { // a frame of rocket tubes
        s.rect(-3, -4, 7, 4, cm.mid);
        for (double y = -3; y < 4; y += 2)
            s.rect(-2, y, 7, y + 1, 2);
        // The tube frame takes the place of both shield and barrel, so the rest is skipped.
        return;
    }
    s.rect(1, -W / 2 + 1, 3, W / 2 - 1, cm.mid);
    // Icon 22 has two thin parallel barrels and no muzzle piece; the other guns have a single one,
    // thicker for icon 20.
    if (k.icon == 22) {
        s.line(1, -1.5, 1 + k.barrel, -1.5, 1.2, 2);
        s.line(1, 1.5, 1 + k.barrel, 1.5, 1.2, 2);
    } else {
        s.line(0, 0, 1 + k.barrel, 0, k.icon == 20 ? 2.2 : 1.6, cm.dark);
        s.rect(k.barrel - 0.5, -1.5, k.barrel + 1.5, 1.5, cm.dark);
    }
}

// Has a fixed size, with the tube pointing east from a round base plate. The small disc comes last
// to cover the foot of the tube.
void mortarBase(Sprite& s, const Camo& cm) {
    s.disc(0, 0, 3.5, cm.dark);
    s.line(0, 0, 6, 0, 2.4, 2);
    s.disc(0, 0, 1.5, 2);
}

void helicopterHull(Sprite& s, const Kind& k, const Camo& cm) {
    const double L = k.length, W = k.width;
    s.line(-L / 2, 0, 0, 0, 2.0, cm.dark);              // tail boom
    s.line(-L / 2, -3, -L / 2, 3, 1.2, 3);              // tail rotor
    s.line(-L / 2 + 3, -3, -L / 2 + 3, 3, 1.4, cm.mid); // tail plane
    // The fuselage is an ellipse centred ahead of the rotor and cut off at L / 2. For length 30
    // the centre is x = 7 and the half-length 13, and the loop stops at 15 where the ellipse would
    // reach 20, which gives a blunt nose.
    for (int y = int(-W / 2); y <= int(W / 2); ++y)
        for (int x = int(-L / 2 + 8); x <= int(L / 2); ++x) {
            double ex = (x - (L / 4 - 0.5)) / (L / 2 - 2.0), ey = y / (W / 2 + 0.5);
            // Beyond 0.55 of the half-length the pixel takes the glass colour instead of paint.
            // For length 30 that is just x = 15, where ex is 8 / 13, about 0.62.
            if (ex * ex + ey * ey <= 1)
                s.c.set(int(s.cx + x - 0.5), int(s.cy + y - 0.5), ex > 0.55 ? 106 : cm.mid);
        }
    if (k.icon == 29) { // stub wings with rocket pods
        s.rect(-1, -W / 2 - 4, 2, W / 2 + 4, cm.dark);
        s.rect(-2, -W / 2 - 4, 3, -W / 2 - 2.5, 2);
        s.rect(-2, W / 2 + 2.5, 3, W / 2 + 4, 2);
    }
}

// Wings and tail come first and the fuselage is laid over their roots, so the polygons need not
// meet neatly in the middle.
void jet(Sprite& s, const Kind& k, const Camo& cm) {
    const double L = k.length, S = k.width; // length and span
    const bool straight = k.icon == 32, bomber = k.icon == 35;
    // Icon 32 has a straight wing. The others get a swept one whose tips lie behind the roots,
    // with a notch at the rear centre.
    if (straight) {
        s.poly({{2, -S / 2}, {6, -S / 2}, {6, S / 2}, {2, S / 2}}, cm.mid);
    } else {
        s.poly({{L * 0.15, -2},
                {-L * 0.15, -S / 2},
                {-L * 0.25, -S / 2},
                {-L * 0.1, 0},
                {-L * 0.25, S / 2},
                {-L * 0.15, S / 2},
                {L * 0.15, 2}},
               cm.mid);
    }
    s.poly({{-L / 2 + 5, 0},
            {-L / 2, -S / 5},
            {-L / 2 + 2, -S / 5},
            {-L / 2 + 7, 0},
            {-L / 2 + 2, S / 5},
            {-L / 2, S / 5}},
           cm.mid);
    s.line(-L / 2, 0, L / 2, 0, bomber ? 4.5 : 3.2, cm.light);
    s.line(L / 2 - 5, 0, L / 2 - 1, 0, 1.5, 118 - 1); // canopy
    if (bomber)
        for (double y : {-S * 0.22, -S * 0.32, S * 0.22, S * 0.32})
            s.line(-L * 0.02 - std::fabs(y) * 0.4, y, -L * 0.02 - std::fabs(y) * 0.4 + 5, y, 2, 3);
    if (!bomber) {
        s.c.set(int(s.cx + 4), int(s.cy - S / 3), 3);
        s.c.set(int(s.cx + 4), int(s.cy + S / 3), 3);
    }
}

void propPlane(Sprite& s, const Kind& k, const Camo& cm) {
    const double L = k.length, S = k.width;
    s.rect(-1, -S / 2, 4, S / 2, cm.mid);
    s.rect(-L / 2, -S / 6, -L / 2 + 4, S / 6, cm.mid);
    s.line(-L / 2, 0, L / 2 - 1, 0, k.icon == 33 ? 5.0 : 2.6, cm.light);
    // The count is per wing, so icon 33 gets four engines in all. With span 46 they sit at 7.7 and
    // 15.3 from the middle. Zero means a single propeller at the nose, drawn below.
    int engines = k.icon == 33 ? 2 : 0;
    for (int e = 1; e <= engines; ++e)
        for (double sg : {-1.0, 1.0}) {
            double y = sg * e * S / 6;
            s.rect(1, y - 1, 7, y + 1, cm.dark);
            s.line(7, y - 3, 7, y + 3, 1, 4);
        }
    if (!engines) s.line(L / 2, -3, L / 2, 3, 1, 4);
    s.line(L / 2 - 6, 0, L / 2 - 3, 0, 1.5, 117);
}

void glider(Sprite& s, const Kind& k, const Camo& cm) {
    s.rect(-1, -k.width / 2.0, 3, k.width / 2.0, cm.mid);
    s.rect(-k.length / 2.0, -5, -k.length / 2.0 + 3, 5, cm.mid);
    s.line(-k.length / 2.0, 0, k.length / 2.0, 0, 3, cm.light);
}

// Two nested outlines of the same shape make a rim around a lighter deck, and the fittings are
// then chosen by icon number.
void boat(Sprite& s, const Kind& k, const Camo& cm) {
    const double L = k.length, W = k.width;
    s.poly({{-L / 2, -W / 2}, {L / 4, -W / 2}, {L / 2, 0}, {L / 4, W / 2}, {-L / 2, W / 2}}, cm.mid);
    s.poly({{-L / 2 + 2, -W / 2 + 2},
            {L / 4 - 1, -W / 2 + 2},
            {L / 2 - 3, 0},
            {L / 4 - 1, W / 2 - 2},
            {-L / 2 + 2, W / 2 - 2}},
           cm.light);
    if (k.icon == 39) { // ramp and hold
        s.rect(-L / 2 + 3, -W / 2 + 3, L / 4, W / 2 - 3, cm.dark);
        s.rect(L / 4, -W / 2 + 2, L / 4 + 2, W / 2 - 2, cm.mid);
    } else if (k.icon == 38) {
        s.rect(-4, -3, 4, 3, cm.dark); // wheelhouse
        s.rect(1, -2, 3, 2, 106);
    } else {
        // Reached by any boat other than 38 and 39; in the present table that is the assault boat.
        s.rect(-L / 2 + 1, -1, -L / 2 + 4, 1, 2); // outboard
    }
}

void ship(Sprite& s, const Kind& k, const Camo& cm) {
    const double L = k.length, W = k.width;
    s.poly({{-L / 2, -W / 2 + 2},
            {-L / 2 + 3, -W / 2},
            {L / 5, -W / 2},
            {L / 2, 0},
            {L / 5, W / 2},
            {-L / 2 + 3, W / 2},
            {-L / 2, W / 2 - 2}},
           cm.mid);
    s.rect(-L / 6, -W / 4, L / 10, W / 4, cm.light); // superstructure
    s.rect(-L / 12, -W / 8, 0, W / 8, cm.hi);
    // One gun forward and one aft, both pointing away from the superstructure: the sign of x
    // decides the barrel's direction. At length 64 the mounts are at 12.8 and about -21.3.
    for (double x : {L / 5.0, -L / 3.0}) {
        s.disc(x, 0, 3, cm.dark);
        s.line(x, 0, x + (x > 0 ? 8 : -8), 0, 1.4, 2);
    }
    s.disc(-L / 12 - 4, 0, 1.5, 2); // funnel
}

void bunker(Sprite& s, const Camo& cm, int season) {
    (void)cm;
    // The colours depend on whether it is winter and not on the army's paint, so summer and desert
    // look alike and both schemes share one bunker apart from the star.
    const uint8_t a = season == 1 ? 109 : 91, b = season == 1 ? 110 : 93, d = season == 1 ? 107 : 89;
    s.poly({{-9, -4}, {-4, -9}, {4, -9}, {9, -4}, {9, 4}, {4, 9}, {-4, 9}, {-9, 4}}, a);
    s.poly({{-6, -3}, {-3, -6}, {3, -6}, {6, -3}, {6, 3}, {3, 6}, {-3, 6}, {-6, 3}}, b);
    s.rect(6, -3, 9, 3, 0); // firing slit
    s.rect(-2, -2, 2, 2, d);
}

// ---- Markings --------------------------------------------------------------------------------

// A five-point red star, five pixels across and four high, its top point at (x, y - 2) from the
// centre.
void star(Sprite& s, double x, double y) {
    const int px = int(std::floor(s.cx + x)), py = int(std::floor(s.cy + y));
    // First and last column of the star's four rows, counted from its middle: one pixel, then
    // five, then three. The bottom row also spans three, but the loop leaves out its middle pixel,
    // which makes the two legs.
    static const int kRows[4][2] = {{0, 0}, {-2, 2}, {-1, 1}, {-1, 1}};
    for (int r = 0; r < 4; ++r)
        for (int dx = kRows[r][0]; dx <= kRows[r][1]; ++dx)
            if (r != 3 || dx != 0) s.c.set(px + dx, py - 2 + r, pal::kRed);
}

// The star sits on the turret where the turret is broad enough to carry it (drawn in the turret
// picture, so it turns with it), else on the hull clear of whatever the turret piece covers.
bool starOnTurret(const Kind& k) {
    // unitIcon asks this for both pictures and acts on opposite answers, so the star cannot land
    // on hull and turret at once. Trucks and boats carry it on the hull even when they have a
    // turret piece. A new top falls to the hull by default.
    if (k.body == Body::Truck || k.body == Body::Boat) return false;
    switch (k.top) {
    case Top::Turret:
    case Top::Flame:
    case Top::Twin:
    case Top::Crane:
    case Top::Radar:
    case Top::Mortar:
    case Top::Bridge:
        return true;
    default:
        return false;
    }
}

void turretStar(Sprite& s, const Kind& k) {
    const double R = k.radius;
    switch (k.top) {
    case Top::Twin:
        star(s, R * 0.35, 0);
        break;
    case Top::Bridge:
        // Fixed offsets, since the bridge layer's radius is 0 in the table and scaling by it would
        // put the star on the dark centre strip.
        star(s, -8, 3);
        break;
    case Top::Crane:
    case Top::Mortar:
        star(s, -R * 0.45, R * 0.5);
        break;
    case Top::Radar:
        star(s, R * 0.5, R * 0.4);
        break;
    default:
        // The hatch is at -0.35 R across the turret, so the star goes to the other side at +0.4 R.
        star(s, -R * 0.3, R * 0.4);
        break;
    }
}

// Places the star on the drawn hull; it must run before the outline, since the wing case below
// measures painted pixels. The offset ox has to be the one the hull was drawn with.
void hullStar(Sprite& s, const Kind& k, double ox) {
    const double L = k.length, W = k.width, x0 = ox - L / 2, x1 = ox + L / 2;
    switch (k.body) {
    case Body::Tracked:
        // Keeps to the front plate and inside the lower track by taking off the track width from
        // trackedHull. A 14 wide hull gives 7 - 3.5 - 1.5 = 2.
        star(s, x1 - 3.5, W / 2 - std::max(3.0, W / 4.0) - 1.5);
        break;
    case Body::Wheeled:
        star(s, x1 - 4.5, W / 2 - 4);
        break;
    case Body::Truck:
        star(s, x1 - 5.5, 0); // cab roof
        break;
    case Body::Jeep:
        star(s, x1 - 2.5, 2);
        break;
    case Body::Heli:
        star(s, L / 4 - 3, 0.5); // behind the cockpit, clear of the blades
        break;
    case Body::Jet:
    case Body::Prop:
    case Body::Glider: {
        // One on each wing, at the middle of the wing's row.
        for (double sg : {-1.0, 1.0}) {
            // The wing row is chosen as a share of the span and then searched for its first and
            // last painted pixel, which finds the middle of a swept wing without knowing its
            // shape. The fighter-bomber, 24 wide on a canvas with cy 21.5, uses rows 13 and 29.
            const int row = int(std::floor(s.cy + sg * W * (k.body == Body::Jet ? 0.33 : 0.4)));
            int first = -1, last = -1;
            for (int x = 0; x < s.c.width; ++x)
                if (s.c.get(x, row) != pal::kTransparent) {
                    if (first < 0) first = x;
                    last = x;
                }
            // Skips a wing less than three pixels deep in this row. Adding 0.5 and taking off cx
            // or cy turns the pixel number back into an offset, so that star lands on that very
            // pixel.
            if (first >= 0 && last - first >= 2) star(s, (first + last) / 2 + 0.5 - s.cx, row + 0.5 - s.cy);
        }
        break;
    }
    case Body::Boat:
        // The assault boat's star is moved forward, away from the outboard motor. On the 30 long
        // patrol boat a quarter length aft is -7.5, behind the wheelhouse that starts at -4.
        star(s, k.icon == 37 ? 1.5 : -L / 4, 0);
        break;
    case Body::Ship:
        // Close to the bow, ahead of the forward gun: at length 64 that barrel ends near 20.8 and
        // the star is centred at 25.
        star(s, L / 2 - 7, 0);
        break;
    case Body::Bunker:
        star(s, 0, 0);
        break;
    default: // motorcycles and towed weapons are too small for it
        (void)x0;
        break;
    }
}

// ---- Tops ------------------------------------------------------------------------------------

void turretTop(Sprite& s, const Kind& k, const Camo& cm) {
    // Everything is drawn around the pivot at the centre and points east. Whatever is added here
    // must fit the extent unitIcon computes from radius and barrel.
    const double R = k.radius;
    switch (k.top) {
    case Top::Turret:
    case Top::Flame: {
        // Starts a pixel inside the turret and is drawn before it, so the turret hides the joint.
        // Barrels over 14 are thicker and those over 12 get a muzzle brake: 15 has both, 12 has
        // neither.
        s.line(R - 1, 0, R + k.barrel, 0, k.barrel > 14 ? 2.0 : 1.5, cm.dark);
        if (k.barrel > 12) s.rect(R + k.barrel - 2, -1.2, R + k.barrel + 0.5, 1.2, cm.dark); // muzzle brake
        for (int y = int(-R - 1); y <= int(R + 1); ++y)
            for (int x = int(-R - 1); x <= int(R + 2); ++x) {
                double ex = (x + 0.5) / (R + 1.0), ey = (y + 0.5) / R;
                if (ex * ex + ey * ey > 1) continue;
                // Brightest towards the rear and the upper side. Inside the ellipse the value runs
                // from about 0.1 to 1.1, and rampPick turns it into one of the four paint shades.
                double lit = 0.6 - (ex + ey) * 0.35;
                s.c.set(int(s.cx + x - 0.5), int(s.cy + y - 0.5),
                        rampPick({cm.dark, cm.mid, cm.light, cm.hi}, lit, x, y));
            }
        s.disc(-R * 0.3, -R * 0.35, 1.1, cm.dark); // hatch
        if (k.top == Top::Flame) s.disc(R + k.barrel, 0, 1.2, 114);
        break;
    }
    case Top::Cupola:
        s.line(0, 0, R + k.barrel, 0, 1.0, 3);
        s.disc(0, 0, R + 0.5, cm.light);
        s.disc(0, 0, 0.8, cm.dark);
        break;
    case Top::Twin:
        s.line(0, -2, R + k.barrel, -2, 1.1, 3);
        s.line(0, 2, R + k.barrel, 2, 1.1, 3);
        s.rect(-R, -R + 1, R, R - 1, cm.light);
        s.rect(-R + 1, -1, -R + 4, 1, 3); // radar
        break;
    case Top::Missiles:
        s.rect(-R, -R, R, R, cm.dark);
        // Rails counted in from both sides. Radius 6 gives -4.5, -2, 2 and 4.5; with radius 4 the
        // inner two both fall on 0, so three rails show. The test below drops rails that a small
        // radius would push off the launcher.
        for (double y : {-R + 1.5, -R + 4.0, R - 4.0, R - 1.5})
            if (std::fabs(y) < R) s.line(-R + 1, y, R + 2, y, 1.6, cm.light);
        break;
    case Top::Rockets:
        s.rect(-R - 2, -R + 1, R + 2, R - 1, cm.dark);
        // Tube mouths two pixels apart in both directions. Radius 6 gives five rows of eight.
        for (double y = -R + 2; y < R - 1; y += 2)
            for (double x = -R - 1; x < R + 2; x += 2)
                s.c.set(int(s.cx + x), int(s.cy + y), 2);
        break;
    case Top::Crane:
        s.rect(-R, -R, R, R, cm.light);
        s.line(0, 0, R + k.barrel, 0, 2.0, 3);
        s.rect(R + k.barrel - 1, -1.5, R + k.barrel + 1, 1.5, 2);
        break;
    case Top::Radar:
        s.rect(-R, -R, R, R, cm.light);
        // Lies outside the box, two pixels beyond its edge, so it needs more canvas than the
        // radius alone suggests; the margin in unitIcon provides it.
        s.line(-R, -R - 2, R, -R - 2, 1, 4); // antenna bar
        s.line(0, -R, 0, R, 1.2, cm.dark);
        break;
    case Top::Mortar:
        s.rect(-R - 1, -R - 1, R + 1, R + 1, cm.dark);
        s.line(0, 0, R + k.barrel, 0, 2.0, 2);
        break;
    case Top::Bridge:
        s.rect(-15, -6, 15, 6, cm.light);
        s.rect(-15, -1, 15, 1, cm.dark);
        s.line(-15, -6, 15, -6, 1, cm.dark);
        s.line(-15, 6, 15, 6, 1, cm.dark);
        break;
    case Top::Rotor: {
        const double R2 = k.radius;
        // A faint disc where the blades turn, and two blades.
        for (int y = int(-R2); y <= int(R2); ++y)
            for (int x = int(-R2); x <= int(R2); ++x) {
                // Compares squared distances, so above 0.88 means the outer 6 per cent or so of
                // the radius. The odd-sum test paints alternate pixels of that ring, and the
                // ground shows through the rest.
                double q = (x * x + y * y) / (R2 * R2);
                if (q <= 1 && q > 0.88 && ((x + y) & 1)) s.c.set(int(s.cx + x - 0.5), int(s.cy + y - 0.5), 6);
            }
        // The blades lie on the diagonals; 0.7 of the radius both ways gives a length of about
        // 0.99, so the tips just reach the ring.
        s.line(-R2 * 0.7, -R2 * 0.7, R2 * 0.7, R2 * 0.7, 1.2, 3);
        s.line(-R2 * 0.7, R2 * 0.7, R2 * 0.7, -R2 * 0.7, 1.2, 3);
        s.disc(0, 0, 1.5, 2);
        break;
    }
    default:
        break;
    }
}

// ---- Men -------------------------------------------------------------------------------------

// One man seen from above, facing east: shoulders, helmet and a weapon.
void man(Sprite& s, double x, double y, const Camo& cm, int weapon) {
    // Offsets are added to the man's own position, and no outline is drawn here: the caller
    // outlines the whole group once. Weapon 1 is a rifle and 2 a launcher; any other number leaves
    // him empty-handed.
    s.rect(x - 1, y - 2.5, x + 1.5, y + 2.5, cm.mid);
    s.rect(x - 1, y - 2.5, x + 1.5, y - 1.5, cm.light);
    s.disc(x + 0.3, y, 1.5, cm.dark);
    if (weapon == 1)
        s.line(x + 1, y + 1.5, x + 4.5, y + 1.5, 0.9, 3); // rifle
    else if (weapon == 2)
        s.line(x - 1, y - 2, x + 5, y - 2, 1.6, cm.light); // launcher
}

// A squad of n men in a loose wedge.
void squad(Sprite& s, int n, const Camo& cm, uint32_t seed) {
    // Filled from the front of the list, so a smaller squad loses its rearmost and outermost men
    // first. One man stands alone at (6, 0) plus his shift.
    static const double kSpots[13][2] = {{6, 0},  {2, -5},  {2, 5},    {-3, -9}, {-3, 9},   {-2, 0}, {-7, -4},
                                         {-7, 4}, {-8, 12}, {-8, -12}, {-12, 0}, {-12, -7}, {-12, 7}};
    for (int i = 0; i < n && i < 13; ++i) {
        // Shifts the men slightly so that the squad does not look like a grid. The last argument,
        // 1 or 2, keeps the x and y draws apart.
        double jx = (rand01(seed, uint32_t(i), 1) - 0.5) * 2, jy = (rand01(seed, uint32_t(i), 2) - 0.5) * 2;
        man(s, kSpots[i][0] + jx, kSpots[i][1] + jy, cm, 1);
    }
}

// Indexed by figure set. The order has to match the infantryFiles and crewFiles lists in
// buildIcons, which map the same index to file numbers.
const Camo kUniform[5] = {
    {73, 75, 77, 79}, {65, 67, 69, 70}, {105, 107, 109, 110}, {81, 84, 86, 87}, {52, 55, 58, 61}};

// Frame ranges pick the kind of figure. Frames between the ranges return an empty picture, which
// buildIcons leaves out of the file.
Pic infantryPicture(int set, int frame) {
    const Camo& cm = kUniform[set];
    Sprite s(16, 16);
    // Frames stay below 100, so no two pairs of set and frame share a seed.
    const uint32_t seed = uint32_t(set * 100 + frame);
    if (frame >= 1 && frame <= 39) {
        // Three frames for each strength: 1 to 3 show 13 men, 4 to 6 show 12, and so on down to a
        // single man in 37 to 39. The seed differs, so the three are not copies.
        squad(s, 13 - (frame - 1) / 3, cm, seed);
    } else if (frame >= 43 && frame <= 45) { // anti-tank team
        man(s, 2, -3, cm, 2);
        man(s, -3, 3, cm, 1);
    } else if (frame >= 52 && frame <= 60) { // cavalry: horses with riders
        int riders = frame < 55 ? 6 : frame < 58 ? 4 : 2;
        for (int i = 0; i < riders; ++i) {
            // Riders go in pairs, one on each side, with whole-number division giving the rank:
            // six riders stand at x 5, -4 and -13.
            double x = 5 - (i / 2) * 9.0, y = (i % 2 ? 5 : -5);
            s.line(x - 5, y, x + 4, y, 3.2, 84);
            s.disc(x + 5, y, 1.3, 82);
            s.disc(x - 1, y, 1.6, cm.dark);
        }
    } else if (frame >= 61 && frame <= 63) { // machine-gun team
        man(s, 2, -3, cm, 1);
        man(s, 1, 3, cm, 0);
        // The gun lies between the two men and the short crossing line is its support. Nothing
        // here depends on the frame, so 61 to 63 look the same.
        s.line(3, 1, 9, 1, 1.4, 2);
        s.line(3, 0, 3, 2, 1, 2);
    } else {
        return Pic{};
    }
    outline(s.c, pal::kBlack);
    return s.pic();
}

Pic crewPicture(int set, int frame) {
    // Frames 1, 4, 7, 10 hold crews of 4, 3, 2 and 1 men, beside and behind the gun.
    const Camo& cm = kUniform[set];
    // Whole-number division gives the frames between the named ones the same crew: 1 to 3 all show
    // four men. Frame 13 would come to 0 men and returns an empty picture.
    int men = 4 - (frame - 1) / 3;
    if (men < 1 || men > 4) return Pic{};
    Sprite s(16, 16);
    // The first two stand beside the gun and the others behind it, so a reduced crew loses the men
    // at the rear first.
    static const double kSpots[4][2] = {{-7, -7}, {-7, 7}, {-12, -3}, {-12, 4}};
    for (int i = 0; i < men; ++i)
        man(s, kSpots[i][0], kSpots[i][1], cm, 0);
    outline(s.c, pal::kBlack);
    return s.pic();
}

// An icon number taken apart: scheme, season and kind; false when the art has no such icon.
struct Look {
    // The kind points into the static list of kinds(), so it stays valid after lookOf returns.
    int scheme, season;
    const Kind* kind;
};
bool lookOf(int icon, Look* out) {
    // Has to come first, because unitIcon goes on to index kSchemes and the canvas colours with
    // the numbers taken from the icon.
    if (!unitIconExists(icon)) return false;
    const int scheme = icon / kSchemeIconStep, rest = icon % kSchemeIconStep;
    // Within a scheme the hundreds are the season and the last two digits the kind: 229 is season
    // 2 and kind 29, the attack helicopter in desert paint. The output is written just when a kind
    // matches.
    for (const Kind& k : kinds())
        if (k.icon == rest % 100) {
            *out = {scheme, rest / 100, &k};
            return true;
        }
    return false;
}

} // namespace

// Copies the number and name out of the private table once, in table order, so callers do not
// depend on the drawing fields.
const std::vector<UnitKind>& unitKinds() {
    static const std::vector<UnitKind> list = [] {
        std::vector<UnitKind> l;
        for (const Kind& k : kinds())
            l.push_back({k.icon, k.name});
        return l;
    }();
    return list;
}

// Makes one of the two pictures of a unit, both with the turret's pivot as their centre, so that
// the map can lay one on the other. An unknown icon, or a turret asked of a kind without one,
// gives an empty picture and no error.
Pic unitIcon(int icon, bool turret) {
    Look lk;
    if (!lookOf(icon, &lk)) return Pic{};
    const Kind& k = *lk.kind;
    const int season = lk.season;
    const Scheme& sc = kSchemes[lk.scheme];
    const Camo& cm = camoFor(sc, season, k.body);
    if (turret) {
        if (k.top == Top::None) return Pic{};
        // The crew is frame 4, three men, for icon 22 and frame 1, four men, for the other towed
        // weapons. It uses uniform set 0 whatever the scheme or season.
        if (k.top == Top::Crew) return crewPicture(0, 1 + 3 * (k.icon == 22 ? 1 : 0));
        // Leaves 3 pixels beyond the muzzle for its fittings and the outline. The main battle tank
        // gets 6 + 15 + 3 = 24, a 49 pixel square. The minimum of 8 leaves room around small tops.
        int ext = std::max(k.radius + k.barrel + 3, 8);
        // The bridge reaches 15 either way, but its radius and barrel are 0 in the table, so the
        // sum above would give 8 and cut it off.
        if (k.top == Top::Bridge) ext = 17;
        Sprite s(ext, ext);
        turretTop(s, k, cm);
        if (sc.star && starOnTurret(k)) turretStar(s, k);
        // The star goes on before the outline so that it does not change the outer edge. A rotor
        // gets no outline, which would fill the gaps in its dotted ring with black.
        if (k.top != Top::Rotor) outline(s.c, pal::kBlack);
        return s.pic();
    }
    // The hull is drawn with the turret's pivot at the picture's centre.
    const double ox = -k.offset;
    // Half the larger dimension plus the shift and a margin of 4, used both ways, so aircraft
    // wider than they are long fit as well. The main battle tank gets 14 + 1 + 4 = 19, the
    // transport aircraft 23 + 4 = 27.
    int hw = int(std::ceil(std::max(k.length, k.width) / 2.0 + std::fabs(ox))) + 4;
    // The barrel of a towed weapon belongs to the hull picture and can reach past half its length:
    // the howitzer needs 16 + 4 = 20 where the line above gives 16.
    if (k.body == Body::Gun || k.body == Body::Mortar) hw = std::max(hw, k.barrel + 4);
    Sprite s(hw, hw);
    switch (k.body) {
    case Body::Tracked:
        trackedHull(s, k, cm, ox);
        break;
    case Body::Wheeled:
        wheeledHull(s, k, cm, ox);
        break;
    case Body::Truck:
        truckHull(s, k, cm, sc, season, ox);
        break;
    case Body::Jeep:
        jeepHull(s, k, cm, ox);
        break;
    case Body::Moto:
        motorcycle(s, cm);
        break;
    case Body::Gun:
        gunCarriage(s, k, cm);
        break;
    case Body::Mortar:
        mortarBase(s, cm);
        break;
    case Body::Heli:
        helicopterHull(s, k, cm);
        break;
    case Body::Jet:
        jet(s, k, cm);
        break;
    case Body::Prop:
        propPlane(s, k, cm);
        break;
    case Body::Glider:
        glider(s, k, cm);
        break;
    case Body::Boat:
        boat(s, k, cm);
        break;
    case Body::Ship:
        ship(s, k, cm);
        break;
    case Body::Bunker:
        bunker(s, cm, season);
        break;
    }
    // The exact opposite of the test for the turret picture. It runs before the outline because
    // the wing search in hullStar would count outline pixels as wing.
    if (sc.star && !starOnTurret(k)) hullStar(s, k, ox);
    outline(s.c, pal::kBlack);
    return s.pic();
}

namespace {

// The icon table's rule for a shape number: image s mod 100 + 1 of file s div 100.
void putShape(std::map<int, PicSet>& files, int shape, Pic p) {
    // A shape of -1 stands for no such picture, and an empty picture leaves no entry, so callers
    // need not check either case.
    if (shape < 0 || p.c.width == 0) return;
    // Shape 1700 becomes image 1 of file 17, and shape 459 image 60 of file 4. A shape stored
    // twice keeps the later picture.
    files[shape / 100][shape % 100 + 1] = std::move(p);
}

bool buildIcons(const Ctx& ctx) {
    std::map<int, PicSet> files;
    for (int scheme = 0; scheme < kSchemeCount; ++scheme)
        for (const Kind& k : kinds())
            for (int season = 0; season < 3; ++season) {
                // Builds the number that lookOf takes apart, so the two must change together.
                const int icon = scheme * kSchemeIconStep + k.icon + season * 100;
                // Hulls have even shape numbers and turrets the odd number after: icon 229 gives
                // 458 and 459.
                int hull = 2 * icon, turret = 2 * icon + 1;
                if (icon == 4) turret = -1;
                // The exceptions compare the full icon number, so they apply to scheme 0 in
                // summer. The winter bunker, 123, keeps the ordinary shape 246.
                if (icon == 23) hull = 700, turret = -1;
                if (icon == 54) hull = 1700, turret = -1;
                // Numbers without an icon or a turret come back empty and putShape drops them, so
                // the loops need not know which combinations exist.
                putShape(files, hull, unitIcon(icon, false));
                putShape(files, turret, unitIcon(icon, true));
            }
    // Infantry figure sets (files 10..13 and 55) and gun crews (28..31 and 56).
    const int infantryFiles[5] = {10, 11, 12, 13, 55};
    const int crewFiles[5] = {28, 29, 30, 31, 56};
    for (int set = 0; set < 5; ++set) {
        for (int f = 1; f <= 63; ++f) {
            Pic p = infantryPicture(set, f);
            if (p.c.width) files[infantryFiles[set]][f] = std::move(p);
        }
        for (int f = 1; f <= 12; ++f) {
            Pic p = crewPicture(set, f);
            if (p.c.width) files[crewFiles[set]][f] = std::move(p);
        }
    }
    bool ok = true;
    for (auto& [file, pics] : files) {
        // Image 0 is never asked for; the directory still starts there.
        if (!pics.count(0)) pics[0].c = Canvas(1, 1);
        // The call stands before ok so that it still runs after an earlier failure: the remaining
        // files get written and the result still reports the failure.
        ok = writeIconSet(ctx, file, pics) && ok;
    }
    if (!sheetFolder().empty()) {
        std::vector<std::pair<std::string, const Pic*>> sheet;
        // Runs after the files are written, since files[f] adds an empty entry for a number that
        // has none. The sheet holds pointers to pictures inside the map, which stay valid because
        // adding to a std::map does not move its elements.
        for (int f : {0, 1, 2, 3, 4, 5, 7, 17, 20, 21, 22, 23, 24, 25, 10, 11, 12, 13, 55, 28, 56})
            for (auto& [k, p] : files[f])
                if (k > 0) sheet.push_back({std::to_string(f) + "." + std::to_string(k), &p});
        writeSheet("unit-icons", sheet, 2, 1500);
    }
    return ok;
}

} // namespace

MAKEDATA_BUILDER("art-icons", buildIcons);

} // namespace makedata::art
