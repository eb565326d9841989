/*
 * Bends a flat grid into four summed waves on the CPU, once a frame. Start copies the mesh held by
 * the PlaneBuilder on the same object, keeps the flat points in base_ and shows the copy through
 * the MeshFilter. LateUpdate then places the object, reads the wave settings from the renderer's
 * material and rebuilds the copy from base_, so offsets never pile up. The PlaneBuilder needs its
 * mesh before Start runs; otherwise mesh_ stays null and LateUpdate does nothing.
 */
#include "content/sea/GerstnerSurface.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "core/GameObject.h"
#include "core/Time.h"
#include "game/sea/PlaneBuilder.h"
#include "game/sea/SceneController.h"
#include "math/Mesh.h"
#include "render/Material.h"
#include "render/MeshFilter.h"
#include "render/MeshRenderer.h"

namespace dm::content {

namespace {

constexpr float kGravity = 9.81f;
// The four waves: headings (degrees) and wavelengths (metres) at global frequency 1.
constexpr std::array<float, 4> kHeadings{20, 75, 140, 250};
constexpr std::array<float, 4> kWavelengths{90, 55, 34, 21};
constexpr float kSteepness = 0.55f;  // how far the crests lean; below 1, they never loop

std::string Name(std::string_view v) {
    return std::string(v);
}

}  // namespace

Vec3 GerstnerSurface::Displacement(const Params& p, float x, float z, float t) {
    Vec3 d{0, 0, 0};
    // The floor keeps k above zero, since the lean below divides by it.
    const float frequency = std::max(p.frequency, 0.01f);
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        const float a = p.amplitude[static_cast<int>(i)];
        if (a == 0) continue;
        const float heading = kHeadings[i] * std::numbers::pi_v<float> / 180;
        // Heading 0 points along +z and 90 along +x; dir.y therefore holds the z part.
        const Vec2 dir{std::sin(heading), std::cos(heading)};
        const float k = 2 * std::numbers::pi_v<float> * frequency / kWavelengths[i];
        // Deep-water waves: omega squared is g times k, so longer waves travel faster. The 90 m
        // wave has k = 0.070 and omega = 0.83, or 0.58 rad/s at speed 0.7.
        const float omega = std::sqrt(kGravity * k) * p.speed;
        const float phase = k * (dir.x * x + dir.y * z) - omega * t;
        const float lean = kSteepness / (k * 4);  // shared among four waves, never over-steep
        // The sideways swing is the amplitude until the steepness limit takes over: for the 90 m
        // wave lean is about 1.97 m, so an amplitude of 1 swings 1 m and one of 3 only 1.97 m.
        const float q = std::min(lean, a);
        d.x += q * dir.x * std::cos(phase);
        d.z += q * dir.y * std::cos(phase);
        d.y += a * std::sin(phase) * p.elevation;
    }
    return d;
}

void GerstnerSurface::Start() {
    const PlaneBuilder* grid = GetComponent<PlaneBuilder>();
    if (!grid || !grid->mesh) return;
    base_ = grid->mesh->vertices();
    mesh_ = std::make_shared<Mesh>();
    mesh_->SetVertices(base_);
    mesh_->SetUV(grid->mesh->uv());
    mesh_->SetTriangles(grid->mesh->triangles());
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
    if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh_;
}

void GerstnerSurface::LateUpdate() {
    if (!mesh_) return;
    Transform& self = transform();
    if (const Transform* f = follow.get()) {
        const Vec3 at = f->position();
        // With 12 m cells, x = 31 rounds to 3 cells and lands on 36. The height is set to 0,
        // whatever the followed object's own.
        self.SetPosition(
            {std::round(at.x / cellSize) * cellSize, 0, std::round(at.z / cellSize) * cellSize});
    }
    Params p;
    const MeshRenderer* renderer = GetComponent<MeshRenderer>();
    const Material* m = renderer ? renderer->sharedMaterial().get() : nullptr;
    if (m && m->HasVector(Name(SceneController::kAmplitude))) {
        p.amplitude = m->GetVector(Name(SceneController::kAmplitude));
        p.frequency = m->GetFloat(Name(SceneController::kGlobalFrequency));
        p.speed = m->GetFloat(Name(SceneController::kGlobalSpeed));
        p.elevation = m->GetFloat(Name(SceneController::kElevationFactor));
    }
    const Vec3 origin = self.position();
    const Vec3 scale = self.localScale;
    const float t = Time::time();
    std::vector<Vec3> lifted(base_.size());
    for (std::size_t i = 0; i < base_.size(); ++i) {
        const Vec3 local = base_[i];
        const float wx = origin.x + local.x * scale.x, wz = origin.z + local.z * scale.z;
        const Vec3 d = Displacement(p, wx, wz, t);
        // Displacement works in world metres and the object's scale multiplies the points again
        // when drawn, so the offset is divided by it first. This needs a scale without zeros and
        // an object that is not rotated.
        lifted[i] = local + Vec3{d.x / scale.x, d.y / scale.y, d.z / scale.z};
    }
    mesh_->SetVertices(std::move(lifted));
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
}

}  // namespace dm::content
