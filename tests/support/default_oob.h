#pragma once
// What the default order-of-battle files must at least hold: a regular army fields a hundred unit
// types over its years; an irregular force (nation 22) or a state of under thirty years (nation 24)
// far fewer. So do the Viet Cong (nation 72), a guerrilla of few heavy weapons, Rhodesia (nation 86),
// whose small army fought a bush war with light forces, and the small armies of El Salvador,
// Nicaragua, Uruguay and Paraguay (nations 83, 84, 91, 92).
inline int defaultOobMinimumUnits(int nation) {
    if (nation == 22) return 60;
    if (nation == 72) return 50;
    if (nation == 24) return 75;
    if (nation == 86 || nation == 83 || nation == 84 || nation == 91 || nation == 92) return 80;
    return 100;
}
