#pragma once
// Formation slots of both sides: allocation, letter codes, walks, commanders and repair after a load.
#include <cstdint>

int16_t allocateFormation(int16_t side);
void freeFormationSlot(int16_t slot);
const char* formationLetterCode(int16_t slot); // one static buffer, overwritten by each call
int16_t nextFormationOfSide(int16_t slot, int16_t side);
int16_t previousFormationOfSide(int16_t slot, int16_t side);
int16_t countFormationsOfSide(int16_t side);
void replaceLostCommander(int16_t unit, int16_t announce);
void repairFormationTable();
// Renumbers the places of each formation's units in unit order; an HQ unit that left its formation
// is replaced by the formation's first remaining unit.
void renumberFormationUnits();
