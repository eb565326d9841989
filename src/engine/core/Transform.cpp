/*
 * Derives world placement from each transform's local position, rotation and scale, and keeps the
 * parent and child links. Fresh checks the cached world values on each read by comparing the local
 * fields and the parent's stamp, so code may write the local fields directly without marking
 * anything changed. World setters convert their argument into the parent's space and store just
 * the local result. Reparenting updates both sides of the link and tells the world that the
 * hierarchy changed.
 */
#include "core/Transform.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "core/GameObject.h"
#include "core/World.h"
#include "math/Angles.h"

namespace dm {

// Forwards the owner's token, so a weak reference to a transform turns empty together with its
// owner.
std::weak_ptr<const void> Transform::LifeToken() const { return owner_.LifeToken(); }

Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const Vec3& degrees) { localRotation = math::FromEuler(degrees); }

const Transform::WorldCache& Transform::Fresh() const {
    // Refreshes the ancestors first, up to the root. A rebuilt parent takes a new stamp from the
    // world, which makes its children's stored parentStamp differ and rebuilds them on their next
    // read.
    const WorldCache* above = parent_ ? &parent_->Fresh() : nullptr;
    const std::uint64_t parentStamp = above ? above->stamp : 0;
    WorldCache& c = cache_;
    // Bits, not values: -0 and NaN must make what they made before.
    if (c.stamp != 0 && c.parent == parent_ && c.parentStamp == parentStamp &&
        std::memcmp(&c.position, &localPosition, sizeof localPosition) == 0 &&
        std::memcmp(&c.rotation, &localRotation, sizeof localRotation) == 0 &&
        std::memcmp(&c.scale, &localScale, sizeof localScale) == 0) {
        return c;
    }
    // The same expressions, in the same order, as making them on every call would use.
    const Mat4 local = glm::translate(Mat4(1), localPosition) * glm::mat4_cast(localRotation) *
                       glm::scale(Mat4(1), localScale);
    // The parent's matrix goes on the left: a point is taken through the local scale, rotation and
    // translation first, then through the parent's.
    c.toWorld = above ? above->toWorld * local : local;
    c.worldRotation = above ? above->worldRotation * localRotation : localRotation;
    // Multiplied per axis, so the shear of a rotated child under an unevenly scaled parent appears
    // in toWorld but not here.
    c.worldScale = above ? above->worldScale * localScale : localScale;
    // The inverse is left until worldToLocalMatrix asks for it, as many reads need just the
    // forward matrix.
    c.hasToLocal = false;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = parent_;
    c.parentStamp = parentStamp;
    c.stamp = owner_.world().NextTransformStamp();
    return c;
}

Mat4 Transform::localToWorldMatrix() const {
    return Fresh().toWorld;
}

Mat4 Transform::worldToLocalMatrix() const {
    const WorldCache& c = Fresh();
    if (!c.hasToLocal) {
        // Fresh returned this same cache, so the inverse stays valid until the next rebuild clears
        // the flag.
        cache_.toLocal = glm::inverse(c.toWorld);
        cache_.hasToLocal = true;
    }
    return cache_.toLocal;
}

Vec3 Transform::PositionUnderParent() const {
    // Needs a parent; there is no null check here.
    return parent_->TransformPoint(localPosition);
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return parent_ ? Fresh().worldRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    // World rotation is parent times local, so local is the parent's inverse times world.
    // Normalizing afterwards keeps rounding from building up over repeated sets.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    localRotation = glm::normalize(localRotation);
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rot) {
    // Both setters read just the parent's placement, so neither result depends on the order.
    SetPosition(world);
    SetRotation(rot);
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }

Vec3 Transform::lossyScale() const {
    return parent_ ? Fresh().worldScale : localScale;
}

Vec3 Transform::forward() const { return rotation() * axis::forward; }
Vec3 Transform::right() const { return rotation() * axis::right; }
Vec3 Transform::up() const { return rotation() * axis::up; }

void Transform::Rotate(const Vec3& localEulerDegrees) {
    // Multiplying on the right turns about the transform's own axes, not the parent's.
    localRotation = glm::normalize(localRotation * math::FromEuler(localEulerDegrees));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // A w of 1 lets the translation apply; TransformVector uses 0 to leave it out while keeping
    // rotation and scale.
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1));
}

// Rotation alone, so the length is kept whatever the scale.
Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}
Vec3 Transform::TransformVector(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 0));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    owner_.world().HierarchyChanged();
    auto& siblings = parent_->children_;
    // Removes this from the parent's list while the other siblings keep their order.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make Fresh recurse and root() loop without end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
    // Read before the link changes, because afterwards the same calls would answer relative to the
    // new parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    owner_.world().HierarchyChanged();
    // Without this the local values stay as they are, so the object takes up the same offset under
    // its new parent.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 2 under a parent scale of 4 becomes a local 0.5. An axis where the
        // parent's scale is 0 cannot be divided and takes the world value.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale = Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                          ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                          ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
}

Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name == head) {
            if (slash == std::string_view::npos) return child;
            // For "arm/hand", each child named "arm" is searched for "hand". Siblings may share a
            // name, so a failed branch moves on to the next match.
            if (Transform* found = child->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself, and deeper descendants count too.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    // A root has no sibling list here, so it reports 0.
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    // The later siblings each move down one index.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

}  // namespace dm
