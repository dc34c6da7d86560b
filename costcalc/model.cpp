/*
 * Prices the named units of an order-of-battle image and leaves the results as text in grids. A
 * run first works out values for the weapons, then takes the units one by one: the unit class
 * picks a calculator, which adds up component costs and ammunition, and ProcessUnit applies class
 * extras, the class scale, the multiplier and the final limits. The weapon table must be built
 * before a unit is priced, because ammunition and infantry extras read its cells back. Unit and
 * weapon fields are read from the image bytes at each use.
 */
#include "costcalc/model.h"

#include <algorithm>
#include <cmath>

#include "costcalc/classes.h"
#include "costcalc/exact.h"
#include "costcalc/scaleset.h"
#include "state/oob_layout.h"
#include "platform/win/profile.h"

namespace costcalc {
namespace {

using namespace oobl;

std::string str(int v) {
    return std::to_string(v);
}

// Stops at the first zero byte or after kNameLen bytes, so a name that fills its whole field needs
// no terminator.
std::string nameAt(const uint8_t* p) {
    std::string s;
    for (uint32_t i = 0; i < kNameLen && p[i]; ++i)
        s.push_back(static_cast<char>(p[i]));
    return s;
}

// The cast to unsigned char makes bytes above 127 count as visible characters instead of negative
// ones. An empty name is blank too.
bool blankName(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// These weapon classes get accuracy surcharges in the HE, HEAT, AP and sabot formulas of
// BuildWeaponValueTable.
bool isGuided(int c) {
    return c == 12 || c == 13 || c == 16 || c == 17 || c == 20 || c == 21;
}
bool isFlame(int c) {
    return c == 8 || c == 9 || c == 18;
}

// Multipliers of the HE values by weapon class.
double heClassFactor(int c, double v) {
    if (isFlame(c) || c == 14) return v * 6;
    if (c == 15) return v * 7;
    return v;
}

// Text that is not a strict integer reads as 0, which the infantry extras take as "no special
// weapon".
int intCell(const std::string& text) {
    int32_t v = 0;
    return winParseStrictInt(text, &v) ? v : 0;
}

} // namespace

CostModel::CostModel() = default;

// ---- fields

int CostModel::unitByte(uint32_t column, int unit, int width, int k) const {
    // A column holds `width` bytes per unit, one unit after another: with width 2, unit 5 and k =
    // 1 the byte is at column + 11. Without an image or for a unit out of range the result is 0. k
    // is not checked, so callers must keep it below width.
    if (!image || unit < 0 || unit >= kUnitEntries) return 0;
    return image[column + static_cast<uint32_t>(width * unit + k)];
}

int CostModel::weaponByte(uint32_t column, int weapon, int width, int k) const {
    if (!image || weapon < 0 || weapon >= kWeaponEntries) return 0;
    return image[column + static_cast<uint32_t>(width * weapon + k)];
}

std::string CostModel::unitName(int unit) const {
    // With no image the name is empty, so IsUnitSlotUnused reports the slot as unused and a run
    // prices nothing.
    if (!image || unit < 0 || unit >= kUnitEntries) return "";
    return nameAt(image + at(kUnitName, kNameLen, unit));
}

std::string CostModel::weaponName(int weapon) const {
    if (!image || weapon < 0 || weapon >= kWeaponEntries) return "";
    return nameAt(image + at(kWpnName, kNameLen, weapon));
}

bool CostModel::IsUnitSlotUnused(int unit) const {
    return blankName(unitName(unit));
}
bool CostModel::IsWeaponSlotUnused(int weapon) const {
    return blankName(weaponName(weapon));
}

// Only a scale the grid can hold counts; anything else prices as 0, like a cell that is no number.
int CostModel::ClassScale(int unitClass) const {
    int v = 0;
    return parseScale(scales.cell(2, unitClass), &v) ? v : 0;
}
// Looks up the scale from the unit's class byte in the image. It is read anew by each cost
// component, so the scales grid must not change while a unit is being priced.
int CostModel::scaleOf(int unit) const {
    return ClassScale(unitByte(kUnitClass, unit));
}
int CostModel::MoveClassOfUnitClass(int unitClass) const {
    return moveClassOfUnitClass(unitClass, ww2File);
}
bool CostModel::IsInfantryClass(int unitClass) const {
    return isInfantryClass(unitClass);
}

// Callers build the text even when tracing is off; only the writing is skipped.
void CostModel::WriteDebugLine(const std::string& text) {
    if (debugText) trace_.line(text);
}

// Puts the default scale back, so an edited scale in this row is lost. Column 2 is the one
// ClassScale reads.
void CostModel::InitScaleRow(int c) {
    scales.setCell(0, c, str(c));
    scales.setCell(1, c, classNameOf(c, ww2File));
    scales.setCell(2, c, str(kDefaultScale));
}

void CostModel::InitAllScaleRows() {
    for (int c = 0; c < kScaleRows; ++c)
        InitScaleRow(c);
}

// ---- the run

void CostModel::RecalculateAllUnits() {
    if (debugText) trace_.open(traceFilePath);
    WriteDebugLine("== Start Run ==");
    // Has to come before the unit loop: shownCost and InfantryWeaponSlotExtras take their figures
    // from the text in wpns.
    BuildWeaponValueTable();
    for (int r = 0; r < kCostRows; ++r)
        for (int c = 0; c <= kColClass; ++c)
            costs.setCell(c, r, "");
    static const char* const heads[kCostCols] = {
        "ID",    "Name",           "Base",           "Ammo",  "Cost",  "Extras",
        "Total", "*Scaled Value*", "Old OOB Points", "Class", "Nation"};
    for (int c = 0; c < kCostCols; ++c)
        costs.setCell(c, 0, heads[c]);
    // Counting starts at 1 because row 0 of the grid holds the headings.
    for (int i = 1; i <= kMaxUnit; ++i) {
        costs.setCell(kColId, i, str(i));
        costs.setCell(kColName, i, unitName(i));
        // An unused slot keeps its number but has its name replaced, and it skips ProcessUnit, so
        // its cost and total cells stay blank.
        if (IsUnitSlotUnused(i)) {
            costs.setCell(kColBase, i, "0");
            costs.setCell(kColName, i, "UNUSED");
            costs.setCell(kColOldPoints, i, "0");
            costs.setCell(kColClass, i, "");
            costs.setCell(kColNation, i, "");
        } else {
            ProcessUnit(i, unitByte(kUnitClass, i));
        }
    }
    WriteDebugLine("== End Run ==");
    trace_.close();
}

// Reads the multiplier from its text, falling back to 1 when the text is no number, and raises
// anything below 0.05, including zero and negatives. The value used is written back as text, so
// the next unit reads the normalised form. A raised value shows as "0.0500000007450581", the
// single nearest 0.05; it is slightly above 0.05, so the test leaves it alone next time.
float CostModel::TakeMultiplier() {
    Ext e;
    float m = 1.0f;
    if (extParse(multiplierText, &e)) {
        m = extToFloat(e);
        if (!std::isfinite(m)) m = 1.0f; // beyond single precision: not a usable number
    }
    if (static_cast<double>(m) < 0.05) m = static_cast<float>(0.05);
    multiplier = m;
    multiplierText = formatGeneral(static_cast<double>(m));
    return m;
}

// Prices one unit, fills its row in costs and returns the final points. cls must match the unit's
// class byte, because the calculators look up the class and scale from the image themselves. Costs
// are built at the size of S and brought back down by the division by S near the end.
int CostModel::ProcessUnit(int unit, int cls) {
    const int S = ClassScale(cls);
    const bool sizeZero = unitByte(kUnitSize, unit) == 0;
    WriteDebugLine(" ");
    WriteDebugLine(std::string(ww2File ? "WW2" : "ZEV") + " >>>>> Process unit " + str(unit) + " - " +
                   unitName(unit));
    // The stored cost is a 16-bit word with the low byte first: bytes 44 and 1 give 44 + 256 =
    // 300.
    costs.setCell(kColOldPoints, unit,
                  str(unitByte(kUnitCost, unit, kWord, 0) + 256 * unitByte(kUnitCost, unit, kWord, 1)));
    costs.setCell(kColClass, unit, classNameOf(cls, ww2File));
    costs.setCell(kColNation, unit, str(unitByte(kUnitNation, unit)));

    int cost = 0;
    switch (calculatorFor(cls, ww2File)) {
    case Calculator::Mortar:
        cost = CalcMortar(unit);
        break;
    case Calculator::AAA:
        cost = CalcAAA(unit);
        break;
    case Calculator::OnMapArty:
        cost = CalcOnMapArty(unit);
        break;
    case Calculator::OffMapArty:
        cost = CalcOFFMapArty(unit);
        break;
    case Calculator::StrikePlane:
        cost = CalcStrikePlane(unit);
        if (!ww2File && cls == 214) cost = truncMul(cost, 1.1);
        break;
    case Calculator::TransportPlane:
        cost = CalcTransportPlane(unit);
        break;
    case Calculator::Spotter:
        cost = CalcSpotter(unit);
        break;
    case Calculator::Helicopter:
        cost = CalcHelicopter(unit);
        break;
    case Calculator::Others:
        cost = Calcothers(unit);
        break;
    }

    int extras = 0;
    if (const ClassExtra* x = classExtraFor(cls, ww2File)) {
        // A class extra goes into both sums, so it counts twice in the total: with k = 3 and S =
        // 10 the cost and the extras each grow by 30 and the total by 60.
        cost += x->k * S;
        extras += x->k * S;
        WriteDebugLine(x->trace);
    }
    if (isFortClass(cls, ww2File)) {
        // The reduction comes after the class extra, so it also shrinks the part already added to
        // cost, while extras keeps its full amount. A cost of 300 becomes 199, since 199.998 is
        // truncated.
        cost = truncMul(cost, 0.66666);
        WriteDebugLine("fort - cost is 2/3");
    } else if (isEliteClass(cls, ww2File)) {
        cost += 2 * S;
        extras += 2 * S;
        WriteDebugLine(ww2File ? "Extras for elite infantry/cavalry" : "Extras for elite infantry");
    }
    if (isScoutClass(cls) && sizeZero) {
        cost += S;
        extras += S;
        WriteDebugLine("Extras for size 0 scouts");
    }
    // Added to extras alone, so unlike the class extras above it counts once in the total.
    extras += InfantryWeaponSlotExtras(unit);
    // These overrides must stay after the other adjustments, because they replace whatever was
    // added before. The base and ammo cells keep the figures the calculator wrote.
    if (cls == 42 || cls == 54) {
        cost = 0;
        extras = 0;
        WriteDebugLine(ww2File ? "Extras -crews and assault rafts are zero cost"
                               : "Extras -crews and assault boats are zero cost");
    } else if (cls == 55) {
        // Multiplied by S so that the division below brings it back to 50 before the multiplier is
        // applied.
        cost = 50 * S;
        extras = 0;
        WriteDebugLine("Extras - HQ always costs 50");
    }
    costs.setCell(kColCost, unit, str(cost));
    costs.setCell(kColExtras, unit, str(extras));
    const int total = cost + extras;
    costs.setCell(kColTotal, unit, str(total));

    // A scale of 0 prices nothing rather than dividing by it.
    const int scaled = S != 0 ? total / S : 0;

    // The division by S has already dropped the remainder, and the multiplier's result is rounded
    // up: a total of 1234 with S = 10 gives 123, and a multiplier of 1.5 makes that 184.5, so 185
    // points.
    const float m = TakeMultiplier();
    const double product = extToDouble(extMul(extFromInt(scaled), extFromDouble(static_cast<double>(m))));
    const double up = std::ceil(product);
    // Limits the value while it is still a double, because casting one outside the int range is
    // undefined. kMaxCost + 1 keeps an excessive price above the cap, so the capping branch below
    // still runs and traces it.
    int points = up > kMaxCost ? kMaxCost + 1 : (up < -1e9 ? -1000000000 : static_cast<int>(up));
    // A unit costs at least 2 points, even with a scale of 0; only the zero-cost classes 42 and 54
    // may stay at 0.
    if (points < 2 && cls != 42 && cls != 54) points = 2;
    if (points > kMaxCost) {
        points = kMaxCost;
        WriteDebugLine("Cost capped to MAX_COST of " + str(kMaxCost));
    }
    costs.setCell(kColScaled, unit, str(points));
    return points;
}

// ---- the weapon value table

void CostModel::BuildWeaponValueTable() {
    // Wipes the results of an earlier run. The code column is reset to "0" rather than blank, so
    // it holds a number in each row until the headings go in.
    for (int r = 0; r < kWeaponEntries; ++r) {
        for (int c = 0; c < kWColSCode; ++c)
            wpns.setCell(c, r, "");
        wpns.setCell(kWColSCode, r, "0");
    }
    static const char* const heads[kWpnCols] = {
        "ID", "Name", "On map HE", "Off map HE", "AP Value", "Sabot Value", "HEAT Value", "Special", "SCode"};
    for (int c = 0; c < kWpnCols; ++c)
        wpns.setCell(c, 0, heads[c]);
    const Ext kHe = extKHe();
    const Ext kAp = extKAp();
    for (int w = 1; w <= kMaxWeapon; ++w) {
        // Number and name stay blank for an unused slot, but its values are set to "0" so that
        // they still parse as numbers.
        if (IsWeaponSlotUnused(w)) {
            for (int c = kWColOnHe; c <= kWColHeat; ++c)
                wpns.setCell(c, w, "0");
            wpns.setCell(kWColSpecial, w, "");
            wpns.setCell(kWColSCode, w, "0");
            continue;
        }
        const int C = weaponByte(kWpnClass, w);
        const int A = weaponByte(kWpnAccuracy, w);
        const int W = weaponByte(kWpnWarhead, w);
        const int Ph = weaponByte(kWpnPen, w, kWpnPenW, 0);
        const int Pa = weaponByte(kWpnPen, w, kWpnPenW, 1);
        const int Kh = weaponByte(kWpnKill, w, kWpnKillW, 0);
        const int R = weaponByte(kWpnRange, w);
        const int Rs = weaponByte(kWpnSabotRange, w);
        const int Ps = weaponByte(kWpnSabotPen, w);
        const int Pt = weaponByte(kWpnHeatPen, w);
        const std::string name = weaponName(w);
        wpns.setCell(kWColId, w, str(w));
        wpns.setCell(kWColName, w, name);
        WriteDebugLine("weapon " + str(w) + " -> " + name);
        WriteDebugLine("accuracy= " + str(A));
        WriteDebugLine("hepen= " + str(Ph));
        WriteDebugLine("APpen= " + str(Pa));
        WriteDebugLine("warhead= " + str(W));
        WriteDebugLine("hekill = " + str(Kh));

        // HE value over a range: the on-map range is capped and stretched, the off-map one is not.
        auto heValue = [&](int range) {
            // The basic sum grows with range: Ph = 5, Kh = 4, W = 2 and range 100 give (5 + 12 +
            // 2) * 100 = 1900, which ends as 1900 / 2500 = 0.76 for a class without surcharges.
            double v = static_cast<double>((Ph + 3 * Kh + 2 * (W - 1)) * range);
            // Keeps a weapon with no range or a negative sum from getting a zero or negative HE
            // value.
            if (v < 1) v = 1;
            if (isGuided(C)) v += 500.0 * A;
            if (C == 12) v += 1000.0 * range + 1000.0 * A + 1500.0 * Kh + 2000.0 * Ph;
            // The class factor comes last, so it multiplies the accuracy surcharges as well as the
            // basic sum.
            v = heClassFactor(C, v);
            return mulToDouble(v, kHe);
        };

        double onHe = 0;
        if (Kh != 0) {
            int r1 = R;
            // Class 12 escapes the cap. For the others a range of 150 or more becomes 187, since
            // 150 * 1.25 = 187.5 is truncated.
            if (r1 > 150 && C != 12) r1 = 150;
            r1 = truncMul(r1, 1.25);
            onHe = heValue(r1);
        }
        wpns.setCell(kWColOnHe, w, formatGeneral(onHe));

        int Ro = R;
        // For a weapon with an HE kill value, range beyond 199 counts twice: 210 becomes 210 + 11
        // = 221. The HEAT and AP formulas below use this Ro as well, not the plain range.
        if (Kh > 0) Ro = R + (R > 199 ? R - 199 : 0);
        const double offHe = Kh != 0 ? heValue(Ro) : 0.0;
        wpns.setCell(kWColOffHe, w, formatGeneral(offHe));

        int heat = 0;
        if (Pt != 0) {
            // Worked in whole numbers: A = 10, Pt = 20, Ro = 50 and W = 3 give 50 + 5000 + 6 =
            // 5056, and 5056 / 1500 leaves 3. A small result may become 0, but shownCost still
            // charges at least 1 when there are rounds.
            int h = 5 * A + 5 * Pt * Ro + 2 * W;
            if (isGuided(C)) h += 2000 * A;
            // The factors for classes 20 and 21 are applied before the long-range addition, so
            // that addition is not multiplied.
            if (C == 20) h = truncMul(h, 1.5);
            if (C == 21) h = truncMul(h, 1.25);
            if (Ro > 100) {
                h += (Ro - 100) * 2250;
                WriteDebugLine("add for long range HEAT (>100) - " + str(25 * (Ro - 100)));
            }
            heat = h / 1500;
        }
        wpns.setCell(kWColHeat, w, str(heat));

        double ap = 0;
        // An AP penetration of 222 is a marker rather than a size: the weapon takes its HEAT value
        // as AP value, so HEAT must be worked out first.
        if (Pa == 222) {
            ap = heat;
            WriteDebugLine("222 Kludge - use HEAT value for AP value");
        } else if (Pa != 0) {
            // The same shape as the HEAT sum but kept in doubles: A = 10, Pa = 10, Ro = 80 and W =
            // 2 give 4054, and 4054 / 1500 shows as 2.70266666666667.
            double v = 5.0 * A + 5.0 * Pa * Ro + 2.0 * W;
            if (Ro > 100) {
                // From 101 to 199 each step of range adds 2250, which is 1.5 after the division by
                // 1500, so Ro = 150 adds 75 to the value. Above 199 a separate charge of 1500 per
                // step beyond 199 applies instead.
                if (Ro <= 199) {
                    v += (Ro - 100) * 1500 * 1.5;
                    WriteDebugLine("add for long range AP (>100) - " + str(25 * (Ro - 100)));
                } else {
                    v += (Ro - 199) * 1500.0;
                    WriteDebugLine("add for off map AP - " + str(1500 * (Ro - 199)));
                }
            }
            if (isGuided(C)) v += 500.0 * A;
            if (C == 14) v *= 6;
            if (C == 15) v *= 7;
            ap = mulToDouble(v, kAp);
        }
        wpns.setCell(kWColAp, w, formatGeneral(ap));

        double sabot = 0;
        if (Ps != 0) {
            // Sabot uses its own range and penetration, and the multipliers of classes 14 and 15
            // are not applied to it.
            double v = 5.0 * A + 5.0 * Ps * Rs + 2.0 * W;
            if (isGuided(C)) v += 500.0 * A;
            if (Rs > 100) {
                v += (Rs - 100) * 1500 * 1.5;
                WriteDebugLine("add for long range sabot (>100) - " + str(25 * (Rs - 100)));
            }
            sabot = mulToDouble(v, kAp);
        }
        wpns.setCell(kWColSabot, w, formatGeneral(sabot));

        // Sorts class 2 weapons into the codes InfantryWeaponSlotExtras charges for. Each nested
        // test overwrites the lower code, so the highest grade reached stays. The LMG and AT
        // branches cannot both apply, since one needs W == 1 and the other W >= 3.
        if (C == 2) {
            const int Rm = std::min(R, 199);
            if (Rm >= 10 && W == 1 && Kh > 3) {
                wpns.setCell(kWColSpecial, w, "LMG");
                wpns.setCell(kWColSCode, w, "1");
                WriteDebugLine("is an LMG");
                if (Kh > 9 || Rm >= 16 || A > 10) {
                    wpns.setCell(kWColSpecial, w, "LMG2");
                    wpns.setCell(kWColSCode, w, "2");
                }
            }
            if (W >= 3 && Pt >= 10) {
                wpns.setCell(kWColSpecial, w, "INFATW1");
                wpns.setCell(kWColSCode, w, "3");
                WriteDebugLine("is an AT weapon");
                // For example, W = 3 with Pt = 15 and Rm = 3 stays at code 3, Rm = 4 raises it to
                // 4, and Pt = 22 with Rm = 6 reaches 5.
                if (Rm >= 4 || Pt > 19) {
                    wpns.setCell(kWColSpecial, w, "INFATW2");
                    wpns.setCell(kWColSCode, w, "4");
                    WriteDebugLine("is an AT weapon type 2");
                    if ((Rm >= 6 && Pt > 20) || Pt >= 40) {
                        wpns.setCell(kWColSpecial, w, "INFATW3");
                        wpns.setCell(kWColSCode, w, "5");
                        WriteDebugLine("is an AT weapon type 3");
                    }
                }
            }
        } else if (C == 8) {
            // Only class 8 gets code 9; the other flame classes, 9 and 18, are surcharged in
            // WeaponsAmmoValue instead.
            wpns.setCell(kWColSpecial, w, "FLAME");
            wpns.setCell(kWColSCode, w, "9");
            WriteDebugLine("is a flame weapon");
        }
    }
}

// ---- the class calculators

int CostModel::groundSum(int unit, bool aaa) {
    // Shared base cost of the ground calculators. The aaa flag changes two parts: electronic
    // warfare is priced by the air rule, and fire control may use the radar rule.
    int g = CrewCost(unit);
    g += SizeCost(unit);
    g += CarryCapacityCost(unit);
    g += GroundMoveCost(unit);
    g += SwimMoveCost(unit);
    g += aaa ? AirElectronicWarfareValue(unit) : ElectronicWarfareValue(unit);
    g += RadioValue(unit);
    g += FireControlCost(unit, aaa);
    g += RangeFinderCost(unit);
    g += StabiliserCost(unit);
    g += SurvivabilityCost(unit);
    g += RateOfFireCost(unit);
    g += SmokeDischargerCost(unit);
    g += VisionCost(unit);
    g += ArmourValue(unit);
    return g;
}

// The flat 5 * S amounts to 5 points once ProcessUnit divides by the scale. The base cell leaves
// it out, as it does the ammunition.
int CostModel::CalcMortar(int unit) {
    WriteDebugLine("CalcMortar routine called");
    const int base = groundSum(unit, false);
    costs.setCell(kColBase, unit, str(base));
    return base + WeaponsAmmoValue(unit, false) + 5 * scaleOf(unit);
}

int CostModel::CalcAAA(int unit) {
    WriteDebugLine("CalcAAA routine called");
    const int base = groundSum(unit, true);
    costs.setCell(kColBase, unit, str(base));
    return base + WeaponsAmmoValue(unit, false);
}

int CostModel::CalcOnMapArty(int unit) {
    WriteDebugLine("CalcOnMapArty routine called");
    const int base = groundSum(unit, false);
    costs.setCell(kColBase, unit, str(base));
    int r = base + WeaponsAmmoValue(unit, false) + 5 * scaleOf(unit);
    const int cls = unitByte(kUnitClass, unit);
    // The surcharge covers the whole sum, including ammunition and the flat amount: 215 becomes
    // 236, since 236.5 is truncated.
    if (cls == 43 || cls == 137 || cls == 151) r = truncMul(r, 1.1);
    return r;
}

// Only crew, radio and rate of fire count towards the base; size, movement and armour are left
// out. Ammunition uses the off-map HE values, and the flat part is worth 75 points before the
// multiplier.
int CostModel::CalcOFFMapArty(int unit) {
    WriteDebugLine("CalcOFFMapArty routine called");
    int base = CrewCost(unit);
    base += RadioValue(unit);
    base += RateOfFireCost(unit);
    costs.setCell(kColBase, unit, str(base));
    int r = base + WeaponsAmmoValue(unit, true) + 75 * scaleOf(unit);
    const int cls = unitByte(kUnitClass, unit);
    if (cls == 31 || cls == 210 || cls == 211) r = truncMul(r, 1.1);
    return r;
}

int CostModel::Calcothers(int unit) {
    WriteDebugLine("Calcothers routine called");
    const int base = groundSum(unit, false);
    costs.setCell(kColBase, unit, str(base));
    return base + WeaponsAmmoValue(unit, false);
}

// The factor 0.75 covers base and weapons together, so the base and ammo cells show the amounts
// before the reduction.
int CostModel::CalcStrikePlane(int unit) {
    WriteDebugLine("CalcStrikePlane routine called");
    int base = CrewCost(unit);
    base += SizeCost(unit);
    base += AircraftMoveValue(unit);
    base += AirElectronicWarfareValue(unit);
    base += FireControlCost(unit, false);
    base += RangeFinderCost(unit);
    base += StabiliserCost(unit);
    base += VisionCost(unit);
    base += AircraftArmourValue(unit);
    costs.setCell(kColBase, unit, str(base));
    return truncMul(base + AircraftWeaponsValue(unit), 0.75);
}

// Weapons are not priced at all, so the ammo cell stays blank. The carry cost enters six times.
// The double nearest 0.3 is slightly low, so a base of 1000 gives 299.
int CostModel::CalcTransportPlane(int unit) {
    WriteDebugLine("CalcTransportPlane routine called");
    int base = CrewCost(unit);
    base += SizeCost(unit);
    base += 6 * CarryCapacityCost(unit);
    base += AircraftMoveValue(unit);
    base += AirElectronicWarfareValue(unit);
    base += AircraftArmourValue(unit);
    costs.setCell(kColBase, unit, str(base));
    return truncMul(base, 0.3);
}

int CostModel::CalcHelicopter(int unit) {
    WriteDebugLine("CalcHelicopter routine called");
    int base = CrewCost(unit);
    base += SizeCost(unit);
    base += CarryCapacityCost(unit);
    base += 2 * unitByte(kUnitSpeed, unit);
    base += AirElectronicWarfareValue(unit);
    base += RadioValue(unit);
    base += FireControlCost(unit, false);
    base += RangeFinderCost(unit);
    base += StabiliserCost(unit);
    base += RateOfFireCost(unit);
    base += VisionCost(unit);
    base += AircraftArmourValue(unit);
    costs.setCell(kColBase, unit, str(base));
    // Ammunition is weighted by 1.25 while the base is not: base 200 and ammo 75 give 293.75,
    // truncated to 293, which a WW2 file then triples to 879.
    int r = truncMulAdd(base, WeaponsAmmoValue(unit, false), 1.25);
    if (ww2File) r *= 3;
    return r;
}

int CostModel::CalcSpotter(int unit) {
    WriteDebugLine("CalcSpotter routine called");
    const int S = scaleOf(unit);
    const int speed = unitByte(kUnitSpeed, unit);
    int base = CrewCost(unit);
    base += SizeCost(unit);
    WriteDebugLine("Speed is " + str(speed));
    // Speed is charged in steps: up to 20 costs 15 * S, 21 to 89 costs 30 * S, and 90 or more
    // costs 50 * S.
    base += speed <= 20 ? 15 * S : (speed < 90 ? 30 * S : 50 * S);
    base += AirElectronicWarfareValue(unit);
    base += VisionCost(unit);
    base += AircraftArmourValue(unit);
    costs.setCell(kColBase, unit, str(base));
    return base;
}

// ---- the cost components

int CostModel::CrewCost(int unit) {
    // Adding one before halving rounds half the crew up: 5 men count as 3 and 4 men as 2.
    const int v = scaleOf(unit) * truncMul(unitByte(kUnitCrew, unit) + 1, 0.5);
    WriteDebugLine("Crew cost = " + str(v));
    return v;
}

int CostModel::SizeCost(int unit) {
    const int S = scaleOf(unit);
    int v = 0;
    // Only size 0 costs anything. The movement class tested here is derived from the unit class,
    // not taken from the unit's own move class byte.
    if (unitByte(kUnitSize, unit) == 0) {
        if (MoveClassOfUnitClass(unitByte(kUnitClass, unit)) == 7)
            v = 10 * S;
        else if (unitByte(kUnitCrew, unit) <= 3)
            v = 2 * S;
        else
            v = 4 * S;
    }
    WriteDebugLine("Size cost = " + str(v));
    return v;
}

int CostModel::CarryCapacityCost(int unit) {
    const int L = unitByte(kUnitLiftCapacity, unit);
    const int cls = unitByte(kUnitClass, unit);
    const bool air = cls == 47 || cls == 60 || cls == 61 || cls == 255;
    // Capacity is priced in three bands, each restarting from a small number: for a ground unit
    // 120 gives 120 - 98 = 22 and 205 gives 205 - 194 = 11, while the four air classes get 25 and
    // 17.
    int v = L;
    if (L > 200)
        v = L - (air ? 188 : 194);
    else if (L >= 100)
        v = L - (air ? 95 : 98);
    // Multiplying by the scale before dividing by 3 loses less: S = 10 and v = 22 give 73, whereas
    // dividing first would give 70.
    const int r = (scaleOf(unit) * v) / 3;
    WriteDebugLine("carry capacity cost = " + str(r));
    return r;
}

int CostModel::GroundMoveCost(int unit) {
    const int speed = unitByte(kUnitSpeed, unit);
    // A unit that cannot move gets a rebate: at S = 10 the result is 10 * -5 / 2 = -25.
    int m = -5;
    int mc = 0;
    if (speed != 0) {
        const int moveClass = unitByte(kUnitMoveClass, unit);
        // The unit's own byte is stored one higher than the class it means, so that 0 can stand
        // for "use the class of the unit class". Speed 20 with mc = 1 gives m = 4, and 20 at S =
        // 10.
        mc = moveClass != 0 ? moveClass - 1 : MoveClassOfUnitClass(unitByte(kUnitClass, unit));
        if (mc == 0 || mc == 3 || mc == 6)
            m = speed / 3;
        else if (mc == 1)
            m = speed / 5;
        else if (mc == 2)
            m = speed / 4;
        else
            m = 0;
    }
    WriteDebugLine("Move Class = " + str(mc));
    const int r = (scaleOf(unit) * m) / 2;
    WriteDebugLine("Ground Unit MP cost = " + str(r));
    return r;
}

int CostModel::SwimMoveCost(int unit) {
    const int S = scaleOf(unit);
    const int swim = unitByte(kUnitSwimSpeed, unit);
    WriteDebugLine("Swim MP cost = " + str(2 * swim * S));
    return S * swim;
}

int CostModel::ElectronicWarfareValue(int unit) {
    // Returns before any trace line is written, so WW2 files show nothing for this component.
    if (ww2File) return 0;
    const int code = unitByte(kUnitEw, unit);
    int e = 0;
    switch (code) {
    case 0:
        break;
    case 1:
        e = 6;
        WriteDebugLine("ARENA - 1 Shot");
        break;
    case 2:
        e = 12;
        WriteDebugLine("ARENA - 2 Shots");
        break;
    case 3:
        e = 5;
        WriteDebugLine("VIRSS - 1 Shot");
        break;
    case 4:
        e = 10;
        WriteDebugLine("VIRSS - 2 Shots");
        break;
    // An unknown code costs nothing and is only reported in the trace.
    default:
        WriteDebugLine("Spurious EW value of " + str(code));
        break;
    }
    const int r = scaleOf(unit) * e;
    WriteDebugLine("non - AAA Electronic Warfare value = " + str(r));
    return r;
}

int CostModel::AirElectronicWarfareValue(int unit) {
    // The stored byte counts as an amount here, 10 * S for each step, not as a code as in
    // ElectronicWarfareValue. It applies to both kinds of file.
    const int r = scaleOf(unit) * unitByte(kUnitEw, unit) * 10;
    WriteDebugLine("Air or AAA Electronic Warfare value = " + str(r));
    return r;
}

int CostModel::RadioValue(int unit) {
    const int radio = unitByte(kUnitRadio, unit);
    const int r = radio < 10 ? 0 : radio < 30 ? 2 : radio < 50 ? 3 : radio < 70 ? 4 : 5;
    const int v = scaleOf(unit) * r;
    WriteDebugLine("Radio value = " + str(v));
    return v;
}

int CostModel::FireControlCost(int unit, bool radarRule) {
    const int f = unitByte(kUnitFireControl, unit);
    int v;
    // From 100 on, the radar rule restarts the scale: f = 110 gives trunc(11 * 2.5) + 15 = 42, and
    // f = 135 gives 90 + 15 + 6 = 111.
    if (radarRule && f >= 100) {
        WriteDebugLine("AAA radar type unit ");
        v = truncMul(f - 99, 2.5) + 15;
        if (f > 129) v += f - 129;
    } else {
        // The cap of 99 limits only the product, while the addition above 29 keeps growing: f = 50
        // gives 57 + 21 = 78, and f = 120 gives 113 + 91 = 204.
        v = truncMul(std::min(f, 99), 1.15);
        if (f > 29) v += f - 29;
    }
    const int r = scaleOf(unit) * v;
    WriteDebugLine("FC cost = " + str(r));
    return r;
}

int CostModel::RangeFinderCost(int unit) {
    const int rf = unitByte(kUnitRangeFinder, unit);
    // Steps above 17 cost one more each: 20 gives 45 + 3 = 48.
    int v = truncMul(rf, 2.25);
    if (rf > 17) v += rf - 17;
    const int r = scaleOf(unit) * v;
    WriteDebugLine("RF cost = " + str(r));
    return r;
}

int CostModel::StabiliserCost(int unit) {
    const int r = scaleOf(unit) * unitByte(kUnitStabiliser, unit) * 4;
    WriteDebugLine("Stabiliser cost = " + str(r));
    return r;
}

int CostModel::SurvivabilityCost(int unit) {
    // Not multiplied by the scale, like rate of fire and smoke dischargers below, so its weight in
    // the final price shrinks as the class scale grows.
    const int r = unitByte(kUnitSurvivability, unit) * 2;
    WriteDebugLine("Survivability cost = " + str(r));
    return r;
}

int CostModel::RateOfFireCost(int unit) {
    const int r = unitByte(kUnitRateOfFire, unit);
    WriteDebugLine("Rate of Fire cost = " + str(r));
    return r;
}

int CostModel::SmokeDischargerCost(int unit) {
    const int r = unitByte(kUnitSmokeDischargers, unit);
    WriteDebugLine("Smoke Discharger cost = " + str(r));
    return r;
}

int CostModel::VisionCost(int unit) {
    const int vision = unitByte(kUnitVision, unit);
    int v;
    // The price jumps at 40: a vision of 39 counts as 13 and one of 40 as 80.
    if (vision >= 40) {
        WriteDebugLine("Thermal or Radar Vision");
        v = 2 * vision;
    } else {
        v = vision / 3;
    }
    const int r = scaleOf(unit) * v;
    WriteDebugLine("Vision cost = " + str(r));
    return r;
}

int CostModel::ArmourValue(int unit) {
    const int S = scaleOf(unit);
    int basic = 0;
    for (int face = 0; face < kArmourFaces; ++face) {
        const int steel = unitByte(kUnitArmour, unit, kUnitArmourW, face);
        // The HEAT values follow the steel ones in the same record, face by face, and only the
        // stronger of the two is paid for.
        const int heat = unitByte(kUnitArmour, unit, kUnitArmourW, kArmourFaces + face);
        const int M = std::max(steel, heat);
        if (face == 1)
            basic = basic + (3 * M) / 2; // trunc(Basic + 1.5 * M), exact for these sizes
        else
            basic += M;
    }
    const int cls = unitByte(kUnitClass, unit);
    // Classes 0 and 254 pay for half their armour; the halving comes before the scale, so an odd
    // sum loses its half.
    if (cls == 0 || cls == 254) basic /= 2;
    if (basic < 0) basic = 0;
    basic *= S;
    WriteDebugLine("Basic Armour value = " + str(basic));

    int eraSum = 0;
    bool advanced = false;
    for (int face = 0; face < kArmourFaces; ++face) {
        const int e = unitByte(kUnitEra, unit, kUnitEraW, face);
        if (e == 0) continue;
        // Values up to 10 count at face value, since the truncation removes the extra 1 percent.
        // Higher ones count 1.75 for each step above 10: 14 gives 7.
        if (e <= 10) {
            eraSum += truncMul(e, 1.01);
        } else {
            eraSum += truncMul(e - 10, 1.75);
            advanced = true;
        }
    }
    const int era = S * eraSum;

    // Without basic armour a unit pays nothing for armour, reactive plates or the fitting.
    if (basic > 0) {
        // With S = 10 and a weighted face sum of 40, basic is 400 and is cut to 100; an eraSum of
        // 7 adds 70 / 2 + 1 = 36 and the fitting 60, for 196 in all. A zero armour byte 6 takes 50
        // off again.
        basic /= 4;
        if (era > 0) {
            if (advanced) WriteDebugLine("Unit has Advanced ERA");
            WriteDebugLine("ERA armour value = " + str(era));
            basic += era / 2 + 1;
        }
        basic += 6 * S;
        WriteDebugLine("Cost to armour = " + str(6 * S));
        if (unitByte(kUnitArmour, unit, kUnitArmourW, 6) == 0) {
            basic -= 5 * S;
            WriteDebugLine("Open Topped - times 0.8" + str(3 * S));
        }
    }
    return basic;
}

int CostModel::AircraftArmourValue(int unit) {
    const int hf = unitByte(kUnitArmour, unit, kUnitArmourW, 0);
    const int hs = unitByte(kUnitArmour, unit, kUnitArmourW, 1);
    // Aircraft use only the first two armour bytes, and the second weighs three times as much: 1
    // and 2 give (5 + 30) * S.
    const int r = scaleOf(unit) * (5 * hf + 15 * hs);
    WriteDebugLine("Aircraft hull value is " + str(hf));
    WriteDebugLine("Aircraft protection value is " + str(hs));
    WriteDebugLine("Aircraft armour value is " + str(r));
    return r;
}

int CostModel::AircraftMoveValue(int unit) {
    const int speed = unitByte(kUnitSpeed, unit);
    // Only the first part carries the scale: at S = 10 a speed of 9 gives 200 + 180 = 380.
    return scaleOf(unit) * (speed <= 8 ? 10 : 20) + 20 * speed;
}

// ---- ammunition

// The cost of `rounds` rounds at the value shown in column `col` of the weapon's row.
int CostModel::shownCost(int col, int weapon, int rounds) {
    // Prices from the cell text, so a value counts with the 15 digits shown. The result is rounded
    // up and is at least 1: 0.76 for 40 rounds is 30.4 and costs 31. A cell that does not parse
    // counts as 0 and so costs 1.
    Ext shown;
    if (!extParse(wpns.cell(col, weapon), &shown)) shown = Ext{};
    double x = extToDouble(extMul(shown, extFromInt(rounds)));
    if (x < 1) x = 1;
    const double up = std::ceil(x);
    // The limit is applied before the cast, because a double outside the int range cannot be
    // converted.
    return up > 1e9 ? 1000000000 : static_cast<int>(up);
}

// Weapon numbers outside 1..249 have no row in the table: such a slot costs nothing.
static bool pricedWeapon(int w) {
    return w >= 1 && w <= kMaxWeapon;
}

int CostModel::HeAmmoCost(int weapon, int rounds, bool offMap) {
    // The test for 0 rounds matters because shownCost would otherwise charge its minimum of 1.
    if (!pricedWeapon(weapon) || rounds == 0) return 0;
    WriteDebugLine(offMap ? "offmap" : "onmap");
    const int cost = shownCost(offMap ? kWColOffHe : kWColOnHe, weapon, rounds);
    WriteDebugLine(std::string(offMap ? "Off map unit HE cost for " : "ON map unit HE cost for ") +
                   str(rounds) + " shots = " + str(cost));
    return cost;
}

int CostModel::ApAmmoCost(int weapon, int rounds) {
    if (!pricedWeapon(weapon) || rounds == 0) return 0;
    const int cost = shownCost(kWColAp, weapon, rounds);
    WriteDebugLine("AP shell cost for " + str(rounds) + " shots = " + str(cost));
    return cost;
}

int CostModel::SabotAmmoCost(int weapon, int rounds) {
    if (!pricedWeapon(weapon) || rounds == 0) return 0;
    const int cost = shownCost(kWColSabot, weapon, rounds);
    WriteDebugLine("SABOT shell cost for " + str(rounds) + " shots = " + str(cost));
    return cost;
}

int CostModel::HeatAmmoCost(int weapon, int rounds) {
    if (!pricedWeapon(weapon) || rounds == 0) return 0;
    return shownCost(kWColHeat, weapon, rounds);
}

int CostModel::WeaponsAmmoValue(int unit, bool offMap) {
    const int S = scaleOf(unit);
    int sum = 0;
    for (int k = 0; k < kUnitWeapons; ++k) {
        const int w = unitByte(kUnitWeapon, unit, kUnitWeaponW, k);
        WriteDebugLine("Weapon " + str(k) + " - " + weaponName(w));
        // Skips the slot before its weapon number is used to look up a class or a table row.
        if (!pricedWeapon(w)) continue;
        const int C = weaponByte(kWpnClass, w);
        if (C == 8) {
            // Flame surcharges are added before the sum is tripled, so 2 * S ends up as 6 * S.
            sum += 2 * S;
            WriteDebugLine("Add " + str(2 * S) + " for infantry flamethrower");
        } else if (C == 9) {
            sum += 6 * S;
            WriteDebugLine("Add " + str(6 * S) + " for vehicle flamethrower");
        } else if (C == 18) {
            sum += 6 * S;
            WriteDebugLine("Add " + str(6 * S) + " for using napalm weapon");
        }
        // Rounds are stored in pairs, HE at 2 * k and AP at 2 * k + 1. Sabot and HEAT rounds have
        // one count per unit, which belongs to slot 0.
        sum += HeAmmoCost(w, unitByte(kUnitRounds, unit, kUnitRoundsW, 2 * k), offMap);
        sum += ApAmmoCost(w, unitByte(kUnitRounds, unit, kUnitRoundsW, 2 * k + 1));
        if (k == 0) {
            sum += SabotAmmoCost(w, unitByte(kUnitSabotRounds, unit));
            sum += HeatAmmoCost(w, unitByte(kUnitHeatRounds, unit));
        }
    }
    sum *= 3;
    // An armed unit pays at least one point's worth: a sum of 3 triples to 9 and is raised to 10
    // at S = 10. A sum of 0 stays 0.
    if (sum > 0 && sum < S) {
        sum = S;
        WriteDebugLine("min cost of arming");
    }
    WriteDebugLine("value of weapons Ammo = " + str(sum));
    costs.setCell(kColAmmo, unit, str(sum));
    return sum;
}

int CostModel::AircraftWeaponsValue(int unit) {
    const int S = scaleOf(unit);
    int sum = 0;
    for (int k = 0; k < kUnitWeapons; ++k) {
        const int w = unitByte(kUnitWeapon, unit, kUnitWeaponW, k);
        WriteDebugLine("Weapon " + str(k) + " - " + weaponName(w));
        if (!pricedWeapon(w)) continue;
        int d = HeAmmoCost(w, unitByte(kUnitRounds, unit, kUnitRoundsW, 2 * k), false);
        const int g = unitByte(kUnitRounds, unit, kUnitRoundsW, 2 * k + 1);
        if (g > 0) {
            // The second round count acts as a multiplier instead of being priced as AP: d = 12
            // and g = 4 give 48 * 0.666 = 31.968, so 31.
            d = truncMul(g * d, 0.666);
            WriteDebugLine("Weapon cannons multiplier applied = " + str(g));
        }
        if (weaponByte(kWpnClass, w) == 14) d *= 12;
        sum += d;
    }
    sum *= 33;
    if (sum > 0 && sum < S) {
        sum = S;
        WriteDebugLine("min cost of arming");
    }
    WriteDebugLine("value of weapons Ammo = " + str(sum));
    costs.setCell(kColAmmo, unit, str(sum));
    return sum;
}

int CostModel::InfantryWeaponSlotExtras(int unit) {
    const int cls = unitByte(kUnitClass, unit);
    if (!IsInfantryClass(cls)) return 0;
    WriteDebugLine("Check infantry unit for weapon slot usage, LMG and At weapons");
    const int S = scaleOf(unit);
    const bool sizeZero = unitByte(kUnitSize, unit) == 0;
    float sum = 0.0f;
    // Each step is added in extended precision and then stored as a single, so the order of the
    // additions can affect the last bits.
    auto addToSum = [&sum](const Ext& x) { sum = extToFloat(extAdd(extFromDouble(sum), x)); };
    for (int k = 0; k < kUnitWeapons; ++k) {
        const int w = unitByte(kUnitWeapon, unit, kUnitWeaponW, k);
        if (!pricedWeapon(w)) continue;
        // A used slot costs a quarter of S, except that the fourth slot of a size 0 unit costs
        // 2.25 * S.
        addToSum(extMul(extFromDouble(sizeZero && k == 3 ? 2.25 : 0.25), extFromInt(S)));
        WriteDebugLine("weapon slot " + str(k) + " used, add some points ");
        const int c = intCell(wpns.cell(kWColSCode, w));
        if (c == 0) continue;
        WriteDebugLine(" ** weapon " + wpns.cell(kWColName, w) + " is a " + wpns.cell(kWColSpecial, w));
        int d = 0, n = 0;
        // For slot 0 the unit's HEAT rounds count together with the AP rounds.
        const int apRounds = unitByte(kUnitRounds, unit, kUnitRoundsW, 2 * k + 1) +
                             (k == 0 ? unitByte(kUnitHeatRounds, unit) : 0);
        switch (c) {
        case 1:
            d = truncMul(S, 1.0);
            break;
        case 2:
            d = truncMul(S, 2.5);
            break;
        case 3:
            d = truncMul(S, 1.0);
            n = apRounds;
            break;
        case 4:
            d = truncMul(S, 2.0);
            n = apRounds;
            break;
        case 5:
            d = truncMul(S, 3.0);
            n = apRounds;
            break;
        case 9:
            d = truncMul(S, 0.5);
            break;
        default:
            break;
        }
        // n is set only for the AT codes 3 to 5, so the other codes cannot get this addition. Code
        // 4 at S = 10 with 8 rounds gives 20 + 3.3, truncated to 23.
        if (n > 7) {
            d = truncMulAdd(d, S, 0.33);
            WriteDebugLine("add extra for >7 AP rounds");
        }
        addToSum(extFromInt(d));
    }
    WriteDebugLine("scratch value = " + formatGeneral(static_cast<double>(sum)));
    // Fractions from the slot charges are dropped once, at the end: a single LMG at S = 10 gives
    // 2.5 + 10 = 12.5, so 12.
    const int64_t whole = static_cast<int64_t>(std::trunc(static_cast<double>(sum)));
    const int result = static_cast<int>(extTrunc(extAdd(extFromInt(whole), extFromDouble(0.05))));
    WriteDebugLine("Extras added = " + str(result));
    return result;
}

} // namespace costcalc
