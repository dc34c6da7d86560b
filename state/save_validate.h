#pragma once
// Checks of a loaded state before the game uses it: map size, and every index or link inside the
// records within its array (-1 where a link may be empty). Files come from other machines, other
// versions and text editors, so nothing read is trusted until it passed here.
#include <string>

#include "state/recorder.h"
#include "state/state.h"

bool validUnitRecord(const UnitRec& u, std::string* why);
bool validLocRecord(const LocRec& l, std::string* why);
bool validLeaderRecord(const LeaderRec& l, std::string* why);
bool validFormRecord(const FormRec& f, std::string* why);

// The arrays a load would leave in the globals (staged ones where the file carried them).
struct SavedStateView {
    const UnitRec* unit;
    const LocRec* loc;
    const LeaderRec* leader;
    const FormRec* form;
    const BlockRec* block;
    const EdgeRec* edge;
    const WayPoint (*way)[tqz::kWayPoints];
    const PriorityTargetRec (*pri)[tqz::kPriTargets];
    const ScenarioRec* scenario;
    const PbemPasswords* email;
    int32_t maxX, maxY;
    const RecorderStream* recChannel;
    int32_t recordedBytes[2]; // bytes of the data chunks of streams 0 and 1, -1 when absent
};

// The view of the live globals.
SavedStateView liveStateView();
bool validateSavedState(const SavedStateView& v, std::string* why);
