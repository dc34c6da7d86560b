/*
 * Answers questions about a unit class, given as a number from 0 to 255: its name, move class,
 * cost calculator, extra charge, and whether it counts as fort, elite, scout or infantry. Most
 * answers depend on a ww2 flag, because the same number can mean different units in the two class
 * lists. The groupings are written as text lists, which ClassSet turns into bit sets; the tables
 * built from them are static, made on first use and then only read. A number outside the range
 * gets a neutral answer, such as an empty name, so callers need no check beforehand.
 */
#include "costcalc/classes.h"

#include <bitset>
#include <cstdlib>

namespace costcalc {
namespace {

// The position in the list is the class number, so an entry inserted or removed would shift every
// later name away from the number lists below. Names are not unique: "Infantry Gun" stands at both
// 7 and 16, so a class can't be found from its name alone.
const char* const kZevClassNames[256] = {
    "Fort",
    "Infantry",
    "Inf-AT",
    "Cavalry",
    "Machinegun",
    "Mortar",
    "Anti-Tank Gun",
    "Infantry Gun",
    "Flak",
    "Field Gun",
    "Off-Map Artillery",
    "Armoured Car",
    "Light Tank",
    "Medium Tank",
    "Heavy Tank",
    "CS-Tank",
    "Infantry Gun",
    "Flame-Tank",
    "Assault Gun",
    "Tank Destroyer",
    "Engineer",
    "SP-Artillery",
    "SP-Flak",
    "APC-wheeled",
    "Halftrack",
    "APC-tracked",
    "Utility Vehicle",
    "Medium Truck",
    "Heavy Truck",
    "Infantry AA MG",
    "SP SAM",
    "Rocket",
    "Scout Vehicle",
    "Amphib",
    "Heavy Amphib",
    "Amphib Tank",
    "Mineclear Tank",
    "Engineer Tank",
    "SP-Mortar",
    "SP-Gun",
    "Heavy Infantry",
    "Landing Barge",
    "Assault Boat",
    "LCS",
    "Fighter-Bomber",
    "Sniper",
    "LCG",
    "Glider",
    "Barge-Carrier",
    "Motorcycle",
    "Light Aircraft",
    "Light Infantry",
    "Wheeled SP-AT",
    "Helicopter",
    "Crew",
    "HQ",
    "Ammo Carrier",
    "FO Vehicle",
    "Scout",
    "Main Battle Tank",
    "Cargo Plane",
    "Transport Aircraft",
    "Level Bomber",
    "Forward Observer",
    "Medium Infantry",
    "LMG Section",
    "SMG Section",
    "Rifle Section",
    "Rifle Squad",
    "Mechanised Infantry",
    "Heavy Mech Infantry",
    "Medium Mech Infantry",
    "Light Mech Infantry",
    "Mech Support Squad",
    "Mech SMG Squad",
    "Irregulars",
    "Partisans",
    "Partisan Support",
    "Partisan Band",
    "Native Troops",
    "Partisan Scouts",
    "Mech Scouts",
    "Patrol",
    "Commandos",
    "Commando Support",
    "Light Comandos",
    "Medium Commandos",
    "Heavy Commandos",
    "Commando Scouts",
    "Guards Infantry",
    "Guards Squad",
    "Light Guards Squad",
    "Medium Guards Squad",
    "Heavy Guards Squad",
    "Guards Scouts",
    "Guards Support Squad",
    "Paratroops",
    "Paratroop Support",
    "Para Light Infantry",
    "Para Medium Infantry",
    "Para SMG Squad",
    "Paratroop Scouts",
    "Obsolete Tank",
    "Medium Tank",
    "CS ZEV",
    "Infantry Tank",
    "CS Infantry Tank",
    "Obsolete Heavy Tank",
    "Heavy Armoured Car",
    "Wagon",
    "Marines",
    "Rangers",
    "Marine Light Infantry",
    "Marine Support Squad",
    "Ranger Support Squad",
    "Airmobile Section",
    "Airmobile Spt Section",
    "Legionnaires",
    "Legion SMG Squad",
    "Legion Support Wpns",
    "Heavy APC",
    "Light APC",
    "Light Support APC",
    "Airborne APC",
    "Airborne Support APC",
    "Gun APC",
    "Gun APC",
    "Gun APC",
    "Light SPAA Vehicle",
    "Light SP ATGM",
    "SP Howitzer",
    "Cavalry Tank",
    "Light Cavalry Tank",
    "Light SP Mortar",
    "DD Tank",
    "Main Battle Tank",
    "Improvised APC",
    "SP Rocket Launcher",
    "Heavy Transporter",
    "Self Propelled Gun",
    "Pioneers",
    "Para Engineers",
    "Para Inf-AT",
    "Para Sniper",
    "Para MG",
    "Commando Engineers",
    "Commando Inf-AT",
    "Commando Sniper",
    "Motorised Inf Section",
    "Para MG Section",
    "Cavalry Scouts",
    "Rocket Launcher",
    "Heavy Mortar",
    "Light Mortar",
    "Howitzer",
    "Off-map Medium Arty",
    "Off-map Heavy Arty",
    "Light AT Gun",
    "Heavy AT Gun",
    "Captured Tank",
    "Reserve Infantry",
    "Reserve Support Squad",
    "Ski Troops",
    "Heavy Ski Troops",
    "Ski Sniper",
    "Ski Inf-AT",
    "Ski Pioneers",
    "Snow Vehicle",
    "Ski Scouts",
    "Ski SMG Squad",
    "Guards Engineers",
    "Marine Engineers",
    "Bicycle Squad",
    "Para Mortar Team",
    "Airmobile Engineer",
    "Airborne Light Tank",
    "Heavy MG",
    "Heavy MG Section",
    "Police",
    "Hvy Bicycle Squad",
    "Artillery Prime Mover",
    "AA Truck",
    "Pack Animals",
    "Light Truck",
    "Airborne Field Howitzer",
    "Airmobile Hvy Infantry",
    "Airmobile Rifle Squad",
    "Motorcycle(Light Inf)",
    "Motorcycle(Heavy Inf)",
    "Militia",
    "Light Militia",
    "Heavy Militia",
    "Militia Support Squad",
    "MG Unit",
    "MG Section",
    "Engineer Support Squad",
    "Pack Howitzer",
    "Rivercraft",
    "Torpedo Boat",
    "Patrol Boat",
    "Mortar",
    "Mortar",
    "Mortar",
    "Attack Helicopter",
    "Light Helicopter",
    "Heavy Helicopter",
    "Inf ATGM",
    "Para ATGM",
    "Recoilless Rifle",
    "Para RCL",
    "Off-map Minelet MRL",
    "Off-map Minelet Arty",
    "Heavy Inf-ATGM",
    "Para Hy Inf_ATGM",
    "SEAD Aircraft",
    "Gunship Aircraft",
    "No Unit - ERROR!",
    "MRV APC",
    "Mercenaries",
    "Light MRV APC",
    "Heavy MRV APC",
    "Lt Attack Helicopter",
    "COIN Armed Helo",
    "COIN Fighter",
    "COIN Infantry Squad",
    "COIN Lt Infantry Squad",
    "COIN Hvy Infantry Squad",
    "COIN Inf Support Squad",
    "COIN Scout ",
    "Para Forward Observer",
    "Guerrilla Inf Squad",
    "Guerrilla Lt Inf Squad",
    "Guerrilla Hvy Inf Squad",
    "Guerrilla Inf Support",
    "Guerrilla Scout",
    "Guerrilla Sniper",
    "Guerrilla Rocket",
    "MRV IFV",
    "MRV Light IFV",
    "MRV Heavy IFV",
    "Marine Heavy Infantry",
    "Marine Scout",
    "Marine Sniper",
    "Marine Forward Observer",
    "Marine Infantry AT",
    "Rocket APC",
    "Ranger Lt Infantry Squad",
    "Ranger Hvy Infantry Squad",
    "Ranger Scout",
    "Ranger Sniper",
    "Ranger Pioneer",
    "APC",
    "Field Gun",
    "COIN Bomber",
    "Machinegun Team",
    "Mortar",
};

// Numbered like the list above and used when the ww2 flag is set. Many entries agree, but not all:
// class 9 is "Howitzer" here and "Field Gun" there, and 254 is "Bunker" here and "Machinegun Team"
// there. A change to one list therefore has to be weighed against the other.
const char* const kWw2ClassNames[256] = {
    "Fort",
    "Infantry",
    "Inf-AT",
    "Cavalry",
    "Machinegun",
    "Mortar",
    "Anti-Tank Gun",
    "Infantry Gun",
    "Flak",
    "Howitzer",
    "Artillery",
    "Armoured Car",
    "Light Tank",
    "Medium Tank",
    "Heavy Tank",
    "CS-Tank",
    "Infantry Gun",
    "Flame-Tank",
    "Assault Gun",
    "Tank Destroyer",
    "Engineer",
    "SP-Artillery",
    "SP-Flak",
    "APC-wheeled",
    "Halftrack",
    "APC-tracked",
    "Utility Vehicle",
    "Medium Truck",
    "Heavy Truck",
    "Infantry AA MG",
    "SP SAM",
    "Rocket",
    "Scout Vehicle",
    "Amphib",
    "Heavy Amphib",
    "Amphib Tank",
    "Mineclear Tank",
    "Engineer Tank",
    "SP-Mortar",
    "SP-Gun",
    "Heavy Infantry",
    "Landing Barge",
    "Assault Boat",
    "LCS",
    "Fighter-Bomber",
    "Sniper",
    "LCG",
    "Glider",
    "Barge-Carrier",
    "Motorcycle",
    "Light Aircraft",
    "Light Infantry",
    "Wheeled SP-AT",
    "Helicopter",
    "Crew",
    "HQ",
    "Ammo Carrier",
    "FO Vehicle",
    "Scout",
    "Gun Tank",
    "Cargo Plane",
    "Transport Aircraft",
    "Level Bomber",
    "Forward Observer",
    "Medium Infantry",
    "LMG Section",
    "SMG Section",
    "Rifle Section",
    "Rifle Squad",
    "Mechanised Infantry",
    "Heavy Mech Infantry",
    "Medium Mech Infantry",
    "Light Mech Infantry",
    "Mech Support Squad",
    "Mech SMG Squad",
    "Irregulars",
    "Partisans",
    "Partisan Support",
    "Partisan Band",
    "Native Troops",
    "Partisan Scouts",
    "Mech Scouts",
    "Patrol",
    "Commandos",
    "Commando Support",
    "Light Comandos",
    "Medium Commandos",
    "Heavy Commandos",
    "Commando Scouts",
    "Guards Infantry",
    "Guards SMG Squad",
    "Light Guards Squad",
    "Medium Guards Squad",
    "Heavy Guards Squad",
    "Guards Scouts",
    "Guards Support Squad",
    "Paratroops",
    "Paratroop Support",
    "Para Light Infantry",
    "Para Medium Infantry",
    "Para SMG Squad",
    "Paratroop Scouts",
    "Cruiser Tank",
    "Heavy Cruiser",
    "CS Cruiser Tank",
    "Infantry Tank",
    "CS Infantry Tank",
    "Super Heavy Tank",
    "Heavy Armoured Car",
    "Wagon",
    "Marines",
    "Rangers",
    "Marine Light Infantry",
    "Marine Support Squad",
    "Ranger Support Squad",
    "Waffen SS Squad",
    "Waffen SS SMG Squad",
    "Legionnaires",
    "Legion SMG Squad",
    "Legion Support Wpns",
    "Lend-Lease Tank",
    "Tankette",
    "Support Tankette",
    "Cruiser Gun Tank",
    "Light Infantry Tank",
    "Gun APC",
    "Gun APC",
    "Gun APC",
    "Light SPAA Vehicle",
    "Tiger Plt CS Tank",
    "SP Infantry Gun",
    "Cavalry Tank",
    "Light Cavalry Tank",
    "Light SP Mortar",
    "DD Tank",
    "Snorkel Tank",
    "Improvised APC",
    "SP Rocket Launcher",
    "Heavy Transporter",
    "Self Propelled Gun",
    "Pioneers",
    "Para Engineers",
    "Para Inf-AT",
    "Para Sniper",
    "Para MG",
    "Commando Engineers",
    "Commando Inf-AT",
    "Commando Sniper",
    "Lancers",
    "Light Cavalry",
    "Cavalry Scouts",
    "Rocket Launcher",
    "Heavy Mortar",
    "Light Mortar",
    "Infantry Howitzer",
    "Heavy Artillery",
    "Light Artillery",
    "Light AT Gun",
    "Heavy AT Gun",
    "Captured Tank",
    "Reserve Infantry",
    "Reserve Support Squad",
    "Ski Troops",
    "Heavy Ski Troops",
    "Ski Sniper",
    "Ski Inf-AT",
    "Ski Pioneers",
    "Snow Vehicle",
    "Ski Scouts",
    "Ski SMG Squad",
    "Guards Engineers",
    "Marine Engineers",
    "Bicycle Squad",
    "Para Mortar Team",
    "Waffen SS Engineer",
    "Airborne Light Tank",
    "Ghurka Section",
    "Ghurka Section *",
    "Police",
    "Hvy Bicycle Squad",
    "Artillery Prime Mover",
    "AA Truck",
    "Pack Animals",
    "Light Truck",
    "Airborne Field Howitzer",
    "Waffen SS Hvy Infantry",
    "Waffen SS Rifle Squad",
    "Motorcycle(Light Inf)",
    "Motorcycle(Heavy Inf)",
    "Militia",
    "Light Militia",
    "Heavy Militia",
    "Militia Support Squad",
    "MG Unit",
    "MG Section",
    "Engineer Support Squad",
    "Pack Howitzer",
    "Rivercraft",
    "Torpedo Boat",
    "Patrol Boat",
    "Mortar",
    "Mortar",
    "Mortar",
    "Mtn Infantry Sqd",
    "Mtn Lt Infantry Sqd",
    "Mtn Hvy Infantry Sqd",
    "Mtn Support Squad",
    "Mtn Pioneer Sqd",
    "Mtn Scout",
    "Mtn Sniper",
    "Mtn Forward Observer",
    "Medium Cavalry",
    "Para Forward Observer",
    "Marine Heavy Infantry",
    "Marine Scout",
    "Marine Sniper",
    "Marine Forward Observer",
    "Marine Anti-Tank",
    "Dismounted Cavalry",
    "Ranger Pioneer",
    "Colonial Infantry",
    "Colonial Light Infantry",
    "Colonial Heavy Infantry",
    "Colonial Support Infantry",
    "Colonial Field Gun",
    "Colonial Scout",
    "Colonial Sniper",
    "Colonial Cavalry",
    "Colonial Cavalry Scout",
    "Colonial Lt Cavalry",
    "Colonial Armoured Car",
    "Colonial Tank",
    "Armoured Truck",
    "Partisan Field Gun",
    "Partisan Squad",
    "Partisan Pioneer",
    "Militia Scout",
    "Field Gun",
    "Anti-Tank Gun",
    "Light Ski Infantry",
    "Light Armoured Car",
    "Machine Gun Team",
    "Mortar",
    "Light Bomber",
    "Heavy Bomber",
    "Ranger Lt Infantry Squad",
    "Ranger Hvy Infantry Squad",
    "Ranger Scout",
    "Ranger Sniper",
    "Ranger Forward Observer",
    "Mountain Pioneer Support",
    "Native Scouts",
    "APC",
    "Tank",
    "Bunker",
    "Heavy Glider",
};

// A set of classes written as the lists are usually given: "5, 38, 133, 152-153".
class ClassSet {
  public:
    // Reads a number, then an optional range end, then skips commas and spaces. "5, 152-153" sets
    // 5, then 152 and 153. A list may hold only numbers, hyphens, commas and spaces, since nothing
    // else moves the pointer on.
    explicit ClassSet(const char* list) {
        const char* p = list;
        while (*p) {
            char* end = nullptr;
            const long a = std::strtol(p, &end, 10);
            long b = a;
            p = end;
            // The hyphen must follow the first number directly, with no space before it. Without
            // one, b stays equal to a and the loop below sets a single class.
            if (*p == '-') {
                b = std::strtol(p + 1, &end, 10);
                p = end;
            }
            // Both ends of a range are included. Numbers outside 0..255 are dropped, and a range
            // written backwards, such as 9-5, sets nothing.
            for (long c = a; c <= b; ++c)
                if (c >= 0 && c < 256) bits_.set(static_cast<size_t>(c));
            while (*p == ',' || *p == ' ')
                ++p;
        }
    }
    // The range is tested before the bit is read, because bitset::test throws on a position it
    // doesn't have. Any number outside 0..255 is simply not in the set.
    bool has(int c) const { return c >= 0 && c < 256 && bits_.test(static_cast<size_t>(c)); }

  private:
    std::bitset<256> bits_;
};

// The move class of each unit class, worked out once for both class lists so that a lookup is a
// plain array read.
struct MoveTable {
    unsigned char zev[256];
    unsigned char ww2[256];
    // The order matters: the zev half is filled completely, then copied to ww2, and only then are
    // the differences laid over the copy. A new entry in the zev lists therefore reaches ww2 as
    // well, unless ww2Changes gives that class a value of its own.
    MoveTable() {
        // Each row gives one move class and the unit classes that have it. No class stands in two
        // rows, so the order of the rows has no effect; a class listed twice would take the later
        // value.
        const struct {
            int value;
            const char* classes;
        } zevLists[] = {
            {1, "26-28, 48, 49, 56, 109, 136, 172, 181, 187, 188"},
            {2, "11, 23, 30, 52, 108, 126, 167, 183, 217, 219, 220, 237-239"},
            {3,
             "12-15, 17-19, 21, 22, 24, 25, 32, 36-39, 57, 59, 102-107, 120-125, 127-135, 137-139, 159, 175, "
             "180, 245, 251"},
            {4, "41, 43, 46, 197-199"},
            {5, "42"},
            {6, "33-35"},
            {7, "44, 47, 50, 53, 60-62, 203-205, 214, 215, 221-223, 253"},
            {8, "216"},
        };
        // The arrays have no initial values of their own, so this gives 0 to the classes that no
        // list names.
        for (int c = 0; c < 256; ++c)
            zev[c] = 0;
        for (const auto& l : zevLists) {
            const ClassSet s(l.classes);
            for (int c = 0; c < 256; ++c)
                if (s.has(c)) zev[c] = static_cast<unsigned char>(l.value);
        }
        for (int c = 0; c < 256; ++c)
            ww2[c] = zev[c];
        // Only the classes that differ from zev are listed. Class 138 goes from 3 to 1 and 253
        // from 7 to 3. The row for 0 is needed to take back values that came with the copy: 216
        // has 8 in zev and must end as 0 here.
        const struct {
            int value;
            const char* classes;
        } ww2Changes[] = {
            {1, "138"},      {0, "203-205, 214-217, 219-223, 237-239, 245, 251"},
            {2, "230, 240"}, {3, "231, 252, 253"},
            {1, "232"},      {7, "243, 244, 255"},
        };
        for (const auto& l : ww2Changes) {
            const ClassSet s(l.classes);
            for (int c = 0; c < 256; ++c)
                if (s.has(c)) ww2[c] = static_cast<unsigned char>(l.value);
        }
    }
};

// The table is built on the first call and shared from then on. Being a local static, it is also
// ready when another static object's constructor asks for it.
const MoveTable& moveTable() {
    static const MoveTable t;
    return t;
}

// One cost calculator with the classes it serves, as one set for each class list.
struct Dispatch {
    Calculator calc;
    ClassSet zev;
    ClassSet ww2;
};

// The row count goes out through count, taken from the array itself, so a new row is picked up
// without changing a number anywhere. The rows live as long as the program, and their sets are
// parsed on the first call only.
const Dispatch* dispatchTable(int* count) {
    // Within one class list no class stands in two rows, so the order of the rows doesn't matter
    // to calculatorFor. The two sets of a row are independent: 255 is a Mortar class in zev but a
    // TransportPlane class in ww2.
    static const Dispatch t[] = {
        {Calculator::Mortar, ClassSet("5, 38, 133, 152, 153, 200, 201, 202, 255"),
         ClassSet("5, 38, 133, 152, 153, 200, 201, 202, 242")},
        {Calculator::AAA, ClassSet("8, 16, 22, 29, 30, 128, 181"), ClassSet("8, 16, 22, 29, 30, 128, 181")},
        {Calculator::OnMapArty, ClassSet("9, 21, 43, 46, 130, 137, 139, 151, 154, 184, 196, 236, 252"),
         ClassSet("9, 21, 43, 46, 130, 137, 139, 151, 154, 184, 196, 224, 233, 237")},
        {Calculator::OffMapArty, ClassSet("10, 31, 155, 156, 210, 211"), ClassSet("10, 31, 155, 156")},
        {Calculator::StrikePlane, ClassSet("44, 62, 214, 215, 223, 253"), ClassSet("44, 62, 243, 244")},
        {Calculator::TransportPlane, ClassSet("47, 60, 61"), ClassSet("47, 60, 61, 255")},
        {Calculator::Spotter, ClassSet("50"), ClassSet("50")},
        {Calculator::Helicopter, ClassSet("53, 203, 204, 205, 221, 222"), ClassSet("53")},
    };
    *count = static_cast<int>(sizeof t / sizeof t[0]);
    return t;
}

// One extra charge with the classes that carry it; classExtraFor hands out a pointer to the extra
// member.
struct ExtraRow {
    ClassExtra extra;
    ClassSet zev;
    ClassSet ww2;
};

// Built and counted like the dispatch table. It must stay static, because classExtraFor returns
// addresses inside it.
const ExtraRow* extraTable(int* count) {
    // The amount is given twice in each row, in the label and as the number, so the two have to be
    // changed together. No class stands in two rows of the same list, so a class has at most one
    // extra. The lists differ: 249 is charged 1 in zev and 30 in ww2.
    static const ExtraRow t[] = {
        {{"Extras - 1 for sniper or engineer", 1},
         ClassSet("20, 45, 140, 141, 143, 145, 147, 164, 166, 171, 195, 235, 242, 249, 250"),
         ClassSet(
             "20, 45, 140, 141, 143, 145, 147, 164, 166, 170, 171, 174, 195, 207, 209, 215, 219, 226, 235, "
             "248, 250")},
        {{"Extras - 20 for MSW tank", 20}, ClassSet("36"), ClassSet("36")},
        {{"Extras - 15 for ENG tank", 15}, ClassSet("37"), ClassSet("37")},
        {{"Extras - 10 for barge carrier", 10}, ClassSet("48"), ClassSet("48")},
        {{"Extras - 10 for Ammo carrier", 10}, ClassSet("56"), ClassSet("56")},
        {{"Extras - 30 for FOO", 30}, ClassSet("57, 63, 229, 243"), ClassSet("57, 63, 210, 212, 216, 249")},
        {{"Extras - 25 for snort or DD tank", 25}, ClassSet("134, 135"), ClassSet("134, 135")},
        {{"Extras - 5 for mineproof APC", 5}, ClassSet("217, 219, 220, 237, 238, 239"), ClassSet("")},
        {{"Extras - 10 for rocket APC", 10}, ClassSet("245"), ClassSet("")},
    };
    *count = static_cast<int>(sizeof t / sizeof t[0]);
    return t;
}

} // namespace

// The number is tested before the table is read; one outside 0..255 gives an empty string rather
// than a null pointer.
const char* zevClassName(int c) {
    return c >= 0 && c < 256 ? kZevClassNames[c] : "";
}
const char* ww2ClassName(int c) {
    return c >= 0 && c < 256 ? kWw2ClassNames[c] : "";
}
// For class 9 this gives "Howitzer" with the flag set and "Field Gun" without it.
const char* classNameOf(int c, bool ww2) {
    return ww2 ? ww2ClassName(c) : zevClassName(c);
}

// Returns 0 both for a number out of range and for a class that no move list names, so a caller
// can't tell the two apart. Class 138 gives 1 with the flag set and 3 without.
int moveClassOfUnitClass(int c, bool ww2) {
    if (c < 0 || c > 255) return 0;
    return ww2 ? moveTable().ww2[c] : moveTable().zev[c];
}

// Goes through the rows and takes the first whose set for the chosen list holds the class. Class
// 224 gives OnMapArty with the flag set, but without it no row matches and the answer is Others.
Calculator calculatorFor(int c, bool ww2) {
    int n = 0;
    const Dispatch* t = dispatchTable(&n);
    for (int i = 0; i < n; ++i)
        if ((ww2 ? t[i].ww2 : t[i].zev).has(c)) return t[i].calc;
    // The answer for all classes that no row names, and also for a number out of range, as has()
    // turns that down in each row.
    return Calculator::Others;
}

// Returns null when the class has no extra, so the caller must test for it before reading the
// label or the amount. Otherwise the pointer leads into the static table: it stays valid and must
// not be freed.
const ClassExtra* classExtraFor(int c, bool ww2) {
    int n = 0;
    const ExtraRow* t = extraTable(&n);
    for (int i = 0; i < n; ++i)
        if ((ww2 ? t[i].ww2 : t[i].zev).has(c)) return &t[i].extra;
    return nullptr;
}

// Class 0 is a fort in both lists. Class 254 is one only with the flag set, since without it that
// number is a machinegun team.
bool isFortClass(int c, bool ww2) {
    return c == 0 || (ww2 && c == 254);
}

// Each list needs a set of its own because the numbers differ in meaning: 148 is elite only in ww2
// and 149 only in zev. The sets are static, so the text is parsed on the first call and not at
// each question.
bool isEliteClass(int c, bool ww2) {
    static const ClassSet zev(
        "83-88, 96-101, 111, 114, 141-147, 149, 162-169, 173, 207, 209, 213, 228, 229, 234, "
        "235, 241, 242, 248-250");
    static const ClassSet w(
        "83-88, 96-101, 111, 114, 141-148, 162-169, 173, 176, 177, 203-210, 212, 214, 215, "
        "219, 225, 226, 235, 236, 239, 245-251");
    return ww2 ? w.has(c) : zev.has(c);
}

// Takes no ww2 flag, so this one set answers for both class lists. A number added here counts as a
// scout in each of them.
bool isScoutClass(int c) {
    static const ClassSet s("58, 80, 81, 82, 88, 94, 101, 168");
    return s.has(c);
}

// One set for both class lists, as with the scouts. The tests are not exclusive: class 88 is
// elite, scout and infantry at once, and class 0 passes both this test and isFortClass. A caller
// that treats such groups differently has to choose which test comes first.
bool isInfantryClass(int c) {
    static const ClassSet s("0-3, 20, 29, 40, 45, 49, 51, 58, 63-101, 110-119, 140-143, 145-150, 160-166, "
                            "168-174, 176-179, 185-192, 195, 203-236, 239-251");
    return s.has(c);
}

} // namespace costcalc
