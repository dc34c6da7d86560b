/*
 * Builds the 550-row terrain table at compile time from two compact lists and turns a family and
 * level into a row id. makeTable spreads each family over its levels, letting idAt choose the
 * rows, and then copies in the single rows. terrainIdAt hands the same idAt to callers, so lookups
 * and table agree on where a level sits. Families and singles together fill ids 0 to 549 exactly
 * once, and a new entry has to keep it so.
 */
#include "terrain/terrain.h"

namespace {
struct Family {
    int16_t first;
    int16_t precedence;
    int16_t variants0, variants; // level-0 row, other rows
    int16_t shapeSet0, shapeSet; // level-0 row, other rows
    bool noFamilyOnFirst;        // the level-0 row has familyId -1
};

// Families with sixteen levels (or four for water and pavement).
constexpr Family kFamilies[] = {
    {1, 22, 35, 35, 0, 1, false},     {5, 62, 15, 15, 2, 3, false},     {9, 95, 5, 5, 4, 39, true},
    {12, 44, 20, 20, 7, 8, false},    {18, 53, 20, 20, 10, 11, false},  {22, 70, 15, 15, 12, 13, false},
    {26, 46, 15, 15, 14, 15, false},  {31, 85, 5, 5, 17, 41, true},     {32, 65, 15, 15, 18, 19, false},
    {36, 17, 35, 35, 20, 21, false},  {40, 120, 5, 5, 22, 22, false},   {47, 50, 5, 5, 28, 28, false},
    {55, 98, 5, 5, 33, 40, true},     {153, 56, 15, 15, 35, 36, false}, {214, 55, 15, 15, 37, 38, false},
    {230, 88, 5, 5, 42, 43, true},    {246, 26, 15, 15, 44, 45, false}, {264, 82, 5, 5, 48, 49, false},
    {285, 18, 5, 5, 55, 56, false},   {301, 92, 5, 5, 58, 59, true},    {317, 101, 5, 5, 60, 61, true},
    {334, 12, 35, 35, 63, 64, false}, {350, 14, 35, 35, 65, 66, false}, {366, 67, 25, 25, 67, 68, false},
    {383, 20, 35, 35, 70, 71, false}, {399, 59, 20, 20, 72, 73, false}, {415, 103, 40, 30, 74, 75, true},
    {434, 64, 25, 25, 79, 80, false}, {450, 11, 35, 35, 81, 82, false}, {466, 13, 15, 15, 83, 84, false},
    {484, 23, 35, 35, 87, 88, false}, {500, 24, 35, 35, 89, 90, false}, {518, 30, 15, 15, 93, 94, false},
    {534, 10, 35, 35, 95, 96, false},
};

// The field order differs from TerrainTypeRec, so makeTable rearranges it. familyId may name
// another row: 56 belongs to family 26, and 433 to 431.
struct Single {
    int16_t id, level, precedence, variants, shapeSet, familyId;
};
constexpr Single kSingles[] = {
    {0, 0, 0, 0, 23, -1},     {10, 0, 79, 5, 5, -1},     {11, 0, -1, 0, 6, -1},    {16, 0, -1, 0, 24, -1},
    {17, 0, -1, 18, 9, -1},   {30, 0, 73, 5, 16, -1},    {44, 0, 0, 0, 25, -1},    {45, 45, -1, 9, 26, -1},
    {46, 46, -1, 23, 27, -1}, {51, 0, -1, 100, 29, -1},  {52, 0, -1, 18, 30, -1},  {53, 0, -1, 18, 31, -1},
    {54, 0, -1, 30, 32, 54},  {56, 0, 110, 5, 34, 26},   {262, 0, -1, 18, 46, -1}, {263, 0, -1, 18, 47, -1},
    {280, 0, -1, 0, 50, -1},  {281, 0, -1, 0, 51, -1},   {282, 0, -1, 0, 52, -1},  {283, 0, -1, 0, 54, -1},
    {284, 0, -1, 0, 53, -1},  {333, 0, 76, 5, 62, -1},   {382, 0, -1, 18, 69, -1}, {431, 0, 119, 10, 76, 431},
    {432, 0, -1, 0, 77, -1},  {433, 0, 109, 5, 78, 431}, {482, 0, 48, 5, 85, 482}, {483, 0, 49, 5, 86, 483},
    {516, 0, -1, 36, 91, -1}, {517, 0, -1, 18, 92, -1},
};

// Must agree with the cap for 40 and 47 in idAt. With 16 here, levels 4 to 15 of family 40 would
// all land on row 43 and leave it marked level 15.
constexpr int16_t levelCount(int16_t first) {
    return (first == 40 || first == 47) ? 4 : 16;
}

// Expects the level-0 id of a family, not any row of it: idAt(154, 3) gives 157, which is level 4
// of family 153. Levels outside 0..15 are clamped, so -2 counts as 0 and 20 as 15.
constexpr int16_t idAt(int16_t family, int16_t level) {
    if (level < 0) level = 0;
    if (level > 15) level = 15;
    switch (family) {
    case 1:
    case 5:
    case 12:
    case 18:
    case 22:
    case 26:
    case 32:
    case 36: {
        // Levels 0 to 3 follow the family id directly; the other twelve sit in a separate block,
        // and each base is that block's start less 4. Family 1 has level 4 at 53 + 4 = 57 and
        // level 15 at 68, so family 5 goes on at 69.
        if (level <= 3) return static_cast<int16_t>(family + level);
        int16_t base = 0;
        switch (family) {
        case 1:
            base = 53;
            break;
        case 5:
            base = 65;
            break;
        case 12:
            base = 77;
            break;
        case 18:
            base = 89;
            break;
        case 22:
            base = 101;
            break;
        case 26:
            base = 113;
            break;
        case 36:
            base = 125;
            break;
        default:
            base = 137;
            break; // 32
        }
        return static_cast<int16_t>(base + level);
    }
    case 40:
    case 47:
        return static_cast<int16_t>(family + (level > 3 ? 3 : level));
    case 9:
        // Only level 0 keeps the family id. Level 1 is row 169 and level 15 is 183, just before
        // 184, where level 1 of family 55 begins.
        return level == 0 ? 9 : static_cast<int16_t>(168 + level);
    case 55:
        return level == 0 ? 55 : static_cast<int16_t>(183 + level);
    case 31:
        return level == 0 ? 31 : static_cast<int16_t>(198 + level);
    default:
        break;
    }
    if (family >= 153 && family < kTerrainTypeCount) {
        // Single rows above 153 (orchards, trees, ice, cobblestones and pieces) have one level only.
        for (const Single& s : kSingles)
            if (s.id == family) return family;
        return static_cast<int16_t>(family + level);
    }
    return family;
}

constexpr std::array<TerrainTypeRec, kTerrainTypeCount> makeTable() {
    std::array<TerrainTypeRec, kTerrainTypeCount> t{};
    for (auto& r : t)
        r = TerrainTypeRec{-1, 0, 0, 0, -1, 0, 0};
    for (const Family& f : kFamilies) {
        for (int16_t level = 0; level < levelCount(f.first); ++level) {
            const int16_t id = idAt(f.first, level);
            TerrainTypeRec& r = t[id];
            r.edgePrecedence = f.precedence;
            r.edgeCode = 0;
            r.reserved = 0;
            r.variantCount = level == 0 ? f.variants0 : f.variants;
            // The higher rows still name the family: row 169 has familyId 9 although row 9 itself
            // has -1.
            r.familyId = (level == 0 && f.noFamilyOnFirst) ? -1 : f.first;
            r.level = level;
            r.shapeSet = level == 0 ? f.shapeSet0 : f.shapeSet;
        }
    }
    for (const Single& s : kSingles)
        t[s.id] = TerrainTypeRec{s.precedence, 0, 0, s.variants, s.familyId, s.level, s.shapeSet};
    return t;
}
} // namespace

int16_t terrainIdAt(int16_t family, int16_t level) {
    return idAt(family, level);
}

constexpr std::array<TerrainTypeRec, kTerrainTypeCount> kTable = makeTable();
const std::array<TerrainTypeRec, kTerrainTypeCount> gTerrainTypes = kTable;

// Only unbroken runs of sides have a piece, six rotations for each length from one to five, plus
// the full ring. Within a group each mask is the one before it rotated by one bit in six, so 48
// (sides 4 and 5) is followed by 33 (sides 5 and 0). A mask with a gap, such as 5, is not in the
// list.
const std::array<uint8_t, 31> gEdgePieceMask = {
    4,  8,  16, 32, 1,  2,  // one side
    6,  12, 24, 48, 33, 3,  // two sides
    14, 28, 56, 49, 35, 7,  // three sides
    30, 60, 57, 51, 39, 15, // four sides
    31, 62, 61, 59, 55, 47, // five sides
    63,                     // all six
};
