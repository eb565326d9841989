#pragma once
// Private to the navigation module: a tile's height field. Per column, the spans of water and
// solid from the bottom up, kept and merged exactly as the library's span field keeps them, and
// turned into the library's compact field for the rest of its build.
//
// The library's own field allocates each span through a call and a pool, and its compact form
// filters every span and searches each neighbour's spans in general; a tile of the sea has one
// water span in each column at most, and this field is built for that. The compact field it
// gives is the library's, byte for byte (the field test checks both against each other).

#include <cstdint>
#include <vector>

struct rcCompactHeightfield;

namespace dm::nav_detail {

class TileField {
public:
    struct Span {
        std::uint16_t smin = 0, smax = 0;  // in cells of ch from bmin[1]
        std::uint8_t area = 0;             // the library's: 0 blocked
        int next = -1;                     // the span above in the column, or -1
    };

    // A field of width x height columns over the box bmin - bmax (x, y, z), cells cs by ch.
    TileField(int width, int height, const float* bmin, const float* bmax, float cs, float ch);

    // Adds a span, merged with those it overlaps or touches: the merged span takes the new
    // one's area, or the higher of both when their tops lie within mergeThreshold cells.
    void Add(int x, int z, int smin, int smax, std::uint8_t area, int mergeThreshold);
    // One span in every column, into an empty field: the flat water over the whole tile.
    void FillEvery(int smin, int smax, std::uint8_t area);

    int First(int x, int z) const { return heads_[static_cast<std::size_t>(x + z * width)]; }
    const Span& span(int i) const { return spans_[static_cast<std::size_t>(i)]; }

    // The library's compact field of the walkable spans with at least walkableHeight cells
    // free above them (the others are blocked first), linked to their neighbours within
    // walkableClimb. False when out of memory.
    bool Compact(int walkableHeight, int walkableClimb, rcCompactHeightfield& chf) const;

    const int width, height;
    float bmin[3], bmax[3];
    const float cs, ch;

private:
    std::vector<Span> spans_;
    std::vector<int> heads_;
    int free_ = -1;  // spans merged away, for the next Add
};

}  // namespace dm::nav_detail
