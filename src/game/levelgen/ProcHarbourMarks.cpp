// The channel's marks and what is stretched between them: a mark row with its two lanes'
// keep-out spheres, the borders joining a mark to the one before, and the coast's collider
// segments.

#include "core/GameObject.h"
#include "core/World.h"
#include "game/levelgen/ProcHarbour.h"
#include "math/Angles.h"

namespace dm {

namespace {

// A stretch between P and Q: halfway, looking at Q, as long as P to Q along its own z.
void Stretch(Transform& t, const Vec3& p, const Vec3& q) {
    t.SetPosition(0.5f * (p + q));
    const Vec3 d = q - p;
    if (glm::length(d) > 1e-4f) t.SetRotation(math::LookRotation(glm::normalize(d)));
    t.localScale = {ProcHarbour::kStretchThickness, ProcHarbour::kStretchThickness,
                    0.5f * glm::length(d)};
}

}  // namespace

void ProcHarbour::MarkRow(std::int32_t u, float left, float right, float z) {
    const bool first = IsFirstMarkRow(u);
    if (!first) {
        marks[1] = marks[0];
        marks[4] = marks[3];
    }
    GameObject& l = MarkCopy(leftTemplate, {left, 0, z});
    marks[0] = &l;
    Lane(noEnterRight, l.transform().position() + Vec3{kLaneNear, 0, 0});
    Lane(noEnterRight, l.transform().position() + Vec3{kLaneFar, 0, 0});
    GameObject& r = MarkCopy(rightTemplate, {right, 0, z});
    marks[3] = &r;
    Lane(noEnterLeft, r.transform().position() - Vec3{kLaneNear, 0, 0});
    Lane(noEnterLeft, r.transform().position() - Vec3{kLaneFar, 0, 0});
    if (!first) {
        GameObject& lb = MarkCopy(borderTemplateL, {0, 0, 0});
        SetBetwee(lb, *marks[1], *marks[0]);
        marks[2] = &lb;
        GameObject& rb = MarkCopy(borderTemplateR, {0, 0, 0});
        SetBetwee(rb, *marks[4], *marks[3]);
        marks[5] = &rb;
    }
}

GameObject& ProcHarbour::MarkCopy(const Template& t, const Vec3& at) {
    GameObject& o = world().Instantiate(t, at, Quat{1, 0, 0, 0},
                                        markParent ? &markParent->transform() : nullptr);
    o.transform().SetPosition(at);
    return o;
}

GameObject& ProcHarbour::Lane(const Ref<GameObject>& parent, const Vec3& at) {
    Transform* p = parent ? &parent->transform() : nullptr;
    GameObject& sphere = world().Instantiate(noEnterSphere, at, Quat{1, 0, 0, 0}, p);
    sphere.transform().SetPosition(at);
    return sphere;
}

void ProcHarbour::SetBetwee(GameObject& stretched, const GameObject& from, const GameObject& to) {
    Stretch(stretched.transform(), from.transform().position(), to.transform().position());
}

void ProcHarbour::SetBetweenVerticies(std::int32_t i, std::int32_t j) {
    const auto& v = meshBuilder.vertices;
    SetBetweenVerticies(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
}

void ProcHarbour::SetBetweenVerticies(const Vec3& from, const Vec3& to) {
    GameObject& capsule = MarkCopy(capsuleTemplate, {0, 0, 0});
    Stretch(capsule.transform(), from, to);
}

}  // namespace dm
