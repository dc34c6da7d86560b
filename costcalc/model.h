#pragma once
// The unit cost model: one run prices every unit entry of an order-of-battle image from its fields,
// the values of its weapons, the scale of its class and the overall multiplier, and fills the three
// text grids the form shows. A run only reads the image; the points reach the file through the
// session's write (see session.h).
#include <cstdint>
#include <string>

#include "costcalc/grid.h"
#include "costcalc/trace.h"
#include "state/oob_layout.h"

namespace costcalc {

inline constexpr int kCostCols = 11;
inline constexpr int kCostRows = 1000;
inline constexpr int kWpnCols = 9;
inline constexpr int kWpnRows = 256;
inline constexpr int kScaleCols = 3;
inline constexpr int kScaleRows = 256;
inline constexpr int kDefaultScale = 40;
inline constexpr int kMaxCost = 999;

// Columns of the cost grid.
enum CostCol {
    kColId = 0,
    kColName,
    kColBase,
    kColAmmo,
    kColCost,
    kColExtras,
    kColTotal,
    kColScaled,
    kColOldPoints,
    kColClass,
    kColNation
};
// Columns of the weapon value table.
enum WpnCol {
    kWColId = 0,
    kWColName,
    kWColOnHe,
    kWColOffHe,
    kWColAp,
    kWColSabot,
    kWColHeat,
    kWColSpecial,
    kWColSCode
};

class CostModel {
  public:
    CostModel();

    // What a run reads. The image must hold the whole file (oobl::kFileSize bytes).
    const uint8_t* image = nullptr;
    bool ww2File = false;
    bool debugText = false;
    std::string traceFilePath; // used while debugText is on
    std::string multiplierText = "1.0";
    float multiplier = 1.0f;

    TextGrid costs{kCostCols, kCostRows};
    TextGrid wpns{kWpnCols, kWpnRows};
    TextGrid scales{kScaleCols, kScaleRows};

    // One full run.
    void RecalculateAllUnits();
    // Row `c` of the scale grid: the class number, its name for the file kind and the scale "40".
    void InitScaleRow(int c);
    void InitAllScaleRows();

    int ProcessUnit(int unit, int unitClass); // ProcessUnitZev or ProcessUnitWw2 by the file kind
    bool IsUnitSlotUnused(int unit) const;
    bool IsWeaponSlotUnused(int weapon) const;
    int ClassScale(int unitClass) const;
    int MoveClassOfUnitClass(int unitClass) const;
    bool IsInfantryClass(int unitClass) const;
    int InfantryWeaponSlotExtras(int unit);
    // Reads EditMultiplier's text into Multiplier (at least 0.05) and writes back the value used.
    float TakeMultiplier();

    void BuildWeaponValueTable();

    // The class calculators.
    int CalcMortar(int unit);
    int CalcAAA(int unit);
    int CalcOnMapArty(int unit);
    int CalcOFFMapArty(int unit);
    int Calcothers(int unit);
    int CalcStrikePlane(int unit);
    int CalcTransportPlane(int unit);
    int CalcHelicopter(int unit);
    int CalcSpotter(int unit);

    // The cost components.
    int CrewCost(int unit);
    int SizeCost(int unit);
    int CarryCapacityCost(int unit);
    int GroundMoveCost(int unit);
    int SwimMoveCost(int unit);
    int ElectronicWarfareValue(int unit);
    int AirElectronicWarfareValue(int unit);
    int RadioValue(int unit);
    int FireControlCost(int unit, bool radarRule);
    int RangeFinderCost(int unit);
    int StabiliserCost(int unit);
    int SurvivabilityCost(int unit);
    int RateOfFireCost(int unit);
    int SmokeDischargerCost(int unit);
    int VisionCost(int unit);
    int ArmourValue(int unit);
    int AircraftArmourValue(int unit);
    int AircraftMoveValue(int unit);

    int WeaponsAmmoValue(int unit, bool offMap);
    int AircraftWeaponsValue(int unit);
    int HeAmmoCost(int weapon, int rounds, bool offMap);
    int ApAmmoCost(int weapon, int rounds);
    int SabotAmmoCost(int weapon, int rounds);
    int HeatAmmoCost(int weapon, int rounds);

    // Field access over the image.
    int unitByte(uint32_t column, int unit, int width = 1, int k = 0) const;
    int weaponByte(uint32_t column, int weapon, int width = 1, int k = 0) const;
    std::string unitName(int unit) const;     // the bytes before the first zero, at most 15
    std::string weaponName(int weapon) const; // "" for a number outside 0..249

    void WriteDebugLine(const std::string& text);

  private:
    int scaleOf(int unit) const;
    int groundSum(int unit, bool aaa);
    int shownCost(int col, int weapon, int rounds);
    TraceFile trace_;
};

} // namespace costcalc
