#pragma once
// Nation flags: one painter for every picture that shows a nation (the nation buttons, the badges
// of "Icon0095.shp", the flags over the units on the map), so a nation looks the same everywhere,
// and the table of which frames show which nation (data/interface/nation_pictures.txt).
#include "tools/makedata/canvas.h"

#include <map>
#include <utility>
#include <vector>

namespace makedata {

class Ctx;

// A made-up flag (no real flags): stripes, a cross, halves with a disc, a canton or a band with
// an emblem, chosen from the nation number and picture variant; w x h with a black edge.
Canvas nationFlag(int nation, int variant, int w, int h);

// The flag of an objective nobody holds: a plain pale pennant.
Canvas neutralFlag(int w, int h);

struct NationPicture {
    int nation, button, badge, variant;
};
// Reads the nation picture table; false (error recorded) on a bad or missing file.
bool readNationPictures(const Ctx& ctx, std::vector<NationPicture>* out);

// The badge frame number an objective without an owner shows (sprite 9524 drawn facing 1).
inline constexpr int kNeutralBadge = 26;
// The nation number of the second force of a nation, whose pictures stand in the table as 100.
inline constexpr int kSecondForce = 100;

// Nation and variant shown by each badge frame 0..last: the table's frames, and for the frames it
// names no nation for, a flag of its own (nation 1000 + frame).
std::map<int, std::pair<int, int>> flagsByBadge(const std::vector<NationPicture>& table, int last);

} // namespace makedata
