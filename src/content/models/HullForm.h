#pragma once
// The hull as a surface: every point is found from u (0 at the stern, 1 at the stem) and a place
// on the half-section at u (keel to deck edge). Sections are superellipses below the waterline,
// boxy amidships and rounder toward the ends, swept out to the deck edge above it so that the
// bow flares. Toward the ends the stations lean with the stem's rake and the stern's overhang.

#include <vector>

#include "content/models/ShipStyle.h"
#include "math/Types.h"

namespace dm::models {

class HullForm {
public:
    HullForm(const HullShape& shape, const HullLines& lines);

    float length() const { return L_; }
    float beam() const { return B_; }
    float draught() const { return T_; }
    float freeboard() const { return F_; }
    const HullLines& lines() const { return lines_; }

    float Sheer(float u) const;      // deck edge height
    float KeelY(float u) const;      // the keel's height on the centre line
    float HalfWater(float u) const;  // half-breadth at the waterline (or the foot of the side)
    float HalfDeck(float u) const;   // half-breadth at the deck edge

    // The starboard half-section at u from the keel (x = 0) to the deck edge, as (x, y);
    // `lower` segments below the waterline, `upper` above it.
    std::vector<Vec2> Section(float u, int lower, int upper) const;
    // A point of the section at u lifted into the ship's frame.
    Vec3 At(float u, Vec2 xy) const;

    float UAtZ(float z) const { return (z + L_ / 2) / L_; }  // exact at deck level
    float ZAtU(float u) const { return -L_ / 2 + u * L_; }
    // The deck's height at z and x, crown included.
    float DeckY(float z, float x = 0) const;
    float DeckHalf(float z) const { return HalfDeck(UAtZ(z)); }
    float Camber() const { return lines_.camber * B_; }
    // The lowest hull surface above or below (x, z); `fallback` where the hull is not there.
    float UndersideY(float x, float z, float fallback) const;
    // How far aft the hull reaches at height y.
    float SternZ(float y) const;
    float StemZ(float y) const;

private:
    float Outline(float u, float entry, float run, float transom) const;

    HullLines lines_;
    float L_, B_, T_, F_;
};

}  // namespace dm::models
