#pragma once
// The editor's lines in the message pane: the pane filled, the text drawn, the screen updated.
#include <cstdint>

// Fills pane n with a colour (the pane stays current).
void fillEditorPane(int n, int colour);
// Pane 3 filled with colour 12, the text at 3, 3, the screen updated, then a wait of `waitMs`.
void editorMessage(int32_t waitMs, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Pane 3 filled with `colour`, the text at x, y, the screen updated (no wait).
void editorLine(int colour, int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));
// Asks a question in pane 3 and waits for a key or a click: the key in lower case (0 for a click).
int editorQuestion(int colour, int x, int y, const char* text);
