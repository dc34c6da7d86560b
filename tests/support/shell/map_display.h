#pragma once
// The map display on a game folder for the suites that draw maps headless (link tqz_mapview): start
// the shell and the map library the way the game does, find the pictures on the map that have no
// drawable frame, and keep the back buffer as a PNG.
#include <set>
#include <string>
#include <vector>

#include "mapview/mapdraw.h"
#include "mapview/minimap.h"
#include "platform/gfx/gfx.h"
#include "platform/image/image.h"
#include "shell/layout.h"
#include "shell/palcycle.h"
#include "state/prefs.h"
#include "state/state.h"
#include "terrain/terrain.h"
#include "tests/support/shell/shell_fixtures.h"

namespace shellfix {

// Starts the shell on the folder with the map library, the mini-map, default preferences, no waits
// and no palette cycling; the start-up's exit code (0 = ready).
inline int startMapDisplay(const std::string& folder) {
    const int code = startShell(folder);
    if (code != 0) return code;
    resetMapLibrary();
    initMapLibrary();
    initMiniMap();
    setDefaultPreferences();
    gWaitsEnabled = 0;
    stopPaletteCycling();
    return 0;
}

inline bool frameHasPixels(GfxShape shape, int frame) {
    int w = 0, h = 0;
    return frame < gfxFrameCount(shape) && gfxFrameDims(shape, frame, &w, &h) && w > 0 && h > 0;
}

// The picture codes of the map's layers and edge overlays that name no drawable frame at the
// current zoom.
inline std::vector<int> undrawnTerrainPictures() {
    std::set<int> codes;
    for (int x = 0; x < gMaxX; ++x)
        for (int y = 0; y < gMaxY; ++y) {
            const int i = hexIndex(x, y);
            for (const int16_t* layer : {gTerrain, gRiver, gField, gRoad, gPaved})
                if (layer[i] >= 0) codes.insert(layer[i]);
            for (int k = 0; k < gEdge[i].count && k < 6; ++k)
                codes.insert(gEdge[i].code[k]);
        }
    std::vector<int> missing;
    GfxShape shape;
    for (int v : codes)
        if (!terrainShapeSet(v / kPicturesPerSet, &shape) || !frameHasPixels(shape, v % kPicturesPerSet))
            missing.push_back(v);
    return missing;
}

inline bool writeBackBufferPng(const std::string& file) {
    return writePng8(file, gfxSurfacePixels(gBackSurface), gfxSurfaceWidth(gBackSurface),
                     gfxSurfaceHeight(gBackSurface), gfxPalette());
}

} // namespace shellfix
