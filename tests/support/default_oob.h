#pragma once
// What the default order-of-battle files must at least hold: a regular army fields a hundred unit
// types over its years, an irregular force (nation 22) far fewer.
inline int defaultOobMinimumUnits(int nation) {
    return nation == 22 ? 60 : 100;
}
