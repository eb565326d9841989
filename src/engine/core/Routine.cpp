/*
 * Keeps started coroutines in reusable slots and resumes them when their waits are due. A routine
 * runs until it awaits a Wait, which calls Suspend to record the innermost coroutine and queue a
 * handle in the list for that kind of wait. The frame loop's three resume calls go through those
 * lists, and Resume frees the slot once the outermost routine is done or a stop was requested.
 * Lists hold handles rather than pointers, so one left behind by a stopped routine no longer
 * matches and is dropped.
 */
#include "core/Routine.h"

#include <cassert>
#include <stdexcept>

#include "core/Component.h"
#include "core/Time.h"
#include "core/World.h"

namespace dm {

void Wait::await_suspend(std::coroutine_handle<> h) const {
    World::Current().routines().Suspend(h, kind, amount);
}

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].inUse) Free(i);
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // An empty or finished routine takes no slot, and its caller gets an unset handle.
    if (routine.Done()) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.resumePoint = routine.handle_;
    e.root = std::move(routine);
    e.owner = owner;
    e.inUse = true;
    e.running = false;
    e.stopRequested = false;
    ++live_;
    // Made before resuming: a routine that ends without waiting is freed inside Resume, which
    // raises the generation, so the caller then gets a handle that already reads as ended.
    const RoutineHandle handle{slot, e.generation};
    Resume(slot);  // a routine runs at once up to its first wait
    return handle;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    Entry* e = Find(handle);
    if (!e) return;
    // Freeing now would destroy the coroutine frame that is still executing.
    if (e->running) {
        e->stopRequested = true;  // it is on the stack: end it when it next suspends
        return;
    }
    Free(handle.slot);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle) != nullptr; }

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) {
    if (!handle.IsSet() || handle.slot >= entries_.size()) return nullptr;
    Entry& e = entries_[handle.slot];
    // A pending stop counts as ended, so IsRunning is false as soon as Stop returns, even while
    // the routine finishes its current stretch.
    if (!e.inUse || e.generation != handle.generation || e.stopRequested) return nullptr;
    return &e;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->Find(handle);
}

void RoutineScheduler::Free(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.inUse = false;
    // Makes older handles stale: after slot 2 is freed at generation 0, its next routine is {2, 1}
    // and {2, 0} finds nothing.
    ++e.generation;
    e.owner = nullptr;
    e.resumePoint = {};
    --live_;
    freeSlots_.push_back(slot);
    // Last: destroying the frame runs destructors of its locals, which may start routines.
    Routine dying = std::move(e.root);
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    Entry& e = entries_[slot];
    e.running = true;
    // A stack, because a running routine may start another, which runs inside this call; Suspend
    // takes the top as the one that is waiting.
    runningStack_.push_back(slot);
    e.resumePoint.resume();
    runningStack_.pop_back();
    Entry& after = entries_[slot];  // same address; the name says it may have changed
    after.running = false;
    if (after.root.Done() || after.stopRequested) {
        // Taken before Free, which destroys the promise holding it. Rethrowing comes last, so the
        // slot is already released when the caller sees the exception.
        std::exception_ptr error = after.root.handle_ ? after.root.handle_.promise().error : nullptr;
        Free(slot);
        if (error) std::rethrow_exception(error);
    }
}

void RoutineScheduler::Suspend(std::coroutine_handle<> h, WaitKind kind, double amount) {
    if (runningStack_.empty()) {
        throw std::logic_error("a routine waited without being started by a component");
    }
    const std::uint32_t slot = runningStack_.back();
    Entry& e = entries_[slot];
    // This may be a nested routine rather than the root. Resuming it directly continues the inner
    // steps, and its end passes control back to the routine awaiting it.
    e.resumePoint = h;
    e.kind = kind;
    e.suspendFrame = clock_.frameCount;
    // A wait of 0.5 game seconds begun at game time 2 wakes at 2.5.
    e.wakeAt = kind == WaitKind::GameSeconds   ? clock_.gameTime + amount
               : kind == WaitKind::RealSeconds ? clock_.realTime + amount
                                               : 0;
    ListFor(kind).push_back({slot, e.generation});
}

std::vector<RoutineHandle>& RoutineScheduler::ListFor(WaitKind kind) {
    switch (kind) {
        case WaitKind::PhysicsStep: return physicsWaits_;
        case WaitKind::EndOfFrame: return endOfFrameWaits_;
        default: return frameWaits_;
    }
}

bool RoutineScheduler::IsDue(const Entry& e) const {
    // Frame waits begun in this frame resume in a later one, never in the same pass.
    switch (e.kind) {
        case WaitKind::NextFrame: return clock_.frameCount > e.suspendFrame;
        case WaitKind::GameSeconds:
            // The tolerance absorbs rounding in the summed times. The frame test makes even a wait
            // of zero seconds last until a later frame.
            return clock_.frameCount > e.suspendFrame && clock_.gameTime >= e.wakeAt - 1e-9;
        case WaitKind::RealSeconds:
            return clock_.frameCount > e.suspendFrame && clock_.realTime >= e.wakeAt - 1e-9;
        default: return true;
    }
}

static void ResumeList(std::vector<RoutineHandle>& list, auto&& find, auto&& isDue,
                       auto&& resume) {
    std::vector<RoutineHandle> waiting;
    waiting.swap(list);  // routines that wait again during this pass go to the fresh list
    std::vector<RoutineHandle> notYet;
    for (const RoutineHandle& h : waiting) {
        // Looked up just before its turn, since a routine resumed earlier in this pass may have
        // stopped this one.
        auto* e = find(h);
        if (!e) continue;
        if (!isDue(*e)) {
            notYet.push_back(h);
            continue;
        }
        resume(h.slot);
    }
    // Older waits go back in front of those added during the pass, which keeps the resume order
    // stable.
    if (!notYet.empty()) list.insert(list.begin(), notYet.begin(), notYet.end());
}

// Each call resumes a waiting routine at most once; if it awaits another physics step, it stays
// queued until the next call.
void RoutineScheduler::ResumePhysicsStepWaits() {
    ResumeList(
        physicsWaits_, [this](RoutineHandle h) { return Find(h); },
        [](const Entry&) { return true; }, [this](std::uint32_t s) { Resume(s); });
}

void RoutineScheduler::ResumeFrameWaits() {
    ResumeList(
        frameWaits_, [this](RoutineHandle h) { return Find(h); },
        [this](const Entry& e) { return IsDue(e); }, [this](std::uint32_t s) { Resume(s); });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ResumeList(
        endOfFrameWaits_, [this](RoutineHandle h) { return Find(h); },
        [](const Entry&) { return true; }, [this](std::uint32_t s) { Resume(s); });
}

}  // namespace dm
