#pragma once
// Command scripts of the form programs (TQZ_INPUT): one command a line, "<command> <argument>".
// The programs give the commands their meaning; this only reads and splits the lines.
#include <string>
#include <vector>

// The script's lines, trailing blanks and carriage returns dropped; empty lines and lines that
// begin with '#' are left out. False when the file cannot be read.
bool readCommandScript(const std::string& path, std::vector<std::string>* lines);
// Splits off the first word of `line` (after any leading blanks); `rest` is what follows the blanks
// after it, kept as written.
void splitCommand(const std::string& line, std::string* word, std::string* rest);
