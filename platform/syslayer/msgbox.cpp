// Message boxes: SDL's modal box on a display; on the console under TQZ_HEADLESS; or a test's
// answerer.
#include "platform/syslayer/sys_internal.h"

#include <cstdio>

namespace {

// While this holds a callable, sysMessageBox returns its answer before looking at headless mode or
// SDL; setting an empty one restores the normal path.
SysMessageBoxAnswerer gAnswerer;

struct Button {
    int id;
    const char* label;
};

// Fills out in the order the default index counts and returns the number of buttons. The caller's
// array needs room for three; an unlisted type gets a lone OK.
int buttonsOf(uint32_t flags, Button* out) {
    switch (flags & 0x0F) {
    case SYS_MB_OKCANCEL:
        out[0] = {SYS_IDOK, "OK"};
        out[1] = {SYS_IDCANCEL, "Cancel"};
        return 2;
    case 0x02: // abort, retry, ignore
        out[0] = {3, "Abort"};
        out[1] = {SYS_IDRETRY, "Retry"};
        out[2] = {5, "Ignore"};
        return 3;
    case SYS_MB_YESNOCANCEL:
        out[0] = {SYS_IDYES, "Yes"};
        out[1] = {SYS_IDNO, "No"};
        out[2] = {SYS_IDCANCEL, "Cancel"};
        return 3;
    case SYS_MB_YESNO:
        out[0] = {SYS_IDYES, "Yes"};
        out[1] = {SYS_IDNO, "No"};
        return 2;
    case SYS_MB_RETRYCANCEL:
        out[0] = {SYS_IDRETRY, "Retry"};
        out[1] = {SYS_IDCANCEL, "Cancel"};
        return 2;
    default:
        out[0] = {SYS_IDOK, "OK"};
        return 1;
    }
}

// Bits 8 to 11 hold a zero-based button index. With two buttons, flags 0x100 give index 1, while
// 0x200 asks for a third button and falls back to 0.
int defaultIndex(uint32_t flags, int n) {
    int d = static_cast<int>((flags >> 8) & 0x0F);
    return d < n ? d : 0;
}

} // namespace

int sysMessageBoxDefaultButton(uint32_t flags) {
    Button b[3];
    int n = buttonsOf(flags, b);
    return b[defaultIndex(flags, n)].id;
}

void sysSetMessageBoxAnswerer(SysMessageBoxAnswerer answerer) {
    gAnswerer = std::move(answerer);
}

int sysMessageBox(const char* caption, const char* text, uint32_t flags) {
    const char* cap = caption ? caption : "";
    const char* txt = text ? text : "";
    if (gAnswerer) return gAnswerer(cap, txt, flags);
    int def = sysMessageBoxDefaultButton(flags);
    if (sysi::headless()) {
        std::fprintf(stderr, "[message box] %s: %s\n", cap, txt);
        return def;
    }
    Button b[3];
    int n = buttonsOf(flags, b);
    int di = defaultIndex(flags, n);
    SDL_MessageBoxButtonData sb[3];
    for (int i = 0; i < n; ++i) {
        sb[i].flags = 0;
        if (i == di) sb[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape goes to Cancel, to a lone button, or to No when there are just two. With Yes, No
        // and Cancel it stays with Cancel, so one button at most carries it.
        if (b[i].id == SYS_IDCANCEL || (n == 1) || (b[i].id == SYS_IDNO && n == 2))
            sb[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        sb[i].buttonid = b[i].id;
        sb[i].text = b[i].label;
    }
    uint32_t icon = flags & 0xF0;
    SDL_MessageBoxData data{};
    data.flags = icon == SYS_MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                 : icon == SYS_MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                              : SDL_MESSAGEBOX_INFORMATION;
    data.window = sysi::window();
    data.title = cap;
    data.message = txt;
    data.numbuttons = n;
    data.buttons = sb;
    // SDL leaves a negative id when the box is closed without a button. That is treated like a
    // failed call: the text goes to stderr and the default button is the answer.
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0) {
        std::fprintf(stderr, "[message box] %s: %s\n", cap, txt);
        return def;
    }
    return chosen;
}
