#pragma once
// The location generators: the regional ones (Germany, France, Russia, the Balkans) and the
// worldwide rule list that places a nation pair at a date. They return a location code (-1: none)
// and leave the place name, urban level, railway chance and ground flags for the next map.
#include <cstdint>
#include <initializer_list>

#include "state/in_list.h"

int16_t generateNorthGermanLocation(int16_t year, int16_t month, int16_t side0, int16_t side1);
int16_t generateSouthGermanLocation(int16_t year, int16_t month, int16_t side0, int16_t side1);
int16_t generateGermanLocation(int16_t year, int16_t month, int16_t side0, int16_t side1);
int16_t generateFrenchLocation(int16_t year, int16_t month, int16_t side0, int16_t side1);
int16_t generateRussianLocation(int16_t year, int16_t month, int16_t side0, int16_t side1);
int16_t generateBalkanLocation();

int16_t generateLocationForNations(int16_t year, int16_t month, int16_t side0, int16_t side1);

// ---- Shared by the rule files of the worldwide generator ----
namespace locrules {

// The values one call of the worldwide generator carries from rule to rule.
struct Ctx {
    int16_t year;
    int16_t month;
    int16_t a; // nation of side 0
    int16_t b; // nation of side 1
    int16_t L; // the location so far, -1 none
    int16_t P; // the partner of the last rule that took one
    int16_t r0;
    int16_t r1;
};

// One fresh draw each: R(99) > t, R(99) < t, R(99) <= t, R(100) < t and R1(100) < t.
bool above(int16_t t);
bool below(int16_t t);
bool atMost(int16_t t);
bool below100(int16_t t);
bool oneTo100Below(int16_t t);

bool involved(const Ctx& c, int nation);
bool involvedAny(const Ctx& c, std::initializer_list<int> nations);
// The nation across from the key (the key itself when both sides have it).
int16_t partnerOf(const Ctx& c, int key);
// The battle date lies in m1/y1-m2/y2, both ends included.
bool within(int m1, int y1, int m2, int y2);
// rail p at q: when R(99) < q, the railway chance p.
void railAt(int16_t p, int16_t q);
// Dec-Feb force winter; Nov and Mar when R(99) > 60.
void winterMonths(const Ctx& c);
// The Nordic winter rule: the winter months, then frozen rivers in January and February.
void nordicWinter(const Ctx& c);
// The row sequence: L := first, then each step's row when a fresh R(99) is above its threshold.
struct RowStep {
    int16_t threshold;
    int16_t row;
};
void rowSequence(Ctx& c, int16_t first, std::initializer_list<RowStep> steps);
// A ladder: each step draws R(99) and, above its threshold, sets its urban level and name; the
// first failed step ends it. The urban levels are given as base + R(extra) (extra 0: no draw).
struct LadderStep {
    int16_t threshold;
    int16_t urbanBase;
    int16_t urbanExtra;
    const char* name;
    int16_t railChance = 0; // with railAt(railChance, railOdds) when the step is taken
    int16_t railOdds = 0;
};
// Answers how many steps were taken.
int ladder(std::initializer_list<LadderStep> steps);
int16_t urbanDraw(int16_t base, int16_t extra);

// The rows and names of a border region (Ukraine or Poland against their eastern neighbours): land
// and alt are the two countries' names; keepName keeps the name already set on rows that give none.
void borderRegion(Ctx& c, const char* land, const char* alt, const char* border, bool keepName);

void rules1to17(Ctx& c);
void rule18Afghanistan(Ctx& c);
void rules19to28(Ctx& c);
void rules29to49(Ctx& c);

} // namespace locrules
