#pragma once
// A headless world with physics, and small builders for the scenes the tests need.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "support/HeadlessWorld.h"

namespace dm::test {

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    HeadlessWorld h;  // declared first: the physics goes before the world
    PhysicsWorld physics{h.world};

    World& world() { return h.world; }
    // Frames of exactly one physics step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            h.world.Step(kStep);
    }

    GameObject& Object(const std::string& name, const Vec3& position = {0, 0, 0},
                       Transform* parent = nullptr) {
        GameObject& o = h.world.CreateObject(name, parent);
        o.transform().localPosition = position;
        return o;
    }
    // A static box whose top face is at y = 0, 20 m wide.
    GameObject& Ground(const std::string& name = "ground") {
        GameObject& g = Object(name, {0, -0.5f, 0});
        g.AddComponent<BoxCollider>(Vec3(20, 1, 20));
        return g;
    }
    // A dynamic body; gravity off unless asked, no angular drag so spins read exactly.
    Rigidbody& Body(GameObject& o, float mass = 1, bool gravity = false) {
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        rb.SetMass(mass);
        rb.SetUseGravity(gravity);
        rb.SetAngularDrag(0);
        return rb;
    }
};

// Writes the contact and trigger callbacks it receives as "<name>:<event>".
struct ContactJournal : Component {
    std::vector<std::string>* lines;
    std::vector<Collision> collisions;  // copies of what it was handed, in order
    explicit ContactJournal(std::vector<std::string>* j) : lines(j) {}

    void Note(const char* what) {
        if (!IsAlive()) ADD_FAILURE() << name() << " heard " << what << " after its death";
        lines->push_back(name() + ":" + what);
    }
    void Keep(const char* what, const Collision& c) {
        Note(what);
        collisions.push_back(c);
    }
    void OnCollisionEnter(const Collision& c) override { Keep("Enter", c); }
    void OnCollisionStay(const Collision& c) override { Keep("Stay", c); }
    void OnCollisionExit(const Collision& c) override { Keep("Exit", c); }
    void OnTriggerEnter(Collider&) override { Note("TriggerEnter"); }
    void OnTriggerStay(Collider&) override { Note("TriggerStay"); }
    void OnTriggerExit(Collider&) override { Note("TriggerExit"); }
};

inline int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace dm::test
