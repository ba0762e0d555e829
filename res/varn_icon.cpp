// The icon is drawn here rather than loaded, so the executable carries it without
// resource files. Each pixel is the average of 4 x 4 samples for smooth edges.
#include "res/varn_icon.h"

#include <gtk/gtk.h>
#include <wx/bitmap.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSize = 44;
constexpr int kSamples = 4;

struct Rgba {
    double r, g, b, a;
};

// Rounded tile: the point is clamped into the square inset by the 9-pixel radius, and it is inside
// when it lies within 9 of that clamped point. Corner (0,0) clamps to (9,9), about 12.7 away, so
// it is outside.
bool InsideTile(double x, double y) {
    constexpr double radius = 9.0;
    const double cx = std::clamp(x, radius, kSize - radius);
    const double cy = std::clamp(y, radius, kSize - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

bool InsideEye(double x, double y) {
    // Lens centred at (22,22): it is 12 high on each side of the middle and narrows as a parabola
    // to 0 at x 3 and x 41.
    const double dx = (x - 22.0) / 19.0;
    if (std::abs(dx) >= 1.0) return false;
    return std::abs(y - 22.0) <= 12.0 * (1.0 - dx * dx);
}

Rgba Sample(double x, double y) {
    if (!InsideTile(x, y)) return {0, 0, 0, 0};
    const double fromCentre = std::hypot(x - 22.0, y - 22.0);
    // The layers are tested from the top down: highlight, then pupil, then iris, then the white of
    // the eye.
    if (InsideEye(x, y)) {
        if (std::hypot(x - 18.5, y - 18.5) <= 2.2) return {255, 255, 255, 255};
        if (fromCentre <= 4.0) return {12, 18, 24, 255};
        if (fromCentre <= 8.5) return {46, 134, 88, 255};
        return {250, 250, 245, 255};
    }
    // The tile darkens downwards: shade is 1 at y 0 and 1 - 44/132, about 0.67, at the bottom
    // edge.
    const double shade = 1.0 - y / (kSize * 3.0);
    return {28 * shade, 110 * shade, 128 * shade, 255};
}

}  // namespace

wxImage VarnImage() {
    wxImage image(kSize, kSize);
    image.InitAlpha();
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The samples sit at the centres of a 4 x 4 grid inside the pixel, at offsets
                    // 0.125, 0.375, 0.625 and 0.875.
                    const Rgba s = Sample(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples);
                    sum.r += s.r * s.a;
                    sum.g += s.g * s.a;
                    sum.b += s.b * s.a;
                    sum.a += s.a;
                }
            }
            const double alpha = sum.a / (kSamples * kSamples);
            // Colour is averaged over the covered samples only, weighted by alpha, so the black of
            // transparent samples does not darken the edges. An empty pixel divides by 1 and stays
            // black.
            const double weight = sum.a > 0 ? sum.a : 1.0;
            image.SetRGB(px, py, static_cast<unsigned char>(sum.r / weight),
                         static_cast<unsigned char>(sum.g / weight),
                         static_cast<unsigned char>(sum.b / weight));
            // Alpha is the mean of 16 samples of 0 or 255: 8 covered samples give 127.5, which
            // rounds to 128.
            image.SetAlpha(px, py, static_cast<unsigned char>(std::lround(alpha)));
        }
    }
    return image;
}

wxIcon VarnIcon() {
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(VarnImage()));
    return icon;
}

void UseVarnIconForEveryWindow() { gtk_window_set_default_icon(VarnIcon().GetPixbuf()); }
