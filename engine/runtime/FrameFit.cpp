#include "engine/runtime/FrameFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

Size chooseVisibleSize(int outputWidth, int outputHeight, Size design, FrameRatioRange range) {
    if (outputWidth <= 0 || outputHeight <= 0) return design;
    const float ratio = float(outputWidth) / float(outputHeight);
    if (ratio >= range.narrowest && ratio <= range.widest) {
        // Computed exactly as the plain fixed-height policy does, so phone-shaped runs keep their layout
        // to the last bit.
        const float pixelsPerPoint = float(outputHeight) / design.height;
        return Size(float(outputWidth) / pixelsPerPoint, design.height);
    }
    const float kept = std::clamp(ratio, range.narrowest, range.widest);
    return Size(design.height * kept, design.height);
}

FrameFit fitFrame(int outputWidth, int outputHeight, Size visible) {
    FrameFit f;
    if (outputWidth <= 0 || outputHeight <= 0 || visible.width <= 0 || visible.height <= 0) return f;
    f.pixelsPerPoint = float(outputHeight) / visible.height;
    // Height decides unless the frame would then spill over the sides by more than rounding.
    if (visible.width * f.pixelsPerPoint > float(outputWidth) + 0.5f)
        f.pixelsPerPoint = float(outputWidth) / visible.width;
    f.width = visible.width * f.pixelsPerPoint;
    f.height = visible.height * f.pixelsPerPoint;
    f.x = std::max(0.0f, std::floor((float(outputWidth) - f.width) * 0.5f));
    f.y = std::max(0.0f, std::floor((float(outputHeight) - f.height) * 0.5f));
    return f;
}

} // namespace engine
