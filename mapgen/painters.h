#pragma once
// The terrain painters: each lays one kind of ground on one hex (terrain id of its family at the
// hex's level, a picture variant, flags, height code, cover and building values), and the small
// decisions that set up the terrain context of a map. Painters never rebuild the edge overlays;
// a call off the map does nothing.
#include <cstdint>

// Level painters (skip wet hexes, reset the hex).
void paintWinterGround(int16_t x, int16_t y, int16_t kind); // 153 winter grass, else snowdrifts
void paintImpassable(int16_t x, int16_t y);
void paintVolcanicSand(int16_t x, int16_t y);
void paintRedSand(int16_t x, int16_t y);
void paintGreySand(int16_t x, int16_t y);
void paintBareEarth(int16_t x, int16_t y);
void paintBeachSand(int16_t x, int16_t y);
void paintShortGrass(int16_t x, int16_t y);
void paintShortGrassAlt(int16_t x, int16_t y);
void paintForestFloor(int16_t x, int16_t y);
void paintRedEarth(int16_t x, int16_t y);
void paintMud(int16_t x, int16_t y);

void paintBrickCobbles(int16_t x, int16_t y);
void paintStoneCobbles(int16_t x, int16_t y);
void paintRough(int16_t x, int16_t y, int16_t kind);
void paintSeasonalCover(int16_t x, int16_t y);
void paintGrassPatch(int16_t x, int16_t y);
void paintClearGround(int16_t x, int16_t y);
void paintHillHex(int16_t n, int16_t x, int16_t y, int16_t density);
bool isLowGround(int16_t x, int16_t y, int16_t n);
void paintHighHill(int16_t x, int16_t y, int16_t level);
void paintWater(int16_t x, int16_t y);
void paintSwamp(int16_t x, int16_t y);
void paintMudPatch(int16_t x, int16_t y);
void paintEarthOrGrass(int16_t x, int16_t y);
void paintFieldHex(int16_t kind, int16_t x, int16_t y);

bool isRoughTile(int16_t x, int16_t y);
bool isSoftOrImpassableTile(int16_t x, int16_t y);

void dryOutWaterways();

void chooseSummerGroundSet();
void chooseDesertGroundSet();
void setSummerGroundByMonth();
void setDryGroundInHighSummer();
int16_t pickRandomMapType(int16_t flag);
uint8_t lastMapWinterFlag();

// One-shot climate request of the location generators (0 none; 1..3 season, 96 summer with
// climate class 2, 97..99 climate class 1..3); the generator reads and clears it.
extern int16_t gClimateOverride;
