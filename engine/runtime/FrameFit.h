#pragma once
// How the design frame sits in an output of any shape: outputs whose ratio lies in the allowed range are
// filled with the fixed-height policy; wider or narrower ones keep the nearest allowed shape, centred,
// with bars around it.
#include "engine/base/Geometry.h"

#include <limits>

namespace engine {

/// The width/height ratios an output is filled edge to edge at; any ratio unless narrowed.
struct FrameRatioRange {
    float narrowest = 0;
    float widest = std::numeric_limits<float>::max();
};

/// Where the frame lands in the output, in output pixels (y down).
struct FrameFit {
    float pixelsPerPoint = 1;
    /// Top-left corner of the frame, on whole pixels so that its edges stay crisp.
    float x = 0, y = 0;
    /// Exactly the visible size times pixelsPerPoint.
    float width = 0, height = 0;
    /// True when the frame leaves bars at either side or above and below.
    bool hasBars(int outputWidth, int outputHeight) const {
        return width < float(outputWidth) - 0.5f || height < float(outputHeight) - 0.5f;
    }
};

/// The visible size in points for an output first seen at this pixel size: the design height, and a
/// width that follows the output's ratio kept within the range.
Size chooseVisibleSize(int outputWidth, int outputHeight, Size design, FrameRatioRange range);
/// Scales a frame of the visible size to fit the output and centres it.
FrameFit fitFrame(int outputWidth, int outputHeight, Size visible);

} // namespace engine
