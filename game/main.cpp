// winTQZEV: the game.
#include "game/install.h"
#include "shell/entry.h"

int main() {
    installGameLibraries();
    return gameMain();
}
