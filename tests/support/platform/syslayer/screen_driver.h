#pragma once
// Headless screen driver: starts the system layer without a display, queues input lines (the
// syntax of TQZ_INPUT scripts), runs a screen function until it returns, and reads what it drew:
// the text log, the last presented frame, any graphics surface (the back buffer), a screenshot.
//
// A run that does not end by itself is ended by throwing SysDriverExit out of the message
// service (the window was closed, or the cap on services was reached); run() catches it. Screen
// code therefore needs nothing but its normal RAII to be driven.
#include "platform/syslayer/sys_test.h"
#include "platform/syslayer/syslayer.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

struct SysDriverExit {
    enum Why { WindowClosed, ServiceCap } why;
};

// One message that reached the driver's own window procedure.
struct SysDriverMessage {
    uint32_t msg;
    uintptr_t wParam;
    intptr_t lParam;
};

class SysScreenDriver {
  public:
    enum class Outcome { Returned, WindowClosed, ServiceCap };

    // Starts the layer headless with a main window and a screen of width x height (windowed).
    explicit SysScreenDriver(int width = 640, int height = 480);
    ~SysScreenDriver();
    SysScreenDriver(const SysScreenDriver&) = delete;
    SysScreenDriver& operator=(const SysScreenDriver&) = delete;

    bool started() const { return started_; }

    void queue(const std::string& line);
    void queue(std::initializer_list<std::string> lines);
    // When set, the window closes once the queued lines run out (as a TQZ_INPUT script does).
    void closeAtEnd(bool on) { sysSetCloseAtScriptEnd(on); }

    // Runs the screen until it returns, the window closes or maxServices services have passed.
    Outcome run(const std::function<void()>& screen, uint64_t maxServices = 20000);
    // Services the queue n times, as a screen loop would.
    void service(int n = 1);

    // The window procedure that receives the messages; by default the driver records them.
    void setWindowProc(SysWndProc proc) { sysSetWindowProc(proc); }
    static const std::vector<SysDriverMessage>& messages();
    static void clearMessages();

    std::vector<std::string> textLog() const { return sysCapturedTextLog(); }
    bool textLogHas(const std::string& piece) const;
    // The x of the first logged drawing of exactly `text` (log lines: pane, x, y, ink, text); -1 none.
    int textLogX(const std::string& text) const;
    void clearTextLog() { sysSetTextLogCapture(true); }

    // The last presented frame (RGB, pitch width * 3); empty before the first present.
    std::vector<uint8_t> lastFrame(int* width, int* height) const;
    // Pixel (x, y) of the last frame as 0xRRGGBB, -1 outside or before the first present.
    int32_t framePixel(int x, int y) const;
    // The 8-bit pixels of a graphics surface (e.g. the back buffer), pitch = width.
    static std::vector<uint8_t> surface(int handle, int* width, int* height);
    bool screenshot(const std::string& path, std::string* error = nullptr) const;

  private:
    bool started_ = false;
};
