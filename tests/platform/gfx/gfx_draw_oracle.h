#pragma once
// The frame draw as it was before frames were kept decoded, for the equivalence suite: same
// arguments and tables as gfxDrawFrameEx, same pixels written.
#include "platform/gfx/gfx.h"

bool oracleDrawFrameEx(const GfxPane* pane, GfxShape shape, int frame, int x, int y, int32_t scaleX,
                       int32_t scaleY, int32_t angleTenths, GfxDrawMode mode);
