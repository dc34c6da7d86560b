#pragma once
// Test hooks of the media services.
#include <cstdint>

enum class MediaBackendKind { Auto, Silent, Mixer };

// Starts the services on a chosen back end (Mixer still falls back to Silent without a device).
bool mediaInitWith(MediaBackendKind kind);

// Replaces sysPostMessage for the end notices (nullptr restores it).
using MediaPostFn = void (*)(uint32_t msg, uintptr_t wParam, intptr_t lParam);
void mediaSetPostHookForTest(MediaPostFn fn);
