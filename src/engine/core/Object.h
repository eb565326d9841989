#pragma once
// Base of everything the world owns (objects and components): it knows whether it is still
// alive, and hands out a token that weak references watch.

#include <memory>

namespace dm {

class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsAlive() const { return life_ != nullptr; }
    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    // Called once by the world when the object is destroyed; every Ref to it turns empty.
    void MarkDead() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

// A weak reference to an object or component: empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->LifeToken() : std::weak_ptr<const void>{}) {}
    Ref(T& target) : Ref(&target) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace dm
