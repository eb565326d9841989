/*
 * Checks how a Notification calls its subscribers: in subscription order with the raised
 * arguments, when the list changes in the middle of a raise, and when a subscription belongs to a
 * component that gets destroyed. Callbacks write to a local vector or a counter, and the tests
 * compare that record after raising.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/GameObject.h"
#include "core/Notification.h"
#include "support/HeadlessWorld.h"

namespace dm {
namespace {

TEST(Notification, RaisesInSubscriptionOrderWithArguments) {
    Notification<int> n;
    std::vector<int> seen;
    n.Subscribe([&](int v) { seen.push_back(v * 10 + 1); });
    n.Subscribe([&](int v) { seen.push_back(v * 10 + 2); });
    n.Raise(4);
    EXPECT_EQ(seen, (std::vector<int>{41, 42}));
}

TEST(Notification, UnsubscribeDuringARaise) {
    Notification<> n;
    std::vector<int> seen;
    // The callback captures both ids by reference and reads them only when raised, after both have
    // been assigned.
    SubscriptionId second = 0, first = 0;
    first = n.Subscribe([&] {
        seen.push_back(1);
        n.Unsubscribe(first);   // itself
        n.Unsubscribe(second);  // one not yet called: skipped this time already
        n.Subscribe([&] { seen.push_back(9); });  // added: waits for the next raise
    });
    second = n.Subscribe([&] { seen.push_back(2); });
    n.Subscribe([&] { seen.push_back(3); });
    n.Raise();
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    seen.clear();
    n.Raise();
    // Subscribers 1 and 2 are gone; the one added during the first raise comes last.
    EXPECT_EQ(seen, (std::vector<int>{3, 9}));
    EXPECT_EQ(n.Count(), 2u);
}

TEST(Notification, OwnedSubscriptionEndsWithItsOwner) {
    test::HeadlessWorld h;
    struct Listener : Component {
        int calls = 0;
    };
    GameObject& o = h.world.CreateObject("listener");
    Listener& l = o.AddComponent<Listener>();
    Notification<> n;
    int* calls = &l.calls;
    n.Subscribe(l, [calls] { ++*calls; });
    n.Raise();
    EXPECT_EQ(l.calls, 1);
    h.world.DestroyImmediate(o);
    n.Raise();  // would write into a dead component
    EXPECT_EQ(n.Count(), 0u);
}

}  // namespace
}  // namespace dm
