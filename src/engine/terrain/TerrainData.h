#pragma once
// A square height field: resolution × resolution samples (cells + 1 per side, 513 for a
// 512-cell landscape) spread evenly over size.x by size.z metres, the first sample at the
// terrain's origin corner. Samples are stored normalised (usually 0..1, nothing clamps them)
// and read in metres as sample × heightScale, like a grey height map and its vertical scale.
// Sample (i, j) lies at x = i × cell width, z = j × cell depth; arrays are row by row along x.

#include <functional>
#include <vector>

#include "math/Types.h"

namespace dm {

class TerrainData {
public:
    static constexpr int kDefaultResolution = 513;

    // At least 2 samples a side; a smaller resolution is raised to 2.
    explicit TerrainData(int resolution = kDefaultResolution, Vec2 size = {1000, 1000},
                         float heightScale = 100);

    int resolution() const { return resolution_; }
    int cells() const { return resolution_ - 1; }
    Vec2 size() const { return size_; }
    float heightScale() const { return heightScale_; }
    // Metres between neighbouring samples along x and z.
    Vec2 cellSize() const { return cellSize_; }

    void SetSize(Vec2 size);
    void SetHeightScale(float scale) { heightScale_ = scale; }

    // Every sample from `normalised(x, z)`, x and z in metres from the origin corner.
    void SetHeights(const std::function<float(float x, float z)>& normalised);
    // Every sample from an array of resolution² normalised values, row by row along x.
    // False, leaving the field alone, when the array is the wrong size.
    bool SetHeights(const std::vector<float>& normalised);
    void SetSample(int i, int j, float normalised);
    const std::vector<float>& samples() const { return samples_; }

    // Sample (i, j) in metres; indices outside the grid read the nearest edge sample.
    float SampleHeight(int i, int j) const;
    // Where sample (i, j) lies, in metres from the origin corner (y: its height).
    Vec3 SamplePosition(int i, int j) const;
    // Surface normal at a sample, from the slopes to its neighbours.
    Vec3 SampleNormal(int i, int j) const;

    // Height in metres at (x, z) metres from the origin corner: bilinear between the four
    // samples around the point; outside the field the edge is held.
    float HeightAt(float x, float z) const;
    // Unit normal at (x, z), bilinear between the sample normals.
    Vec3 NormalAt(float x, float z) const;
    // Lowest and highest sample, in metres.
    float minHeight() const;
    float maxHeight() const;

private:
    // The cell holding (x, z) and the fractions across it, clamped to the field.
    void Locate(float x, float z, int& i, int& j, float& u, float& v) const;

    int resolution_;
    Vec2 size_;
    Vec2 cellSize_;
    float heightScale_;
    std::vector<float> samples_;
};

}  // namespace dm
