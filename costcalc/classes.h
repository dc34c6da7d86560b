#pragma once
// The unit class tables the cost model carries for the two kinds of order-of-battle file: class
// names, movement classes, which calculator prices a class, class extras and the class groups.
namespace costcalc {

const char* zevClassName(int unitClass);
const char* ww2ClassName(int unitClass);
const char* classNameOf(int unitClass, bool ww2);
// Movement class 0..8 of a unit class (MoveClassOfUnitClass).
int moveClassOfUnitClass(int unitClass, bool ww2);

enum class Calculator {
    Mortar,
    AAA,
    OnMapArty,
    OffMapArty,
    StrikePlane,
    TransportPlane,
    Spotter,
    Helicopter,
    Others
};
Calculator calculatorFor(int unitClass, bool ww2);

struct ClassExtra {
    const char* trace;
    int k; // k * scale goes into Cost and into Extras
};
const ClassExtra* classExtraFor(int unitClass, bool ww2); // nullptr when the class has none

bool isFortClass(int unitClass, bool ww2);
bool isEliteClass(int unitClass, bool ww2);
bool isScoutClass(int unitClass);
bool isInfantryClass(int unitClass); // IsInfantryClass, the same for both kinds

} // namespace costcalc
