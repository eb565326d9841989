#pragma once
// Timed routines: C++20 coroutines owned by a component and advanced by the frame loop.
//
//     Routine Blink() {
//         for (int i = 0; i < 9; ++i) {
//             Toggle();
//             co_await seconds(0.1f);
//         }
//     }
//     RoutineHandle h = StartRoutine(Blink());   // runs at once up to its first wait
//
// A routine may also `co_await` another Routine, which then runs to its end as a step of
// the first. Starting a routine gives a handle that stops it; a routine ends with its steps or
// when its component's object is destroyed.

#include <cstdint>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include "platform/Compat.h"  // <coroutine>

namespace dm {

class Component;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(
                std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it, nested, until it ends.
    auto operator co_await() && noexcept {
        struct Awaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
                child.promise().continuation = parent;
                return child;
            }
            void await_resume() const {
                if (child && child.promise().error) std::rethrow_exception(child.promise().error);
            }
        };
        return Awaiter{handle_};
    }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine; stays safe to use after the routine has ended.
struct RoutineHandle {
    std::uint32_t slot = ~0u;
    std::uint32_t generation = 0;
    bool IsSet() const { return slot != ~0u; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

enum class WaitKind : std::uint8_t { NextFrame, GameSeconds, RealSeconds, PhysicsStep, EndOfFrame };

// What a routine awaits: `co_await seconds(0.25f)` and the others below.
struct Wait {
    WaitKind kind;
    double amount = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

inline Wait seconds(float s) { return {WaitKind::GameSeconds, s}; }
inline Wait real_seconds(float s) { return {WaitKind::RealSeconds, s}; }
inline Wait next_frame() { return {WaitKind::NextFrame}; }
inline Wait next_physics_step() { return {WaitKind::PhysicsStep}; }
inline Wait end_of_frame() { return {WaitKind::EndOfFrame}; }

struct Clock;

// Owns every running routine of a world and resumes them at their points of the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t LiveCount() const { return live_; }

    // Points of the frame loop.
    void ResumePhysicsStepWaits();
    void ResumeFrameWaits();
    void ResumeEndOfFrameWaits();

    // Called by the awaitables; `h` is the innermost coroutine of the running routine.
    void Suspend(std::coroutine_handle<> h, WaitKind kind, double amount);

private:
    struct Entry {
        Routine root;
        std::coroutine_handle<> resumePoint;
        Component* owner = nullptr;
        std::uint32_t generation = 0;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        WaitKind kind = WaitKind::NextFrame;
        double wakeAt = 0;
        std::int64_t suspendFrame = 0;
    };

    Entry* Find(RoutineHandle handle);
    const Entry* Find(RoutineHandle handle) const;
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    bool IsDue(const Entry& e) const;
    std::vector<RoutineHandle>& ListFor(WaitKind kind);

    const Clock& clock_;
    std::deque<Entry> entries_;  // a deque: entries keep their address while others start
    std::vector<std::uint32_t> freeSlots_;
    std::vector<RoutineHandle> physicsWaits_, frameWaits_, endOfFrameWaits_;
    std::vector<std::uint32_t> runningStack_;
    std::size_t live_ = 0;
};

}  // namespace dm
