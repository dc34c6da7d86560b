// The documentation the launcher and the order-of-battle editor open: the player's guide, the
// editor's help page (under both names it is looked up by), and the e-mail and tournament game
// folders, each with a note saying what it is for (the context writes files, so a folder is made
// by the file in it).
#include "tools/makedata/makedata.h"

#include <string>

namespace makedata {
namespace {

bool copyPage(const Ctx& ctx, const char* source, const char* target) {
    std::string text;
    return ctx.readSource(source, &text) && ctx.writeText(target, text);
}

bool buildDocs(const Ctx& ctx) {
    bool ok = copyPage(ctx, "docs/tqzevguide.htm", "game notes/tqzevguide.htm");
    // The editor opens "RURODHelp.htm" beside its program; the launcher's help button opens
    // "gvzevhelp.htm" in the same folder. Both are the same page.
    ok = copyPage(ctx, "docs/RURODHelp.htm", "gelvorn/RURODHelp.htm") && ok;
    ok = copyPage(ctx, "docs/RURODHelp.htm", "gelvorn/gvzevhelp.htm") && ok;
    ok = ctx.writeText("PBEM Games/readme.txt",
                       "PBEM Games\r\n"
                       "\r\n"
                       "E-mail games (PBEM, play by e-mail) are kept here. Each game slot is a file\r\n"
                       "TqEmlNNN.dat with its title file TqEmlNNN.cmt (NNN is the slot number, 000 to\r\n"
                       "249). The game saves an e-mail game to its slot after every half-turn: send both\r\n"
                       "files to your opponent, who puts them into this folder under the same names.\r\n"
                       "E-mail campaigns keep their files here too.\r\n") &&
         ok;
    ok = ctx.writeText("Tournaments/readme.txt",
                       "Tournaments\r\n"
                       "\r\n"
                       "Tournament games are kept here: each is a file TqTScnNNN.dat with its title file\r\n"
                       "TqTScnNNN.cmt (NNN is the game's number, 000 to 999).\r\n") &&
         ok;
    return ok;
}
MAKEDATA_BUILDER("docs", buildDocs);

} // namespace
} // namespace makedata
