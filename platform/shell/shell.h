#pragma once
// Opening programs, documents and folders the way the desktop shell does.
//
// Programs start detached (their own session, reparented away from the caller, never left as a
// zombie) with no arguments. Documents and folders go to the desktop's opener (xdg-open); the
// path is handed over as one argument, never through a command line, so its text cannot change
// what runs. Under TQZ_HEADLESS documents and folders are not opened (tests must not pop up
// windows) but still report success when they exist; programs start as usual.
#include <string>

// Starts `program` with no arguments in `workDir` ("" keeps the caller's folder). False when the
// program is missing or not executable, the folder cannot be entered, or it fails to start.
bool shellStartProgram(const std::string& program, const std::string& workDir = "");

// Opens a document or a folder with the desktop's opener; false when the path does not exist or
// the opener cannot be started.
bool shellOpenDocument(const std::string& path);
bool shellOpenFolder(const std::string& path);

// The shell verbs: "open" starts an executable program (a native binary or a script) or opens a
// document; "explore" opens a folder. Unknown verbs fail.
bool shellExecute(const std::string& verb, const std::string& path, const std::string& workDir = "");
