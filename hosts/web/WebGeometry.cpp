// Conversions between the client area's CSS, device and core pixels.
#include "hosts/web/WebGeometry.h"

#include <algorithm>
#include <cmath>

#include "app/MainFrame.h"

namespace WebGeometry {

Size LogicalSize(double viewportWidth, double viewportHeight) {
    if (viewportWidth < MainFrame::kClientWidth || viewportHeight < MainFrame::kClientHeight) {
        // A phone or a small window: the largest 4:3 box the viewport holds, whole CSS
        // pixels on both sides.
        const int k = std::max(
            1, static_cast<int>(std::floor(std::min(viewportWidth / 4.0, viewportHeight / 3.0))));
        return {4 * k, 3 * k};
    }
    const auto axis = [](double v, int low, int high) {
        return std::clamp(static_cast<int>(std::floor(v)), low, high);
    };
    return {axis(viewportWidth, MainFrame::kClientWidth, MainFrame::kMaxClientWidth),
            axis(viewportHeight, MainFrame::kClientHeight, MainFrame::kMaxClientHeight)};
}

Size CoreSize(Size logical, double devicePixelRatio) {
    // Never below the smallest client area the view draws whole; the browser shrinks it.
    const auto axis = [devicePixelRatio](int v, int low, int high) {
        return std::clamp(static_cast<int>(std::lround(v * devicePixelRatio)), low, high);
    };
    return {axis(logical.w, MainFrame::kClientWidth, MainFrame::kMaxClientWidth),
            axis(logical.h, MainFrame::kClientHeight, MainFrame::kMaxClientHeight)};
}

void ToCore(double x, double y, Size logical, Size core, int& coreX, int& coreY) {
    const auto axis = [](double v, int from, int to) {
        if (from <= 0 || to <= 0) return 0;
        // Scales by the two sizes rather than the pixel ratio, so it still holds when the core
        // size was capped. From 100 to 150, 99.9 gives 149, and 100 would give 150 but is clamped
        // to 149.
        const int pixel = static_cast<int>(std::floor(v * to / from));
        return std::clamp(pixel, 0, to - 1);
    };
    coreX = axis(x, logical.w, core.w);
    coreY = axis(y, logical.h, core.h);
}

}  // namespace WebGeometry
