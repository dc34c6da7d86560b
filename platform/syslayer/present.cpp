// The present step: the 8-bit front surface through the palette into one streaming texture,
// letterboxed into the window at the largest integer scale that fits. Also the display mode and
// the mapping of window positions back to screen pixels.
#include "platform/syslayer/sys_internal.h"
#include "platform/syslayer/sys_test.h"

#include "platform/image/image.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Largest side accepted for frames, pictures and display modes. Checking it first keeps later size
// products small: 4096 x 4096 x 4 bytes is 64 MiB.
constexpr int kMaxSide = 4096;

struct Present {
    // Null before a window is attached and when no renderer could be made; sysPresentFrame still
    // keeps the frame in memory then.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int texW = 0, texH = 0;
    // Remembered apart from the renderer, so the choice also holds for one created later.
    bool vsync = false;
    // Read when a renderer is created; a change leaves the current one as it is.
    bool accelerated = true;
    // The palette as 32-bit texels, rebuilt only when the palette changes.
    uint32_t lut[256] = {};
    uint8_t blue[256] = {}, green[256] = {}, red[256] = {}; // the same, one table per channel
    bool scalarOnly = false;                                // tests: the plain loop everywhere
    // The palette the tables were built from. Comparing 768 bytes on each frame is cheap next to
    // rebuilding them.
    uint8_t lutPalette[768] = {};
    bool lutValid = false;
    // The last frame, kept for screenshots and for showing again on expose.
    std::vector<uint8_t> frame;
    // The kept frame's own palette. sysLastFrameRgb takes its colours from here, not from the
    // lookup tables.
    uint8_t framePalette[768] = {};
    int frameW = 0, frameH = 0;
    // Three bytes a pixel, expanded from frame on demand; rgbValid says whether it still matches.
    std::vector<uint8_t> rgb;
    bool rgbValid = false;
    // Display mode
    bool modeSet = false;
    // These count once modeSet is true; until then mapWindowPoint falls back on the frame's size
    // or the requested one.
    int modeW = 640, modeH = 480;
    bool windowed = true;
    // Window size set by a test (0: ask SDL).
    int overrideW = 0, overrideH = 0;
    // A full-screen picture shown over the frame.
    SDL_Texture* picture = nullptr;
    int picW = 0, picH = 0;
};

// One shared instance, made on the first call. It has no destructor that frees the SDL objects, so
// presentDetach has to run before video goes down.
Present& ps() {
    static Present p;
    return p;
}

// Takes 256 red, green, blue triples. An entry 10, 20, 30 becomes texel 0xFF0A141E, with alpha
// full. The channel tables are filled in the same pass because both conversion loops must give
// identical texels.
void rebuildLut(const uint8_t* pal) {
    Present& p = ps();
    for (int i = 0; i < 256; ++i) {
        p.lut[i] = 0xFF000000u | (static_cast<uint32_t>(pal[i * 3]) << 16) |
                   (static_cast<uint32_t>(pal[i * 3 + 1]) << 8) | static_cast<uint32_t>(pal[i * 3 + 2]);
        p.blue[i] = pal[i * 3 + 2];
        p.green[i] = pal[i * 3 + 1];
        p.red[i] = pal[i * 3];
    }
    std::memcpy(p.lutPalette, pal, 768);
    p.lutValid = true;
}

// The plain loop; it also finishes the pixels left over by convertVbmi.
void convertScalar(const uint8_t* s, uint32_t* d, size_t n) {
    const uint32_t* lut = ps().lut;
    for (size_t i = 0; i < n; ++i)
        d[i] = lut[s[i]];
}

#if defined(__x86_64__) && defined(__GNUC__)
// 64 pixels a step: each colour channel is one 256-byte table looked up with two two-register
// byte permutes, then the channels are interleaved into 32-bit texels in pixel order.
// GCC 12 reads the intrinsics' own undefined start values as uninitialised here.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The channel value of 64 indexes from one 256-byte table held in four registers.
#define TQZ_LOOK(t, idx, high)                                                                               \
    _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(t[0], idx, t[1]),                                  \
                           _mm512_permutex2var_epi8(t[2], idx, t[3]))

// The target attribute allows AVX-512 code in this one function while the rest is built for the
// ordinary CPU. Call it only after haveVbmi has said yes, or the processor stops on an illegal
// instruction.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void convertVbmi(const uint8_t* s, uint32_t* d,
                                                                        size_t n) {
    const Present& p = ps();
    __m512i tb[4], tg[4], tr[4];
    // Each 256-byte channel table fills four 64-byte registers: entries 0-63, 64-127, 128-191 and
    // 192-255.
    for (int k = 0; k < 4; ++k) {
        tb[k] = _mm512_loadu_si512(p.blue + 64 * k);
        tg[k] = _mm512_loadu_si512(p.green + 64 * k);
        tr[k] = _mm512_loadu_si512(p.red + 64 * k);
    }
    const __m512i alpha = _mm512_set1_epi8(-1);
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i idx = _mm512_loadu_si512(s + i);
        // The two-register permute uses the low seven bits of an index, so the top bit must choose
        // between table halves. Index 200 has its top bit set and low bits 72, which is byte 8 of
        // the fourth register: entry 192 + 8.
        const __mmask64 high = _mm512_movepi8_mask(idx);
        const __m512i b = TQZ_LOOK(tb, idx, high), g = TQZ_LOOK(tg, idx, high), r = TQZ_LOOK(tr, idx, high);
        // Bytes are joined as blue, green, red, alpha, which on little-endian x86 reads as the
        // same 0xAARRGGBB value the scalar table holds.
        const __m512i bgLo = _mm512_unpacklo_epi8(b, g), bgHi = _mm512_unpackhi_epi8(b, g);
        const __m512i raLo = _mm512_unpacklo_epi8(r, alpha), raHi = _mm512_unpackhi_epi8(r, alpha);
        // Within each 16-pixel lane: q0 pixels 0-3, q1 4-7, q2 8-11, q3 12-15.
        const __m512i q0 = _mm512_unpacklo_epi16(bgLo, raLo), q1 = _mm512_unpackhi_epi16(bgLo, raLo);
        const __m512i q2 = _mm512_unpacklo_epi16(bgHi, raHi), q3 = _mm512_unpackhi_epi16(bgHi, raHi);
        // Unpacking works inside 16-byte lanes, so q0 holds pixels 0-3, 16-19, 32-35 and 48-51.
        // These shuffles gather lanes 0 and 1 (0x44) or 2 and 3 (0xEE); the stores then pick even
        // lanes (0x88) or odd ones (0xDD). The first store thus gets pixels 0-15 and the second
        // 16-31.
        const __m512i t0 = _mm512_shuffle_i32x4(q0, q1, 0x44), t1 = _mm512_shuffle_i32x4(q2, q3, 0x44);
        const __m512i t2 = _mm512_shuffle_i32x4(q0, q1, 0xEE), t3 = _mm512_shuffle_i32x4(q2, q3, 0xEE);
        _mm512_storeu_si512(d + i, _mm512_shuffle_i32x4(t0, t1, 0x88));
        _mm512_storeu_si512(d + i + 16, _mm512_shuffle_i32x4(t0, t1, 0xDD));
        _mm512_storeu_si512(d + i + 32, _mm512_shuffle_i32x4(t2, t3, 0x88));
        _mm512_storeu_si512(d + i + 48, _mm512_shuffle_i32x4(t2, t3, 0xDD));
    }
    // At most 63 pixels remain. A span of 100 does one wide step and leaves 36 for the plain loop.
    convertScalar(s + i, d + i, n - i);
}
#undef TQZ_LOOK
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Tests the same three features the target attribute names; the static keeps the answer after the
// first call.
bool haveVbmi() {
    static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vbmi");
    return yes;
}
#endif

// n palette indexes to n texels.
void convertSpan(const uint8_t* s, uint32_t* d, size_t n) {
#if defined(__x86_64__) && defined(__GNUC__)
    if (haveVbmi() && !ps().scalarOnly) {
        convertVbmi(s, d, n);
        return;
    }
#endif
    convertScalar(s, d, n);
}

// Source rows are packed at w bytes each, while dstPitch is the byte distance between destination
// rows and may include padding.
void convertRows(const uint8_t* src, int w, int h, uint8_t* dst, int dstPitch) {
    const size_t row = static_cast<size_t>(w);
    // At width 640 a pitch of 2560 means no padding, so 640 x 480 goes as one span of 307200
    // pixels with a single tail. A larger pitch goes row by row, leaving the padding bytes alone.
    if (static_cast<size_t>(dstPitch) == row * 4) { // rows back to back: one span
        convertSpan(src, reinterpret_cast<uint32_t*>(dst), row * static_cast<size_t>(h));
        return;
    }
    for (int y = 0; y < h; ++y)
        convertSpan(src + static_cast<size_t>(y) * row,
                    reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * static_cast<size_t>(dstPitch)),
                    row);
}

// Clearing the pointer and size lets this be called again without a texture and makes
// ensureTexture create a new one.
void destroyTexture() {
    Present& p = ps();
    if (p.texture) SDL_DestroyTexture(p.texture);
    p.texture = nullptr;
    p.texW = p.texH = 0;
}

// Keeps the texture while the frame size stays the same and replaces it otherwise. After a failed
// creation no texture is left, so the next frame tries again.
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
    // Headless runs leave vsync out so that nothing waits on a display.
    if (p.vsync && !sysi::headless()) flags |= SDL_RENDERER_PRESENTVSYNC;
    p.renderer = SDL_CreateRenderer(window, -1, flags);
    // The second try drops both acceleration and vsync. It is skipped when the first try already
    // asked for plain software.
    if (!p.renderer && flags != SDL_RENDERER_SOFTWARE)
        p.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!p.renderer)
        std::fprintf(stderr, "no renderer for the main window (%s); frames are kept in memory only\n",
                     SDL_GetError());
}

// Needs a renderer and a picture with positive sizes, since it divides by picW and picH;
// showTexture checks that a picture exists before coming here.
void showPicture() {
    Present& p = ps();
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(p.renderer, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return;
    // Fill the window, keeping the picture's shape.
    SDL_Rect dst{0, 0, ow, oh};
    // Cross-multiplying compares the shapes without fractions. For a 1920 x 1080 output and a 640
    // x 480 picture, 921600 > 691200, so height limits: the width becomes 640 * 1080 / 480 = 1440
    // and x becomes 240.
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

// The single drawing path for new frames, exposes and mode changes. A picture hides the frame, but
// uploads go on underneath, so hiding it shows the latest frame.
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
    // The whole output is cleared first, or the bars around the viewport would keep old contents.
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &dst);
    SDL_RenderPresent(p.renderer);
}

// Headless, no one sees the texture: the frame is converted only when it is read (sysLastFrameRgb).
void uploadFrame() {
    Present& p = ps();
    if (sysi::headless() || p.frameW <= 0 || !ensureTexture(p.frameW, p.frameH)) return;
    void* texels = nullptr;
    int pitch = 0;
    // Locked streaming memory need not hold the previous texels, so the whole frame is converted
    // even when a small rectangle changed.
    if (SDL_LockTexture(p.texture, nullptr, &texels, &pitch) != 0) return;
    convertRows(p.frame.data(), p.frameW, p.frameH, static_cast<uint8_t*>(texels), pitch);
    SDL_UnlockTexture(p.texture);
}

} // namespace

namespace sysi {

// Detaching first releases what an earlier window left. The kept frame lives in memory rather than
// in the renderer, so it can be shown in the new window at once.
void presentAttach(SDL_Window* window) {
    presentDetach();
    createRenderer(window);
    if (ps().frameW > 0) {
        uploadFrame();
        showTexture();
    }
}

// Textures belong to the renderer and go before it, and the renderer goes before its window. The
// kept frame stays readable.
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

// The vsync and acceleration choices are left as they are, so options set before start-up still
// reach the first renderer.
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
    // Size sources in order: the test override, SDL's window size, then the screen's own size,
    // which makes the mapping one to one.
    int ww = p.overrideW, wh = p.overrideH;
    if ((ww <= 0 || wh <= 0) && window()) SDL_GetWindowSize(window(), &ww, &wh);
    if (ww <= 0 || wh <= 0) {
        ww = scrW;
        wh = scrH;
    }
    sysWindowToScreen(sysComputeViewport(ww, wh, scrW, scrH), scrW, scrH, wx, wy, sx, sy);
}

// Does nothing until there is both a window and a mode. sysSetDisplayMode and sysCreateMainWindow
// both call it, so either may come first.
void applyDisplayModeToWindow() {
    Present& p = ps();
    SDL_Window* w = window();
    if (!w || !p.modeSet) return;
    // A new mode sizes the window itself, so a size set earlier by a test no longer holds.
    p.overrideW = p.overrideH = 0;
    if (p.windowed) {
        // Full screen is left first so that the size and centring apply to a normal window.
        SDL_SetWindowFullscreen(w, 0);
        SDL_SetWindowSize(w, p.modeW, p.modeH);
        if (!headless()) SDL_SetWindowPosition(w, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else if (!headless()) {
        // Desktop full screen keeps the monitor's own resolution; the viewport does the scaling,
        // so the mode's size need not be one the monitor offers.
        if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            std::fprintf(stderr, "full screen refused: %s\n", SDL_GetError());
    } else {
        SDL_SetWindowSize(w, p.modeW, p.modeH);
    }
    showTexture();
}

} // namespace sysi

// A 640 x 480 screen in a 1400 x 1100 window fits twice each way: 1280 x 960 at x 60, y 70.
SysViewport sysComputeViewport(int winW, int winH, int scrW, int scrH) {
    SysViewport vp;
    // Without usable sizes the result stays at the origin and at least 1 x 1, so later divisions
    // by its width and height are defined.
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
        // Width is the tighter side here. In a 500 x 400 window, 640 x 480 becomes 500 x 375 at y
        // 12; the floor of 1 keeps a very flat result from vanishing.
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
        // With a viewport 1280 wide at x 60 and a 640-pixel screen, window x 700 gives 640 * 640 /
        // 1280 = 320. A position in the left bar gives 0 and one in the right bar 639.
        int64_t d = static_cast<int64_t>(v) - origin;
        if (d < 0) return 0;
        int64_t s = d * size / span;
        return static_cast<int>(std::min<int64_t>(s, size - 1));
    };
    *sx = map(wx, vp.x, vp.w, scrW);
    *sy = map(wy, vp.y, vp.h, scrH);
}

void sysPresentFrame(const uint8_t* pixels, int width, int height, const uint8_t* palette768,
                     const GfxRect* changed) {
    // Bad arguments return before any state changes, so the previous frame stays in place.
    if (!pixels || !palette768 || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return;
    Present& p = ps();
    if (!p.lutValid || std::memcmp(p.lutPalette, palette768, 768) != 0) rebuildLut(palette768);
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // The kept frame is the previous call's pixels: bring over only what may have changed.
    const bool partial = changed && p.frameW == width && p.frameH == height && p.frame.size() == n &&
                         changed->x0 >= 0 && changed->y0 >= 0 && changed->x1 < width && changed->y1 < height;
    // A partial copy needs a kept frame of the same size and a rectangle wholly inside it;
    // anything else copies the whole frame. An empty rectangle copies no pixels, but the palette
    // is still taken over below.
    if (!partial) {
        p.frame.assign(pixels, pixels + n);
    } else if (!changed->empty()) {
        // x1 and y1 are inclusive: columns 10 to 19 make 10 bytes.
        const size_t w = static_cast<size_t>(changed->x1 - changed->x0 + 1);
        for (int y = changed->y0; y <= changed->y1; ++y) {
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(changed->x0);
            std::memcpy(p.frame.data() + at, pixels + at, w);
        }
    }
    std::memcpy(p.framePalette, palette768, 768);
    p.frameW = width;
    p.frameH = height;
    p.rgbValid = false;
    // Without a renderer the frame has still been stored, for screenshots and for a window
    // attached later.
    if (!p.renderer) return;
    uploadFrame();
    showTexture();
}

// Shares the tables and convertRows with real frames. scalarOnly is put back to false so that
// later frames take the wide path again where there is one.
void sysConvertFrameForTest(const uint8_t* pixels, int width, int height, const uint8_t* palette768,
                            uint8_t* texels, int pitch, bool scalarOnly) {
    Present& p = ps();
    if (!p.lutValid || std::memcmp(p.lutPalette, palette768, 768) != 0) rebuildLut(palette768);
    p.scalarOnly = scalarOnly;
    convertRows(pixels, width, height, texels, pitch);
    p.scalarOnly = false;
}

// rgb holds packed rows of width * 3 bytes. An earlier picture is dropped before the new one is
// made, so a failure leaves none; without a renderer, as before the window exists, it returns
// false.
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

// The mode is stored even with no window yet, and true means the size was accepted, not that SDL
// granted full screen.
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

// The result points into the shared rgb buffer, which is refilled when it is read after another
// frame, so copy it to keep it. With no frame it returns null and both sizes are 0.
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

// Works headless too, since it expands the kept indexes instead of reading the renderer. error may
// be null.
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
