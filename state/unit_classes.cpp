/*
 * Expands lists of class-number ranges into 256-entry tables indexed by class: one for movement,
 * one for armour and one yes/no table per ClassSet. classInSet is the bounds-checked way into the
 * sets, and some predicates are thin wrappers over it. The mortar, ski and weapon-kind predicates
 * compare numbers directly, so a change to a set does not reach them. The tables are constant, so
 * lookups need no set-up call and share no changing state.
 */
#include "state/unit_classes.h"

#include <array>
#include <initializer_list>

#include "state/aircraft_classes.h"

namespace {
using class_tables::markClasses;
using Ranges = std::initializer_list<class_tables::ClassRange>;

// The last argument of each markClasses call is a MovementClass value written as a number. Classes
// in no list keep the zero from the initialiser, which is kMoveFoot, so a new class counts as foot
// until it is added here. Ranges include both ends: {42, 42} marks just class 42.
constexpr std::array<uint8_t, 256> makeMovement() {
    std::array<uint8_t, 256> t{};
    markClasses(t, {{26, 28}, {48, 49}, {56, 56}, {109, 109}, {136, 136}, {172, 172}, {181, 181}, {187, 188}},
                1);
    markClasses(t,
                {{11, 11},
                 {23, 23},
                 {30, 30},
                 {52, 52},
                 {108, 108},
                 {126, 126},
                 {167, 167},
                 {183, 183},
                 {217, 217},
                 {219, 220},
                 {237, 239}},
                2);
    // Tracked classes. The ranges break at 126 and 136 because those are all-terrain and wheeled.
    // No class stands in two movement lists, so the order of the calls does not matter; keep it
    // that way when moving a class.
    markClasses(t,
                {{12, 15},
                 {17, 19},
                 {21, 22},
                 {24, 25},
                 {32, 32},
                 {36, 39},
                 {57, 57},
                 {59, 59},
                 {102, 107},
                 {120, 125},
                 {127, 135},
                 {137, 139},
                 {159, 159},
                 {175, 175},
                 {180, 180},
                 {245, 245},
                 {251, 251}},
                3);
    markClasses(t, {{41, 41}, {43, 43}, {46, 46}, {197, 199}}, 4);
    markClasses(t, {{42, 42}}, 5);
    markClasses(t, {{33, 35}}, 6);
    markClasses(
        t, {{44, 44}, {47, 47}, {50, 50}, {53, 53}, {60, 62}, {203, 205}, {214, 215}, {221, 223}, {253, 253}},
        7);
    // Class 216 alone gets kMoveInvalid, which sets it apart from the unlisted classes that read
    // as foot.
    markClasses(t, {{216, 216}}, 8);
    return t;
}

// Armour is listed separately and does not follow from movement: class 21 is tracked but
// unarmoured, while class 181 is wheeled and armoured. Class 0 is a real entry here, so zero
// cannot serve as "no class" in a lookup. A change of movement class therefore needs its own look
// at this list.
constexpr std::array<uint8_t, 256> makeArmoured() {
    std::array<uint8_t, 256> t{};
    markClasses(t, {{0, 0},     {11, 19},   {22, 25},   {30, 30},   {32, 39},   {41, 41},
                    {43, 43},   {46, 46},   {52, 52},   {57, 57},   {59, 59},   {102, 108},
                    {120, 137}, {159, 159}, {175, 175}, {181, 181}, {197, 199}, {215, 215},
                    {217, 217}, {219, 220}, {237, 239}, {245, 245}, {251, 251}},
                1);
    return t;
}

// Both tables are worked out at compile time, so a mistake such as an index past 255 stops the
// build.
constexpr std::array<uint8_t, 256> kMovement = makeMovement();
constexpr std::array<uint8_t, 256> kArmoured = makeArmoured();

// Entries are 0 or 1, so overlapping ranges within one set do no harm.
constexpr std::array<uint8_t, 256> makeSet(Ranges rs) {
    std::array<uint8_t, 256> t{};
    markClasses(t, rs, 1);
    return t;
}

constexpr std::array<uint8_t, 256> makeAircraftSet() {
    std::array<uint8_t, 256> t{};
    // The set follows kAircraftClasses, so aircraft are added there and not here. The values are
    // used as indexes and must stay within 0 to 255.
    for (int c : kAircraftClasses)
        t[c] = 1;
    return t;
}

constexpr std::array<uint8_t, 256> makeFootAndAir() {
    std::array<uint8_t, 256> t = makeSet(
        {{1, 4},     {7, 7},     {20, 20},   {29, 29},   {44, 45},   {49, 50},   {53, 55},   {60, 63},
         {142, 142}, {146, 146}, {149, 150}, {176, 177}, {187, 188}, {193, 194}, {203, 209}, {212, 215},
         {221, 223}, {229, 229}, {235, 235}, {242, 244}, {249, 249}, {253, 254}});
    // Adds the infantry and support families on top of the list above. Changing a class's family
    // in gClassFamily can therefore change this set as well, unless the class is also listed by
    // number.
    for (int c = 0; c < 256; ++c)
        if (gClassFamily[c] == kFamilyInfantry || gClassFamily[c] == kFamilySupport) t[c] = 1;
    return t;
}

// Rows are matched to ClassSet by position alone, so a new set must take the same place in both. A
// row left out in the middle still compiles: the later sets move up by one and the last becomes
// empty. Sets may overlap; class 10, for example, is in off-map units, off-map support, always
// smoke, artillery smoke and off-map artillery. Artillery smoke equals always smoke without
// classes 43 and 156, so a class added to one may belong in the other.
const std::array<std::array<uint8_t, 256>, kClassSetCount> kSets = {
    // aircraft
    makeAircraftSet(),
    // helicopters
    makeSet({{53, 53}, {203, 205}, {221, 222}}),
    // carrier
    makeSet({{0, 0},     {23, 25},   {32, 32},   {34, 34},   {38, 38},   {41, 42},   {53, 53},
             {57, 57},   {120, 127}, {133, 133}, {136, 136}, {138, 138}, {167, 167}, {197, 199},
             {203, 205}, {217, 217}, {219, 222}, {237, 239}, {245, 245}, {251, 251}}),
    // off-map units: off-map artillery and aircraft (UnitRec offMapUnit)
    makeSet({{10, 10},
             {31, 31},
             {44, 44},
             {50, 50},
             {62, 62},
             {155, 156},
             {210, 211},
             {214, 215},
             {223, 223},
             {253, 253}}),
    // off-map support: the classes that fire missions (UnitRec offMapSupport)
    makeSet({{5, 5},     {9, 10},    {21, 21},   {31, 31},   {38, 38},   {43, 44},   {62, 62},
             {130, 130}, {133, 133}, {137, 137}, {151, 156}, {184, 184}, {196, 196}, {200, 202},
             {210, 211}, {214, 215}, {223, 223}, {236, 236}, {245, 245}, {252, 253}, {255, 255}}),
    // foot and air
    makeFootAndAir(),
    // always smoke
    makeSet({{5, 5},
             {9, 10},
             {21, 21},
             {31, 31},
             {38, 38},
             {43, 43},
             {130, 130},
             {133, 133},
             {137, 137},
             {151, 156},
             {184, 184},
             {196, 196},
             {200, 202},
             {236, 236},
             {245, 245},
             {252, 252},
             {255, 255}}),
    // big gun
    makeSet({{15, 15}, {18, 18}, {39, 39}, {104, 104}, {106, 106}, {139, 139}}),
    // tank
    makeSet({{11, 15},
             {18, 19},
             {32, 32},
             {35, 37},
             {46, 46},
             {52, 52},
             {57, 57},
             {59, 59},
             {102, 106},
             {108, 108},
             {125, 127},
             {131, 132},
             {134, 135},
             {139, 139},
             {159, 159}}),
    // artillery smoke
    makeSet({{5, 5},
             {9, 10},
             {21, 21},
             {31, 31},
             {38, 38},
             {130, 130},
             {133, 133},
             {137, 137},
             {151, 155},
             {184, 184},
             {196, 196},
             {200, 202},
             {236, 236},
             {245, 245},
             {252, 252},
             {255, 255}}),
    // elite infantry
    makeSet({{83, 88}, {96, 101}, {111, 111}, {141, 141}, {145, 145}, {229, 229}, {246, 247}, {250, 250}}),
    // engineer infantry
    makeSet({{20, 20}, {140, 141}, {145, 145}, {170, 171}, {173, 174}, {195, 195}, {250, 250}}),
    // no smoke
    makeSet({{3, 3}, {49, 49}, {75, 80}, {150, 150}, {178, 178}, {187, 188}, {230, 233}}),
    // militia
    makeSet({{160, 161}, {189, 192}}),
    // off-map artillery
    makeSet({{10, 10}, {31, 31}, {155, 156}, {210, 211}}),
    // observers
    makeSet({{57, 57}, {63, 63}, {229, 229}, {243, 243}}),
    // river-crossing exceptions
    makeSet({{3, 3}, {49, 49}, {150, 150}, {187, 188}}),
    // ski
    makeSet({{162, 169}}),
    // engineer
    makeSet({{20, 20},
             {36, 37},
             {140, 141},
             {145, 145},
             {166, 166},
             {170, 171},
             {174, 174},
             {195, 195},
             {250, 250}}),
    // ammo carrier
    makeSet({{56, 56}}),
    // motorcycles and wagon
    makeSet({{49, 49}, {109, 109}, {187, 188}}),
    // wire blocked
    makeSet({{3, 3},
             {41, 43},
             {46, 46},
             {49, 49},
             {109, 109},
             {150, 150},
             {167, 167},
             {172, 172},
             {179, 179},
             {182, 182},
             {187, 188},
             {197, 199}}),
    // wire trained
    makeSet({{83, 88}, {111, 111}, {114, 114}, {145, 147}, {246, 250}}),
    // bicycles and pack animals
    makeSet({{172, 172}, {179, 179}, {182, 182}}),
};

} // namespace

// Copied from compile-time constants, so these are filled before start-up code in other source
// files can read them. The extern declarations in the header give them external linkage, which a
// const at this scope would otherwise lack.
const std::array<uint8_t, 256> gClassArmoured = kArmoured;
const std::array<uint8_t, 256> gClassMovement = kMovement;

bool classInSet(ClassSet set, int cls) {
    // Numbers outside the table answer false instead of reading past it, so callers may pass a
    // class such as -1. The set needs no lower check because its type is unsigned.
    if (set >= kClassSetCount || cls < 0 || cls > 255) return false;
    return kSets[set][cls] != 0;
}

bool isHelicopterClass(int cls) {
    return classInSet(kSetHelicopter, cls);
}
bool isMortarClass(int cls) {
    switch (cls) {
    case 5:
    case 38:
    case 133:
    case 152:
    case 153:
    case 200:
    case 201:
    case 202:
    case 255:
        return true;
    default:
        return false;
    }
}
bool isSkiClass(int cls) {
    // Repeats the bounds of the kSetSki row, so the two must be changed together.
    return cls >= 162 && cls <= 169;
}
bool isEngineerClass(int cls) {
    // Uses the wider engineer set, not kSetEngineerInfantry: classes 36, 37 and 166 pass here but
    // are not in the infantry set, while 173 is in the infantry set only.
    return classInSet(kSetEngineer, cls);
}

bool isGuidedWeaponKind(int kind) {
    // Takes a weapon kind, not a unit class; the two number ranges overlap, so mixing them up
    // gives a wrong answer without an error.
    return kind == 12 || kind == 13 || kind == 16 || kind == 17 || kind == 20 || kind == 21;
}
bool isAntiAirWeaponKind(int kind) {
    // Kind 12 is also guided, so these tests are not exclusive and the order of checks matters in
    // an if-else chain.
    return kind == 4 || kind == 12 || kind == 19;
}
bool isIncendiaryWeaponKind(int kind) {
    return kind == 8 || kind == 9 || kind == 18;
}
