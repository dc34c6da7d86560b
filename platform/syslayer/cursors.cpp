// Cursors and the window icon. Programs load their cursors before the layer starts, so a handle
// keeps the decoded picture and its SDL cursor is made when it is first selected with video up.
#include "platform/syslayer/sys_internal.h"

#include <vector>

namespace {

// Keeps cursor pictures and a pending window icon until SDL video can use them. Loading appends an
// entry to gCursors and returns its position as a handle; selecting records that handle, and the
// SDL cursor is built from the entry only once video has started. cursorsVideoUp replays the
// recorded choice and icon, while cursorsVideoDown frees the SDL cursors but keeps the pictures,
// so a later start can build them again.
constexpr size_t kMaxCursors = 1024;

struct CursorEntry {
    SysIconImage image;
    int systemId = 0; // SYS_IDC_* for the system's own cursors
    SDL_Cursor* sdl = nullptr;
};

std::vector<CursorEntry> gCursors; // handle n is entry n - 1
SysCursor gCurrent = 0;
bool gCursorChosen = false;
SysIconImage gPendingIcon;
bool gIconPending = false;

// The surface borrows img's pixels instead of copying them, so img must stay alive and unmoved
// until the surface is freed.
SDL_Surface* surfaceOf(SysIconImage& img) {
    return SDL_CreateRGBSurfaceWithFormatFrom(img.argb.data(), img.width, img.height, 32, img.width * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

SDL_Cursor* makeSdlCursor(CursorEntry& c) {
    if (c.sdl || !sysi::videoStarted()) return c.sdl;
    if (c.systemId) {
        SDL_SystemCursor id = SDL_SYSTEM_CURSOR_ARROW;
        if (c.systemId == SYS_IDC_CROSS) id = SDL_SYSTEM_CURSOR_CROSSHAIR;
        if (c.systemId == SYS_IDC_WAIT) id = SDL_SYSTEM_CURSOR_WAIT;
        c.sdl = SDL_CreateSystemCursor(id);
    } else if (SDL_Surface* s = surfaceOf(c.image)) {
        c.sdl = SDL_CreateColorCursor(s, c.image.hotX, c.image.hotY);
        SDL_FreeSurface(s);
    }
    return c.sdl; // stays null where the video driver has no cursors (headless)
}

// Before the first choice the pointer is left alone; after it, handle 0 hides the pointer. If no
// SDL cursor can be made, the one already set stays in use and is shown.
void applyCursor() {
    if (!sysi::videoStarted() || !gCursorChosen) return;
    if (gCurrent <= 0 || static_cast<size_t>(gCurrent) > gCursors.size()) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    if (SDL_Cursor* c = makeSdlCursor(gCursors[static_cast<size_t>(gCurrent) - 1])) SDL_SetCursor(c);
    SDL_ShowCursor(SDL_ENABLE);
}

void applyIcon() {
    SDL_Window* w = sysi::window();
    if (!gIconPending || !w) return;
    if (SDL_Surface* s = surfaceOf(gPendingIcon)) {
        SDL_SetWindowIcon(w, s);
        SDL_FreeSurface(s);
    }
    gIconPending = false;
}

// The handle is the size after the push, so the first entry gets 1 and 0 is free to mean that the
// table is full.
SysCursor addCursor(CursorEntry&& e) {
    if (gCursors.size() >= kMaxCursors) return 0;
    gCursors.push_back(std::move(e));
    return static_cast<SysCursor>(gCursors.size());
}

} // namespace

namespace sysi {

void cursorsVideoUp() {
    applyCursor();
    applyIcon();
}

void cursorsVideoDown() {
    for (CursorEntry& c : gCursors)
        if (c.sdl) {
            SDL_FreeCursor(c.sdl);
            // makeSdlCursor returns any non-null pointer as it is, so a freed one left here would
            // be used at the next start.
            c.sdl = nullptr;
        }
}

} // namespace sysi

SysCursor sysLoadCursorFile(const std::string& path, int size) {
    CursorEntry e;
    std::string err;
    if (!sysReadIconFile(path, size, &e.image, &err)) return 0;
    return addCursor(std::move(e));
}

SysCursor sysLoadStandardCursor(int id) {
    if (id != SYS_IDC_ARROW && id != SYS_IDC_CROSS && id != SYS_IDC_WAIT) return 0;
    for (size_t i = 0; i < gCursors.size(); ++i)
        if (gCursors[i].systemId == id) return static_cast<SysCursor>(i + 1);
    CursorEntry e;
    e.systemId = id;
    return addCursor(std::move(e));
}

void sysSetCursor(SysCursor cursor) {
    if (cursor < 0 || static_cast<size_t>(cursor) > gCursors.size()) cursor = 0;
    // gCurrent starts at 0, so without gCursorChosen a first call with 0 would look unchanged and
    // the pointer would not be hidden.
    bool changed = !gCursorChosen || cursor != gCurrent;
    gCurrent = cursor;
    gCursorChosen = true;
    if (changed) applyCursor();
}

SysCursor sysCurrentCursor() {
    return gCurrent;
}

bool sysSetWindowIconFile(const std::string& path, int size) {
    SysIconImage img;
    std::string err;
    if (!sysReadIconFile(path, size, &img, &err)) return false;
    gPendingIcon = std::move(img);
    gIconPending = true;
    applyIcon();
    return true;
}
