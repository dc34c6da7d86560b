#pragma once
// Calls of the map generator, the line features and the painters into the screens: the battle
// screens' editor mode and current side, and the cursor, mini-map, prompt and message services.
// The defaults need no display (the generator runs in tests and tools as it is);
// installMapGenScreenHooks puts in the shell's real services, and the battle screens fill the first
// two members at start-up.
#include <cstdint>

struct MapGenHooks {
    bool (*editorMode)();     // gEditorMode: the scenario editor runs the battle screens (default false)
    int16_t (*currentSide)(); // gCurrentSide (default 0)
    void (*setBusyCursor)(bool busy); // hourglass during a run, the arrow after it
    void (*requestMiniMapRefresh)();
    // Prints the prompt, presents the screen and waits for a key or a click: the key in lower case,
    // 0 for a click or no key (the default answers 0 at once).
    int16_t (*promptKey)(const char* text);
    void (*message)(const char* text); // a line in the message pane
};

extern MapGenHooks gMapGenHooks;
void resetMapGenHooks();
void installMapGenScreenHooks();
