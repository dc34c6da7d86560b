// makecontent: the prepared scenarios, maps and user campaign of the installation folder, made by
// the game itself: the program starts the game headless in the folder (after makedata has built
// its "game data") and builds every file in place of the main menu.
//
//   makecontent --game <folder> [--list <file>]
//
// --list writes the paths written, one a line. Exit code 0 when every file was written and read
// back through the game's own loaders.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/syslayer/sys_test.h"
#include "platform/win/files.h"
#include "game/install.h"
#include "shell/entry.h"
#include "shell/hooks.h"
#include "tools/makecontent/content.h"

namespace {
int gExit = 1;
std::string gErrors;

void buildAll() {
    bool ok = true;
    for (const content::ScenarioDef& s : content::scenarios())
        ok = content::buildScenario(s, &gErrors) && ok;
    for (const content::MapDef& m : content::maps())
        ok = content::buildMap(m, &gErrors) && ok;
    ok = content::buildCampaign(content::campaign(), &gErrors) && ok;
    gExit = ok ? 0 : 1;
}

void usage() {
    std::fprintf(stderr, "usage: makecontent --game <folder> [--list <file>]\n");
}
} // namespace

int main(int argc, char** argv) {
    std::string game, list;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--game" && i + 1 < argc)
            game = argv[++i];
        else if (a == "--list" && i + 1 < argc)
            list = argv[++i];
        else
            return usage(), 2;
    }
    if (game.empty()) return usage(), 2;
    if (chdir(game.c_str()) != 0) {
        std::fprintf(stderr, "makecontent: no game folder at %s\n", game.c_str());
        return 2;
    }
    // No display, the virtual clock, and no script end closing the window mid-build.
    setenv("TQZ_HEADLESS", "1", 1);
    setenv("TQZ_FAST", "1", 1);
    setenv("TQZ_SEED", "39", 1);
    unsetenv("TQZ_INPUT");
    unsetenv("TQZ_TEXTLOG");
    sysSetCloseAtScriptEnd(false);

    installGameLibraries();
    gShellHooks.runMainMenu = buildAll;
    if (gameMain() != 0 && gExit == 0) gExit = 1;

    std::string text;
    for (const std::string& f : content::writtenFiles())
        text += f + "\n";
    if (!list.empty() && !winWriteFileAtomic(list, text)) {
        gErrors += "cannot write the list " + list + "\n";
        gExit = 1;
    }
    if (!gErrors.empty()) std::fprintf(stderr, "makecontent: %s", gErrors.c_str());
    std::printf("makecontent: %zu files%s\n", content::writtenFiles().size(),
                gExit == 0 ? "" : ", with errors");
    return gExit;
}
