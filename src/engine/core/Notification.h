#pragma once
// A multicast list of operations with one signature, raised in subscription order.
// Unsubscribing during a raise is safe: a removed operation is not called again, and one
// added during a raise waits for the next.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/Object.h"

namespace dm {

using SubscriptionId = std::uint64_t;

template <class... Args>
class Notification {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId Subscribe(Handler handler) { return Add(std::move(handler), {}); }

    // The operation is dropped once `owner` is destroyed, so a dead component is never called.
    SubscriptionId Subscribe(const Object& owner, Handler handler) {
        return Add(std::move(handler), owner.LifeToken());
    }

    void Unsubscribe(SubscriptionId id) {
        for (auto& entry : entries_) {
            if (entry.id == id) entry.handler = nullptr;
        }
        if (raising_ == 0) Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copy: the handler may unsubscribe itself while it runs.
            auto& entry = entries_[i];
            if (!entry.handler) continue;
            if (entry.hasOwner && entry.owner.expired()) {
                entry.handler = nullptr;
                continue;
            }
            Handler handler = entry.handler;
            handler(args...);
        }
        if (--raising_ == 0) Compact();
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& entry : entries_) {
            if (entry.handler && !(entry.hasOwner && entry.owner.expired())) ++n;
        }
        return n;
    }

    void Clear() {
        for (auto& entry : entries_) entry.handler = nullptr;
        if (raising_ == 0) Compact();
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
        std::weak_ptr<const void> owner;
        bool hasOwner;
    };

    SubscriptionId Add(Handler handler, std::weak_ptr<const void> owner) {
        const bool hasOwner = !owner.expired();
        entries_.push_back({++lastId_, std::move(handler), std::move(owner), hasOwner});
        return lastId_;
    }

    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
    }

    std::vector<Entry> entries_;
    SubscriptionId lastId_ = 0;
    int raising_ = 0;
};

}  // namespace dm
