// TolmMapEdit: the map editor.
#include "mapeditor/editor_shell.h"

int main() {
    // The game's libraries join the shell before it starts, as in the game; then the editor's own
    // entries replace the few that differ.
    installEditorHooks();
    return editorMain();
}
