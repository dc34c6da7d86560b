#pragma once
// Input scripts (TQZ_INPUT): one command a line, replayed into the message queue one line each time
// the program services messages and finds the queue empty.
//   key <char|ESC|ENTER|SPACE|BACKSPACE|TAB|UP|DOWN|LEFT|RIGHT|HOME|END|PGUP|PGDN|INSERT|DELETE|F1..F12>
//   text <string>        move <x> <y>        click <x> <y> [right]
//   idle <n>             shot <file.png>     quit
// Blank lines and lines beginning with '#' are skipped.
#include <cstdint>
#include <string>
#include <vector>

struct SysScriptKey {
    int32_t keycode = 0; // SDL key code
    uint16_t mod = 0;    // SDL modifier bits (shift for upper-case letters and shifted symbols)
    char text = 0;       // the character the key types, 0 for none
};

struct SysScriptCommand {
    enum Kind { Key, Text, Move, Click, Idle, Shot, Quit };
    Kind kind = Quit;
    std::vector<SysScriptKey> keys; // Key: one; Text: one a character
    int x = 0, y = 0;
    bool right = false;
    int count = 0;    // Idle
    std::string file; // Shot
    int line = 0;     // line number in the script, for messages
};

enum class SysScriptParse { Command, Skip, Bad };

// Parses one line. Bad gives a message in *error (never a crash on any input).
SysScriptParse sysParseScriptLine(const std::string& line, SysScriptCommand* out, std::string* error);
// The key a single printable character types on a US keyboard; false for other characters.
bool sysKeyForChar(char c, SysScriptKey* out);
// The key of a name of the key command (ESC, F5, ...) or of a single character.
bool sysKeyForName(const std::string& name, SysScriptKey* out);
