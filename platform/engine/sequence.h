#pragma once

#include <chrono>
#include <coroutine>
#include <functional>
#include <type_traits>

#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

// Which clock a wait, delayed call or tween follows: the game clock (stops at time scale 0) or
// real time.
enum class TimeMode { Scaled, Unscaled };

namespace detail {
struct Job;

enum class WaitKind { Seconds, Frames, EndOfFrame, Until, Operation };

struct WaitRequest {
    WaitKind kind = WaitKind::Frames;
    TimeMode clock = TimeMode::Scaled;
    double amount = 0;  // seconds or frames
    std::function<bool()> predicate;
    AsyncOperationPtr operation;
};
}  // namespace detail

// A timed sequence: a coroutine that waits on the frame clock between its steps.
//
//   engine::Sequence GameController::MergeEmoji(std::string url, Handle<Element> a, Handle<Element> b) {
//       co_await engine::WaitForSeconds(0.5);
//       ...
//   }
//   engine::StartSequence(this, MergeEmoji(url, a, b));
//
// Write sequences as member functions of their component or as free functions taking their
// parameters by value. A capturing lambda is refused at compile time: its captures die with the
// lambda object, which is gone by the time the first wait ends. Nothing in a sequence runs before
// it is started, and nothing runs after its owner (or the component it is a member of) is gone.
class [[nodiscard]] Sequence {
  public:
    struct promise_type;
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // `co_await Other()` inside a sequence runs Other to its end as part of the same sequence.
    bool await_ready() const noexcept { return !handle_; }
    std::coroutine_handle<> await_suspend(CoroutineHandle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    friend class Scheduler;
    explicit Sequence(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_ = nullptr;
};

struct Sequence::promise_type {
    detail::Job* job = nullptr;
    CoroutineHandle parent = nullptr;  // the sequence awaiting this one, if nested
    ObjectId host;                     // the component this is a member function of, if any

    promise_type() = default;

    // The compiler hands the promise the coroutine's arguments; for a member function or a
    // lambda, the object comes first. That is where a capturing lambda shows itself: a class that
    // is no component and cannot be copy-assigned (closures with captures never can).
    template <class First, class... Rest>
    explicit promise_type(First& first, Rest&... /*rest*/) {
        using Type = std::remove_cvref_t<First>;
        if constexpr (std::is_base_of_v<Component, Type>) {
            host = first.Id();
        } else {
            static_assert(!std::is_class_v<Type> || std::is_copy_assignable_v<Type>,
                          "a sequence must not be a capturing lambda (its captures die at the first wait): "
                          "write a member function of the component, or a free function taking its "
                          "parameters by value");
        }
    }

    Sequence get_return_object() noexcept { return Sequence(CoroutineHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoroutineHandle finished) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;
};

// What a sequence awaits. Every wait checks, before suspending, that the sequence is still
// allowed to run; a stopped sequence stays suspended and is destroyed by its scheduler.
class [[nodiscard]] Wait {
  public:
    explicit Wait(detail::WaitRequest request) : request_(std::move(request)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Sequence::CoroutineHandle waiting);
    void await_resume() const noexcept {}

  private:
    detail::WaitRequest request_;
};

// Game-clock seconds. Time left over when a wait ends mid-frame counts towards the next wait on the
// same clock, so a chain of waits keeps to its schedule. Zero or less waits for the next frame.
Wait WaitForSeconds(double seconds);
// Real seconds, ignoring the time scale.
Wait WaitForSecondsRealtime(double seconds);
// The game's millisecond delays: real time, resumed on the main thread by the frame.
Wait Delay(std::chrono::milliseconds milliseconds);
// Resumes `frames` frames later (1: the next frame); 0 does not wait.
Wait WaitFrames(int frames);
inline Wait NextFrame() {
    return WaitFrames(1);
}
// Resumes at the end of the current frame, after everything was drawn.
Wait WaitForEndOfFrame();
// Checked now and then once per frame; does not wait when already true.
Wait WaitUntil(std::function<bool()> predicate);
// The same, waiting for the predicate to turn false.
Wait WaitWhile(std::function<bool()> predicate);
// Resumes once the operation is done (at once for a finished or null operation).
Wait WaitFor(AsyncOperationPtr operation);

}  // namespace engine
