/*
 * Checks coroutine sequences and delayed calls by stepping a World with chosen frame lengths and
 * comparing a journal of labelled, frame-numbered notes. A test starts a Runner sequence, which
 * runs at once up to its first unmet wait; each Frame then lets the scheduler resume what is due.
 * Job handles observe or stop the work, while destroying or deactivating the owner ends it from
 * outside. The default frame of 0.25 s makes expected frame numbers easy to work out: a 0.5 s wait
 * started at frame 0 ends at frame 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"

namespace {

using engine::GameObject;
using engine::JobHandle;
using engine::Sequence;
using engine::World;
using Journal = std::vector<std::string>;
using namespace std::chrono_literals;

// A component whose sequences note what they reach, with the frame they reached it in.
struct Runner : engine::Behaviour<Runner> {
    // Must be set before a sequence makes a note, because Note follows it without a check; Update
    // and LateUpdate do check, since they also run on a Runner without a journal.
    Journal* journal = nullptr;
    std::string label = "r";

    void Note(const std::string& what) {
        // An entry reads label, text and frame, so the first wait of runner r ending in frame 2
        // becomes "r:wait0@2".
        journal->push_back(label + ":" + what + "@" + std::to_string(GetWorld().GetTime().FrameCount()));
    }

    // The vector is taken by value so that the suspended coroutine owns its copy. A reference to
    // the caller's temporary list would dangle after the first wait.
    Sequence Waits(std::vector<double> seconds, engine::TimeMode clock) {
        Note("begin");
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            if (clock == engine::TimeMode::Scaled) {
                co_await engine::WaitForSeconds(seconds[i]);
            } else {
                co_await engine::WaitForSecondsRealtime(seconds[i]);
            }
            Note("wait" + std::to_string(i));
        }
    }

    // Switches clocks between the two waits, which exposes any real time left over from the first
    // being credited to the second.
    Sequence RealThenGame(double real, double game) {
        co_await engine::WaitForSecondsRealtime(real);
        Note("real");
        co_await engine::WaitForSeconds(game);
        Note("game");
    }

    // Has no end of its own, so it runs until its handle is stopped or its owner ends it. One long
    // frame can make it tick several times.
    Sequence Forever(double seconds) {
        for (int i = 0;; ++i) {
            co_await engine::WaitForSecondsRealtime(seconds);
            Note("tick" + std::to_string(i));
        }
    }

    // Takes a pointer to the handle, because the other job may be started, and its handle
    // assigned, after this sequence.
    Sequence StopsOther(double seconds, JobHandle* other) {
        co_await engine::WaitForSecondsRealtime(seconds);
        other->Stop();
        Note("stopped other");
    }

    Sequence StopsItself(JobHandle* self) {
        // StartSequence runs the body before it returns the handle. This wait lets the caller
        // store that handle in *self before Stop reads it.
        co_await engine::NextFrame();
        self->Stop();
        Note("after stop");  // a sequence that stops itself runs on to its next wait
        co_await engine::NextFrame();
        Note("never");
    }

    Sequence Frames(int frames) {
        co_await engine::WaitFrames(frames);
        Note("frames");
    }

    Sequence EndOfFrame() {
        co_await engine::WaitForEndOfFrame();
        Note("end of frame");
        // Asked for while the current end of frame is being handled, so it must wait for the end
        // of the following frame and not finish at once.
        co_await engine::WaitForEndOfFrame();
        Note("end of next frame");
    }

    // The condition reads the flag through the pointer at each check, so a later change by the
    // test is seen. The flag must outlive the sequence.
    Sequence Until(const bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        Note("until");
    }

    Sequence While(const bool* flag) {
        co_await engine::WaitWhile([flag] { return *flag; });
        Note("while");
    }

    // Holding the shared pointer by value keeps the operation alive while the sequence waits. A
    // null operation counts as finished.
    Sequence For(engine::AsyncOperationPtr operation) {
        co_await engine::WaitFor(operation);
        Note("operation");
    }

    Sequence Milliseconds(int ms) {
        co_await engine::Delay(std::chrono::milliseconds(ms));
        Note("delay");
    }

    // The name is read again after the wait, so the coroutine keeps its own copy.
    Sequence Child(std::string name) {
        Note(name + " in");
        co_await engine::WaitForSeconds(0.25);
        Note(name + " out");
    }

    Sequence Parent() {
        // Awaiting a child suspends the parent until the child is done, so b begins in the frame
        // in which a ends.
        co_await Child("a");
        co_await Child("b");
        Note("parent done");
    }

    Sequence Throws() {
        // Waiting first makes the exception come out of a scheduler step and not out of the
        // StartSequence call.
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    }

  protected:
    void Update() override {
        if (journal && record_updates) Note("update");
    }
    void LateUpdate() override {
        if (journal && record_updates) Note("late");
    }

  public:
    // Off by default, so that journals hold just the notes of sequences unless a test needs their
    // place among the frame's phases.
    bool record_updates = false;
};

// A component whose member sequence is run under another component's ownership.
struct Helper : engine::Behaviour<Helper> {
    Journal* journal = nullptr;
    // Reads journal through this after the wait, so resuming it once the helper is gone would
    // touch a dead component, even if the job's owner still lives.
    Sequence Work() {
        co_await engine::WaitForSeconds(0.25);
        journal->push_back("helper work");
    }
};

class SequenceTest : public ::testing::Test {
  protected:
    void SetUp() override { world.MakeCurrent(); }

    Runner* MakeRunner(const std::string& label = "r", GameObject* parent = nullptr) {
        // AddComponent comes before the journal and label are set, so callers must start sequences
        // after this function returns.
        Runner* runner = GameObject::Create(label, parent)->AddComponent<Runner>();
        runner->journal = &journal;
        runner->label = label;
        return runner;
    }
    // A quarter second is exact in binary, so sums of frames meet limits such as 0.5 without
    // rounding error.
    void Frame(double seconds = 0.25) { world.Step(seconds); }
    void Frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    engine::Scheduler& Jobs() { return engine::Scheduler::Of(world); }

    Journal journal;
    // Members are destroyed in reverse order: the world goes first, while the queue it was given a
    // pointer to and the journal still exist.
    engine::MainThreadQueue queue;
    World world{&queue};
};

TEST_F(SequenceTest, RunsToItsFirstWaitAtOnceAndLeftoverTimeCarriesIntoTheNextWait) {
    Runner* runner = MakeRunner();
    // 0.3 s waits on 0.25 s frames: due at 0.3, 0.6, 0.9, 1.2, 1.5. Without the carry each wait
    // would start at the frame it ended in and only three would be done by 1.5 s.
    JobHandle job =
        engine::StartSequence(runner, runner->Waits({0.3, 0.3, 0.3, 0.3, 0.3}, engine::TimeMode::Scaled));
    EXPECT_EQ(journal, (Journal{"r:begin@0"}));
    EXPECT_TRUE(job.IsRunning());
    Frames(6);
    EXPECT_EQ(journal,
              (Journal{"r:begin@0", "r:wait0@2", "r:wait1@3", "r:wait2@4", "r:wait3@5", "r:wait4@6"}));
    EXPECT_FALSE(job.IsRunning()) << "a finished sequence no longer runs";
}

TEST_F(SequenceTest, LongFrameCatchesUpAndNeverRunsAJobStoppedDuringTheStep) {
    Runner* first = MakeRunner("a");
    Runner* second = MakeRunner("b");
    JobHandle ticking;
    // Jobs are served in the order they were started, not by due time. The stopper is due at 0.35
    // s and the ticker at 0.1 s, yet the stopper runs first and the ticker gets no turn.
    engine::StartSequence(first, first->StopsOther(0.35, &ticking));
    ticking = engine::StartSequence(second, second->Forever(0.1));
    // Due at 0.1, 0.2 and 0.3 s, all within the 1 s frame, so one step resumes this job three
    // times.
    JobHandle catching_up =
        engine::StartSequence(first, first->Waits({0.1, 0.1, 0.1}, engine::TimeMode::Unscaled));
    journal.clear();

    Frame(1.0);  // one stalled frame
    EXPECT_EQ(journal, (Journal{"a:stopped other@1", "a:wait0@1", "a:wait1@1", "a:wait2@1"}))
        << "three real-time waits fit into the long frame; the stopped sequence never ticked";
    EXPECT_FALSE(ticking.IsRunning());
    EXPECT_FALSE(catching_up.IsRunning());
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameClockWaitsOnly) {
    Runner* runner = MakeRunner();
    engine::StartSequence(runner, runner->Waits({0.5}, engine::TimeMode::Scaled));
    engine::StartSequence(runner, runner->Waits({0.5}, engine::TimeMode::Unscaled));
    engine::StartSequence(runner, runner->Milliseconds(500));
    journal.clear();
    // Steps still last 0.25 s of real time but add nothing to the game clock. The two real-time
    // jobs end at frame 2, while the scaled one still has its full 0.5 s to go after frame 4.
    world.GetTime().SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(journal, (Journal{"r:wait0@2", "r:delay@2"})) << "real-time waits and delays go on";

    journal.clear();
    world.GetTime().SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"r:wait0@6"}));
}

TEST_F(SequenceTest, LeftoverRealTimeNeverShortensAGameClockWait) {
    // The game clock stands still at time scale 0 (as while consent is gathered): a real-time wait
    // that ended long before a stalled frame was over must not count towards the game-clock wait
    // after it.
    Runner* runner = MakeRunner();
    world.GetTime().SetTimeScale(0);
    engine::StartSequence(runner, runner->RealThenGame(1, 0.5));
    journal.clear();
    // The real wait ends after 1 s of this frame, leaving 4 s over. Credited to the game clock,
    // they would finish the 0.5 s wait at once.
    Frame(5.0);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"r:real@1"}));

    world.GetTime().SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(journal, (Journal{"r:real@1", "r:game@5"})) << "half a second of game time, at 0.25 s a frame";
}

TEST_F(SequenceTest, NothingRunsAfterTheOwnerIsDestroyedEvenWhenItsSlotIsReused) {
    Runner* runner = MakeRunner();
    JobHandle job = engine::StartSequence(runner, runner->Waits({0.25, 0.25}, engine::TimeMode::Scaled));
    Frame();
    journal.clear();

    // Copied now, because runner must not be used once its object is gone.
    const engine::ObjectId old_id = runner->Id();
    engine::Destroy(&runner->Owner());
    EXPECT_FALSE(job.IsRunning()) << "stopped at the Destroy call, before the end of the frame";
    Frame();
    EXPECT_TRUE(journal.empty());

    // A new component in the same registry slot must not adopt the old sequence.
    Runner* successor = MakeRunner("s");
    // The test proves something only if the slot really is reused: same index, new generation.
    // Otherwise the old job could not be confused with the successor.
    ASSERT_EQ(successor->Id().index, old_id.index);
    ASSERT_NE(successor->Id().generation, old_id.generation);
    Frames(4);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(job.IsRunning());
}

TEST_F(SequenceTest, DeactivationStopsEngineSequencesButNotTasksOrDisabledComponents) {
    Runner* runner = MakeRunner();
    JobHandle engine_sequence = engine::StartSequence(runner, runner->Waits({0.5}, engine::TimeMode::Scaled));
    // UntilDestroyed ties the job to the owner's existence and not to its active state, unlike the
    // default used for the sequence above.
    JobHandle task =
        engine::StartSequence(runner, runner->Milliseconds(500), engine::SequenceLife::UntilDestroyed);

    runner->Owner().SetActive(false);
    runner->Owner().SetActive(true);  // back on within the same frame: still counts as switched off
    EXPECT_FALSE(engine_sequence.IsRunning());
    EXPECT_TRUE(task.IsRunning());

    runner->Owner().SetActive(false);
    journal.clear();
    Frames(2);
    EXPECT_EQ(journal, (Journal{"r:delay@2"})) << "a task keeps going on an inactive object";

    runner->Owner().SetActive(true);
    JobHandle on_disabled = engine::StartSequence(runner, runner->Frames(1));
    runner->SetEnabled(false);
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (Journal{"r:frames@3"})) << "disabling the component does not stop its sequences";
    EXPECT_FALSE(on_disabled.IsRunning());
}

TEST_F(SequenceTest, DeactivatingAParentStopsTheSequencesOfItsChildren) {
    Runner* parent = MakeRunner("parent");
    Runner* child = MakeRunner("child", &parent->Owner());
    // The child itself is not switched off; it becomes inactive through its parent, and that has
    // to stop its job just the same.
    JobHandle job = engine::StartSequence(child, child->Frames(1));
    parent->Owner().SetActive(false);
    EXPECT_FALSE(job.IsRunning());
}

TEST_F(SequenceTest, StopByHandleStopAllAndStopFromInside) {
    Runner* runner = MakeRunner();
    Runner* other = MakeRunner("o");
    JobHandle first = engine::StartSequence(runner, runner->Frames(1));
    JobHandle second = engine::StartSequence(runner, runner->Frames(2));
    JobHandle kept = engine::StartSequence(other, other->Frames(1));
    JobHandle self;
    // The handle is declared first so that its address can be passed in; the assignment is
    // complete before the first frame resumes the sequence.
    self = engine::StartSequence(other, other->StopsItself(&self));

    first.Stop();
    first.Stop();  // twice is harmless
    EXPECT_FALSE(first.IsRunning());
    EXPECT_TRUE(second.IsRunning());
    // Stops the jobs of this one owner. Those of the other runner carry on, as the two notes of
    // frame 1 show.
    engine::StopAllSequences(runner);
    EXPECT_FALSE(second.IsRunning());
    journal.clear();
    Frames(3);
    EXPECT_EQ(journal, (Journal{"o:frames@1", "o:after stop@1"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_FALSE(kept.IsRunning());
    // Jobs that finished, were stopped by handle or stopped themselves must all have left the
    // scheduler's count.
    EXPECT_EQ(Jobs().RunningCount(), 0u);
}

TEST_F(SequenceTest, FramesEndOfFrameConditionsAndOperations) {
    Runner* runner = MakeRunner();
    runner->record_updates = true;
    Jobs();  // drawing is hooked in after the scheduler exists, and still comes first
    world.AddFrameCallback(engine::FramePhase::EndOfFrame, [this] { journal.push_back("draw"); });
    // Uses up frame 1, so the runner's first update is over before the notes that matter begin in
    // frame 2.
    Frame();
    journal.clear();

    bool flag = false;
    bool busy = true;
    auto operation = std::make_shared<engine::AsyncOperation>();
    engine::StartSequence(runner, runner->Frames(2));
    engine::StartSequence(runner, runner->EndOfFrame());
    engine::StartSequence(runner, runner->Until(&flag));
    engine::StartSequence(runner, runner->While(&busy));
    engine::StartSequence(runner, runner->For(operation));

    Frame();
    EXPECT_EQ(journal, (Journal{"r:update@2", "r:late@2", "draw", "r:end of frame@2"}))
        << "the end of the frame comes after late update and drawing";

    journal.clear();
    flag = true;
    busy = false;
    // The posted completion runs inside the next step, before waiting sequences are checked, so
    // the operation's waiter resumes in frame 3 and not a frame later.
    queue.Post([operation] { operation->Complete(); });
    Frame();
    // Frame waits and conditions resume between Update and LateUpdate, in start order. Frames(2),
    // started after frame 1, ends here in frame 3.
    EXPECT_EQ(journal, (Journal{"r:update@3", "r:frames@3", "r:until@3", "r:while@3", "r:operation@3",
                                "r:late@3", "draw", "r:end of next frame@3"}));

    // Conditions already met and finished operations do not wait at all.
    journal.clear();
    engine::StartSequence(runner, runner->Until(&flag));
    engine::StartSequence(runner, runner->While(&busy));
    engine::StartSequence(runner, runner->For(operation));
    engine::StartSequence(runner, runner->For(nullptr));
    engine::StartSequence(runner, runner->Frames(0));
    EXPECT_EQ(journal, (Journal{"r:until@3", "r:while@3", "r:operation@3", "r:operation@3", "r:frames@3"}));
}

TEST_F(SequenceTest, NestedSequencesRunInOrderAndStopTogether) {
    Runner* runner = MakeRunner();
    JobHandle job = engine::StartSequence(runner, runner->Parent());
    Frames(2);
    EXPECT_EQ(journal, (Journal{"r:a in@0", "r:a out@1", "r:b in@1", "r:b out@2", "r:parent done@2"}));
    EXPECT_FALSE(job.IsRunning());

    journal.clear();
    job = engine::StartSequence(runner, runner->Parent());
    // The parent is suspended inside child a. Stopping its handle stops the child too, so neither
    // "a out" nor anything of b appears.
    job.Stop();
    Frames(3);
    EXPECT_EQ(journal, (Journal{"r:a in@2"}));
}

TEST_F(SequenceTest, AMemberSequenceDiesWithItsComponentWhateverItsOwner) {
    Runner* owner = MakeRunner();
    Helper* helper = GameObject::Create("helper")->AddComponent<Helper>();
    helper->journal = &journal;
    JobHandle job = engine::StartSequence(owner, helper->Work());
    // Destroys the helper component alone; the job's owner stays alive, so the job must end
    // because of the object its coroutine belongs to.
    engine::Destroy(helper);
    Frames(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(job.IsRunning());

    // The counterpart: with a living helper, the same arrangement under a foreign owner runs to
    // its end.
    helper = GameObject::Create("helper 2")->AddComponent<Helper>();
    helper->journal = &journal;
    engine::StartSequence(owner, helper->Work());
    Frame();
    EXPECT_EQ(journal, (Journal{"helper work"}));
}

TEST_F(SequenceTest, RefusalsAndFailuresAreLoggedNotThrown) {
    engine::LogCapture log;
    Runner* runner = MakeRunner();

    // A refused start returns a null handle, so a caller can tell it from a job that ran and
    // ended.
    EXPECT_TRUE(engine::StartSequence(nullptr, runner->Frames(1)).IsNull());
    EXPECT_TRUE(log.ContainsError("a sequence needs an owner component"));

    runner->Owner().SetActive(false);
    EXPECT_TRUE(engine::StartSequence(runner, runner->Frames(1)).IsNull());
    EXPECT_TRUE(log.ContainsError("r is inactive, so its sequence cannot start"));
    // The inactive object that was just refused is accepted here, because this lifetime does not
    // depend on being active.
    EXPECT_FALSE(
        engine::StartSequence(runner, runner->Frames(1), engine::SequenceLife::UntilDestroyed).IsNull());

    runner->Owner().SetActive(true);
    JobHandle failing = engine::StartSequence(runner, runner->Throws());
    Frame();
    EXPECT_TRUE(log.ContainsError("sequence stopped by an exception: boom"));
    EXPECT_FALSE(failing.IsRunning());
    Frame();  // and the scheduler carries on
}

TEST_F(SequenceTest, HandlesOutliveTheirWorld) {
    JobHandle job;
    {
        engine::MainThreadQueue other_queue;
        World other(&other_queue);
        other.MakeCurrent();
        Runner* runner = GameObject::Create("r")->AddComponent<Runner>();
        runner->journal = &journal;
        job = engine::StartSequence(runner, runner->Frames(5));
        EXPECT_TRUE(job.IsRunning());
    }
    // The inner world was current and is now destroyed, so the fixture's world must be made
    // current again. The handle has to notice that its world is gone, and Stop then does nothing.
    world.MakeCurrent();
    EXPECT_FALSE(job.IsRunning());
    job.Stop();
}

// ---- delayed calls ----

TEST_F(SequenceTest, InvokeRunsOnceAfterItsDelayAndDiesWithItsOwner) {
    Runner* runner = MakeRunner();
    int calls = 0;
    engine::Invoke(runner, 0.5, [&calls] { ++calls; });
    Runner* doomed = MakeRunner("d");
    // Adding 100 instead of 1 makes a stray call recognisable: the final count would be 101, not
    // 1.
    engine::Invoke(doomed, 0.5, [&calls] { calls += 100; });
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Jobs().IsInvoking(runner));
    engine::Destroy(&doomed->Owner());
    // The call is due at 0.5 s, in the first of these frames. The other two show that it does not
    // repeat.
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Jobs().IsInvoking(runner));
}

TEST_F(SequenceTest, RepeatingCallsCatchUpAndStopThemselvesInsideTheCatchUp) {
    Runner* runner = MakeRunner();
    int calls = 0;
    JobHandle repeating;
    repeating = Jobs().InvokeRepeating(
        runner, 0.1, 0.1,
        [&] {
            // Stopping from inside the callback must break off the catch-up loop of the current
            // step, not just later frames.
            if (++calls == 3) repeating.Stop();
        },
        engine::TimeMode::Unscaled);
    Frame(1.0);
    EXPECT_EQ(calls, 3) << "due ten times in the frame, stopped at the third";
    Frame(1.0);
    EXPECT_EQ(calls, 3);

    int ticks = 0;
    engine::InvokeRepeating(runner, 0.25, 0.25, [&ticks] { ++ticks; });
    // Due at each 0.25 s, so four frames give four ticks; after the cancel the count has to stay
    // at 4.
    Frames(4);
    EXPECT_EQ(ticks, 4);
    engine::CancelInvokes(runner);
    Frames(4);
    EXPECT_EQ(ticks, 4);
}

TEST_F(SequenceTest, ACallStoppingAnotherDueInTheSameStepWins) {
    Runner* runner = MakeRunner();
    Journal calls;
    JobHandle victim;
    engine::Invoke(runner, 0.1, [&] {
        calls.push_back("first");
        victim.Stop();
        // A delay of 0 still means the next step. Running it in the current one would let a call
        // that restarts itself keep the step from ending.
        engine::Invoke(runner, 0, [&] { calls.push_back("started during the step"); });
    });
    // Both calls are due at 0.1 s in the same 0.25 s frame. The first reaches this handle by
    // reference, as it is assigned after the first call was scheduled.
    victim = engine::Invoke(runner, 0.1, [&] { calls.push_back("victim"); });
    Frame();
    EXPECT_EQ(calls, (Journal{"first"})) << "the job started during the step waits for the next one";
    Frame();
    EXPECT_EQ(calls, (Journal{"first", "started during the step"}));
}

TEST_F(SequenceTest, DelayedCallsFollowTheirClockAndGuard) {
    GameObject* guard = GameObject::Create("guard");
    Journal calls;
    engine::DelayedCall(0.5, [&] { calls.push_back("scaled"); });
    engine::DelayedCall(
        0.5, [&] { calls.push_back("unscaled"); }, engine::TimeMode::Unscaled);
    engine::DelayedCall(
        0.5, [&] { calls.push_back("guarded"); }, engine::TimeMode::Unscaled, guard);
    // These calls have no owner component; the guard object takes that part, and its destruction
    // cancels the call tied to it.
    engine::Destroy(guard);
    world.GetTime().SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(calls, (Journal{"unscaled"}));
    world.GetTime().SetTimeScale(1);
    // The game clock stood still for three frames, so the scaled call needs two full frames of
    // 0.25 s from here.
    Frames(2);
    EXPECT_EQ(calls, (Journal{"unscaled", "scaled"}));
}

TEST_F(SequenceTest, AThrowingCallIsLoggedAndDoesNotRepeat) {
    engine::LogCapture log;
    Runner* runner = MakeRunner();
    int calls = 0;
    engine::InvokeRepeating(runner, 0.25, 0.25, [&calls] {
        ++calls;
        throw std::runtime_error("bad call");
    });
    // Three frames would give three calls; the exception ends the repetition after the first.
    Frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.ContainsError("delayed call stopped by an exception: bad call"));
}

}  // namespace
