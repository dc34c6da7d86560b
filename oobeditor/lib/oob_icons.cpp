/*
 * Turns unit data into shape numbers for the icon files. An icon number leads to a hull and a
 * turret shape, while a class, a number of men and a nation lead to an infantry figure.
 * ShapeFileNumber and ShapeImageNumber then split such a number into file and image. Nothing here
 * changes state, so the calls may come in any order.
 */
#include "oobeditor/lib/oob_icons.h"

#include <algorithm>
#include <cstdio>

#include "state/class_family.h"
#include "state/in_list.h"

namespace {

// Indexed by nation. InfantryShapeNumber multiplies the value by 100, so each set lies one whole
// icon file after the one before.
const uint8_t kNationIconSet[100] = {
    0, 2, 1, 2, 1, 3, 1, 1, 2, 2, 2, 2, 1, 1, 2, 1, 0, 2, 1, 2, // 0-19
    1, 1, 2, 2, 1, 1, 2, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 2, 1, 1, // 20-39
    3, 1, 1, 2, 0, 0, 1, 2, 1, 2, 0, 1, 1, 0, 2, 0, 1, 2, 1, 1, // 40-59
    0, 0, 0, 1, 3, 0, 1, 2, 1, 2, 0, 1, 0, 1, 1, 0, 1, 2, 3, 0, // 60-79
    3, 1, 2, 0, 1, 0, 0, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 80-99
};

// The icon table's fixed rows; every other icon n has hull 2n and turret 2n + 1. The default data
// builder draws the icon files from the same numbering.
struct Fixed {
    int icon;
    IconShapeRec rec;
};
const Fixed kFixed[] = {
    {0, {0, 1}}, {1, {2, 3}}, {4, {8, -1}}, {23, {700, -1}}, {54, {1700, -1}}, {69, {100, 101}},
};

} // namespace

int ClassIconFamily(int classId) {
    if (classId < 0 || classId > 255) return 1;
    int v = gClassFamily[classId];
    return v == 0 ? 1 : v;
}

int NationIconSet(int nation) {
    return (nation >= 0 && nation <= 99) ? kNationIconSet[nation] : 0;
}

IconShapeRec IconShapeEntry(unsigned icon) {
    // Held to the last icon before the lookup, which also keeps both shapes within int16_t: icon
    // 4697 gives 9394 and 9395.
    if (icon > kIconShapeCount - 1) icon = kIconShapeCount - 1;
    for (const Fixed& f : kFixed)
        if (static_cast<unsigned>(f.icon) == icon) return f.rec;
    return {static_cast<int16_t>(2 * icon), static_cast<int16_t>(2 * icon + 1)};
}

std::string IconShapeFileName(int fileNumber) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Icon%.4d.shp", fileNumber);
    return buf;
}

int IconShapeNumber(unsigned icon, bool turret) {
    IconShapeRec r = IconShapeEntry(icon);
    int s = turret ? r.turret : r.hull;
    return s < 0 ? -1 : s;
}

int InfantryShapeNumber(int classId, int men, int nation) {
    int set = NationIconSet(nation);
    int family = ClassIconFamily(classId);
    if (inList(classId, {49, 187, 188})) return -1;
    if (family != 4 && family != 5) return -1;
    // More than 13 men share the figure for 13. With set 2, 10 men give 1039 + 200 - 30 = 1209:
    // file 12, image 10.
    int m = std::min(men, 13);
    if (m <= 0) return -1;
    if (inList(classId, {2, 29, 142, 146, 165, 206, 207, 208, 209, 212, 244})) return 1042 + 100 * set;
    if (inList(classId, {4, 7, 144, 149, 176, 177, 193, 194, 254})) return 1060 + 100 * set;
    // Three figures only: 1 to 3 men give 1057, 4 to 7 give 1054, 8 or more 1051, plus the set's
    // offset.
    if (classId == 3 || classId == 150) return 1057 + 100 * set - 3 * std::min(m / 4, 2);
    return 1039 + 100 * set - 3 * m;
}
