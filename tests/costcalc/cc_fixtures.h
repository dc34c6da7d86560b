#pragma once
// Order-of-battle images for the cost calculator's tests, built from records in code.
#include <cstdint>
#include <string>
#include <vector>

#include "oobeditor/lib/oob_file.h"

namespace ccfix {

// A file with nothing in it but the comment, nation 5.
void blank(OobFile& f, const std::string& comment = "Test nation");
OobWeapon& weapon(OobFile& f, int w, const std::string& name, int weaponClass);
OobUnit& unit(OobFile& f, int i, const std::string& name, int classId);
// Encodes the records into f.image.
void encode(OobFile& f);

// The small fixture file plus one unit for every class calculator and class rule (see the .cpp).
void makePricingOob(OobFile& f, int nation = 5);

std::vector<uint8_t> readFile(const std::string& path);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
void writeText(const std::string& path, const std::string& text);
std::string readText(const std::string& path);

} // namespace ccfix
