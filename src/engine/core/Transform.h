#pragma once
// Position, rotation and scale of an object relative to its parent, and the tree of children.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "math/Types.h"

namespace dm {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    // A transform lives and dies with its object; Ref<Transform> watches the object.
    std::weak_ptr<const void> LifeToken() const;

    // Local values, relative to the parent. Set them freely: the world values made from them
    // are kept, and made again only once a local value here or above has changed.
    Vec3 localPosition{0, 0, 0};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1, 1, 1};

    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World values.
    Vec3 position() const { return parent_ ? PositionUnderParent() : localPosition; }
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const;  // each in [0, 360)
    void SetEulerAngles(const Vec3& degrees);
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& world, const Quat& rot);

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& localEulerDegrees);

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;
    Vec3 TransformVector(const Vec3& local) const;  // with scale

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    Transform* Find(std::string_view childName) const;  // direct children; "a/b" walks down
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class World;
    void DetachFromParent();
    Vec3 PositionUnderParent() const;

    // The world values as last made, with what they were made from: this transform's local
    // values (compared bit for bit) and the parent's own cache by its stamp. Each making
    // takes a new stamp from the world, so a child sees any change above it.
    struct WorldCache {
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: never made
        Mat4 toWorld{1};
        Quat worldRotation{1, 0, 0, 0};
        Vec3 worldScale{1, 1, 1};
        bool hasToLocal = false;
        Mat4 toLocal{1};
    };
    const WorldCache& Fresh() const;

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldCache cache_;
};

}  // namespace dm
