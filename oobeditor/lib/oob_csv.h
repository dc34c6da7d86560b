#pragma once
// The CSV dump: three comma-separated files (units, weapons, formations) of the records in memory.
#include <functional>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_file.h"

// "obatDUMP" + two-digit nation + "unit.csv" / "wpns.csv" / "fmns.csv".
std::string CsvUnitFileName(int nation);
std::string CsvWeaponFileName(int nation);
std::string CsvFormationFileName(int nation);

// The file contents (lines ended by CR LF), for writing and for tests. The second form writes them
// over *text, keeping its room, for a caller that makes many dumps.
std::string CsvUnitsText(const OobFile& f);
std::string CsvWeaponsText(const OobFile& f);
std::string CsvFormationsText(const OobFile& f);
void CsvUnitsText(const OobFile& f, std::string* text);
void CsvWeaponsText(const OobFile& f, std::string* text);
void CsvFormationsText(const OobFile& f, std::string* text);

// Each writes its file (replacing it). False with `message` = "Unable to open csv output file " + path
// when it could not be written.
bool DumpUnitsCsv(const OobFile& f, const std::string& path, std::string* message = nullptr);
bool DumpWeaponsCsv(const OobFile& f, const std::string& path, std::string* message = nullptr);
bool DumpFormationsCsv(const OobFile& f, const std::string& path, std::string* message = nullptr);

// Writes the three files of f (as nation `nation`) into folder, in the order units, weapons,
// formations; a file that fails adds its message and the others are still written. Returns the
// number of files written.
int DumpObatCsv(const OobFile& f, int nation, const std::string& folder,
                std::vector<std::string>* messages = nullptr);

// "Dump all": for each nation 1..99 whose file exists in folder, reads it into f (as CurrentNation)
// and dumps it; `progress` gets "Processing OOB Number " + n after each. A file that cannot be read
// is passed over with its message. Returns the number of nations dumped; f holds the last one read.
int DumpAllObatCsv(OobFile& f, const std::string& folder, std::vector<std::string>* messages = nullptr,
                   const std::function<void(const std::string&)>& progress = {});
