#pragma once
// The command structure of a side: the HQ menu (units by formation, way-points, control and
// leaders of each formation, the current formation's details), the company structure screen and
// the cross-attachment of a platoon to another company.
#include <cstdint>

// 0 a single battle; 1, 3, 4 a generated, user or long campaign battle (set by the battle drivers).
extern uint8_t gBattleKind;

// The HQ menu for a formation; the formation current when the player leaves. gRosterUnit holds
// the unit picked, -1 none. A formation above 399 shows nothing: the side's first unit is picked.
int16_t runHqMenu(int16_t formation); // taken unsigned
// The formation's details in the screen pane; the formation at which its "Commands:" list was cut,
// -1 when it was not.
int16_t drawFormationInfo(int16_t formation, int16_t commandsStart);
// The two-character condition code at x 485 of the text cursor's row.
void printUnitStatusCode(int16_t unit);
const char* unitStatusCode(int16_t unit); // the code itself
void runCompanyStructureScreen(int16_t formation, int16_t side);
// 1 when the player cancelled, 0 after an assignment or ESC.
int16_t runCrossAttachScreen(int16_t platoon, int16_t hqUnit, int16_t company, int16_t side);
