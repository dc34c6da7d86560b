/*
 * Runs screen code without a display by starting the system layer, feeding it queued input and
 * copying out what was drawn. The layer and the message list are global to the process, so one
 * driver at a time makes sense: constructing one shuts down any layer already running. Screens
 * that would loop on are stopped by an exception thrown from the exit callback or the service
 * observer, which run() turns into an outcome.
 */
#include "tests/support/platform/syslayer/screen_driver.h"

#include "platform/gfx/gfx.h"

#include <cstdio>
#include <cstring>

namespace {

// Global because the window procedure is a plain function with no driver to refer to. The list
// outlives a driver and is emptied when the next one is constructed.
std::vector<SysDriverMessage> gMessages;

// Given to the layer as its exit callback; throwing unwinds the screen's stack back to run() or
// service() instead of ending the test program.
void driverExit() {
    throw SysDriverExit{SysDriverExit::WindowClosed};
}

// Records before passing the message on, so it is kept even if the default handling throws.
intptr_t recordingProc(void* window, uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    gMessages.push_back({msg, wParam, lParam});
    return sysDefWindowProc(window, msg, wParam, lParam);
}

} // namespace

SysScreenDriver::SysScreenDriver(int width, int height) {
    sysShutdown();
    gMessages.clear();
    if (!sysStartup("TQZ screen driver", &driverExit)) return;
    int32_t w = width, h = height, xo = 0, yo = 0;
    sysScreenSizes(w, h, xo, yo);
    SysWindowClass cls;
    cls.proc = &recordingProc;
    cls.className = "TQZ screen driver";
    // Shutting down here means that a driver whose started() is false leaves no layer running.
    if (!sysCreateMainWindow(cls)) {
        sysShutdown();
        return;
    }
    sysSetDisplayMode(width, height, true);
    // With this off, an empty queue does not close the window, so several batches of lines can be
    // queued and run in turn.
    sysSetCloseAtScriptEnd(false);
    sysSetTextLogCapture(true);
    started_ = true;
}

// These settings belong to the layer, not to this object, so they are put back for whatever uses
// it next.
SysScreenDriver::~SysScreenDriver() {
    sysSetServiceObserver(nullptr);
    sysSetTextLogCapture(false);
    sysSetCloseAtScriptEnd(true);
    sysShutdown();
}

void SysScreenDriver::queue(const std::string& line) {
    sysQueueInputLine(line);
}

void SysScreenDriver::queue(std::initializer_list<std::string> lines) {
    for (const std::string& l : lines)
        sysQueueInputLine(l);
}

SysScreenDriver::Outcome SysScreenDriver::run(const std::function<void()>& screen, uint64_t maxServices) {
    if (sysWindowClosed()) return Outcome::WindowClosed;
    const uint64_t start = sysServiceCount();
    // The cap counts from this run's start, not from the layer's. With start 10 and maxServices 3,
    // counts up to 13 pass and 14 throws.
    sysSetServiceObserver([start, maxServices] {
        if (sysServiceCount() - start > maxServices) throw SysDriverExit{SysDriverExit::ServiceCap};
    });
    Outcome out = Outcome::Returned;
    try {
        screen();
    } catch (const SysDriverExit& e) {
        out = e.why == SysDriverExit::ServiceCap ? Outcome::ServiceCap : Outcome::WindowClosed;
    }
    // Without this, later service() calls would still be held to this run's cap.
    sysSetServiceObserver(nullptr);
    return out;
}

// A window closed midway ends the loop quietly, and the remaining services are dropped.
void SysScreenDriver::service(int n) {
    try {
        for (int i = 0; i < n; ++i)
            sysServiceMessages();
    } catch (const SysDriverExit&) {
    }
}

const std::vector<SysDriverMessage>& SysScreenDriver::messages() {
    return gMessages;
}
void SysScreenDriver::clearMessages() {
    gMessages.clear();
}

// Searches the whole log line, so a piece made of digits can also match the pane, position or ink.
bool SysScreenDriver::textLogHas(const std::string& piece) const {
    for (const std::string& l : sysCapturedTextLog())
        if (l.find(piece) != std::string::npos) return true;
    return false;
}

int SysScreenDriver::textLogX(const std::string& text) const {
    for (const std::string& l : sysCapturedTextLog()) {
        int pane = 0, x = 0, y = 0, ink = 0, at = 0;
        // %n stores how many characters were read and is not counted in the result, hence 4. For
        // "0 12 34 7 Fire" at is 9, the text starts at 10 after the space, and 12 is returned.
        if (std::sscanf(l.c_str(), "%d %d %d %d%n", &pane, &x, &y, &ink, &at) == 4 &&
            l.substr(at + 1) == text)
            return x;
    }
    return -1;
}

// Returns a copy, so a later present does not alter it. Without a frame both sizes become 0.
std::vector<uint8_t> SysScreenDriver::lastFrame(int* width, int* height) const {
    int w = 0, h = 0;
    const uint8_t* rgb = sysLastFrameRgb(w, h);
    if (width) *width = rgb ? w : 0;
    if (height) *height = rgb ? h : 0;
    if (!rgb) return {};
    return std::vector<uint8_t>(rgb, rgb + static_cast<size_t>(w) * h * 3);
}

int32_t SysScreenDriver::framePixel(int x, int y) const {
    int w = 0, h = 0;
    const uint8_t* rgb = sysLastFrameRgb(w, h);
    if (!rgb || x < 0 || y < 0 || x >= w || y >= h) return -1;
    // Rows follow each other without padding: in a frame 640 wide, pixel (2, 1) starts at byte
    // (640 + 2) * 3 = 1926.
    const uint8_t* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
    return (p[0] << 16) | (p[1] << 8) | p[2];
}

std::vector<uint8_t> SysScreenDriver::surface(int handle, int* width, int* height) {
    const uint8_t* px = gfxSurfacePixels(handle);
    int w = gfxSurfaceWidth(handle), h = gfxSurfaceHeight(handle);
    if (width) *width = px ? w : 0;
    if (height) *height = px ? h : 0;
    if (!px) return {};
    return std::vector<uint8_t>(px, px + static_cast<size_t>(w) * h);
}

bool SysScreenDriver::screenshot(const std::string& path, std::string* error) const {
    return sysSaveScreenshot(path, error);
}
