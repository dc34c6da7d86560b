// The intro picture: decoded here, shown and taken down by the system layer's sink.
#include "platform/image/image.h"
#include "platform/media/media.h"
#include "platform/win/clock.h"

namespace {
MediaIntroSink gSink;
}

void mediaSetIntroSink(const MediaIntroSink& sink) {
    gSink = sink;
}

int mediaPlayIntro(const std::string& path, uint32_t maxMs) {
    if (!gSink.show) return 0;
    ImageRgb picture;
    if (!decodeJpegFile(path, &picture)) return 0;
    if (!gSink.show(picture.pixels.data(), picture.width, picture.height)) return 0;
    // Under the virtual clock the intro ends at once: polling would eat the input script.
    if (!winVirtualClock()) {
        const uint32_t start = winTimeGetTime();
        for (;;) {
            if (gSink.pollEnd && gSink.pollEnd()) break;
            if (winTimeGetTime() - start > maxMs) break;
            winSleep(5);
        }
    }
    if (gSink.hide) gSink.hide();
    return 1;
}
