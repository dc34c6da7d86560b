#pragma once
// Starting the game and the tools, and opening the help pages and game folders. Every target is a
// path under the installation folder; the programs are started detached with the installation
// folder as their working folder and are passed nothing.
#include "launcher/prompts.h"

#include <memory>
#include <string>
#include <vector>

enum class ShellVerb { Open, Explore };

struct LaunchEntry {
    const char* action;  // the action's name
    const char* caption; // the action's caption (shown on its button)
    const char* hint;
    const char* button;
    ShellVerb verb;
    const char* path; // relative to the installation folder, with a leading backslash
    bool program;     // a program to start (else a page or folder to open)
};

// The launch table, Play first.
const std::vector<LaunchEntry>& launchTable();
const LaunchEntry* findLaunch(const char* action);

// The installation folder: the folder of the launcher's own program file ("/" stays "/").
std::string gameRootFromProgramPath(const std::string& programPath);

class ProgramStarter {
  public:
    virtual ~ProgramStarter() = default;
    // Starts a program detached, in workDir, without arguments and without waiting.
    virtual bool startProgram(const std::string& path, const std::string& workDir) = 0;
    // Opens a page or a folder in the program the desktop associates with it.
    virtual bool openPath(const std::string& path, ShellVerb verb) = 0;
};
std::unique_ptr<ProgramStarter> makeSystemStarter();

// The real path of a launch target. Program names of the table end in ".exe"; the installed
// programs carry the same name without it. False (with the path as it would be in *out) when the
// target is missing.
bool resolveLaunchPath(const std::string& root, const LaunchEntry& e, std::string* out);

class LaunchActions {
  public:
    LaunchActions(std::string root, ProgramStarter* starter, LauncherPrompts* prompts);

    // Starts the game from the installation folder. True when it started, so the launcher closes;
    // a game that cannot be started is reported and the launcher stays.
    bool ActionPlayAGameExecute();
    void ActionGameGuideExecute() { run("ActionGameGuide"); }
    void ActionGelvornHelpExecute() { run("ActionGelvornHelp"); }
    void ActionrunGelvornExecute() { run("ActionrunGelvorn"); }
    void ActionRunMapViewerExecute() { run("ActionRunMapViewer"); }
    void ActionRunMapEditorExecute() { run("ActionRunMapEditor"); }
    void ActionOpenPBEMDirExecute() { run("ActionOpenPBEMDir"); }
    void ActionOpenTourneyGamesExecute() { run("ActionOpenTourneyGames"); }

  private:
    bool run(const char* action);

    std::string root_;
    ProgramStarter* starter_;
    LauncherPrompts* prompts_;
};
