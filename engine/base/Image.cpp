#include "engine/base/Image.h"

#include <algorithm>

namespace engine {

void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<long>(y * stride),
                         rgba.begin() + static_cast<long>((y + 1) * stride),
                         rgba.begin() + static_cast<long>((height - 1 - y) * stride));
}

} // namespace engine
