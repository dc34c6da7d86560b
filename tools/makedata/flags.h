#pragma once
// Nation flags: one painter for every picture that shows a nation (the nation buttons, the badges
// of "Icon0095.shp", the flags over the units on the map), so a nation looks the same everywhere,
// and the table of which frames show which nation (data/interface/nation_pictures.txt).
#include "tools/makedata/canvas.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace makedata {

class Ctx;

// The national flag of a nation (1..92) as it flew in the dates of the picture variant (the
// variant numbers of the nation picture table), simplified to read at button and badge size and
// drawn in the nearest colours of the game palette that do not cycle; w x h with a black edge.
// A variant without a design of its own shows the nation's plain picture. Nation 100 is the
// second force of a nation; any other number (0 among them) shows the default picture, which is
// that of nation 43 ("Red"), as the nation picture table gives unknown nations its frames.
Canvas nationFlag(int nation, int variant, int w, int h);

// The flag of an objective nobody holds: a plain pale pennant.
Canvas neutralFlag(int w, int h);

// Every flag design of the painter's table is well formed; false with the first fault in *error.
bool checkFlagDesigns(std::string* error);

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
// names no nation for, the default picture (nation 1000 + frame).
std::map<int, std::pair<int, int>> flagsByBadge(const std::vector<NationPicture>& table, int last);

} // namespace makedata
