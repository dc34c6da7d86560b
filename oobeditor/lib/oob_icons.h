#pragma once
// Unit icon lookups: class to icon family, the infantry figure sets of the nations, the icon number to
// hull/turret shape table and the shape numbering of the "Icon%.4d.shp" files.
#include <cstdint>
#include <string>

// UnitFamily of a class (1..7): 1 for a class above 255 or below 0, and where the table holds 0.
int ClassIconFamily(int classId);
// The infantry icon set 0..3 of nation 0..99 (0 outside).
int NationIconSet(int nation);

struct IconShapeRec {
    int16_t hull;
    int16_t turret; // -1 for none
};
inline constexpr int kIconShapeCount = 4698; // icon numbers 0..4697
// The entry of an icon number; numbers above 4697 are taken as 4697.
IconShapeRec IconShapeEntry(unsigned icon);

// A shape number s is image s mod 100 + 1 of the file numbered s div 100.
inline int ShapeFileNumber(int shape) {
    return shape / 100;
}
inline int ShapeImageNumber(int shape) {
    return shape % 100 + 1;
}
// "Icon%.4d.shp" of a file number.
std::string IconShapeFileName(int fileNumber);

// The shape number of an icon's hull (turret false) or turret; -1 for none.
int IconShapeNumber(unsigned icon, bool turret);
// The shape number of the infantry figure for a class, number of men and nation 0..99; -1 when the
// class shows no figure (not infantry or a support team, classes 49, 187, 188) or there are no men.
int InfantryShapeNumber(int classId, int men, int nation);
