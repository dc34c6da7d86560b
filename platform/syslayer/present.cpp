// The present step: the 8-bit front surface through the palette into one streaming texture,
// letterboxed into the window at the largest integer scale that fits. Also the display mode and
// the mapping of window positions back to screen pixels.
#include "platform/syslayer/sys_internal.h"

#include "platform/image/image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxSide = 4096;

struct Present {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    bool vsync = false;
    bool accelerated = true;
    // The palette as 32-bit texels, rebuilt only when the palette changes.
    uint32_t lut[256] = {};
    uint8_t lutPalette[768] = {};
    bool lutValid = false;
    // The last frame, kept for screenshots and for showing again on expose.
    std::vector<uint8_t> frame;
    uint8_t framePalette[768] = {};
    int frameW = 0, frameH = 0;
    std::vector<uint8_t> rgb;
    bool rgbValid = false;
    // Display mode
    bool modeSet = false;
    int modeW = 640, modeH = 480;
    bool windowed = true;
    // Window size set by a test (0: ask SDL).
    int overrideW = 0, overrideH = 0;
    // A full-screen picture shown over the frame.
    SDL_Texture* picture = nullptr;
    int picW = 0, picH = 0;
};

Present& ps() {
    static Present p;
    return p;
}

void rebuildLut(const uint8_t* pal) {
    Present& p = ps();
    for (int i = 0; i < 256; ++i)
        p.lut[i] = 0xFF000000u | (static_cast<uint32_t>(pal[i * 3]) << 16) |
                   (static_cast<uint32_t>(pal[i * 3 + 1]) << 8) | static_cast<uint32_t>(pal[i * 3 + 2]);
    std::memcpy(p.lutPalette, pal, 768);
    p.lutValid = true;
}

void convertRows(const uint8_t* src, int w, int h, uint8_t* dst, int dstPitch) {
    const uint32_t* lut = ps().lut;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + static_cast<size_t>(y) * static_cast<size_t>(w);
        uint32_t* d =
            reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch));
        for (int x = 0; x < w; ++x)
            d[x] = lut[s[x]];
    }
}

void destroyTexture() {
    Present& p = ps();
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.texW = p.texH = 0;
}

bool ensureTexture(int w, int h) {
    Present& p = ps();
    if (!p.renderer) return false;
    if (p.texture && p.texW == w && p.texH == h) return true;
    destroyTexture();
    p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!p.texture) return false;
    p.texW = w;
    p.texH = h;
    return true;
}

void createRenderer(SDL_Window* window) {
    Present& p = ps();
    uint32_t flags = 0;
    if (sysi::headless())
        flags = SDL_RENDERER_SOFTWARE;
    else if (p.accelerated)
        flags = SDL_RENDERER_ACCELERATED;
    if (p.vsync && !sysi::headless()) flags |= SDL_RENDERER_PRESENTVSYNC;
    p.renderer = SDL_CreateRenderer(window, -1, flags);
    if (!p.renderer && flags != SDL_RENDERER_SOFTWARE)
        p.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!p.renderer)
        std::fprintf(stderr, "no renderer for the main window (%s); frames are kept in memory only\n",
                     SDL_GetError());
}

void showPicture() {
    Present& p = ps();
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(p.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    // Fill the window, keeping the picture's shape.
    SDL_Rect dst{0, 0, ow, oh};
    if (static_cast<int64_t>(ow) * p.picH > static_cast<int64_t>(oh) * p.picW)
        dst.w = static_cast<int>(static_cast<int64_t>(p.picW) * oh / p.picH);
    else
        dst.h = static_cast<int>(static_cast<int64_t>(p.picH) * ow / p.picW);
    dst.x = (ow - dst.w) / 2;
    dst.y = (oh - dst.h) / 2;
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.picture, nullptr, &dst);
    SDL_RenderPresent(p.renderer);
}

void destroyPicture() {
    Present& p = ps();
    if (p.picture) SDL_DestroyTexture(p.picture);
    p.picture = nullptr;
    p.picW = p.picH = 0;
}

void showTexture() {
    Present& p = ps();
    if (!p.renderer || sysi::headless()) return;
    if (p.picture) {
        showPicture();
        return;
    }
    if (!p.texture) return;
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(p.renderer, &ow, &oh) != 0) return;
    SysViewport vp = sysComputeViewport(ow, oh, p.texW, p.texH);
    SDL_Rect dst{vp.x, vp.y, vp.w, vp.h};
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
    SDL_RenderPresent(p.renderer);
}

void uploadFrame() {
    Present& p = ps();
    if (p.frameW <= 0 || !ensureTexture(p.frameW, p.frameH)) return;
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(p.texture, nullptr, &texels, &pitch) != 0) return;
    convertRows(p.frame.data(), p.frameW, p.frameH, static_cast<uint8_t*>(texels), pitch);
    SDL_UnlockTexture(p.texture);
}

} // namespace

namespace sysi {

void presentAttach(SDL_Window* window) {
    presentDetach();
    createRenderer(window);
    if (ps().frameW > 0) {
        uploadFrame();
        showTexture();
    }
}

void presentDetach() {
    Present& p = ps();
    destroyPicture();
    destroyTexture();
    if (p.renderer) SDL_DestroyRenderer(p.renderer);
    p.renderer = nullptr;
    p.overrideW = p.overrideH = 0;
}

void presentRefresh() {
    showTexture();
}

void presentReset() {
    presentDetach();
    Present& p = ps();
    p.frame.clear();
    p.frameW = p.frameH = 0;
    p.rgbValid = false;
    p.modeSet = false;
    p.windowed = true;
}

void presentSetVsync(bool on) {
    Present& p = ps();
    p.vsync = on;
    if (p.renderer && !headless()) SDL_RenderSetVSync(p.renderer, on ? 1 : 0);
}

void presentSetAccelerated(bool on) {
    ps().accelerated = on;
}

void setWindowSizeOverride(int w, int h) {
    ps().overrideW = w;
    ps().overrideH = h;
}

void mapWindowPoint(int wx, int wy, int* sx, int* sy) {
    Present& p = ps();
    // The screen is the display mode's size; before a mode is set, the frame's or the requested one.
    int scrW = p.modeSet ? p.modeW : (p.frameW > 0 ? p.frameW : lastScreenWidth());
    int scrH = p.modeSet ? p.modeH : (p.frameH > 0 ? p.frameH : lastScreenHeight());
    int ww = p.overrideW, wh = p.overrideH;
    if ((ww <= 0 || wh <= 0) && window()) SDL_GetWindowSize(window(), &ww, &wh);
    if (ww <= 0 || wh <= 0) {
        ww = scrW;
        wh = scrH;
    }
    sysWindowToScreen(sysComputeViewport(ww, wh, scrW, scrH), scrW, scrH, wx, wy, sx, sy);
}

void applyDisplayModeToWindow() {
    Present& p = ps();
    SDL_Window* w = window();
    if (!w || !p.modeSet) return;
    p.overrideW = p.overrideH = 0;
    if (p.windowed) {
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowSize(w, p.modeW, p.modeH);
        if (!headless()) SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (!headless()) {
        if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            std::fprintf(stderr, "full screen refused: %s\n", SDL_GetError());
    } else {
        SDL_SetWindowSize(w, p.modeW, p.modeH);
    }
    showTexture();
}

} // namespace sysi

SysViewport sysComputeViewport(int winW, int winH, int scrW, int scrH) {
    SysViewport vp;
    if (scrW <= 0 || scrH <= 0 || winW <= 0 || winH <= 0) {
        vp.w = std::max(scrW, 1);
        vp.h = std::max(scrH, 1);
        return vp;
    }
    int k = std::min(winW / scrW, winH / scrH);
    if (k >= 1) {
        vp.w = scrW * k;
        vp.h = scrH * k;
    } else if (static_cast<int64_t>(winW) * scrH <= static_cast<int64_t>(winH) * scrW) {
        vp.w = winW;
        vp.h = std::max<int>(1, static_cast<int>(static_cast<int64_t>(scrH) * winW / scrW));
    } else {
        vp.h = winH;
        vp.w = std::max<int>(1, static_cast<int>(static_cast<int64_t>(scrW) * winH / scrH));
    }
    vp.x = (winW - vp.w) / 2;
    vp.y = (winH - vp.h) / 2;
    return vp;
}

void sysWindowToScreen(const SysViewport& vp, int scrW, int scrH, int wx, int wy, int* sx, int* sy) {
    auto map = [](int v, int origin, int span, int size) {
        if (span <= 0 || size <= 0) return 0;
        int64_t d = static_cast<int64_t>(v) - origin;
        if (d < 0) return 0;
        int64_t s = d * size / span;
        return static_cast<int>(std::min<int64_t>(s, size - 1));
    };
    *sx = map(wx, vp.x, vp.w, scrW);
    *sy = map(wy, vp.y, vp.h, scrH);
}

void sysPresentFrame(const uint8_t* pixels, int width, int height, const uint8_t* palette768) {
    if (!pixels || !palette768 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    Present& p = ps();
    if (!p.lutValid || std::memcmp(p.lutPalette, palette768, 768) != 0) rebuildLut(palette768);
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    p.frame.assign(pixels, pixels + n);
    std::memcpy(p.framePalette, palette768, 768);
    p.frameW = width;
    p.frameH = height;
    p.rgbValid = false;
    if (!p.renderer) return;
    uploadFrame();
    showTexture();
}

bool sysShowPicture(const uint8_t* rgb, int width, int height) {
    if (!rgb || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    Present& p = ps();
    if (!p.renderer) return false;
    destroyPicture();
    p.picture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!p.picture) return false;
    if (SDL_UpdateTexture(p.picture, nullptr, rgb, width * 3) != 0) {
        destroyPicture();
        return false;
    }
    p.picW = width;
    p.picH = height;
    showTexture();
    return true;
}

void sysHidePicture() {
    destroyPicture();
    showTexture();
}

bool sysSetDisplayMode(int width, int height, bool windowed) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    Present& p = ps();
    p.modeSet = true;
    p.modeW = width;
    p.modeH = height;
    p.windowed = windowed;
    sysi::applyDisplayModeToWindow();
    return true;
}

const uint8_t* sysLastFrameRgb(int& width, int& height) {
    Present& p = ps();
    width = p.frameW;
    height = p.frameH;
    if (p.frameW <= 0) return nullptr;
    if (!p.rgbValid) {
        size_t n = p.frame.size();
        p.rgb.resize(n * 3);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* c = p.framePalette + p.frame[i] * 3;
            p.rgb[i * 3] = c[0];
            p.rgb[i * 3 + 1] = c[1];
            p.rgb[i * 3 + 2] = c[2];
        }
        p.rgbValid = true;
    }
    return p.rgb.data();
}

bool sysSaveScreenshot(const std::string& path, std::string* error) {
    int w = 0, h = 0;
    const uint8_t* rgb = sysLastFrameRgb(w, h);
    if (!rgb) {
        if (error) *error = "nothing has been presented yet";
        return false;
    }
    if (path.empty()) {
        if (error) *error = "no file name";
        return false;
    }
    return writePngRgb(path, rgb, w, h, error);
}
