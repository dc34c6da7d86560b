/*
 * Finds the program, document or folder behind a launcher action and opens it. An action name
 * selects a row of a fixed table, resolveLaunchPath turns the row's path into one under the root,
 * and the ProgramStarter does the launch. If the path isn't found or the starter returns false,
 * the user sees an error with the path.
 */
#include "launcher/launch.h"
#include "platform/shell/shell.h"
#include "platform/win/files.h"
#include "platform/win/path.h"

#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {

// The last field marks rows started as programs; the verb is read only for the others. Action
// names must be unique, since findLaunch returns the first match.
const std::vector<LaunchEntry> kLaunchTable = {
    {"ActionPlayAGame", "Play WinTQZEV", "", "SpeedButtonPlay", ShellVerb::Open, "\\wintqzev.exe", true},
    {"ActionGameGuide", "Read the Game Manual", "Read the Game Guide (User Manual) ", "SpeedButtonGG",
     ShellVerb::Open, "\\game notes\\tqzevguide.htm", false},
    {"ActionGelvornHelp", "Gelvorn Help", "Read Gelvorn's Help", "SpeedButtonGelvornHelp", ShellVerb::Open,
     "\\gelvorn\\gvzevhelp.htm", false},
    {"ActionrunGelvorn", "Gelvorn OOB Editor", "", "SpeedButtonGelvorn", ShellVerb::Open,
     "\\gelvorn\\gelvornzev.exe", true},
    {"ActionRunMapViewer", "OOB Cost Calculator Utility", "", "SpeedButtonmapviewer", ShellVerb::Open,
     "\\game data\\oobs\\valuna.exe", true},
    {"ActionRunMapEditor", "Extended Map Editor", "", "SpeedButtonMapEditor", ShellVerb::Open,
     "\\tolmmapedit.exe", true},
    {"ActionOpenPBEMDir", "PBEM Games", "Open the PBEM Games directory with Windows Explorer", "SpeedButton5",
     ShellVerb::Explore, "\\PBEM Games", false},
    {"ActionOpenTourneyGames", "Tournament Games",
     "Open the Tournament Games directory with Windows Explorer.", "SpeedButton6", ShellVerb::Explore,
     "\\Tournaments", false},
};

// Needs more than four characters, so a bare ".exe" fails and cutting the ending always leaves a
// name.
bool endsWithExe(const std::string& s) {
    return s.size() > 4 && strcasecmp(s.c_str() + s.size() - 4, ".exe") == 0;
}

class SystemStarter : public ProgramStarter {
  public:
    bool startProgram(const std::string& path, const std::string& workDir) override {
        return shellStartProgram(path, workDir);
    }
    bool openPath(const std::string& path, ShellVerb verb) override {
        return verb == ShellVerb::Explore ? shellOpenFolder(path) : shellOpenDocument(path);
    }
};

} // namespace

const std::vector<LaunchEntry>& launchTable() {
    return kLaunchTable;
}

// "/games/zev/setup" gives "/games/zev", "/setup" gives "/", and a name without a slash gives the
// current folder.
std::string gameRootFromProgramPath(const std::string& programPath) {
    size_t s = programPath.rfind('/');
    if (s == std::string::npos) return ".";
    if (s == 0) return "/";
    return programPath.substr(0, s);
}

const LaunchEntry* findLaunch(const char* action) {
    for (const LaunchEntry& e : kLaunchTable)
        if (std::strcmp(e.action, action) == 0) return &e;
    return nullptr;
}

std::unique_ptr<ProgramStarter> makeSystemStarter() {
    return std::make_unique<SystemStarter>();
}

// A program is tried without its ending first: "\\tolmmapedit.exe" becomes "tolmmapedit.exe", then
// "tolmmapedit" is looked up before the full name. Both must be regular files; other rows only
// have to resolve, so folders pass.
bool resolveLaunchPath(const std::string& root, const LaunchEntry& e, std::string* out) {
    std::string rel = e.path[0] == '\\' ? e.path + 1 : e.path;
    if (e.program && endsWithExe(rel)) {
        std::string bare = rel.substr(0, rel.size() - 4);
        if (winResolvePath(root, bare, out) && winIsRegularFile(*out)) return true;
        if (winResolvePath(root, rel, out) && winIsRegularFile(*out)) return true;
        // Nothing was found, but the caller's error message still needs a path, so the bare name
        // is used.
        winResolveNewPath(root, bare, out);
        return false;
    }
    if (winResolvePath(root, rel, out)) return true;
    winResolveNewPath(root, rel, out);
    return false;
}

// The starter and prompts are not owned and must outlive this object.
LaunchActions::LaunchActions(std::string root, ProgramStarter* starter, LauncherPrompts* prompts)
    : root_(std::move(root)), starter_(starter), prompts_(prompts) {}

bool LaunchActions::ActionPlayAGameExecute() {
    // The result is used without a null test, so this row must stay in the table.
    const LaunchEntry* e = findLaunch("ActionPlayAGame");
    std::string path;
    bool found = resolveLaunchPath(root_, *e, &path);
    // The game takes its folder from the current one.
    if (::chdir(root_.c_str()) != 0) {
    }
    if (found && starter_->startProgram(path, root_)) return true;
    prompts_->error("Unable to start " + path);
    return false;
}

// An unknown action returns false silently; a known one that fails also shows an error.
bool LaunchActions::run(const char* action) {
    const LaunchEntry* e = findLaunch(action);
    if (!e) return false;
    std::string path;
    bool found = resolveLaunchPath(root_, *e, &path);
    // found is tested first, so the starter never gets an unresolved path.
    bool ok = found && (e->program ? starter_->startProgram(path, root_) : starter_->openPath(path, e->verb));
    if (!ok) prompts_->error("Unable to open " + path);
    return ok;
}
