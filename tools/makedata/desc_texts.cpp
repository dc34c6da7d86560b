// Unit and formation description pages for every default nation, from data/oob (see desc_texts.h).
#include "tools/makedata/desc_texts.h"

#include "tools/makedata/makedata.h"
#include "tools/makedata/oob_text.h"
#include "state/class_names.h"
#include "state/in_list.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <iterator>

namespace makedata {
namespace {

// ---- words ----------------------------------------------------------------------------------

std::string num(int v) {
    return std::to_string(v);
}

// Expects months counted from 1. A month outside 1 to 12 becomes "Jan", so a date with month 0
// still gives readable text and the table is not read out of bounds.
const char* monthName(int m) {
    static const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return m >= 1 && m <= 12 ? names[m - 1] : "Jan";
}

// Years are stored as an offset from 1900, so year 85 with month 6 gives "Jun 1985", and year 103
// would give 2003.
std::string monthYear(int year, int month) {
    return std::string(monthName(month)) + " " + num(1900 + year);
}

std::string dateSpan(int fromYear, int fromMonth, int toYear, int toMonth) {
    return monthYear(fromYear, fromMonth) + " to " + monthYear(toYear, toMonth);
}

// Ends a sentence without doubling a full stop (a second "." would show as a blank).
std::string sentence(std::string s) {
    // A text that already closes with a full stop, exclamation mark or question mark is left
    // alone. An empty text stays empty, so no lone full stop is printed.
    if (!s.empty() && s.back() != '.' && s.back() != '!' && s.back() != '?') s += '.';
    return s;
}

std::string capitalised(std::string s) {
    // Handles plain ASCII letters, with no locale involved. A text that starts with a digit, such
    // as "4 smoke salvoes", comes back unchanged.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// A range in 50 m hexes, with its distance.
std::string rangeText(int hexes) {
    // 19 hexes make 950 m and give "range 19 (950 m)". From 20 hexes up the distance is 1000 m or
    // more and is shown in kilometres.
    const int metres = hexes * 50;
    std::string d;
    if (metres < 1000) {
        d = num(metres) + " m";
    } else {
        // Whole tenths of a kilometre, rounded to the nearest with halves going up, which avoids
        // floating point. 41 hexes are 2050 m, (2050 + 50) / 100 is 21, and the text is "2.1 km".
        const int tenths = (metres + 50) / 100;
        d = num(tenths / 10) + "." + num(tenths % 10) + " km";
    }
    return "range " + num(hexes) + " (" + d + ")";
}

std::string className(const std::vector<std::string>& names, int c) {
    // The class number comes from the data, so it is checked against the table before use. Classes
    // with no name, or named "Unused", read as plain "unit" on the page.
    if (c >= 0 && c < int(names.size()) && !names[size_t(c)].empty() && names[size_t(c)] != "Unused")
        return names[size_t(c)];
    return "unit";
}

// ---- roles ----------------------------------------------------------------------------------

enum class Role {
    Tank,
    LightTank,
    AssaultGun,
    TankHunter,
    Recce,
    Ifv,
    Apc,
    SpArtillery,
    SpAirDefence,
    EngineerVehicle,
    Truck,
    Bridging,
    AttackHelicopter,
    TransportHelicopter,
    StrikeAircraft,
    TransportAircraft,
    OffMapArtillery,
    Naval,
    TowedArtillery,
    AntiTankGun,
    Flak,
    AreaSam,
    Mortar,
    MachineGun,
    InfantryAtgm,
    Recoilless,
    InfantrySam,
    InfantryAntiTank,
    Infantry,
    MechInfantry,
    Airmobile,
    Paratroops,
    Engineers,
    Sniper,
    Scouts,
    Observer,
    Headquarters,
    Crew,
    Fortification,
    LandingCraft,
    Boat,
    Amphibian,
    Cavalry,
    Vehicle,
};

// Turns the class number of a unit into the role that picks its text, its formation family and
// parts of its crew and armour lines. The tests run from top to bottom and the first match wins,
// so a class added to two lists would take the earlier role.
Role roleOf(const OobUnit& u) {
    const int c = u.classId;
    if (inList(c, {13, 14, 15, 17, 59, 102, 103, 104, 105, 106, 107, 131, 134, 135, 159})) return Role::Tank;
    if (inList(c, {12, 35, 132, 175})) return Role::LightTank;
    if (inList(c, {18, 39, 139})) return Role::AssaultGun;
    if (inList(c, {19, 52, 129})) return Role::TankHunter;
    if (inList(c, {11, 32, 108})) return Role::Recce;
    if (inList(c, {120, 237, 238, 239})) return Role::Ifv;
    if (inList(c, {23, 24, 25, 121, 122, 123, 124, 125, 126, 127, 136, 217, 219, 220, 245, 251}))
        return Role::Apc;
    if (inList(c, {21, 38, 130, 133, 137})) return Role::SpArtillery;
    if (inList(c, {22, 30, 128, 181})) return Role::SpAirDefence;
    if (inList(c, {36, 37})) return Role::EngineerVehicle;
    if (inList(c, {26, 27, 28, 49, 56, 109, 138, 167, 180, 182, 183})) return Role::Truck;
    if (c == 48) return Role::Bridging;
    if (inList(c, {203, 221, 222})) return Role::AttackHelicopter;
    if (inList(c, {53, 204, 205})) return Role::TransportHelicopter;
    if (inList(c, {44, 62, 214, 215, 223, 253})) return Role::StrikeAircraft;
    if (inList(c, {47, 50, 60, 61})) return Role::TransportAircraft;
    if (inList(c, {31, 155, 156, 210, 211})) return Role::OffMapArtillery;
    if (c == 10) return Role::Naval;
    if (inList(c, {9, 154, 184, 196, 252})) return Role::TowedArtillery;
    if (inList(c, {6, 157, 158})) return Role::AntiTankGun;
    if (c == 8) return Role::Flak;
    if (c == 16) return Role::AreaSam;
    if (inList(c, {5, 152, 153, 173, 200, 201, 202, 255})) return Role::Mortar;
    if (inList(c, {4, 7, 176, 177, 193, 194, 254})) return Role::MachineGun;
    if (inList(c, {206, 207, 212, 213})) return Role::InfantryAtgm;
    if (inList(c, {208, 209})) return Role::Recoilless;
    if (c == 29) return Role::InfantrySam;
    if (inList(c, {2, 142, 146, 165, 244})) return Role::InfantryAntiTank;
    if (inList(c, {69, 70, 71, 72, 73, 74, 148})) return Role::MechInfantry;
    if (inList(c, {115, 116, 185, 186})) return Role::Airmobile;
    if (inList(c, {96, 97, 98, 99, 100, 144, 149})) return Role::Paratroops;
    if (inList(c, {20, 140, 141, 145, 166, 170, 171, 174, 195, 250})) return Role::Engineers;
    if (inList(c, {45, 143, 147, 164, 235, 242, 249})) return Role::Sniper;
    if (inList(c, {58, 80, 81, 82, 88, 94, 101, 150, 168, 228, 234, 241, 248})) return Role::Scouts;
    if (inList(c, {57, 63, 229, 243})) return Role::Observer;
    if (c == 55) return Role::Headquarters;
    if (c == 54) return Role::Crew;
    // Class 0 has a meaning of its own here. It must be tested before the movement fallback, which
    // would otherwise call a position with movement 0 infantry.
    if (c == 0) return Role::Fortification;
    if (inList(c, {41, 43, 46})) return Role::LandingCraft;
    if (inList(c, {42, 197, 198, 199})) return Role::Boat;
    if (inList(c, {33, 34})) return Role::Amphibian;
    if (c == 3) return Role::Cavalry;
    // A class in none of the lists above is judged by how it moves: movement 0 reads as infantry,
    // 7 as a strike aircraft, and the rest as a general vehicle.
    switch (unitMovement(u)) {
    case 0:
        return Role::Infantry;
    case 7:
        return Role::StrikeAircraft;
    default:
        return Role::Vehicle;
    }
}

// The role paragraph: a first sentence that stands alone, then one more.
struct RoleText {
    const char* first;
    // unitDescription leaves this sentence out when the page would be too long, so nothing the
    // reader must know to understand the first sentence may be put here.
    const char* more;
};

// The returned pointers refer to string literals, so they stay valid for the whole run. The switch
// has no default label, which lets a compiler that checks enum switches point out a role added
// without a text.
RoleText roleText(Role r) {
    switch (r) {
    case Role::Tank:
        return {"Tanks give the force its punch and its best defence against enemy armour.",
                "Fight hull-down with the thick front armour to the enemy, and keep infantry close in woods "
                "and towns."};
    case Role::LightTank:
        return {"A light tank scouts, screens and supports infantry where heavy armour cannot go.",
                "Its armour stops little more than machine-gun fire: do not trade shots with battle tanks."};
    case Role::AssaultGun:
        return {"An assault gun backs the infantry with heavy direct fire against strongpoints and armour.",
                "Without a turning turret it must face its target, so it fights best from a prepared "
                "position."};
    case Role::TankHunter:
        return {"A tank hunter kills armour from long range and moves on before it is found.",
                "Its armour is light: fire from cover near the limit of its reach."};
    case Role::Recce:
        return {"A reconnaissance vehicle finds and reports the enemy, using speed rather than armour to "
                "stay alive.",
                "Watch from cover and slip away before heavy weapons arrive."};
    case Role::Ifv:
        return {"An infantry fighting vehicle carries a section into battle and supports it with its own "
                "weapons.",
                "Dismount the infantry before enemy anti-tank weapons get a clear shot."};
    case Role::Apc:
        return {"An armoured carrier moves infantry safely through shell fire and small arms.",
                "It is no fighting vehicle: unload short of the enemy and keep out of anti-tank range."};
    case Role::SpArtillery:
        return {"Self-propelled artillery fires bombardments and smoke from well behind the front.",
                "Its armour only keeps out splinters, so keep it out of the enemy's sight."};
    case Role::SpAirDefence:
        return {"An air-defence vehicle covers the force against aircraft and helicopters.",
                "Keep it near the units it protects, with a clear view of the sky."};
    case Role::EngineerVehicle:
        return {"An armoured engineer vehicle clears mines and breaches obstacles under fire.",
                "Guard it well: the attack may depend on it."};
    case Role::Truck:
        return {"A soft-skinned vehicle moves men, guns and supplies quickly along roads.",
                "It has no armour: unload well behind the front line."};
    case Role::Bridging:
        return {"It brings bridging or boats up to the water so the force can cross.",
                "Unarmoured, it must be kept out of direct fire."};
    case Role::AttackHelicopter:
        return {"An attack helicopter strikes armour from beyond the reach of most guns.",
                "Hide it behind terrain between attacks and beware of air defences."};
    case Role::TransportHelicopter:
        return {"A transport helicopter lifts troops and light weapons over obstacles and into the enemy's "
                "rear.",
                "It is easily shot down: land out of the enemy's sight."};
    case Role::StrikeAircraft:
        return {"A strike aircraft attacks from off the map with bombs, rockets and guns.",
                "It comes when called, and enemy air defences may shoot it down on the way in."};
    case Role::TransportAircraft:
        return {"An aircraft that carries troops and supplies from off the map.",
                "Air defences threaten it on its way in."};
    case Role::OffMapArtillery:
        return {"An off-map battery fires the bombardments that headquarters and observers call down.",
                "The enemy cannot reach it, but its fire takes time to arrive."};
    case Role::Naval:
        return {"A warship offshore fires heavy shells on targets that observers call for.",
                "Its fire takes time to arrive and falls on the coast and inland."};
    case Role::TowedArtillery:
        return {"Towed artillery fires bombardments and smoke for the force, on call or over open sights.",
                "It is slow to move and needs a vehicle to tow it any distance."};
    case Role::AntiTankGun:
        return {"An anti-tank gun ambushes armour from a hidden position.",
                "Once it has fired it is hard to move, so choose its place with care."};
    case Role::Flak:
        return {"An anti-aircraft gun guards against aircraft and helicopters.",
                "It can also fire on ground targets at need."};
    case Role::AreaSam:
        return {"A missile system that denies the sky to enemy aircraft over a wide area.",
                "It has no defence of its own against ground attack."};
    case Role::Mortar:
        return {"Mortars give the infantry its own indirect fire: high explosive and smoke close ahead.",
                "They fire from behind cover on targets an observer can see."};
    case Role::MachineGun:
        return {"A machine-gun team pins down enemy infantry at long range.",
                "Give it a wide field of fire and guard its flanks."};
    case Role::InfantryAtgm:
        return {"An anti-tank missile team kills tanks at long range from hidden positions.",
                "It fires slowly: let it open fire first and move once it is seen."};
    case Role::Recoilless:
        return {"A recoilless rifle gives the infantry a heavy anti-tank punch at medium range.",
                "Its back-blast gives it away, so shift position after firing."};
    case Role::InfantrySam:
        return {"A shoulder-fired missile team protects the infantry against low-flying aircraft.",
                "Keep it near the units it covers."};
    case Role::InfantryAntiTank:
        return {"An anti-tank team hunts armour at short range with rockets.",
                "It must get close: ambush from woods, buildings and reverse slopes."};
    case Role::Infantry:
        return {"Infantry takes and holds ground, clears woods and towns and guards tanks at close quarters.",
                "It is strongest dug in and weakest caught in the open."};
    case Role::MechInfantry:
        return {"Mechanised infantry rides into battle in its carriers and fights on foot.",
                "Dismount in cover before enemy machine guns reach the vehicles."};
    case Role::Airmobile:
        return {"Airmobile infantry arrives by helicopter to seize ground ahead of the main force.",
                "It travels light, with few heavy weapons of its own."};
    case Role::Paratroops:
        return {"Paratroops land behind the enemy to seize key ground.",
                "They are lightly armed and must hold until relieved."};
    case Role::Engineers:
        return {"Engineers lay and clear mines, build and breach obstacles and fight as infantry at need.",
                "Keep them for the tasks only they can do."};
    case Role::Sniper:
        return {"A sniper picks off leaders and crews at long range and is hard to find.",
                "It has no strength to hold ground."};
    case Role::Scouts:
        return {"A scout patrol creeps forward to find the enemy and report without being seen.",
                "It avoids a fight it cannot win."};
    case Role::Observer:
        return {"A forward observer calls down artillery and air support on what it can see.",
                "Keep it hidden with a good view of the enemy."};
    case Role::Headquarters:
        return {"A headquarters commands its formation and helps its units rally.",
                "Keep it out of direct fire but within reach of its units."};
    case Role::Crew:
        return {"The crew of a vehicle or gun, fighting on foot after leaving it.",
                "It fights poorly and is best kept out of harm's way."};
    case Role::Fortification:
        return {"A fortified position that cannot move.",
                "Its thick walls shelter the garrison from most fire."};
    case Role::LandingCraft:
        return {"A landing craft ferries vehicles and troops across deep water.",
                "It is slow and exposed while it crosses."};
    case Role::Boat:
        return {"A small boat carries infantry over rivers and lakes.", "It gives no protection from fire."};
    case Role::Amphibian:
        return {"An amphibian carries troops through water as well as over land.",
                "Choose the crossing point out of the enemy's sight."};
    case Role::Cavalry:
        return {"Mounted troops move fast over open ground and scout ahead, fighting dismounted.",
                "They are easily hurt by fire in the open."};
    case Role::Vehicle:
        // Leaves the switch for the general text at the end, which therefore also serves as the
        // return value for a role that has no case.
        break;
    }
    return {"A vehicle that supports the force where it is needed.",
            "Keep it out of the enemy's direct fire."};
}

// Formation families for the formation pages.
enum class Group {
    Armour,
    Mechanised,
    Infantry,
    Recce,
    AntiTank,
    Artillery,
    AirDefence,
    Engineers,
    Air,
    Naval,
    Transport,
    Support,
    // Not a family but the number of them. formationDescription sizes its counters with it, so it
    // must stay last and the values before it must run from 0 without gaps. Their order matters
    // too: on equal counts the earlier family is chosen.
    Count
};

// Several roles share a family so that a formation can be summed up in one sentence. crewLine also
// asks for the family, so moving a role between families can change its crew wording as well.
Group groupOf(Role r) {
    switch (r) {
    case Role::Tank:
    case Role::LightTank:
    case Role::AssaultGun:
        return Group::Armour;
    case Role::Ifv:
    case Role::Apc:
    case Role::MechInfantry:
        return Group::Mechanised;
    case Role::Infantry:
    case Role::Airmobile:
    case Role::Paratroops:
    case Role::InfantryAntiTank:
    case Role::Cavalry:
        return Group::Infantry;
    case Role::Recce:
    case Role::Scouts:
        return Group::Recce;
    case Role::TankHunter:
    case Role::AntiTankGun:
    case Role::InfantryAtgm:
    case Role::Recoilless:
        return Group::AntiTank;
    case Role::SpArtillery:
    case Role::OffMapArtillery:
    case Role::TowedArtillery:
    case Role::Mortar:
    // Observers count with the guns they direct. In crewLine this also means that a team of three
    // on foot reads "Crew 3." and not "3 men."
    case Role::Observer:
        return Group::Artillery;
    case Role::SpAirDefence:
    case Role::Flak:
    case Role::AreaSam:
    case Role::InfantrySam:
        return Group::AirDefence;
    case Role::EngineerVehicle:
    case Role::Engineers:
    case Role::Bridging:
        return Group::Engineers;
    case Role::AttackHelicopter:
    case Role::TransportHelicopter:
    case Role::StrikeAircraft:
    case Role::TransportAircraft:
        return Group::Air;
    case Role::Naval:
    case Role::LandingCraft:
    case Role::Boat:
    case Role::Amphibian:
        return Group::Naval;
    case Role::Truck:
        return Group::Transport;
    // Gathers the roles with no family of their own: machine guns, snipers, headquarters, crews,
    // fortifications and general vehicles. A new role lands here silently until it gets a case.
    default:
        return Group::Support;
    }
}

// clang-format off
const char* groupText(Group g) {
    switch (g) {
    case Group::Armour:
        return "Its tanks are the force's striking power: use them to break through, to counter-attack "
               "and to meet enemy armour.";
    case Group::Mechanised:
        return "Its infantry rides in armoured carriers, fast enough to keep up with the tanks, and "
               "fights on foot when it meets the enemy.";
    case Group::Infantry:
        return "Its infantry holds and clears woods, villages and towns, digs in to defend and guards "
               "the armour at close quarters.";
    case Group::Recce:
        return "It goes ahead of the force to find the enemy, watch the flanks and report, avoiding any "
               "fight it cannot win.";
    case Group::AntiTank:
        return "It exists to stop enemy armour: place it in ambush where tanks must come, with long "
               "fields of fire.";
    case Group::Artillery:
        return "It gives the force indirect fire: bombardments and smoke on targets that headquarters "
               "and observers call down.";
    case Group::AirDefence:
        return "It guards the force against aircraft and helicopters; keep it close to what it protects.";
    case Group::Engineers:
        return "It lays and clears mines, breaches obstacles and gets the force across rivers.";
    case Group::Air:
        return "It brings air power to the battle, striking from the air where the enemy is weakest.";
    case Group::Naval:
        return "It works from the water, carrying the force across or firing from the sea.";
    case Group::Transport:
        return "It moves men and equipment behind the front line, and should stay there.";
    case Group::Support:
    // Listed so that the switch names every enumerator. It shares the general support sentence
    // below.
    case Group::Count:
        break;
    }
    return "It brings the heavier weapons and specialists that back the fighting units.";
}
// clang-format on

// Infantry carried by helicopter reads as one thing, not as infantry beside aircraft.
constexpr const char* kAirmobileText = "Its infantry flies into battle by helicopter, to seize ground ahead "
                                       "of the main force or behind the enemy.";

// The words are lower case because they are used inside sentences, as in "leading the platoon".
// formationDescription capitalises them where they open a line.
const char* formationTypeWords(int type) {
    switch (type) {
    case 0:
        return "section";
    case 1:
        return "platoon";
    case 2:
        return "company";
    case 3:
        return "second-rate company";
    case 4:
        return "naval formation";
    case 5:
        return "battalion headquarters";
    default:
        return "formation";
    }
}

const char* formationTypeText(int type) {
    switch (type) {
    case 0:
        return "A section is bought on its own, to add a single team or detachment to the force.";
    case 1:
        return "A platoon is the basic fighting group: its first unit leads it, and the others work "
               "together under it.";
    case 2:
        return "A company joins platoons and sections under one headquarters, so that its units fight "
               "together.";
    case 3:
        return "A second-rate company groups sections, never platoons, under its headquarters.";
    case 4:
        return "A naval formation is bought for landings and for fire from the sea.";
    case 5:
        return "The battalion headquarters leads the whole force, and every force has one.";
    default:
        // Empty and not null, because formationDescription builds a std::string straight from this
        // result.
        return "";
    }
}

// Gives null for a page number without a name. formationDescription tests for that and leaves out
// the "bought on the ... page" clause.
const char* pageWords(int page) {
    switch (page) {
    case 1:
        return "armour";
    case 2:
        return "artillery";
    case 3:
        return "infantry";
    case 4:
        return "support";
    case 5:
        return "air transport";
    case 10:
        return "headquarters";
    default:
        return nullptr;
    }
}

// ---- unit pages -----------------------------------------------------------------------------

bool isMissile(int weaponClass) {
    // For these weapon classes weaponLine adds all kinds of ammunition together and calls the
    // total missiles.
    return inList(weaponClass, {12, 13, 16, 17, 20, 21});
}

// Movements 4 and 5 read the same on the page. Values without a case, among them the 7 that roleOf
// takes for aircraft, read as flying.
std::string movementWords(int movement) {
    switch (movement) {
    case 0:
        return "on foot";
    case 1:
        return "wheeled";
    case 2:
        return "all-terrain wheels";
    case 3:
        return "tracked";
    case 4:
    case 5:
        return "on water";
    case 6:
        return "amphibious";
    default:
        return "flying";
    }
}

// Units that take no place on the map themselves. Speed and missing armour would say nothing
// useful about them, so crewLine and armourLines use this test to leave those out.
bool offMapRole(Role r) {
    return r == Role::OffMapArtillery || r == Role::Naval || r == Role::StrikeAircraft ||
           r == Role::TransportAircraft;
}

// Builds one line from the crew and the way of moving, returning at the first special case that
// fits. A tracked unit with crew 4, speed 12 and no swimming speed gives "Crew 4. Speed 12,
// tracked."
std::string crewLine(const OobUnit& u, Role r) {
    const int movement = unitMovement(u);
    std::string s;
    // Decides between "9 men." and "Crew 9." Movement 0 alone is not enough, because guns, mortars
    // and fortifications can have it too and are served by a crew.
    const bool troops = movement == 0 && groupOf(r) != Group::Artillery && r != Role::AntiTankGun &&
                        r != Role::Flak && r != Role::AreaSam && r != Role::Fortification;
    // With a crew of 0 the prefix stays empty and the line begins with the movement text.
    if (u.crew > 0)
        s = troops ? num(u.crew) + (u.crew == 1 ? " man. " : " men. ") : "Crew " + num(u.crew) + ". ";
    // Must come before the offMapRole test, which is true for aircraft as well and would say that
    // they fire from off the map.
    if (r == Role::StrikeAircraft || r == Role::TransportAircraft) return s + "Flies in from off the map.";
    if (offMapRole(r)) return s + "Fires from off the map.";
    // Tested before the speed is printed, so an immobile unit does not read "Speed 0". The
    // swimming speed is not mentioned for it either.
    if (u.speed == 0) return s + "Cannot move.";
    const bool gun =
        r == Role::TowedArtillery || r == Role::AntiTankGun || r == Role::Flak || r == Role::AreaSam;
    // A gun with movement 0 is pushed by its crew, so "on foot" would read oddly. Mortars are not
    // in the gun test and do read "on foot".
    s += "Speed " + num(u.speed) + ", " +
         (movement == 0 && gun ? std::string("moved by its crew") : movementWords(movement));
    if (u.swimSpeed > 0) s += "; swims at " + num(u.swimSpeed);
    return s + ".";
}

std::string liftLine(const OobUnit& u) {
    // One number holds two values: the last two digits are the load points and the hundreds are
    // the kind of load. 210 gives 10 points of kind 2, so "Carries 10 load points of troops,
    // weapons or vehicles."
    const int points = u.liftCapacity % 100, kind = u.liftCapacity / 100;
    // Without points there is nothing to carry, whatever the hundreds say. The empty result tells
    // unitDescription to add no line.
    if (points == 0) return {};
    const char* what = kind == 0   ? "of troops"
                       : kind == 1 ? "of troops or towed weapons"
                                   : "of troops, weapons or vehicles";
    return "Carries " + num(points) + " load points " + what + ".";
}

// Prints three neighbouring entries in front/side/rear order. The array has seven entries and the
// access is unchecked, so first may be at most 4.
std::string faces(const std::array<uint8_t, 7>& a, int first) {
    return num(a[size_t(first)]) + "/" + num(a[size_t(first + 1)]) + "/" + num(a[size_t(first + 2)]);
}

// True when at least one of count entries from first on is not zero. The caller must keep first +
// count within the seven entries.
bool anyOf(const std::array<uint8_t, 7>& a, int first, int count) {
    for (int k = first; k < first + count; ++k)
        if (a[size_t(k)]) return true;
    return false;
}

// "hull 60/12/6, turret 70/22/8, top 4" (front/side/rear).
std::string armourFaces(const std::array<uint8_t, 7>& a) {
    // The hull is printed even when its values are all 0, so the line has a fixed start. Turret
    // and top follow only when they hold a value, which keeps turretless vehicles short.
    std::string s = "hull " + faces(a, kFaceHF);
    if (anyOf(a, kFaceTF, 3)) s += ", turret " + faces(a, kFaceTF);
    if (a[kFaceTop]) s += ", top " + num(a[kFaceTop]);
    return s;
}

// "Armour in cm (front/side/rear):" then a line each for steel, HEAT and reactive blocks.
std::vector<std::string> armourLines(const OobUnit& u, Role r) {
    std::vector<std::string> lines;
    const auto& steel = u.armour[kArmourSteel];
    const auto& heat = u.armour[kArmourHeat];
    // Steel decides whether a unit counts as armoured: with no steel on any face, the HEAT and
    // reactive values are not looked at.
    if (!anyOf(steel, 0, 7)) {
        // Troops on foot and off-map units get no line at all here, since saying that infantry is
        // unarmoured would waste one of the few rows on the page.
        if (unitMovement(u) != 0 && !offMapRole(r)) lines.push_back("Unarmoured.");
        return lines;
    }
    // A HEAT row equal to the steel row tells the reader nothing new, so it is left out to save a
    // line.
    const bool heatRow = anyOf(heat, 0, 7) && heat != steel;
    const bool era = anyOf(u.era, 0, 7);
    lines.push_back("Armour in cm (front/side/rear):");
    // The rows form one sentence, so a row ends with a semicolon when another follows and with a
    // full stop when it is the last. With a HEAT row but no reactive blocks, steel ends in ";" and
    // HEAT in "."
    lines.push_back(armourFaces(steel) + (heatRow || era ? ";" : "."));
    if (heatRow) lines.push_back("against HEAT " + armourFaces(heat) + (era ? ";" : "."));
    if (era) lines.push_back("reactive blocks " + armourFaces(u.era) + ".");
    return lines;
}

std::string weaponLine(const OobSource& src, const OobUnit& u, int slot) {
    // The slot must hold a weapon. unitDescription checks that before calling, and weapon number 0
    // means an empty slot.
    const int w = u.weapon[size_t(slot)];
    const OobWeapon& wp = src.file.weapons[size_t(w)];
    std::string s = wp.name + ": " + rangeText(wp.range);
    // The two entries per slot are HE first and AP second. Swapping them would mislabel the
    // ammunition without any error.
    int he = u.rounds[size_t(slot)][0], ap = u.rounds[size_t(slot)][1];
    // Sabot and HEAT rounds are stored once per unit and belong to the main weapon in slot 0.
    // Adding them for other slots would print the same rounds several times.
    int sabot = slot == 0 ? u.sabotRounds : 0, heat = slot == 0 ? u.heatRounds : 0;
    if (isMissile(wp.weaponClass)) {
        // The split between ammunition kinds does not matter for a launcher. With 0 HE and 4 AP
        // the text is ", 4 missiles", and with no rounds at all the count is left out.
        const int n = he + ap + sabot + heat;
        if (n > 0) s += ", " + num(n) + (n == 1 ? " missile" : " missiles");
    } else if (wp.weaponClass <= 5 && wp.warheadSize <= 2 && ap == 0 && sabot == 0 && heat == 0) {
        if (he) s += ", " + num(he) + " rounds"; // small arms and machine guns
    } else {
        // Kinds with no rounds are skipped, so 20 HE and 15 sabot read ", 20 HE, 15 sabot". If all
        // are 0 the line ends after the range.
        if (he) s += ", " + num(he) + " HE";
        if (ap) s += ", " + num(ap) + " AP";
        if (sabot) s += ", " + num(sabot) + " sabot";
        if (heat) s += ", " + num(heat) + " HEAT";
    }
    return s + ".";
}

std::string extrasLine(const OobUnit& u) {
    std::vector<std::string> parts;
    // The stabiliser is mentioned only when slot 0 holds a weapon, since there would otherwise be
    // no main weapon to stabilise.
    if (u.stabiliser > 0 && u.weapon[0]) parts.push_back("stabilised main weapon");
    if (u.fireControl >= 100) parts.push_back("radar fire control");
    if (u.ew == 1 || u.ew == 2) parts.push_back("ARENA active protection");
    if (u.ew == 3 || u.ew == 4) parts.push_back("VIRSS active protection");
    if (u.smokeDischargers > 0) parts.push_back(num(u.smokeDischargers) + " smoke salvoes");
    // An empty result makes unitDescription leave the line out instead of printing a lone full
    // stop.
    if (parts.empty()) return {};
    std::string s;
    for (size_t k = 0; k < parts.size(); ++k)
        s += (k ? ", " : "") + parts[k];
    // Capitalised after joining, so that just the first part gets a capital: "Stabilised main
    // weapon, radar fire control."
    return capitalised(s) + ".";
}

// Lines end with "*"; "**" leaves an empty line; the last line ends with a blank only, so the
// renderer makes no empty line after it.
std::string joinPage(const std::vector<std::string>& lines) {
    // For the lines "a" and "b" the result is "a*", a line end, "b" and a line end. A caller that
    // wants an empty line below some text puts one "*" at its end, and the one added here makes
    // the pair.
    std::string s;
    for (size_t k = 0; k < lines.size(); ++k) {
        s += lines[k];
        s += k + 1 < lines.size() ? "*\r\n" : "\r\n";
    }
    return s;
}

} // namespace

// Both numbers are padded to three digits, so nation 2 and unit 15 give a file name of
// et002015.txt. The numbers run together without a separator, so the padding is what keeps them
// apart.
std::string unitTextPath(int nation, int unit) {
    // snprintf is given the buffer size, so a path that is too long would be cut off and not
    // written past the end. A longer text directory needs a larger buffer.
    char rel[64];
    std::snprintf(rel, sizeof rel, "%s/et%.3d%.3d.txt", kTextDir, nation, unit);
    return rel;
}

// Same scheme as unitTextPath with the prefix "ft", so a unit and a formation with the same number
// do not overwrite each other.
std::string formationTextPath(int nation, int formation) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "%s/ft%.3d%.3d.txt", kTextDir, nation, formation);
    return rel;
}

// Counts the rows a page takes by wrapping it word by word. Each pass of the outer loop is one
// row. It must follow the same rules as the renderer, or unitDescription would accept pages that
// overflow. columns must be at least 1, since otherwise a pass consumes nothing and the loop does
// not end.
int textPageLines(std::string_view text, int columns) {
    // The renderer's layout (drawTextFilePage) with every character one column wide.
    const size_t end = text.size();
    size_t off = 0;
    int lines = 0;
    while (off < end) {
        int len = 0, width = 0;
        bool star = false, lastGap = false, gapInLine = false;
        // Where the latest word of this row that follows a gap begins, or -1 while there is none.
        // It is the point to return to if the row fills up inside that word.
        long wordStart = -1;
        int wordLen = 0;
        while (width < columns && off < end && len < 600) {
            // The cast keeps bytes above 127 positive. As signed values they would fall below '!'
            // and accented letters would count as gaps.
            const unsigned char c = static_cast<unsigned char>(text[off]);
            // A star ends the row at once, whatever its width so far. A second star straight after
            // it starts and ends a row with nothing in it, which gives the empty line.
            if (c == '*') {
                width = columns;
                star = true;
                ++off;
                break;
            }
            // Spaces, carriage returns and line feeds all count as gaps, so a line end in the file
            // does not break a row by itself.
            if (c < '!') {
                ++off;
                // Gaps at the start of a row and repeated gaps take no width. This is why the line
                // end after a star does not indent the next row, and why the closing pair of
                // characters counts as one blank.
                if (len == 0 || lastGap) continue;
                ++len;
                ++width;
                lastGap = gapInLine = true;
                continue;
            }
            // The first character after a gap starts a new word, and its position is noted before
            // it is consumed.
            if (lastGap && gapInLine) {
                wordStart = long(off);
                wordLen = len;
            }
            lastGap = false;
            ++len;
            ++width;
            ++off;
        }
        // The row ended inside or right after a word, so that word moves to the next row. With 5
        // columns "ab cde" stops after "ab cd", goes back to the "c" and takes 2 rows. A word with
        // no gap before it is split instead. The same rule moves the last word of a text that has
        // no closing blank, so joinPage must end with one.
        if (!star && !lastGap && wordStart >= 0) {
            off = size_t(wordStart);
            len = wordLen;
        }
        ++lines;
    }
    return lines;
}

// Builds the page for one unit: the facts in head are kept in every version, while extras and role
// paragraph are given up step by step until the page fits. unit must be a valid index into the
// units of src. fits may be null when the caller does not need the answer.
std::string unitDescription(const OobSource& src, int unit, const std::vector<std::string>& classNames,
                            bool* fits) {
    const OobUnit& u = src.file.units[size_t(unit)];
    const Role role = roleOf(u);
    std::vector<std::string> head;
    head.push_back(sentence(u.name + " - " + className(classNames, u.classId)));
    head.push_back("In service " + dateSpan(u.firstYear, u.firstMonth, u.lastYear, u.lastMonth) + ".");
    head.push_back(crewLine(u, role));
    for (const std::string& l : armourLines(u, role))
        head.push_back(l);
    const std::string lift = liftLine(u);
    if (!lift.empty()) head.push_back(lift);
    std::vector<std::string> weapons;
    // A slot is listed when it holds a weapon number and that weapon has a name. A unit whose
    // slots all fail this test reads "Unarmed."
    for (int k = 0; k < 4; ++k)
        if (u.weapon[size_t(k)] && !src.file.weapons[u.weapon[size_t(k)]].name.empty())
            weapons.push_back(weaponLine(src, u, k));
    if (weapons.empty()) {
        head.push_back("Unarmed.");
    } else {
        head.push_back("Armament:");
        for (const std::string& w : weapons)
            head.push_back("- " + w);
    }
    const std::string extras = extrasLine(u);

    auto it = src.unitText.find(unit);
    // When this is false, it is the end iterator and must not be dereferenced. Later uses of it
    // are guarded by this flag.
    const bool authored = it != src.unitText.end();
    const RoleText rt = roleText(role);
    std::vector<std::string> roles;
    if (authored) {
        // A hand-written text has no shorter version, so the next thing to try after it is no
        // paragraph at all.
        roles.push_back(it->second);
    } else {
        roles.push_back(std::string(rt.first) + " " + rt.more);
        roles.push_back(rt.first);
    }
    roles.push_back(""); // no role paragraph at all
    auto page = [&](bool withExtras, const std::string& roleParagraph) {
        // Works on a fresh copy of the fixed lines, so that an attempt that was too long leaves
        // nothing behind for the next one.
        std::vector<std::string> lines = head;
        if (withExtras && !extras.empty()) lines.push_back(extras);
        if (!roleParagraph.empty()) {
            lines.back() += "*"; // an empty line before the paragraph
            lines.push_back(roleParagraph);
        }
        return joinPage(lines);
    };
    // The role paragraph goes before the extras line, and a long paragraph before a short one.
    for (const std::string& r : roles)
        for (bool withExtras : {true, false}) {
            // For a generated text the tries are: both sentences with extras, both without, the
            // first sentence with extras, the first without, then no paragraph with and without
            // extras. The first page within the row limit is returned.
            const std::string text = page(withExtras, r);
            if (textPageLines(text, kUnitTextColumns) <= kUnitTextRows) {
                // Shortening a generated text is acceptable and still counts as fitting. A
                // hand-written text counts as fitting only if it is on the page in full, so the
                // caller learns when it was dropped.
                if (fits) *fits = !authored || r == it->second;
                return text;
            }
        }
    // Even the bare facts take too many rows. The page is still returned, and the flag tells the
    // caller not to use it as it stands.
    if (fits) *fits = false;
    return page(false, "");
}

// Builds the page in three parts: name and availability, the contents of the ten slots, and the
// role. While listing the slots it also counts unit families, and the role part picks its sentence
// from those counts. Unlike unit pages, the result is not measured against a row limit.
std::string formationDescription(const OobSource& src, int formation,
                                 const std::vector<std::string>& classNames) {
    const OobFile& f = src.file;
    const OobFormation& fm = f.formations[size_t(formation)];
    std::vector<std::string> lines;
    lines.push_back(fm.name + "*");
    const std::string kind = capitalised(formationTypeWords(fm.formationType));
    const char* page = pageWords(fm.buyPage);
    // A formation of type 1 on page 3 reads "Platoon, bought on the infantry page. Available Jan
    // 1980 to Dec 1989." for those dates. The star at the end leaves an empty line below it.
    lines.push_back(kind + (page ? std::string(", bought on the ") + page + " page" : std::string()) +
                    ". Available " + dateSpan(fm.fromYear, fm.fromMonth, fm.toYear, fm.toMonth) + ".*");

    // What each slot brings, and the roles of everything it holds.
    std::vector<int> groupCount(size_t(Group::Count), 0);
    bool helicopters = false, warships = false;
    // Called for every unit the formation really brings. Besides the family totals it notes
    // transport helicopters and warships, which the totals alone cannot tell from other aircraft
    // and boats.
    auto count = [&](const OobUnit& u, int n) {
        const Role r = roleOf(u);
        groupCount[size_t(groupOf(r))] += n;
        helicopters = helicopters || r == Role::TransportHelicopter;
        warships = warships || r == Role::Naval;
    };
    // The number of slots in use is needed before the listing starts, because a lone unit must not
    // be described as leading others.
    int filled = 0;
    for (uint16_t code : fm.slot)
        filled += code != 0;
    auto unitWords = [&](int v) {
        return f.units[size_t(v)].name + " (" + className(classNames, f.units[size_t(v)].classId) + ")";
    };
    lines.push_back("ORGANISATION");
    int place = 0;
    for (int s = 0; s < 10; ++s) {
        const int code = fm.slot[size_t(s)];
        if (code == 0) continue;
        // Numbers the filled slots without gaps: if the first and fourth slots are in use, they
        // are shown as 1 and 2.
        ++place;
        std::string line = num(place) + ". ";
        // A slot code below the base is a unit number, and from the base on it is a formation
        // number plus the base. The base must be taken off before the formation table is read.
        if (code < oobl::kFormationCodeBase) {
            line += unitWords(code);
            if (place == 1 && filled > 1)
                line += ", leading the " + std::string(formationTypeWords(fm.formationType));
            count(f.units[size_t(code)], 1);
        } else {
            const int sub = code - oobl::kFormationCodeBase;
            const OobFormation& sf = f.formations[size_t(sub)];
            const int t = fm.formationType, st = sf.formationType;
            // Which formations a slot may hold depends on the outer type. Types 0 and 1 take none,
            // type 2 takes sections and platoons, type 3 takes sections alone, and higher types
            // take any. A platoon inside a type 3 formation is therefore not used.
            const bool used = t >= 2 && (t == 3 ? st == 0 : t == 2 ? st <= 1 : true);
            line += sf.name + ", a " + formationTypeWords(st);
            // The entry is still named so that the list matches the data, but its units are not
            // counted and have no influence on the role text.
            if (!used) {
                line += " (not taken into a formation of this type)";
            } else {
                // Its units in order, runs of one type counted together.
                std::string parts;
                // Has no step of its own, because the body moves on by the length of the run it
                // found. Equal codes are joined only when they are neighbours: A, A, A, B reads "A
                // x3, B", while A, B, A stays three entries.
                for (int k = 0; k < 10;) {
                    const int v = sf.slot[size_t(k)];
                    int run = 1;
                    while (k + run < 10 && sf.slot[size_t(k + run)] == v)
                        ++run;
                    // Empty slots form runs too, with code 0. They fail both tests and are passed
                    // over.
                    if (v != 0 && v < oobl::kFormationCodeBase) {
                        parts += (parts.empty() ? "" : ", ") + f.units[size_t(v)].name +
                                 (run > 1 ? " x" + num(run) : "");
                        count(f.units[size_t(v)], run);
                    } else if (v >= oobl::kFormationCodeBase) {
                        // A formation nested one level deeper is named but not opened, so its
                        // units do not enter the family counts.
                        parts += (parts.empty() ? "" : ", ") +
                                 f.formations[size_t(v - oobl::kFormationCodeBase)].name;
                    }
                    k += run;
                }
                if (!parts.empty()) line += ": " + parts;
                // Year and month become one month number so that a plain comparison orders dates.
                // June 1985 is 85 * 12 + 6 = 1026 and January 1986 is 1033. The dates are shown
                // when the inner formation starts later or ends earlier than the outer one.
                const bool narrower = sf.fromYear * 12 + sf.fromMonth > fm.fromYear * 12 + fm.fromMonth ||
                                      sf.toYear * 12 + sf.toMonth < fm.toYear * 12 + fm.toMonth;
                if (narrower)
                    line += "; available " + dateSpan(sf.fromYear, sf.fromMonth, sf.toYear, sf.toMonth);
            }
        }
        lines.push_back(sentence(line));
    }
    // Sets an empty line after the list. When no slot is filled this is the heading itself, so
    // there is a line to add to in either case.
    lines.back() += "*";
    lines.push_back("When it is bought, each unit is of a type of its class in service at the battle date; "
                    "the types named here are the formation's own choice.*");

    lines.push_back("ROLE");
    std::string roleParagraph = formationTypeText(fm.formationType);
    auto authored = src.formationText.find(formation);
    if (authored != src.formationText.end()) {
        // The hand-written text replaces the family sentence below but still follows the general
        // sentence about the formation type.
        roleParagraph += " " + authored->second;
    } else {
        // The family most of its units belong to speaks for it (the headquarters is its own).
        int best = -1;
        // The strict comparison keeps the earlier family on a tie: with two armour and two
        // mechanised units, armour is chosen. If nothing was counted, best stays -1 and no family
        // sentence is added.
        for (size_t g = 0; g < groupCount.size(); ++g)
            if (groupCount[g] > 0 && (best < 0 || groupCount[g] > groupCount[size_t(best)])) best = int(g);
        // One transport helicopter together with one unit of the infantry family is enough, even
        // if another family is larger. This is tested first below, so it overrides the other
        // sentences.
        const bool airmobile = helicopters && groupCount[size_t(Group::Infantry)] > 0;
        // Naval formations carrying mostly boats or landing craft need other words than warships,
        // so the general naval sentence is replaced by one of two below. A single warship selects
        // the one about fire from offshore.
        const bool naval = fm.formationType == 4 && best == int(Group::Naval);
        if (airmobile)
            roleParagraph += std::string(" ") + kAirmobileText;
        else if (naval)
            roleParagraph += warships
                                 ? " Its ships fire from offshore on the targets that observers call for."
                                 : " Its craft carry troops and vehicles across deep water.";
        else if (best >= 0 && fm.formationType != 5 && !naval)
            roleParagraph += std::string(" ") + groupText(Group(best));
    }
    lines.push_back(sentence(roleParagraph));
    // When both modifiers are 0 there is nothing to report. If just one is set, both are still
    // printed, as in "experience +5 and morale 0".
    if (fm.expMod != 0 || fm.morMod != 0) {
        // Added here and not with the role paragraph, so that the page does not end in an empty
        // line when this part is absent.
        lines.back() += "*";
        // Negative numbers bring their own sign and zero gets none, so only positive values need
        // the plus added.
        auto signedNum = [](int v) { return (v > 0 ? "+" : "") + num(v); };
        lines.push_back("Its units join with experience " + signedNum(fm.expMod) + " and morale " +
                        signedNum(fm.morMod) + " against the force's standard.");
    }
    return joinPage(lines);
}

namespace {

// Writes a page for every defined unit and formation of each source. A failure is remembered in ok
// while the loops go on, so one run reports all the texts that need work.
bool buildDescriptionTexts(const Ctx& ctx) {
    const std::vector<std::string> classNames(std::begin(gUnitClassName), std::end(gUnitClassName));
    return forEachOobSource(ctx, [&](const std::string& name, OobSource& src) {
        bool ok = true;
        // Starts at 1 because number 0 stands for an empty slot in the formation data.
        for (int i = 1; i <= oobl::kMaxUnit; ++i) {
            if (!src.unitDefined[size_t(i)]) continue;
            bool fits = true;
            const std::string page = unitDescription(src, i, classNames, &fits);
            if (!fits)
                ctx.error("oob/" + name + ": the description of unit " + num(i) +
                          " does not fit the unit sheet; shorten its text");
            // fits comes first, so a page that is too long is reported but not written. ok comes
            // last, so an earlier failure does not keep later pages from being written.
            ok = fits && ctx.writeText(unitTextPath(src.nation, i), page) && ok;
        }
        for (int i = 1; i <= oobl::kMaxFormation; ++i)
            if (src.formationDefined[size_t(i)])
                ok = ctx.writeText(formationTextPath(src.nation, i),
                                   formationDescription(src, i, classNames)) &&
                     ok;
        return ok;
    });
}
MAKEDATA_BUILDER("desc-texts", buildDescriptionTexts);

} // namespace
} // namespace makedata
