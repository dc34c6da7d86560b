/*
 * Fills order-of-battle records in memory for the cost calculator's tests and moves small files to
 * and from disk. A test starts from blank or makePricingOob, then calls weapon and unit, which
 * reset one numbered record of the OobFile and hand back a reference for the remaining fields.
 * Those edits touch the records, so encode has to run after the last of them before f.image holds
 * them. makePricingOob goes through that whole order itself, on top of the small shared fixture.
 */
#include "tests/costcalc/cc_fixtures.h"

#include <fstream>
#include <iterator>

#include "tests/support/oobeditor/oob_fixtures.h"

namespace ccfix {

// The fresh OobFile replaces every record f held, so a test can reuse one object without
// leftovers. loaded is set by hand because nothing is read from disk.
void blank(OobFile& f, const std::string& comment) {
    f = OobFile{};
    f.nation = 5;
    f.comment = comment;
    f.loaded = true;
}

// Resetting the slot first means that fields the caller leaves alone keep OobWeapon's defaults,
// even if w was filled before. w must be a valid index of f.weapons, and the class has to fit in
// eight bits: 256 would be stored as 0.
OobWeapon& weapon(OobFile& f, int w, const std::string& name, int weaponClass) {
    OobWeapon& x = f.weapons[static_cast<size_t>(w)];
    x = OobWeapon{};
    x.name = name;
    x.weaponClass = static_cast<uint8_t>(weaponClass);
    return x;
}

// The nation is copied from f at the moment of the call, so f.nation must be right beforehand; a
// later change to it does not reach units already made.
OobUnit& unit(OobFile& f, int i, const std::string& name, int classId) {
    OobUnit& u = f.units[static_cast<size_t>(i)];
    u = OobUnit{};
    u.name = name;
    u.classId = static_cast<uint8_t>(classId);
    u.nation = static_cast<uint8_t>(f.nation);
    u.firstYear = 60;
    u.lastYear = 120;
    u.firstMonth = 1;
    u.lastMonth = 12;
    return u;
}

void encode(OobFile& f) {
    oobEncodeAll(f);
}

void makePricingOob(OobFile& f, int nation) {
    // Runs first, because the calls below replace whole slots: weapons 10 to 20 and units 20 to
    // 39. Units below also use weapons 1, 3 and 4, which have to come from this call.
    oobfix::makeSmallOob(f, nation);
    // More weapons: a mortar, a flak gun, an artillery piece, a bomb, cannons, a flamethrower, an
    // LMG, an AT rocket, a SAM and a long-range gun that is also an off-map piece.
    OobWeapon& mortar = weapon(f, 10, "81mm Mortar", 3);
    mortar.hePen = 8, mortar.heKill = 6, mortar.warheadSize = 3, mortar.accuracy = 6, mortar.range = 60;
    OobWeapon& flak = weapon(f, 11, "20mm Flak", 7);
    flak.hePen = 5, flak.heKill = 3, flak.apPen = 4, flak.warheadSize = 1, flak.accuracy = 9, flak.range = 20;
    OobWeapon& arty = weapon(f, 12, "155mm How", 5);
    // A range above 199 together with HE kill reaches the off-map stretch: 250 counts as 250 + 51
    // = 301.
    arty.hePen = 20, arty.heKill = 15, arty.warheadSize = 8, arty.accuracy = 4, arty.range = 250;
    OobWeapon& bomb = weapon(f, 13, "Cluster Bomb", 14);
    bomb.hePen = 10, bomb.heKill = 8, bomb.warheadSize = 5, bomb.accuracy = 3, bomb.range = 1;
    OobWeapon& cannon = weapon(f, 14, "30mm Cannon", 6);
    cannon.hePen = 6, cannon.heKill = 3, cannon.apPen = 9, cannon.warheadSize = 1, cannon.accuracy = 8,
    cannon.range = 15;
    OobWeapon& flame = weapon(f, 15, "Flamethrower", 8);
    flame.hePen = 4, flame.heKill = 5, flame.warheadSize = 2, flame.accuracy = 5, flame.range = 1;
    // Class 2 with one warhead, range 16 and HE kill 10 fits the LMG2 tag, which the model's slot
    // extras charge for.
    OobWeapon& lmg = weapon(f, 16, "MG3", 2);
    lmg.hePen = 2, lmg.heKill = 10, lmg.warheadSize = 1, lmg.accuracy = 7, lmg.range = 16;
    OobWeapon& rocket = weapon(f, 17, "Carl Gustav", 2);
    rocket.heKill = 2, rocket.warheadSize = 3, rocket.heatPen = 45, rocket.accuracy = 6, rocket.range = 7;
    OobWeapon& sam = weapon(f, 18, "Stinger", 12);
    sam.hePen = 3, sam.heKill = 4, sam.warheadSize = 2, sam.accuracy = 12, sam.range = 160;
    OobWeapon& apfsds = weapon(f, 19, "120mm L44", 6);
    apfsds.hePen = 12, apfsds.heKill = 9, apfsds.apPen = 60, apfsds.warheadSize = 6, apfsds.accuracy = 10,
    apfsds.range = 110, apfsds.sabotPen = 75, apfsds.sabotRange = 120, apfsds.heatPen = 50;
    OobWeapon& heatOnly = weapon(f, 20, "HEAT Gun", 6);
    // An AP penetration of 222 is a marker: the model then shows the HEAT value in the AP column.
    heatOnly.apPen = 222, heatOnly.heatPen = 30, heatOnly.warheadSize = 4, heatOnly.accuracy = 5,
    heatOnly.range = 30;

    // More units, one for each calculator and class rule.
    OobUnit& m = unit(f, 20, "Mortar Team", 5);
    // Each rounds entry holds HE rounds first and AP rounds second, one entry for each weapon
    // slot.
    m.crew = 4, m.weapon = {10, 0, 0, 0}, m.rounds[0] = {40, 0}, m.speed = 6, m.size = 1;
    OobUnit& aa = unit(f, 21, "Gepard", 22);
    aa.crew = 3, aa.weapon = {11, 0, 0, 0}, aa.rounds[0] = {100, 20}, aa.speed = 20, aa.fireControl = 120,
    aa.ew = 2, aa.vision = 50, aa.radio = 80, aa.size = 3;
    aa.armour[kArmourSteel] = {40, 20, 15, 30, 15, 10, 10};
    OobUnit& sp = unit(f, 22, "M109", 21);
    sp.crew = 6, sp.weapon = {12, 0, 0, 0}, sp.rounds[0] = {30, 0}, sp.speed = 15, sp.size = 3,
    sp.armour[kArmourSteel] = {20, 15, 10, 15, 10, 10, 0};
    OobUnit& mrl = unit(f, 23, "Rocket Bty", 31);
    // Shares weapon 12 with unit 22, but this one is checked as an off-map piece.
    mrl.crew = 5, mrl.weapon = {12, 0, 0, 0}, mrl.rounds[0] = {12, 0}, mrl.radio = 90, mrl.rateOfFire = 4;
    OobUnit& jet = unit(f, 24, "Tornado", 44);
    jet.crew = 2, jet.weapon = {13, 14, 0, 0}, jet.rounds[0] = {4, 0}, jet.rounds[1] = {20, 3},
    jet.speed = 60, jet.fireControl = 50, jet.rangeFinder = 20, jet.ew = 3, jet.vision = 45,
    jet.armour[kArmourSteel][0] = 2, jet.armour[kArmourSteel][1] = 3;
    OobUnit& sead = unit(f, 25, "Wild Weasel", 214);
    sead.crew = 2, sead.weapon = {14, 0, 0, 0}, sead.rounds[0] = {10, 0}, sead.speed = 50, sead.ew = 4;
    OobUnit& cargo = unit(f, 26, "Transall", 60);
    cargo.crew = 3, cargo.liftCapacity = 150, cargo.speed = 40, cargo.ew = 1,
    cargo.armour[kArmourSteel][1] = 1;
    OobUnit& spot = unit(f, 27, "Spotter Plane", 50);
    spot.crew = 2, spot.speed = 30, spot.vision = 30;
    OobUnit& heli = unit(f, 28, "Gazelle", 203);
    heli.crew = 2, heli.weapon = {4, 14, 0, 0}, heli.rounds[0] = {0, 4}, heli.rounds[1] = {30, 0},
    heli.speed = 40, heli.fireControl = 30, heli.liftCapacity = 5, heli.radio = 40;
    OobUnit& fort = unit(f, 29, "Bunker", 0);
    fort.crew = 5, fort.weapon = {16, 0, 0, 0}, fort.rounds[0] = {200, 0}, fort.size = 2;
    fort.armour[kArmourSteel] = {100, 100, 100, 0, 0, 0, 50};
    OobUnit& hq = unit(f, 30, "Bde HQ", 55);
    // Headquarters have a fixed price, so the crew and radio given here must not show up in it.
    hq.crew = 8, hq.radio = 90;
    OobUnit& crew = unit(f, 31, "Crew", 54);
    // Class 54, like class 42 of unit 36, is priced at 0, so the limit checks on this fixture have
    // to exempt both units.
    crew.crew = 3;
    OobUnit& foo = unit(f, 32, "FOO Party", 63);
    foo.crew = 3, foo.radio = 70, foo.weapon = {1, 0, 0, 0}, foo.rounds[0] = {10, 0};
    OobUnit& cdo = unit(f, 33, "Commandos", 83);
    // The four slots mix a plain weapon, an LMG, an AT weapon and a flamethrower, so one infantry
    // unit meets several slot extras at once.
    cdo.crew = 8, cdo.weapon = {1, 16, 17, 15}, cdo.rounds[0] = {20, 0}, cdo.rounds[1] = {30, 0},
    cdo.rounds[2] = {2, 8}, cdo.rounds[3] = {5, 0}, cdo.heatRounds = 0;
    OobUnit& scout = unit(f, 34, "Recce Team", 58);
    scout.crew = 2, scout.weapon = {1, 0, 0, 0}, scout.rounds[0] = {10, 0}, scout.vision = 20;
    OobUnit& mbt = unit(f, 35, "Leopard 2", 59);
    mbt.crew = 4, mbt.weapon = {19, 16, 0, 0}, mbt.rounds[0] = {15, 20}, mbt.rounds[1] = {50, 0},
    mbt.sabotRounds = 10, mbt.heatRounds = 5, mbt.speed = 30, mbt.fireControl = 80, mbt.stabiliser = 2,
    mbt.rangeFinder = 20, mbt.vision = 60, mbt.radio = 90, mbt.smokeDischargers = 8, mbt.survivability = 3,
    mbt.rateOfFire = 2, mbt.size = 4;
    mbt.armour[kArmourSteel] = {120, 60, 30, 140, 70, 40, 20};
    mbt.armour[kArmourHeat] = {200, 80, 30, 220, 90, 40, 20};
    // Values such as 14 stand for advanced ERA; the model counts that one as 4 with a higher
    // weight.
    mbt.era = {5, 3, 0, 14, 2, 0, 0};
    OobUnit& boat = unit(f, 36, "Assault Boat", 42);
    boat.crew = 2, boat.speed = 8;
    OobUnit& dd = unit(f, 37, "DD Sherman", 134);
    dd.crew = 5, dd.weapon = {3, 0, 0, 0}, dd.rounds[0] = {40, 30}, dd.speed = 12, dd.swimSpeed = 3,
    dd.moveClass = 4, dd.armour[kArmourSteel] = {50, 40, 30, 70, 50, 40, 15};
    OobUnit& apc = unit(f, 38, "MRV APC", 217);
    apc.crew = 2, apc.liftCapacity = 210, apc.speed = 40, apc.ew = 9,
    apc.armour[kArmourSteel] = {10, 8, 6, 0, 0, 0, 4};
    OobUnit& gun = unit(f, 39, "Recoilless", 208);
    gun.crew = 3, gun.weapon = {20, 0, 0, 0}, gun.rounds[0] = {0, 12};
    // Has to stay last: the references above write into the records, and units added after this
    // line would be absent from f.image.
    encode(f);
}

// A file that cannot be opened gives an empty vector, the same result as an empty file. Binary
// mode keeps every byte as stored, with no newline translation.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream closes on return, so the file can be read back at once.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode writes line ends exactly as they stand in text, so the bytes are the same on each
// platform.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace ccfix
