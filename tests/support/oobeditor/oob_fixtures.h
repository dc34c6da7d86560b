#pragma once
// Small order-of-battle files made in code. The contents are fixed so tests can name what they expect.
//
// Weapons: 1 "Rifle" (class 1, range 3), 2 "LMG" (class 2, range 5), 3 "105mm L7" (class 6, range 20),
//          4 "Milan" (class 13, range 18), 5 "500lb Bomb" (class 11, range 1).
// Units (nation = the file's nation unless said):
//          1 "Rifle Squad"  class 1 (infantry), crew 9, weapons 1, 2, years 60..120
//          2 "Leopard 1"    class 13 (tank), weapon 3, cost 120, years 65..100, armour set
//          3 "Milan Team"   class 2, weapon 4
//          4 "Truck"        class 26 (soft transport), no weapon
//          5 "Bo-105"       class 53 (helicopter), weapon 4
//          6 "T-55"         class 13, nation 12 (a foreign unit)
//          7                empty slot
//          8 "HQ Section"   class 1, radio 13 (an X3 unit), years 70..90 months 3..9
// Formations (country = the file's nation):
//          1 "Bn HQ"        type 5, buy page 10, slots 8, 1004
//          2 "Tank Plt"     type 1, buy page 1, slots 2, 2, 2
//          3 "Rifle Plt"    type 1, buy page 3, slots 1, 1, 1, 4
//          4 "Mech Coy"     type 2, buy page 3, slots 8, 1002, 1003, 1003
//          5 "Air Mix"      type 1, buy page 3, slots 5, 2 (mixed air and ground)
// Everything else is zero; the undecoded regions of the image are zero unless patterned.
#include <cstdint>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_file.h"

namespace oobfix {

// The records above for `nation`, encoded into the image (ready to write).
void makeSmallOob(OobFile& f, int nation = 5);
// Fills every byte the editor never decodes (comment excluded) with a pattern derived from `seed`:
// entry 0 of every column, the reserved weapon column, the slope column and the three unread regions.
void patternUndecoded(OobFile& f, uint32_t seed);
// Whether every undecoded byte of `image` still carries the pattern of `seed`.
bool undecodedMatches(const uint8_t* image, uint32_t seed);
// The image bytes of makeSmallOob.
std::vector<uint8_t> smallOobBytes(int nation = 5);
// A fresh empty folder under the system's temporary folder, unique per call.
std::string makeTempFolder(const std::string& tag);
// Writes makeSmallOob(nation) as folder/obatNNN.obf and returns its path.
std::string writeSmallOob(const std::string& folder, int nation = 5);
// A chosen path as the calculator's scale-set messages show it: lower-cased whole, folders too.
std::string lowerCased(std::string path);

} // namespace oobfix
