// winTQZEV: the game.
#include "shell/entry.h"

int main() {
    return gameMain();
}
