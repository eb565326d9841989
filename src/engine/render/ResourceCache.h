#pragma once
// What a backend keeps on the GPU for the meshes, textures and materials it has drawn, by the
// object it was made from: made on first use, updated when the object's version moves on, and
// freed once the object's last owner lets it go. The bookkeeping holds no GPU type, so it is
// tested without one; the GL backend stores its buffer and texture names in `Gpu`.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dm {

template <class T, class Gpu>
class ResourceCache {
public:
    struct Slot {
        std::weak_ptr<const T> owner;
        std::uint64_t version = 0;
        Gpu gpu{};
    };

    // The GPU side of `object`. `upload(const T&, Gpu&, bool fresh)` runs when there is none
    // yet (fresh) or the object's version() moved on since the last upload (not fresh).
    template <class Upload>
    Gpu& Get(const std::shared_ptr<const T>& object, Upload&& upload) {
        const T* key = object.get();
        auto it = slots_.find(key);
        if (it != slots_.end() && it->second.owner.expired()) {
            // The address was freed and used again by a new object: this slot is stale.
            pendingFree_.push_back(it->second.gpu);
            slots_.erase(it);
            it = slots_.end();
        }
        if (it == slots_.end()) {
            Slot slot;
            slot.owner = object;
            slot.version = object->version();
            upload(*object, slot.gpu, true);
            ++uploads_;
            return slots_.emplace(key, std::move(slot)).first->second.gpu;
        }
        Slot& slot = it->second;
        if (slot.version != object->version()) {
            slot.version = object->version();
            upload(*object, slot.gpu, false);
            ++uploads_;
        }
        return slot.gpu;
    }

    // The GPU side already made for `object`, or null.
    const Gpu* Find(const T* object) const {
        auto it = slots_.find(object);
        return it == slots_.end() || it->second.owner.expired() ? nullptr : &it->second.gpu;
    }

    // Frees (through `free(Gpu&)`) what belonged to objects no one owns any more.
    template <class Free>
    std::size_t Sweep(Free&& free) {
        std::size_t freed = 0;
        for (Gpu& gpu : pendingFree_) {
            free(gpu);
            ++freed;
        }
        pendingFree_.clear();
        for (auto it = slots_.begin(); it != slots_.end();) {
            if (it->second.owner.expired()) {
                free(it->second.gpu);
                it = slots_.erase(it);
                ++freed;
            } else {
                ++it;
            }
        }
        frees_ += freed;
        return freed;
    }

    // Frees everything: the backend is going away.
    template <class Free>
    void Clear(Free&& free) {
        for (Gpu& gpu : pendingFree_) free(gpu);
        for (auto& [key, slot] : slots_) free(slot.gpu);
        frees_ += pendingFree_.size() + slots_.size();
        pendingFree_.clear();
        slots_.clear();
    }

    std::size_t size() const { return slots_.size(); }
    std::uint64_t uploads() const { return uploads_; }  // fresh and repeated, since the start
    std::uint64_t frees() const { return frees_; }

private:
    std::unordered_map<const T*, Slot> slots_;
    std::vector<Gpu> pendingFree_;
    std::uint64_t uploads_ = 0;
    std::uint64_t frees_ = 0;
};

}  // namespace dm
