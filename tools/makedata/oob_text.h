#pragma once
// The authored order-of-battle sources (data/oob/*.txt): one text file per nation holding its
// weapons, unit types, formations and computer pick lists, turned into the file image and the
// pick-list files the game reads. Costs are not authored: the cost model fills them in.
//
// Line format (one record a line; '#' starts a comment line; values with blanks are quoted):
//   nation 12
//   comment "text of at most 80 characters"
//   weapon 5 "M68 105mm" class=6 size=3 wh=4 hepen=5 hekill=12 appen=20 apkill=16 acc=24 range=60
//          srange=60 spen=35 heat=40
//   unit 20 "M60A1" like=19 class=59 icon=0 pic=1 crew=4 size=4 speed=16 w1=5:20/0 w2=9:60/0
//        sabot=30 heat=13 armour=12,8,4,20,12,6,3 from=1962/6 to=1997/12 ...
// A weapon's `snd=n` is the sound of the units that carry it unless a unit gives `wsound`; without
// it the weapon class decides. A unit without `sound` gets one by its movement.
//   form 11 "Tank Platoon" type=1 page=1 from=1946/1 to=2020/12 slots=20,20,20,20
//   pickset 1                       every enemy nation uses set 1
//   window set=1 from=1946/1 to=2020/12 table=1
//   table 1 0=1 1=17 2=51 ...       purchase table slots (any number of lines; unlisted slots 0)
// A unit's `like=n` copies unit n (defined above it) before the line's own keys apply. Slot codes
// "F12" name formation 12 (the code 1012). Years are written in full (1946..2020).
// A unit or formation may carry `text="..."`: a hand-written paragraph for its description page
// (game data/text/et*.txt, ft*.txt) in place of the generated one. Plain printable characters; no
// "*", "_" or "..", which the text pages read as layout. `like` does not copy it.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_file.h"
#include "state/oob_layout.h"

namespace makedata {

inline constexpr int kPurchaseSlots = 146;

struct PickWindow {
    int set = 1;
    int fromMonth = 1, fromYear = 46, toMonth = 12, toYear = 120; // years after 1900
    int table = 1;
};

struct OobSource {
    int nation = 0;
    OobFile file;                    // records filled, image still blank
    std::array<int, 99> enemySet{};  // pick-list set per enemy nation 1..99 (0: not given)
    std::vector<PickWindow> windows; // in file order
    std::map<int, std::array<int, kPurchaseSlots>> tables; // purchase table number -> slots
    std::array<std::array<int8_t, oobl::kSlopeFaces>, oobl::kUnitEntries> slopes{}; // armour slopes
    std::array<int, oobl::kWeaponEntries> weaponSound{}; // sound a unit's slot takes by default
    std::array<bool, oobl::kUnitEntries> unitDefined{};
    std::array<bool, oobl::kWeaponEntries> weaponDefined{};
    std::array<bool, oobl::kFormationEntries> formationDefined{};
    std::map<int, std::string> unitText;      // unit -> hand-written description paragraph
    std::map<int, std::string> formationText; // formation -> hand-written description paragraph
};

// Parses one source text. False with "line N: why" in `error` on the first fault.
bool parseOobSource(const std::string& text, OobSource* out, std::string* error);

class Ctx;

// Reads and parses each nation source (data/oob/*.txt) in name order and hands it to use with its
// file name; a source that cannot be read or parsed is reported and counts as a failure, and so does
// a source for which use returns false. True when every source was read, parsed and used.
bool forEachOobSource(const Ctx& ctx,
                      const std::function<bool(const std::string& name, OobSource& src)>& use);

// The file image: records encoded, then priced by the cost model (all scales 40, multiplier 1).
void buildOobImage(OobSource& src);

// The pick-list files of a nation, as (relative path, text) pairs under "game data/picklists".
std::vector<std::pair<std::string, std::string>> pickListFiles(const OobSource& src);

// The order in which a purchase table file holds its slots (value k of the file goes to slot
// kPurchaseFileOrder[k]).
int purchaseSlotOfFileLine(int line);

// Checks the built data the way the editor's database checks and the game read them; one line per
// fault, empty when the nation's data are sound.
std::vector<std::string> checkOobSource(const OobSource& src);

// A unit's movement: 0 foot, 1 wheeled, 2 all-terrain, 3 tracked, 4 boat, 5 assault boat,
// 6 amphibious, 7 aircraft; its own "Move Class" (code - 1) when set, else its class's default.
int unitMovement(const OobUnit& u);

// Icon and photo numbers the default art provides.
bool defaultIconExists(int icon);
bool defaultPhotoExists(int photo);

} // namespace makedata
