#pragma once
// Reports over the records of a loaded file (the database checking utilities). Each returns the lines
// of its memo or list; none changes a record. Slot codes pointing outside the arrays (formation 0,
// that is code 1000, or a formation above 999) are treated as missing targets and never looked up.
#include <functional>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_file.h"

using OobLines = std::vector<std::string>;

bool IsX3Unit(const OobUnit& u);   // radio ends in the digit 3
bool IsAircraftClass(int classId); // the sixteen aircraft classes
bool IsAircraftUnit(const OobUnit& u);

// The 256 unit class lines "NN - name" of the class lists.
OobLines UnitClassListLines();
// Check Unit Class: formations whose unit slots use class `classId`.
OobLines CheckUnitClassReport(const OobFile& f, int classId);

// Whether the formation mixes air and ground units on a purchase page other than 5; findings about
// sub-formations that hold formations are appended to `findings` (without the "Formation n - " part).
bool HasMixedAirAndGround(const OobFile& f, int formation, OobLines* findings);
// Broken Links: "Started at " + startedAt, the findings, "Run completed".
OobLines BrokenLinksReport(const OobFile& f, const std::string& startedAt);

OobLines TemplateUnitListLines(const OobFile& f);
OobLines TemplateUnitReport(const OobFile& f, int unit); // empty for an unnamed unit
OobLines PlatoonListLines(const OobFile& f);
OobLines PlatoonReport(const OobFile& f, int formation);
OobLines CompanyListLines(const OobFile& f);
OobLines CompanyReport(const OobFile& f, int formation);
OobLines X3DatesReport(const OobFile& f);

// Formation date check. ClassAvailableAt answers for years as stored (year - 1900).
bool ClassAvailableAt(const OobFile& f, int classId, int year, int month);
// `status` gets "Checking " + n + " == " + name before each formation, `found` every line of the report
// as it is found.
OobLines FormationDateCheckReport(const OobFile& f,
                                  const std::function<void(const std::string&)>& status = {},
                                  const std::function<void(const std::string&)>& found = {});

OobLines FindUnitsReport(const OobFile& f, int classId);
OobLines ForeignUnitsReport(const OobFile& f);
OobLines WeaponUserListLines(const OobFile& f);
OobLines WeaponUsersReport(const OobFile& f, int weapon); // empty for an unnamed weapon
OobLines WeaponClassListLines();
OobLines WeaponsByClassReport(const OobFile& f, int weaponClass);
