#pragma once
// Description pages of the default nations' order of battle: the unit text the unit data sheet shows
// under the photo ("game data/text/et<nation><unit>.txt") and the formation text the force purchase
// screen's Information button opens ("game data/text/ft<nation><formation>.txt"), written in plain
// English from each record, with the authored `text=` paragraph in place of the generated role.
//
// The pages are laid out by the game's text-page renderer: blanks and line ends run together, "*"
// ends a line ("**" leaves an empty one) and words wrap at the rectangle's width. The unit sheet
// shows only the first page, in the fixed-width small font, so a unit text is held to
// kUnitTextColumns x kUnitTextRows; a formation text pages on and may run longer.
#include <string>
#include <string_view>
#include <vector>

namespace makedata {

struct OobSource;

// The unit sheet's text rectangle (370 x 200 pixels) in the small font's fixed-width cells, less a
// column of margin.
inline constexpr int kUnitTextColumns = 52;
inline constexpr int kUnitTextRows = 16;

// "et%.3d%.3d.txt" / "ft%.3d%.3d.txt" under game data/text.
std::string unitTextPath(int nation, int unit);
std::string formationTextPath(int nation, int formation);

// The page texts. classNames holds the unit class names 0..255 (gUnitClassName); a
// missing name reads "unit". A unit text that would not fit the sheet's rectangle drops its role
// paragraph, then its extras; `fits` (when given) says whether even that was enough.
std::string unitDescription(const OobSource& src, int unit, const std::vector<std::string>& classNames,
                            bool* fits = nullptr);
std::string formationDescription(const OobSource& src, int formation,
                                 const std::vector<std::string>& classNames);

// Lines the renderer makes of a text when every character is one column wide and a line holds
// `columns` of them.
int textPageLines(std::string_view text, int columns);

} // namespace makedata
