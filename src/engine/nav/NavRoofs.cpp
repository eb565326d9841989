// The roofs of an open mesh, column by column: what the library's rasterizer would leave as the
// top of the highest span in each column of a scratch field, without the spans. Land under
// an open surface (an island, a landscape) is solid from its lowest vertex up, so a column
// needs only its highest point; building and merging the spans was most of a landscape's
// stamp. The clipping follows the library's step for step, so the columns and their heights
// are the ones it gives.

#include <Recast.h>

#include <algorithm>
#include <cmath>

#include "nav/NavBuild.h"

namespace dm::nav_detail {

namespace {

// Splits convex polygon `in` at in[axis] = x: out1 the part at or below x, out2 the part at
// or above it; a point on the line goes to both sides.
void DividePoly(const float* in, int nin, float* out1, int* nout1, float* out2, int* nout2, float x,
                int axis) {
    float d[12];
    for (int i = 0; i < nin; ++i)
        d[i] = x - in[i * 3 + axis];
    int m = 0, n = 0;
    for (int i = 0, j = nin - 1; i < nin; j = i, ++i) {
        const bool ina = d[j] >= 0;
        const bool inb = d[i] >= 0;
        if (ina != inb) {
            const float s = d[j] / (d[j] - d[i]);
            for (int k = 0; k < 3; ++k)
                out1[m * 3 + k] = in[j * 3 + k] + (in[i * 3 + k] - in[j * 3 + k]) * s;
            for (int k = 0; k < 3; ++k)
                out2[n * 3 + k] = out1[m * 3 + k];
            ++m;
            ++n;
            // The i-th point to its own side; one on the line was just added to both.
            if (d[i] > 0) {
                for (int k = 0; k < 3; ++k)
                    out1[m * 3 + k] = in[i * 3 + k];
                ++m;
            } else if (d[i] < 0) {
                for (int k = 0; k < 3; ++k)
                    out2[n * 3 + k] = in[i * 3 + k];
                ++n;
            }
        } else {
            // Same side: a point on the line goes to both.
            if (d[i] >= 0) {
                for (int k = 0; k < 3; ++k)
                    out1[m * 3 + k] = in[i * 3 + k];
                ++m;
                if (d[i] != 0) continue;
            }
            for (int k = 0; k < 3; ++k)
                out2[n * 3 + k] = in[i * 3 + k];
            ++n;
        }
    }
    *nout1 = m;
    *nout2 = n;
}

void RoofsOfTriangle(const float* v0, const float* v1, const float* v2, const float* bmin,
                     const float* bmax, int w, int h, float cs, float ics, float ich,
                     float blockedFrom, int* roofs) {
    const float by = bmax[1] - bmin[1];
    float tmin[3], tmax[3];
    for (int k = 0; k < 3; ++k) {
        tmin[k] = std::min({v0[k], v1[k], v2[k]});
        tmax[k] = std::max({v0[k], v1[k], v2[k]});
    }
    for (int k = 0; k < 3; ++k) {
        if (tmin[k] > bmax[k] || tmax[k] < bmin[k]) return;
    }
    // A level triangle gives one height wherever it is clipped; the span it makes, if any,
    // is the same in every cell. One wholly high enough to block the water is taken as level
    // at its lowest corner: every cell it covers gets at least that roof, which is all the
    // stamp needs of it.
    const bool flat = (v0[1] == v1[1] && v1[1] == v2[1]) || tmin[1] >= blockedFrom;
    int flatRoof = -1;
    if (flat) {
        const float sy = tmin[1] - bmin[1];
        if (sy < 0.0f || sy > by) return;  // outside the field: every span is passed over
        const int ismin = std::clamp(static_cast<int>(std::floor(sy * ich)), 0, RC_SPAN_MAX_HEIGHT);
        flatRoof = std::clamp(static_cast<int>(std::ceil(sy * ich)), ismin + 1, RC_SPAN_MAX_HEIGHT);
    }
    const int y0 = std::clamp(static_cast<int>((tmin[2] - bmin[2]) * ics), 0, h - 1);
    const int y1 = std::clamp(static_cast<int>((tmax[2] - bmin[2]) * ics), 0, h - 1);

    float buf[7 * 3 * 4];
    float *in = buf, *inrow = buf + 7 * 3, *p1 = inrow + 7 * 3, *p2 = p1 + 7 * 3;
    for (int k = 0; k < 3; ++k) {
        in[k] = v0[k];
        in[3 + k] = v1[k];
        in[6 + k] = v2[k];
    }
    int nvrow = 0, nvIn = 3;
    for (int y = y0; y <= y1; ++y) {
        const float cz = bmin[2] + static_cast<float>(y) * cs;
        DividePoly(in, nvIn, inrow, &nvrow, p1, &nvIn, cz + cs, 2);
        std::swap(in, p1);
        if (nvrow < 3) continue;
        float minX = inrow[0], maxX = inrow[0];
        for (int i = 1; i < nvrow; ++i) {
            minX = std::min(minX, inrow[i * 3]);
            maxX = std::max(maxX, inrow[i * 3]);
        }
        const int x0 = std::clamp(static_cast<int>((minX - bmin[0]) * ics), 0, w - 1);
        const int x1 = std::clamp(static_cast<int>((maxX - bmin[0]) * ics), 0, w - 1);
        int nv = 0, nv2 = nvrow;
        for (int x = x0; x <= x1; ++x) {
            if (flat && x == x0 + 2 && x + 2 <= x1) {
                // A level triangle's inner cells: each is whole, and each clip leaves the
                // same height. They are filled at once, and what lies right of them is cut
                // off in one go: the cells at the end see the same corners on the same sides
                // of their lines as when clipped one by one, and the same height.
                const int last = x1 - 2;
                for (int k = x; k <= last; ++k) {
                    int& roof = roofs[k + y * w];
                    roof = std::max(roof, flatRoof);
                }
                const float cut = bmin[0] + static_cast<float>(last) * cs;
                DividePoly(inrow, nv2, p1, &nv, p2, &nv2, cut + cs, 0);
                std::swap(inrow, p2);
                x = last;
                continue;
            }
            const float cx = bmin[0] + static_cast<float>(x) * cs;
            DividePoly(inrow, nv2, p1, &nv, p2, &nv2, cx + cs, 0);
            std::swap(inrow, p2);
            if (nv < 3) continue;
            float smin = p1[1], smax = p1[1];
            for (int i = 1; i < nv; ++i) {
                smin = std::min(smin, p1[i * 3 + 1]);
                smax = std::max(smax, p1[i * 3 + 1]);
            }
            smin -= bmin[1];
            smax -= bmin[1];
            if (smax < 0.0f || smin > by) continue;
            smin = std::max(smin, 0.f);
            smax = std::min(smax, by);
            const int ismin =
                std::clamp(static_cast<int>(std::floor(smin * ich)), 0, RC_SPAN_MAX_HEIGHT);
            const int ismax =
                std::clamp(static_cast<int>(std::ceil(smax * ich)), ismin + 1, RC_SPAN_MAX_HEIGHT);
            int& roof = roofs[x + y * w];
            roof = std::max(roof, ismax);
        }
    }
}

}  // namespace

void Roofs(const std::vector<float>& verts, const std::vector<int>& tris, const float* bmin,
           const float* bmax, int w, int h, float cs, float ch, float blockedFrom,
           std::vector<int>& roofs) {
    roofs.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
    const float ics = 1.0f / cs, ich = 1.0f / ch;
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        RoofsOfTriangle(&verts[3 * static_cast<std::size_t>(tris[t])],
                        &verts[3 * static_cast<std::size_t>(tris[t + 1])],
                        &verts[3 * static_cast<std::size_t>(tris[t + 2])], bmin, bmax, w, h, cs,
                        ics, ich, blockedFrom, roofs.data());
    }
}

}  // namespace dm::nav_detail
