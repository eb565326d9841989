#include "nav/NavField.h"

#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace dm::nav_detail {

namespace {

constexpr int kOpenAbove = 0xffff;                 // no span over the top one
constexpr int kMostLayers = RC_NOT_CONNECTED - 1;  // a link names the neighbour's span by this

bool Passable(const rcCompactSpan& a, const rcCompactSpan& b, int walkableHeight,
              int walkableClimb) {
    const int bottom = std::max<int>(a.y, b.y);
    const int top = std::min<int>(a.y + a.h, b.y + b.h);
    return top - bottom >= walkableHeight &&
           std::abs(static_cast<int>(b.y) - static_cast<int>(a.y)) <= walkableClimb;
}

// Any number of spans a column: each links to the first of the neighbour's it can pass to.
void LinkLayers(int walkableHeight, int walkableClimb, rcCompactHeightfield& chf) {
    for (int z = 0; z < chf.height; ++z) {
        for (int x = 0; x < chf.width; ++x) {
            const rcCompactCell& cell = chf.cells[x + z * chf.width];
            for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
                rcCompactSpan& s = chf.spans[i];
                for (int dir = 0; dir < 4; ++dir) {
                    rcSetCon(s, dir, RC_NOT_CONNECTED);
                    const int nx = x + rcGetDirOffsetX(dir), nz = z + rcGetDirOffsetY(dir);
                    if (nx < 0 || nz < 0 || nx >= chf.width || nz >= chf.height) continue;
                    const rcCompactCell& near = chf.cells[nx + nz * chf.width];
                    for (unsigned k = near.index, nk = near.index + near.count; k < nk; ++k) {
                        if (!Passable(s, chf.spans[k], walkableHeight, walkableClimb)) continue;
                        const int layer = static_cast<int>(k - near.index);
                        if (layer > kMostLayers) continue;
                        rcSetCon(s, dir, layer);
                        break;
                    }
                }
            }
        }
    }
}

// One span a column at most, as the sea gives: per column of a grid with a column of
// nothing all round (`stride` wide), the span's bottom and top; kNoSpan for none, which no
// step can reach or leave.
constexpr int kNoSpan = -0x10000;

void LinkOneLayer(int walkableHeight, int walkableClimb, const std::vector<int>& bottom,
                  const std::vector<int>& top, rcCompactHeightfield& chf) {
    const int w = chf.width, h = chf.height, stride = w + 2;
    const int steps[4] = {-1, stride, 1, -stride};  // the library's directions
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            const rcCompactCell& cell = chf.cells[x + z * w];
            if (cell.count == 0) continue;
            const int at = x + 1 + (z + 1) * stride;
            const int y = bottom[static_cast<std::size_t>(at)];
            const int roof = top[static_cast<std::size_t>(at)];
            unsigned links = 0;
            for (int dir = 0; dir < 4; ++dir) {
                const auto n = static_cast<std::size_t>(at + steps[dir]);
                const bool passable =
                    std::min(roof, top[n]) - std::max(y, bottom[n]) >= walkableHeight &&
                    std::abs(bottom[n] - y) <= walkableClimb;
                links |= (passable ? 0u : unsigned{RC_NOT_CONNECTED}) << (dir * 6);
            }
            chf.spans[cell.index].con = links;
        }
    }
}

}  // namespace

TileField::TileField(int w, int h, const float* lo, const float* hi, float cellSize,
                     float cellHeight)
    : width(w), height(h), cs(cellSize), ch(cellHeight) {
    std::copy(lo, lo + 3, bmin);
    std::copy(hi, hi + 3, bmax);
    heads_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
    spans_.reserve(heads_.size() + heads_.size() / 2);
}

void TileField::FillEvery(int smin, int smax, std::uint8_t area) {
    spans_.assign(heads_.size(), Span{static_cast<std::uint16_t>(smin),
                                      static_cast<std::uint16_t>(smax), area, -1});
    for (std::size_t i = 0; i < heads_.size(); ++i)
        heads_[i] = static_cast<int>(i);
    free_ = -1;
}

void TileField::Add(int x, int z, int smin, int smax, std::uint8_t area, int mergeThreshold) {
    // The new span's room first: nothing moves in the list while it is walked below.
    int added = free_;
    if (added >= 0) {
        free_ = spans_[static_cast<std::size_t>(added)].next;
    } else {
        added = static_cast<int>(spans_.size());
        spans_.emplace_back();
    }
    Span s{static_cast<std::uint16_t>(smin), static_cast<std::uint16_t>(smax), area, -1};

    // Up the column: spans wholly below stay, those it overlaps or touches join it, and the
    // first wholly above ends the walk.
    int* link = &heads_[static_cast<std::size_t>(x + z * width)];
    while (*link >= 0) {
        Span& cur = spans_[static_cast<std::size_t>(*link)];
        if (cur.smin > s.smax) break;
        if (cur.smax < s.smin) {
            link = &cur.next;
            continue;
        }
        s.smin = std::min(s.smin, cur.smin);
        s.smax = std::max(s.smax, cur.smax);
        if (std::abs(static_cast<int>(s.smax) - static_cast<int>(cur.smax)) <= mergeThreshold)
            s.area = std::max(s.area, cur.area);
        const int gone = *link;
        *link = cur.next;
        cur.next = free_;
        free_ = gone;
    }
    s.next = *link;
    spans_[static_cast<std::size_t>(added)] = s;
    *link = added;
}

bool TileField::Compact(int walkableHeight, int walkableClimb, rcCompactHeightfield& chf) const {
    const int columns = width * height;
    // A walkable span stays so with room for a ship over it: more than walkableHeight cells
    // up to the next span.
    auto walkable = [&](const Span& s) {
        if (s.area == RC_NULL_AREA) return false;
        const int top = s.next >= 0 ? span(s.next).smin : kOpenAbove;
        return top - static_cast<int>(s.smax) > walkableHeight;
    };
    int count = 0;
    for (const int head : heads_) {
        for (int i = head; i >= 0; i = span(i).next)
            count += walkable(span(i)) ? 1 : 0;
    }

    chf.width = width;
    chf.height = height;
    chf.spanCount = count;
    chf.walkableHeight = walkableHeight;
    chf.walkableClimb = walkableClimb;
    chf.maxRegions = 0;
    std::copy(bmin, bmin + 3, chf.bmin);
    std::copy(bmax, bmax + 3, chf.bmax);
    chf.bmax[1] += static_cast<float>(walkableHeight) * ch;
    chf.cs = cs;
    chf.ch = ch;
    const auto cells = static_cast<std::size_t>(columns);
    chf.cells = static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * cells, RC_ALLOC_PERM));
    chf.spans = static_cast<rcCompactSpan*>(
        rcAlloc(sizeof(rcCompactSpan) * static_cast<std::size_t>(count), RC_ALLOC_PERM));
    chf.areas =
        static_cast<unsigned char*>(rcAlloc(static_cast<std::size_t>(count), RC_ALLOC_PERM));
    if (!chf.cells || (count > 0 && (!chf.spans || !chf.areas))) return false;
    std::memset(chf.cells, 0, sizeof(rcCompactCell) * cells);
    std::memset(chf.spans, 0, sizeof(rcCompactSpan) * static_cast<std::size_t>(count));
    std::memset(chf.areas, RC_NULL_AREA, static_cast<std::size_t>(count));

    // Each column's walkable spans in order, from the gap over each.
    const auto padded = static_cast<std::size_t>((width + 2) * (height + 2));
    std::vector<int> bottoms(padded, kNoSpan), tops(padded, kNoSpan);
    unsigned idx = 0;
    for (int c = 0; c < columns; ++c) {
        const int head = heads_[static_cast<std::size_t>(c)];
        if (head < 0) continue;
        rcCompactCell& cell = chf.cells[c];
        cell.index = idx;
        cell.count = 0;
        for (int i = head; i >= 0; i = span(i).next) {
            const Span& s = span(i);
            if (!walkable(s)) continue;
            const int bottom = s.smax;
            const int top = s.next >= 0 ? span(s.next).smin : kOpenAbove;
            chf.spans[idx].y = static_cast<unsigned short>(std::clamp(bottom, 0, 0xffff));
            chf.spans[idx].h = static_cast<unsigned>(std::clamp(top - bottom, 0, 0xff));
            chf.areas[idx] = s.area;
            const auto at = static_cast<std::size_t>(c % width + 1 + (c / width + 1) * (width + 2));
            bottoms[at] = chf.spans[idx].y;
            tops[at] = chf.spans[idx].y + static_cast<int>(chf.spans[idx].h);
            ++idx;
            ++cell.count;
        }
    }

    // Links to the neighbours' spans a ship can pass to: room enough over both, and a step
    // of at most walkableClimb.
    if (std::all_of(chf.cells, chf.cells + columns,
                    [](const rcCompactCell& c) { return c.count <= 1; })) {
        LinkOneLayer(walkableHeight, walkableClimb, bottoms, tops, chf);
    } else {
        LinkLayers(walkableHeight, walkableClimb, chf);
    }
    return true;
}

}  // namespace dm::nav_detail
