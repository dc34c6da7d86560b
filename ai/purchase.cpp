/*
 * Spends a side's purchase points on formations and obstacles, steered by the nation's purchase
 * table, the mission, the enemy nation, the map and many random draws. buyComputerForce creates
 * one ComputerPurchase, whose run first calls prepare to load the table and set the limits, then
 * goes through the stages in a fixed order, pass after pass. The stages share the points left in
 * B_, the counters in c_ and n_, and the pass number p_. Formation purchases go through buy, which
 * works B_ out again, so later tests in the same stage see the new budget. Passes end when the
 * points, the unit limit or the pass limit run out.
 */
#include "ai/purchase.h"

#include <algorithm>
#include <cstdint>

#include "ai/hooks.h"
#include "ai/picklists.h"
#include "mapgen/generator.h"
#include "mapgen/painters.h"
#include "state/oob_tables.h"
#include "state/prefs.h"
#include "state/random.h"
#include "state/state.h"


// Bad numbers are stopped before the hook is asked. The purchase code passes the side as the flag.
bool isFormationAvailable(int16_t formation, int16_t flag) {
    if (flag < 0 || formation < 1 || formation > 999) return false;
    return gAiHooks.formationAvailable(formation, flag);
}

namespace {

constexpr int kMaxPasses = 600;

// Enemy nation numbers against which several stages drop or replace their choice.
bool isIrregular(int e) {
    return e == 22 || e == 50 || e == 58 || e == 67 || e == 70 || e == 72 || e == 88;
}
bool isIrregularLineEnemy(int e) { // the line extra's list: the irregulars without Algeria
    return e == 22 || e == 58 || e == 67 || e == 70 || e == 72 || e == 88;
}
// Differs from isIrregular in holding 56 and not 50. The list below holds 50 but not 56, and adds
// 23, 57 and 60.
bool isAirSpecialEnemy(int e) {
    return e == 22 || e == 56 || e == 58 || e == 67 || e == 70 || e == 72 || e == 88;
}
bool isLateAirEnemy(int e) {
    return e == 22 || e == 23 || e == 50 || e == 57 || e == 58 || e == 60 || e == 67 || e == 70 || e == 72 ||
           e == 88;
}

// Draws with their bound held to the generator's range (table values can be anything).
int32_t rb(int64_t n) {
    // A negative bound becomes 0 and 40000 becomes 32767. Without the clamp the narrowing to 16
    // bits could turn a large table value negative.
    return randomBelow(static_cast<int16_t>(std::clamp<int64_t>(n, 0, 32767)));
}
int32_t r1(int16_t n) {
    return randomOneTo(n);
}

// These counts last for the whole run, not for one pass, and most of them limit how often a stage
// buys. Many stages raise their count even when the choice came out as 0, so a fruitless try uses
// up the allowance too.
struct Counts {
    int battalion = 0, fireSupport = 0, specials = 0, slot27 = 0, air = 0, slot34 = 0, slot81 = 0,
        slot117 = 0, slot127 = 0, recce = 0, assault = 0, lowBudget = 0, airLifted = 0, defenderExtra = 0,
        beachExtra = 0;
};

class ComputerPurchase {
  public:
    ComputerPurchase(int16_t side, int16_t nation) : side_(side), nation_(nation) {}
    void run();

  private:
    // The index is not checked and must lie within 0 to 145.
    int32_t s(int i) const { return t_.slot[static_cast<size_t>(i)]; }
    bool avail(int32_t f) const { return f > 0 && isFormationAvailable(static_cast<int16_t>(f), side_); }
    void recompute() { B_ = int32_t(gAllowed) - int32_t(gSpent); }
    void flag(uint8_t v) { gAiHooks.setBuyGroupFlag(v); }
    // Ignores 0 and numbers above 999, so a stage can pass on an empty choice. It does not test
    // availability; stages that need that call avail or buyIfAvailable. The unit types are chosen
    // before the formation is purchased.
    void buy(int32_t f) {
        if (f <= 0 || f > 999) return;
        gAiHooks.chooseFormationUnitTypes(static_cast<int16_t>(f), side_);
        gAiHooks.purchaseFormation(side_, static_cast<int16_t>(f));
        recompute();
    }
    void buyIfAvailable(int32_t f) {
        if (avail(f)) buy(f);
    }
    int air() const { return gAirControl[side_]; }
    bool defending() const { return Mi_ == 3; }
    bool holding() const { return Mi_ == 2 || Mi_ == 3; }
    bool attacking() const { return Mi_ == 0 || Mi_ == 1; }
    bool beachAssault() const { return gBeach && Mi_ == 0; }
    // Passes count from 0, so the first one is even.
    bool evenPass() const { return p_ % 2 == 0; }
    void obstacle() {
        B_ -= 20;
        // The sum is made in 32 bits and capped, so the 16-bit count cannot wrap round.
        gMineBuy = static_cast<int16_t>(std::min(int32_t(gMineBuy) + 40, int32_t(INT16_MAX)));
    }

    void prepare();
    int32_t groupChoice(int first, int32_t f, bool needAvailable);
    int32_t firstAvailable(int a, int b, int c, int32_t f) const;
    int32_t firstPassChoice();
    void buyRiverCrossing();

    // The stages, declared in the order run calls them. mainStage, airLifted and missionFormation
    // are left out together in some passes.
    void defenderObstacles();
    void defenderLine();
    void furtherObstacles();
    void firstPassFormation();
    void mainStage();
    void airLifted();
    void missionFormation();
    void defenderExtra();
    void slot27Group();
    void slot29Extra();
    void slot117Group();
    void slot34Group();
    void slot27Extra();
    void fireSupport();
    void airStage();
    void lineExtra();
    void battalionStage();
    void beachExtra();
    void slot81Group();
    void assaultStage();
    void recceStage();
    void lowBudgetExtra();
    void slot127Group();

    int16_t side_, nation_;
    PurchaseTable t_{};
    // B_ is the points left, T_ the allowance in whole thousands, O_ the ceiling for gMineBuy, U_
    // the unit count that ends the run, and K_ the slot27 count below which slot27Group needs no
    // lucky draw.
    int32_t B_ = 0, T_ = 0, O_ = 0, U_ = 500, K_ = 4;
    int Y_ = 0, Mi_ = 0, E_ = 0, vis_ = 0;
    // TH_ comes from a preference. S_ is set for a small allowance and on every beach map, and
    // turns many stages to other slots or off.
    bool TH_ = false, S_ = false, winter_ = false;
    // n_ grows with the main formations and paces other stages; p_ counts finished passes.
    int n_ = 0, p_ = 0;
    Counts c_;
};

// Must run before any stage, since it fills the table and the limits they read. The headquarters
// is bought before the spent points are set to 0, and swapping the two would charge for it.
void ComputerPurchase::prepare() {
    Y_ = gScenario.year;
    Mi_ = gScenario.mission[side_];
    E_ = gScenario.nation[1 - side_];
    vis_ = gScenario.visibility;
    winter_ = lastMapWinterFlag() != 0;
    gAiHooks.purchaseBattalionHq(side_);

    const int16_t tableNumber = selectPurchaseTable(nation_, static_cast<int16_t>(E_));
    T_ = gAllowed / 1000;
    // An allowance of 3500 on a map 130 high gives 100 + 30 + 10 + 10 = 150.
    O_ = 100 + 10 * T_ + (gMaxY > 80 ? 10 : 0) + (gMaxY > 120 ? 10 : 0) + (gMaxY > 160 ? 10 : 0);
    gSpent = 0; // the headquarters is free
    B_ = gAllowed;
    TH_ = gPref[PREF_AITKHVY] == 1;
    // More air control means fewer: 4 for levels below 2, then 3, 2, and 1 from level 4 on.
    K_ = air() < 2 ? 4 : air() == 2 ? 3 : air() == 3 ? 2 : 1;
    t_ = readPurchaseTable(nation_, tableNumber);

    if (gMaxY < 60 && O_ > 80) {
        const int32_t d = rb(99);
        if (d > 50) O_ = 80;
    }

    // Slot 53 is the chance fireSupport uses for slots 49 and 51, changed here in this object's
    // own copy of the table. Mission 0 sets it to 0, and mission 1 does so unless both sides have
    // the same mission.
    int32_t& s53 = t_.slot[53];
    if (Mi_ == 1)
        s53 = gScenario.mission[0] == gScenario.mission[1] ? s53 / 2 : 0;
    else if (Mi_ == 0)
        s53 = 0;
    else if (Mi_ == 3)
        s53 += 10;
    // Only a chance that is still above 0 is raised. With mission 3, a slot value of 60 and TH_
    // set, 60 + 10 + 15 = 85 is cut to 70.
    if (TH_ && s53 > 0) s53 += 15;
    s53 = std::min(s53, int32_t(70));

    // A wide river is tested before a beach, so a map with both gets 400 for mission 0.
    U_ = 500;
    if (Mi_ == 0 && gWideRiver)
        U_ = 400;
    else if (Mi_ == 0 && gBeach)
        U_ = 350;
    S_ = gBeach != 0;
    if (!S_) {
        // An allowance below 400 always counts as small and one of 650 or more does not. At 500 it
        // takes a draw of 101 to 249, about six times in ten.
        const int32_t d = rb(250);
        S_ = int32_t(gAllowed) < d + 400;
    }
    // Slot 74 is the chance of the slot 72 choice in battalionStage.
    if (S_ && !TH_) t_.slot[74] = std::min(t_.slot[74] / 2, int32_t(30));

    flag(0);
    if (s(90) > 0 && B_ > 600 && avail(s(90))) buy(s(90));

    // A single early purchase, made when the points exceed 600 plus a draw of up to 399. Slot 27
    // beats slot 28, because it is assigned last.
    if (s(27) > 0 || s(28) > 0) {
        const int32_t d = rb(400);
        if (d + 600 < B_) {
            flag(1);
            int32_t f = 0;
            if (avail(s(28))) f = s(28);
            if (avail(s(27))) f = s(27);
            if (isIrregular(E_)) {
                // Against these enemies slot 27 is not used: slot 28 is the base, and slot 8 for a
                // small force or else slot 16 replaces it when available.
                f = avail(s(28)) ? s(28) : 0;
                if (S_ && avail(s(8)))
                    f = s(8);
                else if (s(16) > 0 && avail(s(16)))
                    f = s(16);
            }
            buyIfAvailable(f);
            flag(0);
        }
    }
}

// A group of three formations at slots b, b + 1 and b + 4: the first, then each of the other two
// when its threshold (b + 2, b + 5) is within the budget and its chance (b + 3, b + 6) comes up.
int32_t ComputerPurchase::groupChoice(int b, int32_t f, bool needAvailable) {
    auto ok = [&](int32_t g) { return needAvailable ? avail(g) : g > 0; };
    // Without the availability test the first slot is taken even when it is 0. With the defaults,
    // b = 1 and 2000 points, formation 6 is the base, and since the 1600 in slot 3 is within
    // budget, formation 7 replaces it 20 times in 100.
    if (needAvailable ? avail(s(b)) : true) f = s(b);
    if (s(b + 2) <= B_) {
        const int32_t d = rb(100);
        if (d < s(b + 3) && ok(s(b + 1))) f = s(b + 1);
    }
    // This test comes last, so its formation wins when both chances come up.
    if (s(b + 5) <= B_) {
        const int32_t d = rb(100);
        if (d < s(b + 6) && ok(s(b + 4))) f = s(b + 4);
    }
    return f;
}

// A fallback for when groupChoice gives 0: it takes the first of the group's formations that is
// available, without thresholds or chances.
int32_t ComputerPurchase::firstAvailable(int a, int b, int c, int32_t f) const {
    if (avail(s(a))) return s(a);
    if (avail(s(b))) return s(b);
    if (avail(s(c))) return s(c);
    return f;
}

// Slot 59 is the base. Slot 61 replaces it when slot 62 is within the budget and the chance in
// slot 63 comes up. The result is 0 when neither is available.
int32_t ComputerPurchase::firstPassChoice() {
    int32_t f = 0;
    if (avail(s(59))) f = s(59);
    if (s(62) <= B_ && avail(s(61))) {
        const int32_t d = rb(99);
        if (d < s(63)) f = s(61);
    }
    return f;
}

// Above 1500 points slot 89 is taken two times in three, if it is set.
void ComputerPurchase::buyRiverCrossing() {
    int32_t f = s(88);
    if (B_ > 1500) {
        const int32_t d = r1(3);
        if (d > 1 && s(89) > 0) f = s(89);
    }
    buy(f);
}

// From a count of 0 the first two obstacles need only the even draw, giving 40 and then 80. From
// 61 on a second draw of 30 in 99 is needed as well, until O_ is reached.
void ComputerPurchase::defenderObstacles() {
    if (!(B_ > 60 && defending() && gMineBuy < O_)) return;
    const int32_t d = rb(99);
    if (d >= 50) return;
    if (gMineBuy < 61) {
        obstacle();
        return;
    }
    const int32_t d2 = rb(99);
    if (d2 < 30) obstacle();
}

void ComputerPurchase::defenderLine() {
    if (!defending()) return;
    if ((gWideRiver || gBeach) && gMaxY > 55 && gMineBuy < 101 && B_ > 2499) {
        const int32_t d = rb(99);
        if (d < 60) obstacle();
    }
    flag(1);
    int32_t f = 0;
    // Up to 250 points only slot 8 is considered, and above that the group at slot 1.
    if (B_ < 251) {
        if (avail(s(8))) f = s(8);
    } else {
        f = groupChoice(1, 0, true);
    }
    buyIfAvailable(f);
    flag(0);
}

void ComputerPurchase::furtherObstacles() {
    struct Step {
        int32_t budget, height, chance;
    };
    static constexpr Step kSteps[] = {{999, 79, 70}, {999, 119, 70}, {4999, 98, 50}, {9999, 79, 50}};
    // The steps are independent and test again after each obstacle. On a map 130 high with 12000
    // points, and a count far enough below O_, all four can succeed and add 160.
    for (const Step& st : kSteps) {
        if (!(defending() && gMineBuy < O_ && B_ > st.budget && gMaxY > st.height)) continue;
        const int32_t d = rb(99);
        if (d < st.chance) obstacle();
    }
}

// This can buy in the first pass only, because that pass always reaches missionFormation, which
// raises n_.
void ComputerPurchase::firstPassFormation() {
    const int32_t d = rb(200);
    const bool go = (d + s(60) <= B_ && B_ > 1500) || B_ > 5000;
    if (!go || n_ != 0) return;
    buyIfAvailable(firstPassChoice());
}

// Buys one formation, with possible companions, and repeats at most once. The choice f is kept for
// the repeat, so when nothing new is picked the same formation is tried again.
void ComputerPurchase::mainStage() {
    int32_t f = 0;
    while (true) {
        // Since n_ must be above 0, the run's first formation comes from the last branch, the
        // group at slot 1 or slot 8. Later ones can use slot 16 and the group at slot 9.
        if ((attacking() || n_ > 2) && B_ > 349 && n_ > 0) {
            const int32_t d = rb(500);
            if (d + 250 < B_ && !S_) {
                if (avail(s(16))) f = s(16);
                const int32_t d2 = rb(400);
                if (d2 + s(9) < B_) {
                    bool skip = false;
                    if (TH_) {
                        const int32_t d3 = rb(99);
                        // With TH_ set, 34 draws in 99 pass over the group at slot 9 and leave f
                        // as it is.
                        skip = d3 <= 33;
                    }
                    if (!skip) {
                        f = groupChoice(9, f, true);
                        if (f == 0) f = firstAvailable(9, 10, 13, f);
                    }
                }
            } else {
                const int32_t d2 = rb(99);
                if (d2 > 33) flag(1);
                if (B_ < 151) {
                    if (avail(s(8))) f = s(8);
                } else {
                    f = groupChoice(1, f, true);
                    if (f == 0) f = firstAvailable(1, 2, 5, f);
                }
            }
        } else {
            flag(1);
            if (B_ > 350 && avail(s(1))) {
                f = groupChoice(1, f, true);
                if (f == 0) f = firstAvailable(1, 2, 5, f);
            } else if (avail(s(8))) {
                f = s(8);
            }
        }
        flag(0);
        // Leaving here does not raise n_, but run calls missionFormation afterwards, which does.
        if (f < 1 || !avail(f)) return;
        buy(f);

        if (gUrbanMap) {
            // On an urban map one purchase in three brings a slot 1 formation with it, if points
            // allow and n_ is still below 3.
            const int32_t d = r1(3);
            if (d == 1) {
                const int32_t d2 = rb(200);
                if (d2 + 100 < B_ && n_ < 3) {
                    flag(1);
                    buyIfAvailable(s(1));
                    flag(0);
                }
            }
        }
        ++n_;

        if (TH_) {
            const int32_t d = rb(500);
            if (d + s(65) < B_) {
                const int32_t d2 = r1(3);
                if (d2 > 1 && n_ < 3 && !gUrbanMap) {
                    // The companion starts as the first-pass choice. Slot 64 replaces it when
                    // affordable, then slot 66 and slot 69 may replace that, the last success
                    // winning.
                    int32_t g = firstPassChoice();
                    if (avail(s(64))) {
                        const int32_t d3 = rb(250);
                        if (d3 + s(65) <= B_) {
                            g = s(64);
                            if (avail(s(66)) && s(67) <= B_) {
                                const int32_t d4 = rb(99);
                                if (d4 < 55) g = s(66);
                            }
                            if (avail(s(69)) && s(70) <= B_) {
                                const int32_t d5 = rb(99);
                                if (d5 < 20) g = s(69);
                            }
                        }
                    }
                    buyIfAvailable(g);
                }
            }
        }

        // Only the run's first formation can lead to a second one. It needs 7001 points and 28
        // draws in 99, or 1001 points and a holding mission.
        if (n_ != 1) return;
        bool again = false;
        if (B_ >= 7001) {
            const int32_t d = rb(99);
            again = d >= 71;
        }
        if (!again) again = B_ >= 1001 && holding();
        if (!again) return;
    }
}

// Slot 26 limits the count, slot 24 is the least budget and slot 25 the chance in 100: with the
// defaults 2, 2500 and 10. Air control must be at least 3.
void ComputerPurchase::airLifted() {
    if (!(air() > 2 && c_.airLifted < s(26) && s(24) <= B_)) return;
    const int32_t d = rb(100);
    if (!(d < s(25) && n_ < 4 && s(22) > 0 && avail(s(22)))) return;
    for (int cycle = 0; cycle < 2; ++cycle) {
        int32_t f = s(22);
        // Slot 23 needs more than three times slot 24, which is 7500 with the defaults. The
        // product is made in 64 bits because table values can be large.
        if (3 * int64_t(s(24)) < B_ && avail(s(23))) f = s(23);
        if (holding()) {
            const int32_t d2 = rb(99);
            // A holding side gives up about two times in three.
            if (d2 > 33) f = 0;
        }
        if (f < 1) return;
        buy(f);
        ++c_.airLifted;
        // A slot 22 purchase brings a companion unless the force is small: slot 8 up to 500
        // points, slot 1 above.
        if (f != s(23) && !S_) buy(B_ <= 500 ? s(8) : s(1));
        if (cycle == 1) return;
        // A second round is only for an attacker facing a wide river or a beach, with 3001 points
        // or more.
        if (!(attacking() && (gWideRiver || gBeach) && B_ >= 3001)) return;
        const int32_t d3 = rb(99);
        if (d3 < 34) return;
    }
}

void ComputerPurchase::missionFormation() {
    int32_t f = 0;
    if (Mi_ == 0 && n_ < 6 && B_ > 300) f = s(18);
    if (Mi_ == 3 && n_ > 2 && B_ > 1000) f = s(17);
    if (Mi_ == 3 && B_ < 1000 && f == 0) f = s(8);
    buyIfAvailable(f);
    // n_ rises even when nothing was bought, so other stages that wait for it still move on.
    ++n_;
}

void ComputerPurchase::defenderExtra() {
    // At most half of n_ is allowed: with n_ at 5, two of these.
    if (!(holding() && c_.defenderExtra < n_ / 2 && B_ > 300)) return;
    const int32_t d = rb(99);
    if (d <= 33) return;
    int32_t f = s(140);
    if (s(141) > 0 && B_ > 750) {
        const int32_t d2 = rb(99);
        if (d2 > 66) f = s(141);
    }
    buy(f);
    ++c_.defenderExtra;
}

void ComputerPurchase::slot27Group() {
    // Below K_ the stage is open; from K_ on it opens 15 times in 100. airStage adds 3 to this
    // count for each of its purchases, so buying aircraft soon closes it.
    bool go = c_.slot27 < K_;
    if (!go) {
        const int32_t d = rb(100);
        go = d < 15;
    }
    if (!(go && evenPass() && (air() < 2 || c_.slot27 < 2))) return;
    flag(1);
    int32_t first = 0, f = 0;
    for (int k = 0; k < 2; ++k) {
        f = 0;
        // A force that is not small always takes this path. A small one takes it only when short
        // of points or when slot 27 is empty.
        bool large = s(27) < 1;
        if (!large) {
            const int32_t d = rb(120);
            large = B_ <= d + 200 || !S_;
        }
        if (large) {
            if (175 < B_ && B_ < 400) {
                f = s(27) != 0 ? s(27) : s(28);
            } else if (s(29) > 0 || s(31) > 0) {
                if (s(29) > 0) {
                    f = s(29);
                    if (B_ > 4000 && s(30) > 0) {
                        const int32_t d = rb(99);
                        // Slot 30 also needs more than two in the battalion count, and from year
                        // 81 on at least 6000 points.
                        if (d < 40 && c_.battalion > 2 && (Y_ < 81 || B_ > 5999)) f = s(30);
                    }
                }
                if (s(31) > 0 && B_ > 2500) {
                    const int32_t d = rb(99);
                    // Slot 31 is considered in the first round only, and is taken without luck
                    // when nothing has been counted yet.
                    if ((d < 50 || c_.slot27 == 0) && k == 0) {
                        f = s(31);
                        if (B_ > 5000 && s(32) > 0) {
                            const int32_t d2 = rb(99);
                            if (d2 < 40 && c_.battalion > 2 && (Y_ < 81 || B_ > 7999)) f = s(32);
                        }
                    }
                }
            }
        } else {
            f = s(27);
            if (B_ > 500 && s(28) > 0) {
                const int32_t d = rb(99);
                if (d < 45) f = s(28);
            }
            const int32_t d2 = rb(1400);
            if (d2 + 4000 < B_ && (s(29) > 0 || s(31) > 0)) {
                if (s(29) > 0) f = s(29);
                if (s(31) > 0) {
                    const int32_t d3 = rb(99);
                    if (d3 < 50) f = s(31);
                }
                if (s(29) == 0) f = s(31);
            }
        }
        // When no rule above chose, the first round falls back on slot 27 or 28 by budget, and the
        // second on slot 27 or the first round's formation.
        if (f == 0) {
            if (k == 0) {
                if (B_ > 350)
                    f = s(27);
                else if (B_ > 250)
                    f = s(28);
            } else {
                f = s(27) > 0 ? s(27) : first;
            }
        }
        if (isIrregular(E_)) {
            const int32_t d = rb(99);
            // Slots 29 and 30 are exempt while the count is at most 1. Other choices are dropped
            // 78 times in 99 against these enemies.
            const bool kept = f > 0 && (f == s(29) || f == s(30)) && c_.slot27 <= 1;
            if (d > 20 && !kept) f = 0;
        }
        if (f < 1) break;
        buy(f);
        ++c_.slot27;
        if (k == 0) first = f;
        if (k == 1) break;
        // A second purchase needs more than 5000 points plus a draw, in passes 0 to 5. Enemies 4,
        // 12 and 13 allow it from 2500 plus a draw, while the count is at most 2.
        const int32_t d4 = rb(5000);
        if (B_ > d4 + 5000 && p_ <= 5) continue;
        const int32_t d5 = rb(5000);
        if (!(B_ > d5 + 2500 && (E_ == 12 || E_ == 13 || E_ == 4) && c_.slot27 <= 2)) break;
    }
    if (c_.slot27 > 0) {
        const int32_t d = rb(1000);
        if (d + 2000 < B_ && s(33) > 0) {
            const int32_t d2 = rb(99);
            // 23 draws in 99 add one more purchase. A beach assault repeats the last choice
            // instead of taking slot 33.
            if (d2 > 75) {
                if (beachAssault()) {
                    buy(f);
                    ++c_.slot27;
                } else {
                    bool skip = false;
                    if (isIrregular(E_)) {
                        const int32_t d3 = rb(99);
                        skip = d3 < 80;
                    }
                    if (!skip) {
                        buy(s(33));
                        ++c_.slot27;
                    }
                }
            }
        }
    }
    flag(0);
}

void ComputerPurchase::slot29Extra() {
    if (!(s(29) > 0 && c_.slot27 < 3 && B_ > 4000 && air() == 0 && !S_ && evenPass())) return;
    const int32_t d = rb(99);
    if (d <= 50) return;
    buy(s(29));
    ++c_.slot27;
}

void ComputerPurchase::slot117Group() {
    const int32_t d = rb(350);
    if (!(d < B_ && (evenPass() || c_.battalion == 0) && s(121) <= B_)) return;
    const int32_t d2 = rb(100);
    // The chance in slot 122 matters only from the third purchase on and without TH_. Slot 126
    // stays the limit in every case.
    if (!((d2 < s(122) || c_.slot117 < 2 || TH_) && s(117) > 0 && c_.slot117 < s(126))) return;
    int32_t f = s(117);
    bool choose = !S_;
    if (!choose) {
        const int32_t d3 = rb(99);
        choose = d3 < 41 || s(120) < 1;
    }
    if (choose) {
        // Each pair is a slot and its chance, and a later success replaces an earlier one. With
        // the defaults, formation 16 replaces 8 in 60 draws of 100.
        const int pairs[3][2] = {{118, 123}, {119, 124}, {120, 125}};
        for (const auto& pr : pairs) {
            if (s(pr[0]) <= 0) continue;
            const int32_t d4 = rb(100);
            if (d4 < s(pr[1])) f = s(pr[0]);
        }
    } else {
        f = s(120);
    }
    buy(f);
    ++c_.slot117;
}

void ComputerPurchase::slot34Group() {
    // The chance falls as the count grows. With T_ at 2 the draw is 0 to 4, so a count of 0 passes
    // four times in five and a count of 4 does not pass.
    const int32_t d = rb(int64_t(T_) + 3);
    if (!(c_.slot34 < d && c_.slot34 < T_ + 4 && (evenPass() || S_ || TH_))) return;
    flag(1);
    int32_t f = 0;
    if (s(34) > 0) f = s(34);
    if (s(35) > 0) {
        const int32_t d2 = rb(100);
        if (d2 + 100 < B_) f = s(35);
    }
    if (s(35) > 0) {
        const int32_t d3 = rb(100);
        // The year serves as a percentage: in year 80 this passes 80 times in 100.
        if (d3 < Y_) {
            const int32_t d4 = rb(400);
            if (d4 + 100 < B_) f = s(35);
        }
    }
    bool big = s(87) >= 1;
    if (!big && s(35) > 0) {
        const int32_t d5 = rb(200);
        big = d5 + 400 < B_;
    }
    if (big) {
        const int32_t d6 = rb(99);
        if (d6 > 20) f = s(35);
        if (s(87) > 0 && B_ > 250) {
            const int32_t d7 = r1(3);
            if (d7 == 1) f = s(87);
        }
    }
    // Against these enemies slots 87 and 35 are dropped 78 times in 99, and slot 34 then steps in
    // 58 times in 99.
    if ((isIrregular(E_) || E_ == 23 || E_ == 86) && f > 0 && (f == s(87) || f == s(35))) {
        const int32_t d8 = rb(99);
        if (d8 > 20) {
            f = 0;
            if (s(34) > 0) {
                const int32_t d9 = rb(99);
                if (d9 > 40) f = s(34);
            }
        }
    }
    // Nothing is bought against these two enemies, but the count still rises.
    if (E_ == 22 || E_ == 72) f = 0;
    buy(f);
    ++c_.slot34;
    flag(0);
}

// Runs in every third pass from the first. It leaves the slot27 count alone, so only the points
// and the draws hold it back.
void ComputerPurchase::slot27Extra() {
    if (!(s(27) > 0 || s(28) > 0)) return;
    const int32_t d = rb(1000);
    if (!(d + 500 < B_ && p_ % 3 == 0)) return;
    flag(1);
    int32_t f = s(28);
    if (s(27) > 0) f = s(27);
    if (isIrregular(E_)) {
        const int32_t d2 = rb(99);
        if (d2 > 20) f = 0;
    }
    if (E_ == 22 || E_ == 72) f = 0;
    buy(f);
    flag(0);
}

void ComputerPurchase::fireSupport() {
    // Missions 0 and 3 always go on. The others need the chance in slot 36, or a count below 2
    // with more than 1000 points plus a draw.
    bool go = Mi_ == 0 || Mi_ == 3;
    if (!go) {
        const int32_t d = rb(100);
        go = d < s(36);
    }
    if (!go && c_.fireSupport < 2) {
        const int32_t d = rb(500);
        go = d + 1000 < B_;
    }
    if (!go) return;
    // The upgrade of a base choice: (Assault or one in `odds`), threshold below B, a 40-in-99 draw.
    auto upgrade = [&](int32_t& f, int slot, int threshold, int16_t odds, int minCount) {
        bool c = Mi_ == 0;
        if (!c) {
            const int32_t d = r1(odds);
            c = d == 1;
        }
        if (!(c && s(threshold) < B_ && s(slot) > 0)) return;
        const int32_t d2 = rb(99);
        if (d2 < 40 && c_.fireSupport > minCount) f = s(slot);
    };
    // The tests run in slot order and each success overwrites f, so the last one wins. A second
    // round is possible for mission 0 only.
    for (int cycle = 0; cycle < 2; ++cycle) {
        int32_t f = 0;
        if (s(37) > 0) {
            const int32_t d = rb(250);
            if (d + 600 < B_) f = s(37);
        }
        upgrade(f, 38, 39, 3, 2);
        if (s(40) > 0) {
            const int32_t d = rb(500);
            if (d + 1000 < B_) {
                const int32_t d2 = rb(99);
                if (d2 < 40) f = s(40);
            }
        }
        // A least count of -1 means no earlier purchase is needed.
        upgrade(f, 41, 42, 4, -1);
        if (s(43) > 0) {
            const int32_t d = rb(500);
            if (d + 1300 < B_) {
                const int32_t d2 = rb(99);
                if (d2 < 20 && Mi_ != 1 && c_.fireSupport > 3) f = s(43);
            }
        }
        upgrade(f, 44, 45, 4, -1);
        if (s(46) > 0) {
            const int32_t d = rb(500);
            if (d + 1800 < B_) {
                const int32_t d2 = rb(99);
                if (d2 < 30 && c_.fireSupport > 1) f = s(46);
            }
        }
        upgrade(f, 47, 48, 4, -1);
        if (s(56) > 0 && s(57) < B_) {
            const int32_t d = rb(100);
            if (d < s(58) && c_.specials < 4) f = s(56);
        }
        if ((s(49) > 0 || s(51) > 0) && s(53) > 0 && c_.specials < 3) {
            const int32_t d = rb(100);
            if (d < s(53)) {
                if (s(49) > 0 && s(50) < B_) f = s(49);
                if (s(51) > 0 && s(52) < B_) f = s(51);
                // When slot 51 was picked and slot 49 is affordable too, the choice goes back to
                // slot 49 in 40 draws of 99.
                if (f == s(51) && s(49) > 0 && s(50) < B_) {
                    const int32_t d2 = rb(99);
                    if (d2 < 40) f = s(49);
                }
            }
        }
        // Compares formation numbers, not slots, so a formation that also stands in another slot
        // counts as special too.
        auto special = [&](int32_t g) { return g > 0 && (g == s(56) || g == s(51) || g == s(49)); };
        if (TH_) {
            const int32_t d = rb(99);
            if (d > 66 && !gWideRiver && !gBeach && !special(f)) f = 0;
        }
        // A beach assault replaces whatever was chosen above. With 200 in slot 54 and 3 in slot 55
        // it buys one of 200 to 202.
        if (beachAssault()) {
            if (s(54) == 0)
                f = s(90) > 0 ? s(90) : 0;
            else if (s(55) < 1)
                f = s(54);
            else {
                const int32_t d = rb(s(55));
                f = s(54) + d;
            }
        }
        buy(f);
        ++c_.fireSupport;
        if (special(f)) ++c_.specials;
        // The first three counted purchases may bring slot 108 or, one time in four, slot 109.
        // After the first only the points matter; after the next two the chance in slot 110 must
        // also come up.
        if (c_.fireSupport >= 1 && c_.fireSupport <= 3) {
            const int32_t d = rb(200);
            if (d + 200 < B_) {
                const int32_t d2 = rb(100);
                if (d2 < s(110) || c_.fireSupport == 1) {
                    int32_t g = s(108);
                    if (s(109) > 0) {
                        const int32_t d3 = r1(4);
                        if (d3 == 1) g = s(109);
                    }
                    buy(g);
                }
            }
        }
        if (cycle == 1 || Mi_ != 0) return;
        const int32_t d = rb(1600);
        if (!(B_ > d + 1600)) return;
        const int32_t d2 = r1(2);
        if (!(d2 == 1 && c_.fireSupport <= 3)) return;
    }
}

void ComputerPurchase::airStage() {
    for (int cycle = 0; cycle < 2; ++cycle) {
        if (air() <= 0) return;
        const int32_t d = rb(500);
        if (!(d + 750 < B_)) return;
        int32_t f = 0;
        bool heavy = false;
        // The slot 113 choice is for the run's first air purchase. It needs air control above 3,
        // more than 1750 points plus a draw, and 33 draws in 99.
        if (c_.air == 0 && s(113) > 0 && cycle == 0) {
            const int32_t d2 = rb(99);
            if (d2 < 33) {
                const int32_t d3 = rb(3000);
                if (d3 + 1750 < B_ && air() > 3) {
                    heavy = true;
                    f = s(113);
                    if (isAirSpecialEnemy(E_)) {
                        f = s(111);
                        if (s(112) > 0) {
                            const int32_t d4 = rb(99);
                            if (d4 > 25) f = s(112);
                        }
                    }
                }
            }
        }
        if (!heavy) {
            bool light = s(111) < 1;
            if (!light) {
                const int32_t d2 = rb(1000);
                // Between 2000 and 2999 points the draw decides. This path can buy slot 112 only,
                // or nothing.
                light = B_ <= d2 + 2000;
            }
            if (light) {
                if (s(112) > 0) {
                    const int32_t d3 = rb(1000);
                    if (d3 + 1750 < B_) f = s(112);
                }
            } else {
                f = s(111);
                const int32_t d3 = rb(100);
                if (d3 < s(114) && c_.air > 0) {
                    const int32_t d4 = rb(99);
                    if (d4 < 33 && s(112) > 0) f = s(112);
                }
                if (s(112) > 0 && f != s(112) && Y_ > 79) {
                    const int32_t d5 = rb(10);
                    // From year 80 on, a visibility of 10 or less always gets to the next draw and
                    // one of 20 or more does not.
                    if (vis_ <= d5 + 10) {
                        const int32_t d6 = rb(99);
                        if (d6 > 50) f = s(112);
                    }
                }
                if (isLateAirEnemy(E_) && s(112) > 0 && Y_ > 67) {
                    const int32_t d7 = rb(99);
                    if (d7 > 66) f = s(112);
                }
            }
        }
        buy(f);
        ++c_.air;
        // Each air purchase weighs as three in the slot27 count, which slot27Group and slot29Extra
        // test.
        c_.slot27 += 3;

        if (air() > 4) {
            const int32_t d2 = rb(2500);
            // A large package: one formation and three of slot 111, for 6000 points plus a draw
            // and a visibility of 40 or more. It ends the stage, with five air purchases counted
            // in this call.
            if (d2 + 6000 <= B_ && vis_ > 39 && cycle == 0) {
                const int32_t d3 = rb(99);
                if (d3 < 26) {
                    int32_t g = s(113) < 1 ? s(111) : s(113);
                    if (isAirSpecialEnemy(E_)) {
                        g = s(111);
                        if (s(112) > 0) {
                            const int32_t d4 = rb(99);
                            if (d4 > 25) g = s(112);
                        }
                    }
                    buy(g);
                    ++c_.air;
                    c_.slot27 += 3;
                    for (int k = 0; k < 3; ++k) {
                        buy(s(111));
                        ++c_.air;
                        c_.slot27 += 3;
                    }
                    return;
                }
            }
        }
        bool again = false;
        if (B_ >= 1501) {
            // From 1501 points a second round comes 65 times in 99, and from 2501 in any case.
            const int32_t d2 = rb(99);
            again = d2 >= 34;
        }
        if (!again) again = B_ >= 2501;
        if (!again) return;
    }
}

void ComputerPurchase::lineExtra() {
    bool go = false;
    if (501 <= B_ && B_ <= 1199 && n_ <= 2) {
        const int32_t d = rb(99);
        // With few points and n_ at most 2, an urban map always qualifies, while other maps need
        // year 66 or later and 18 draws in 99.
        go = (d >= 81 && Y_ >= 66) || gUrbanMap;
    }
    if (!go) go = isIrregularLineEnemy(E_);
    if (!go) go = E_ == 50 && B_ > 500 && n_ < 3 && evenPass();
    if (!go) return;
    flag(1);
    // Passing false skips the availability test, so any formation above 0 can be bought.
    buy(groupChoice(1, 0, false));
    flag(0);
}

void ComputerPurchase::battalionStage() {
    const int32_t d = rb(200);
    if (!(d + s(60) <= B_)) return;
    for (int k = 0; k < 2; ++k) {
        // The budget in slot 65 is waived above 6000 points.
        if (s(64) < 1 || (B_ < s(65) && B_ < 6001)) return;
        int32_t f = s(64);
        // Each triple is a formation slot, its budget slot and its chance slot. A later success
        // replaces an earlier one.
        const int triples[2][3] = {{66, 67, 68}, {69, 70, 71}};
        for (const auto& tr : triples) {
            if (!(s(tr[0]) > 0 && s(tr[1]) <= B_)) continue;
            const int32_t d2 = rb(99);
            if (d2 < s(tr[2])) f = s(tr[0]);
        }
        if (s(72) > 0 && s(73) <= B_) {
            const int32_t d2 = rb(100);
            if (d2 < s(74) && B_ > 2500) {
                bool ok = true;
                if (gUrbanMap) {
                    const int32_t d3 = rb(99);
                    // On an urban map slot 72 needs twice its budget and 21 draws in 99.
                    ok = d3 <= 20 && B_ > 2 * int64_t(s(73));
                }
                if (ok) {
                    f = s(72);
                    const int more[2][3] = {{75, 76, 77}, {78, 79, 80}};
                    for (const auto& tr : more) {
                        if (!(s(tr[0]) > 0 && s(tr[1]) <= B_)) continue;
                        const int32_t d4 = rb(99);
                        if (d4 < s(tr[2])) f = s(tr[0]);
                    }
                }
            }
        }
        buy(f);
        ++c_.battalion;
        // Each of these purchases brings its own crossing when attacking over a wide river outside
        // winter.
        if (gWideRiver && attacking() && !winter_) buyRiverCrossing();
        if (k == 1) return;
        bool next = false;
        if (TH_ && s(65) < B_) {
            const int32_t d2 = r1(3);
            next = d2 > 1;
        }
        // With 300 in slot 65 this needs 2 * 300 + 1250 = 1850 points. It applies only right after
        // the second or third purchase of the run.
        if (!next && s(64) > 0 && (B_ >= 2 * int64_t(s(65)) + 1250 || B_ >= 3751) &&
            (c_.battalion == 2 || c_.battalion == 3)) {
            const int32_t d2 = rb(99);
            next = d2 >= 34;
        }
        if (!next) return;
    }
}

void ComputerPurchase::beachExtra() {
    if (!(beachAssault() && B_ > 2500 && evenPass() && c_.beachExtra < 4)) return;
    int32_t f = s(143);
    if (s(144) > 0) {
        const int32_t d = rb(99);
        if (d > 50) f = s(144);
    }
    buy(f);
    ++c_.beachExtra;
}

void ComputerPurchase::slot81Group() {
    const int32_t d = rb(6);
    // With T_ at 2 the ceiling is drawn anew each pass between 3 and 8.
    if (!(c_.slot81 < d + T_ + 1)) return;
    bool go = p_ % 3 == 0;
    if (!go && TH_ && c_.slot81 < 2) {
        const int32_t d2 = rb(99);
        go = d2 > 66;
    }
    if (!go) return;
    const int32_t d3 = rb(750);
    if (!(d3 < B_)) return;
    for (int cycle = 0; cycle < 2; ++cycle) {
        if (holding()) flag(1);
        bool line = !S_;
        if (!line) {
            const int32_t d4 = r1(3);
            // A small force takes the slot 81 path one time in three, and then only from 1500
            // points, like any other.
            line = d4 < 2;
        }
        int32_t f = 0;
        if (line && B_ > 1499) {
            f = s(81);
            if (s(82) > 0) {
                const int32_t d5 = rb(99);
                if (d5 < s(83)) f = s(82);
            }
            if (c_.slot81 < 2 && s(85) <= B_ && s(84) > 0) {
                const int32_t d6 = rb(99);
                if (d6 < s(86)) f = s(84);
            }
        } else {
            f = s(35);
            const int32_t d5 = r1(3);
            if (d5 > 2 && B_ > 200 && s(87) > 0) f = s(87);
        }
        if (f == 0 && s(34) > 0 && B_ > 250) {
            const int32_t d7 = rb(99);
            if (d7 > 50) f = s(34);
        }
        buy(f);
        ++c_.slot81;
        // Only TH_ allows a second round, with more than 1000 points plus a draw and a
        // one-in-three chance.
        if (cycle == 1 || !TH_) break;
        const int32_t d8 = rb(2000);
        if (!(B_ > d8 + 1000)) break;
        const int32_t d9 = r1(3);
        if (d9 != 1) break;
    }
    flag(0);
}

void ComputerPurchase::assaultStage() {
    // Slot 21 is the limit for the whole run, 4 in the defaults. A small force is let in only on a
    // beach map.
    if (!(Mi_ == 0 && (!S_ || gBeach) && c_.assault < s(21))) return;
    const int32_t d = rb(250);
    if (!(d + 750 < B_)) return;
    int32_t f = 0;
    if (s(19) > 0) f = s(19);
    if (s(20) > 0) {
        const int32_t d2 = rb(99);
        if (d2 < 50) f = s(20);
    }
    buy(f);
    ++c_.assault;
    if (s(145) > 0) {
        const int32_t d3 = rb(99);
        if (d3 < 20 && evenPass() && B_ > 1000) buy(s(145));
    }
}

void ComputerPurchase::recceStage() {
    const int32_t d = rb(int64_t(T_) + 4);
    // With T_ at 0 the draw is 0 to 3, so a count of 2 passes one time in four.
    if (!(d > c_.recce)) return;
    bool go = Mi_ != 0;
    if (!go) {
        const int32_t d2 = rb(3);
        go = d2 == 1;
    }
    if (!(go && evenPass() && B_ >= 76)) return;
    // Slot 90 stays the choice unless a test below replaces it.
    int32_t f = s(90);
    bool large = false;
    if (!S_ && B_ >= 500) {
        const int32_t d2 = rb(99);
        large = d2 <= 50;
    }
    if (large) {
        bool done = false;
        if (s(100) >= 1 && B_ >= s(101)) {
            const int32_t d3 = rb(99);
            // 38 draws in 99 take slot 100, and the other choices of this path are then skipped.
            if (d3 >= 61) {
                done = true;
                f = s(100);
                if (s(102) > 0) {
                    const int32_t d4 = rb(100);
                    if (d4 < s(103)) f = s(102);
                }
            }
        }
        if (!done) {
            if (s(94) >= 1 && B_ >= 501) {
                f = s(94);
                if (s(96) > 0) {
                    const int32_t d3 = r1(3);
                    if (d3 == 1) f = s(96);
                }
                // Slots 95 and 97 are only for the first two counted purchases, with more than
                // 1000 points.
                if (B_ > 1000 && c_.recce < 2) {
                    const int32_t d4 = r1(3);
                    if (d4 == 1 && s(95) > 0) {
                        f = s(95);
                        if (s(97) > 0) {
                            const int32_t d5 = r1(2);
                            if (d5 == 1) f = s(97);
                        }
                    }
                }
            } else {
                if (s(98) > 0 && B_ > 400) {
                    const int32_t d3 = r1(3);
                    if (d3 == 1) f = s(98);
                }
                if (B_ > 1500 && s(99) > 0) {
                    const int32_t d4 = r1(3);
                    if (d4 == 1 && c_.fireSupport < 4) f = s(99);
                }
            }
        }
    } else {
        if (B_ > 200) {
            const int32_t d3 = r1(2);
            if (d3 == 1 && s(92) > 0) f = s(92);
        }
        if (B_ > 600) {
            const int32_t d4 = rb(99);
            if (d4 > 75 && s(98) > 0) f = s(98);
        }
        if (B_ > 800) {
            const int32_t d5 = r1(4);
            if (d5 == 1 && c_.recce < 3) {
                // Each pair is a slot and the number the draw must beat: slot 91 succeeds 58 times
                // in 99, slot 93 38 times and slot 99 28 times. The last success wins.
                const int pairs[3][2] = {{91, 40}, {93, 60}, {99, 70}};
                for (const auto& pr : pairs) {
                    if (s(pr[0]) <= 0) continue;
                    const int32_t d6 = rb(99);
                    if (d6 > pr[1]) f = s(pr[0]);
                }
            }
        }
    }
    if (TH_) {
        const int32_t d7 = rb(99);
        if (d7 > 66 && !gWideRiver && !gBeach) f = 0;
    }
    buy(f);
    ++c_.recce;
}

void ComputerPurchase::lowBudgetExtra() {
    const int32_t d = rb(99);
    if (d >= 15) return;
    bool go = defending();
    if (!go) {
        const int32_t d2 = rb(99);
        go = d2 > 70;
    }
    // Needs every third pass, and a small force or fewer than 126 points.
    if (!(go && (S_ || B_ < 126) && p_ % 3 == 0)) return;
    int32_t f = s(115);
    if (s(116) > 0) {
        const int32_t d3 = r1(2);
        if (d3 == 1) f = s(116);
    }
    if (TH_) {
        const int32_t d4 = rb(99);
        if (d4 > 40) f = 0;
    }
    buy(f);
    ++c_.lowBudget;
}

void ComputerPurchase::slot127Group() {
    if (!(attacking() && !gBeach && !gWideRiver && c_.slot127 < s(139) && evenPass())) return;
    int32_t f = 0;
    if (!S_) {
        if (s(129) <= B_) {
            f = s(127);
            const int32_t d = rb(99);
            if (d > 66 && s(128) > 0) f = s(128);
        }
        // Slot 130 and its partner 131 are for the first two purchases of this stage, and replace
        // slot 127 or 128.
        if (s(132) <= B_ && c_.slot127 < 2 && s(130) > 0) {
            f = s(130);
            const int32_t d = rb(99);
            if (d < 66) f = s(131);
        }
        if (s(135) > 0 && s(136) <= B_ && air() > s(137)) {
            const int32_t d = rb(99);
            // Slots 137 and 138 are levels of air control, the first to be passed and the second
            // to be at least reached.
            if (d > 50 && air() >= s(138)) f = s(135);
        }
    } else {
        flag(1);
        f = s(133);
        if (B_ > 500 && s(134) > 0) {
            const int32_t d = rb(99);
            if (d > 60) {
                // Slot 133 is bought with the flag at 1, but slot 134 with it at 0.
                flag(0);
                f = s(134);
            }
        }
    }
    buy(f);
    ++c_.slot127;
    flag(0);
}

// The order of stages matters, since each one spends from the same points and reads counts that
// earlier ones raised.
void ComputerPurchase::run() {
    prepare();
    while (true) {
        defenderObstacles();
        defenderLine();
        furtherObstacles();
        firstPassFormation();
        bool runMain = n_ == 0;
        if (!runMain) {
            const int32_t d = rb(100);
            // After the first pass the main trio runs 60 times in 100, and always once n_ exceeds
            // slot 0.
            runMain = d < 60 || n_ > s(0);
        }
        if (runMain) {
            mainStage();
            airLifted();
            missionFormation();
        }
        defenderExtra();
        slot27Group();
        slot29Extra();
        slot117Group();
        slot34Group();
        slot27Extra();
        fireSupport();
        airStage();
        lineExtra();
        battalionStage();
        beachExtra();
        slot81Group();
        if (gWideRiver && attacking() && c_.battalion > 2 && B_ > 300 && !S_ && !winter_) buyRiverCrossing();
        assaultStage();
        recceStage();
        lowBudgetExtra();
        slot127Group();
        if (gWideRiver && attacking() && !winter_) {
            const int32_t d = rb(100);
            if (d + 300 < B_) buyRiverCrossing();
        }
        {
            const int32_t d = rb(250);
            // The last points go here: below 200 always, up to 449 by the draw. Later tests
            // overwrite earlier ones, so above 40 points slot 8 wins 73 times in 99.
            if (B_ <= d + 200) {
                int32_t f = s(142);
                if (s(133) > 0) {
                    const int32_t d2 = rb(99);
                    if (d2 > 50) f = s(133);
                }
                if (s(34) > 0) {
                    const int32_t d3 = rb(99);
                    if ((d3 > 66 || TH_) && B_ > 10) f = s(34);
                }
                if (B_ > 40) {
                    const int32_t d4 = rb(99);
                    if (d4 > 25) f = s(8);
                }
                buy(f);
            }
        }
        // Every pass costs a point, so a side that finds nothing to buy still comes to an end.
        if (gSpent < UINT16_MAX) ++gSpent;
        recompute();
        ++p_;
        // B_ can fall below 0, because a purchase is not held to the points left. The unit limit
        // is tested only between passes, so one pass may go past U_.
        if (B_ <= 0 || countUnits(side_) >= U_ || gUnitCount >= 1000 || p_ >= kMaxPasses) break;
    }
    flag(0);
}

} // namespace

void buyComputerForce(int16_t side, int16_t nation) {
    // The side indexes two-entry arrays and 1 - side gives the enemy, so other values must stop
    // here.
    if (side < 0 || side > 1) return;
    // A new object for each call starts the counts and the pass number from 0.
    ComputerPurchase(side, nation).run();
}
