#include "math/Noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace dm::math {
namespace {

// A fixed shuffle of 0..255. Changing it changes every generated wave and coastline, so
// saved scenes would no longer match: leave it alone.
constexpr std::array<std::uint8_t, 256> kPerm = {
    154, 236, 146, 33,  249, 232, 144, 65,  77,  211, 145, 41,  32,  219, 207, 106, 85,  157, 116,
    20,  43,  129, 216, 188, 177, 238, 153, 197, 61,  2,   142, 94,  152, 79,  147, 119, 102, 156,
    255, 182, 218, 237, 74,  121, 139, 186, 11,  136, 180, 190, 251, 39,  143, 122, 204, 78,  151,
    52,  73,  115, 57,  117, 31,  118, 149, 64,  221, 114, 189, 113, 21,  90,  170, 13,  222, 138,
    201, 214, 99,  140, 240, 70,  9,   131, 192, 58,  161, 252, 7,   162, 83,  5,   244, 225, 194,
    96,  228, 148, 4,   86,  173, 75,  123, 38,  54,  19,  53,  27,  150, 229, 179, 63,  97,  227,
    67,  46,  84,  185, 42,  76,  224, 203, 125, 105, 137, 243, 172, 107, 24,  178, 181, 126, 210,
    92,  223, 202, 34,  245, 12,  108, 59,  159, 248, 183, 1,   198, 230, 110, 208, 26,  23,  18,
    242, 124, 87,  239, 95,  81,  235, 3,   66,  217, 28,  89,  133, 68,  231, 127, 100, 25,  47,
    104, 196, 209, 160, 8,   69,  164, 167, 49,  14,  111, 215, 128, 130, 234, 44,  6,   175, 184,
    120, 163, 246, 48,  165, 45,  220, 82,  35,  166, 40,  212, 199, 50,  37,  253, 30,  158, 171,
    29,  55,  0,   254, 15,  132, 247, 56,  141, 250, 193, 176, 98,  213, 195, 10,  174, 22,  205,
    200, 226, 16,  103, 72,  101, 191, 135, 233, 206, 187, 91,  93,  88,  112, 62,  168, 51,  17,
    155, 80,  134, 71,  109, 36,  60,  241, 169,
};

// Quintic fade: zero first and second derivative at the lattice, so cells join smoothly.
float Fade(float t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

// Dot product of the offset with one of four diagonal gradients. Diagonals of length sqrt 2
// make the raw field span exactly -1..1 (reached at cell centres), which maps onto 0..1.
float Grad(int hash, float dx, float dy) {
    return ((hash & 1) ? -dx : dx) + ((hash & 2) ? -dy : dy);
}

// A whole-numbered coordinate's cell in the 256-cell period. Within the int's range the low
// byte of the integer is that cell (two's complement counts negative numbers on round the
// same way); beyond it the float is wrapped first so that the conversion cannot overflow.
// Both give the same cell for every value.
int LatticeIndex(float whole) {
    constexpr float kIntSafe = 2147483648.f;  // 2^31
    if (whole > -kIntSafe && whole < kIntSafe) return static_cast<int>(whole) & 255;
    return static_cast<int>(std::fmod(whole, 256.f) + 256.f) & 255;
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// What one coordinate contributes: its cell, where it lies in the cell, and the fade there.
struct Axis {
    int cell;
    float offset;
    float fade;
};

Axis AxisOf(float x) {
    const float f = std::floor(x);
    const float d = x - f;
    return {LatticeIndex(f), d, Fade(d)};
}

// The field inside one cell. `hx0` and `hx1` are the permuted cells left and right (the first
// stage of the hash, which depends on x alone), `yi` the cell below.
float InCell(int hx0, int hx1, const Axis& ax, int yi, const Axis& ay) {
    const float dx = ax.offset;
    const float dy = ay.offset;
    const float n00 = Grad(kPerm[(hx0 + yi) & 255], dx, dy);
    const float n10 = Grad(kPerm[(hx1 + yi) & 255], dx - 1.f, dy);
    const float n01 = Grad(kPerm[(hx0 + yi + 1) & 255], dx, dy - 1.f);
    const float n11 = Grad(kPerm[(hx1 + yi + 1) & 255], dx - 1.f, dy - 1.f);
    const float raw = Mix(Mix(n00, n10, ax.fade), Mix(n01, n11, ax.fade), ay.fade);
    return std::clamp(0.5f + 0.5f * raw, 0.f, 1.f);
}

constexpr float kNotHashed = 0.5f;  // what a coordinate with nothing sensible to hash gives

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return kNotHashed;
    const Axis ax = AxisOf(x);
    const Axis ay = AxisOf(y);
    return InCell(kPerm[ax.cell], kPerm[(ax.cell + 1) & 255], ax, ay.cell, ay);
}

void PerlinNoiseGrid(std::span<const float> xs, std::span<const float> ys, std::span<float> out) {
    std::vector<Axis> rows(ys.size());
    std::vector<unsigned char> rowHashed(ys.size());  // bytes: read at every point
    for (std::size_t j = 0; j < ys.size(); ++j) {
        rowHashed[j] = std::isfinite(ys[j]) ? 1 : 0;
        if (rowHashed[j]) rows[j] = AxisOf(ys[j]);
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        float* line = out.data() + i * ys.size();
        if (!std::isfinite(xs[i])) {
            std::fill(line, line + ys.size(), kNotHashed);
            continue;
        }
        const Axis ax = AxisOf(xs[i]);
        const int hx0 = kPerm[ax.cell];
        const int hx1 = kPerm[(ax.cell + 1) & 255];
        for (std::size_t j = 0; j < ys.size(); ++j)
            line[j] = rowHashed[j] ? InCell(hx0, hx1, ax, rows[j].cell, rows[j]) : kNotHashed;
    }
}

}  // namespace dm::math
