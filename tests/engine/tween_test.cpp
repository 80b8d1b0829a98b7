/*
 * Runs tweens in a world whose clock moves only when a test steps it, and compares the tweened
 * values and callback counts after chosen frames. A tween reads its start at its first step,
 * writes through a setter on each later one, and then completes, is killed, or ends with its
 * target object. The manager that steps them belongs to the world, so tests that care about order
 * rely on the order in which tweens were made. The text typing tests call plain functions and need
 * no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/main_thread.h"
#include "platform/engine/markup.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/text_typing.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::TweenHandle;
using engine::Vec2;
using engine::Vec3;
using engine::World;

// The fixture gives each test its own world with one object in it.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Create is given no world, so one has to be current before the first object is made.
        world.MakeCurrent();
        object = GameObject::Create("item");
    }
    // A quarter second is exact in binary, so four frames add up to exactly 1.0 and many tests can
    // compare floats with ==.
    void Frame(double seconds = 0.25) { world.Step(seconds); }
    void Frames(int count, double seconds = 0.25) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    float Scale() const { return object->Transform().LocalScale().x; }
    engine::TweenManager& Tweens() { return engine::TweenManager::Of(world); }

    // A plain number tweened through a getter/setter pair, tied to `object` for its life.
    TweenHandle Number(float end, double duration) {
        // Linear easing replaces the default so that expected values are plain fractions of the
        // way; the lambdas write to the fixture's `value`.
        return engine::TweenFloat(
                   object, [this] { return value; }, [this](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    engine::MainThreadQueue queue;
    // The world is given the queue's address, so the queue is declared first and outlives it.
    World world{&queue};
    GameObject* object = nullptr;
    float value = 0;
};

TEST_F(TweenTest, FollowsTheClockFromTheValueAtItsFirstStep) {
    object->Transform().SetLocalScale(0);
    int completed = 0;
    TweenHandle tween =
        engine::TweenScale(*object, 1, 1.0).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    object->Transform().SetLocalScale(0.5f);  // changed before the first step: the tween starts here
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Frame();
        seen.push_back(Scale());
    }
    // From 0.5 to 1 in four quarters gives steps of 0.125. Had the start been read when the tween
    // was made, at scale 0, the first value would be 0.25.
    EXPECT_EQ(seen, (std::vector<float>{0.625f, 0.75f, 0.875f, 1.f}));
    EXPECT_EQ(object->Transform().LocalScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    // Further frames show that completion is reported once only.
    Frames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DefaultEaseSlowsDownTowardsTheEnd) {
    // A null target ties the tween to no object, so only its end or a kill stops it.
    engine::TweenFloat(
        nullptr, [this] { return value; }, [this](float v) { value = v; }, 1, 1.0);
    Frames(2);
    EXPECT_FLOAT_EQ(value, engine::Evaluate(engine::kDefaultEase, 0.5f));
    // Half the time covers three quarters of the way; a linear tween would stand at 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, DelayAndLoops) {
    struct Case {
        const char* name;
        int loops;
        engine::LoopType type;
        std::vector<float> values;  // after each 0.25 s frame, for a 0.5 s tween from 0 to 1
        bool active_after;
    };
    // The second frame lands on the end of the first pass. With Restart that moment already counts
    // as the start of the next pass and reads 0, while with Yoyo the way back begins at 1. Only
    // the last pass shows its own end: 1 for Restart, 0 after a second Yoyo pass.
    const Case cases[] = {
        {"once", 1, engine::LoopType::Restart, {0.5f, 1, 1, 1}, false},
        {"restart twice", 2, engine::LoopType::Restart, {0.5f, 0, 0.5f, 1}, false},
        {"yoyo twice", 2, engine::LoopType::Yoyo, {0.5f, 1, 0.5f, 0}, false},
        {"forever", -1, engine::LoopType::Restart, {0.5f, 0, 0.5f, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tween starts from whatever the getter returns, so the last case's result must be
        // cleared.
        value = 0;
        int completed = 0;
        // The delay lasts two frames, so the first listed value, 0.5, is read after the third.
        TweenHandle tween =
            Number(1, 0.5).SetLoops(c.loops, c.type).SetDelay(0.5).OnComplete([&] { ++completed; });
        Frames(2);
        EXPECT_EQ(value, 0) << "nothing moves during the delay";
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            Frame();
            seen.push_back(value);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(tween.IsActive(), c.active_after);
        EXPECT_EQ(completed, c.active_after ? 0 : 1);
        // The endless case is still running here, and its callback refers to this iteration's
        // `completed`, so it must not outlive the loop body.
        tween.Kill();
    }
}

TEST_F(TweenTest, KillWithOrWithoutCompletingByHandleOrTarget) {
    int completed = 0;
    TweenHandle plain = Number(1, 1.0).OnComplete([&] { ++completed; });
    Frame();
    // One frame of a one-second tween has moved the value to 0.25; the extra frame proves that
    // nothing moves it afterwards.
    plain.Kill();
    Frame();
    EXPECT_EQ(value, 0.25f) << "left where it was";
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(plain.IsActive());

    TweenHandle completing = Number(8, 1.0).OnComplete([&] { ++completed; });
    // Kill(true) writes the end value and calls OnComplete at once, without waiting for a step.
    completing.Kill(true);
    EXPECT_EQ(value, 8) << "jumps to its end even before its first step";
    EXPECT_EQ(completed, 1);
    completing.Kill(true);
    EXPECT_EQ(completed, 1) << "a dead tween completes no more";

    TweenHandle endless = Number(100, 1.0).SetLoops(-1).OnComplete([&] { ++completed; });
    Frame();
    endless.Kill(true);
    EXPECT_EQ(completed, 1) << "an endless loop has no end to complete";
    EXPECT_FALSE(endless.IsActive());

    GameObject* other = GameObject::Create("other");
    engine::TweenScale(*object, 2, 1.0);
    engine::TweenAnchorPos(*object, {10, 10}, 1.0).SetEase(Ease::Linear);
    TweenHandle elsewhere = engine::TweenScale(*other, 2, 1.0);
    EXPECT_EQ(Tweens().ActiveCount(object), 2u);
    // The call returns how many tweens it killed. No frame runs in between, so the end values read
    // below were written by the kill itself.
    EXPECT_EQ(engine::KillTweens(object, true), 2u);
    EXPECT_EQ(object->Transform().AnchoredPosition(), (Vec2{10, 10}));
    EXPECT_EQ(object->Transform().LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(Tweens().ActiveCount(object), 0u);
    // The kill goes by target, so the same kind of tween on another object keeps running.
    EXPECT_TRUE(elsewhere.IsActive());
    TweenHandle none;
    none.Kill(true);  // a default handle names nothing
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesQuietly) {
    int updates = 0;
    int completed = 0;
    TweenHandle tween =
        engine::TweenScale(*object, 2, 1.0).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completed; });
    Frame();
    EXPECT_EQ(updates, 1);
    engine::Destroy(object);
    EXPECT_FALSE(tween.IsActive()) << "gone from the moment it is destroyed";
    // Six frames last 1.5 s, longer than the tween, so a completion that was merely postponed
    // would have shown up.
    Frames(6);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completed, 0);
    // Asking for completion does not revive it: once the target is gone, OnComplete stays silent.
    tween.Kill(true);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensButNotUnscaledOnes) {
    float real = 0;
    // The handle is dropped on purpose; a tween runs on without one.
    Number(1, 1.0);
    engine::TweenValue(0, 1, 1.0, [&real](float v) { real = v; })
        .SetEase(Ease::Linear)
        .SetUpdate(engine::TimeMode::Unscaled);
    world.GetTime().SetTimeScale(0);
    // Half a real second passes here, which moves only the unscaled tween.
    Frames(2);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(real, 0.5f);
    world.GetTime().SetTimeScale(1);
    Frame();
    // Time spent frozen is not made up: the scaled tween has moved by one frame, the unscaled one
    // by three.
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(real, 0.75f);
}

TEST_F(TweenTest, CallbacksMayKillThemselvesOthersOrStartTweensDuringTheStep) {
    float second = 0;
    float third = -1;
    int first_completed = 0;
    // Made before `first`, so it is stepped before it: `second` has already reached 0.25 when the
    // callback kills this tween.
    TweenHandle other =
        engine::TweenValue(0, 1, 1.0, [&second](float v) { second = v; }).SetEase(Ease::Linear);
    TweenHandle late;
    TweenHandle first = Number(1, 1.0).OnComplete([&] { ++first_completed; });
    // The callback uses `first` by reference, so it is attached once the handle has been assigned.
    first.OnUpdate([&] {
        first.Kill();
        other.Kill();
        late = engine::TweenValue(10, 20, 1.0, [&third](float v) { third = v; }).SetEase(Ease::Linear);
    });
    Frame();
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(first_completed, 0) << "killed inside its own update: no completion";
    EXPECT_EQ(second, 0.25f) << "stepped before the kill, since it came first";
    EXPECT_EQ(third, -1) << "a tween made during the step waits for the next";
    EXPECT_FALSE(other.IsActive());
    Frame();
    EXPECT_EQ(second, 0.25f);
    // A quarter of the way from 10 to 20 is 12.5, so the whole of this frame counts although the
    // tween was made in the middle of the last one.
    EXPECT_EQ(third, 12.5f) << "it started when it was made, a frame ago";

    // A completion that kills the tween after it and starts a replacement.
    float chained = 0;
    // Declared before `leader` so that its callback can refer to it, but filled in afterwards,
    // which puts the follower later in the step order.
    TweenHandle follower;
    TweenHandle leader = engine::TweenValue(0, 1, 0.25, [](float) {}).OnComplete([&] {
        follower.Kill(true);
        engine::TweenValue(0, 1, 0.5, [&chained](float v) { chained = v; }).SetEase(Ease::Linear);
    });
    int follower_completed = 0;
    follower = engine::TweenValue(0, 1, 5.0, [](float) {}).OnComplete([&] { ++follower_completed; });
    Frame();
    // A five-second tween completes in the first frame because the leader's callback killed it
    // with true.
    EXPECT_EQ(follower_completed, 1);
    EXPECT_FALSE(leader.IsActive());
    Frame();
    // The replacement was made during the previous frame and has now run 0.25 s of its 0.5 s.
    EXPECT_EQ(chained, 0.5f);
}

TEST_F(TweenTest, ShakeReturnsHomeStaysWithinStrengthAndRepeatsWithASeed) {
    // Puts the object back home, shakes it and records its position after each frame. Thirty
    // frames at 1/60 s last 0.5 s, longer than the 0.4 s shake, so none is left running when the
    // next sample starts.
    auto sample = [this](std::optional<std::uint32_t> seed, bool snapping, bool fade_out) {
        object->Transform().SetAnchoredPosition({100, 200});
        engine::ShakeSettings settings{50, 10, 90, snapping, fade_out, seed};
        engine::ShakeAnchorPos(*object, 0.4, settings);
        std::vector<Vec2> path;
        for (int i = 0; i < 30; ++i) {
            Frame(1.0 / 60);
            path.push_back(object->Transform().AnchoredPosition());
        }
        return path;
    };
    const std::vector<Vec2> path = sample(7u, false, true);
    EXPECT_EQ(path.back(), (Vec2{100, 200})) << "ends exactly where it began";
    float largest = 0;
    std::set<float> xs;
    for (const Vec2& at : path) {
        largest = std::max(largest, (at - Vec2{100, 200}).Length());
        xs.insert(at.x);
    }
    // The small excess over the strength of 50 allows for float rounding.
    EXPECT_LE(largest, 50.001f);
    EXPECT_GT(largest, 10.f) << "it did shake";
    // Many different x values rule out a shake that only jumps between a few points.
    EXPECT_GT(xs.size(), 5u);

    // Progress comes from clock readings, so a later run may differ in the last bits only.
    auto distance = [](const std::vector<Vec2>& a, const std::vector<Vec2>& b) {
        // The largest gap between two paths at the same frame; the paths are equally long because
        // a sample always takes 30 frames.
        float d = 0;
        for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, (a[i] - b[i]).Length());
        return d;
    };
    EXPECT_LT(distance(sample(7u, false, true), path), 1e-3f) << "the same seed shakes the same way";
    EXPECT_GT(distance(sample(8u, false, true), path), 1.f);
    // Home is a whole number as well, so snapped positions must be whole from the first frame to
    // the last.
    for (const Vec2& at : sample(7u, true, true)) {
        EXPECT_EQ(at.x, std::round(at.x));
        EXPECT_EQ(at.y, std::round(at.y));
    }

    // Same seed, same directions: fading out, the late part of the shake reaches less far.
    auto reach = [&](const std::vector<Vec2>& p, std::size_t from, std::size_t to) {
        // The farthest distance from home over the frames from `from` up to, but not including,
        // `to`.
        float r = 0;
        for (std::size_t i = from; i < to; ++i) r = std::max(r, (p[i] - Vec2{100, 200}).Length());
        return r;
    };
    const std::vector<Vec2> steady = sample(7u, false, false);
    // Positions 14 to 21 are taken between 0.25 s and about 0.37 s, late in the 0.4 s shake but
    // before it ends, so both paths are still moving.
    EXPECT_LT(reach(path, 14, 22), 0.6f * reach(steady, 14, 22));
    EXPECT_NEAR(reach(path, 0, 3), reach(steady, 0, 3), 1e-3f) << "the first leg is full strength either way";
}

TEST_F(TweenTest, ShakesWithoutASeedDrawFromTheWorldsSeedableRandomness) {
    // Reads the position 0.05 s into the shake, then lets 2.5 s pass so that the shake is over
    // before the next run.
    auto run = [this] {
        object->Transform().SetAnchoredPosition({0, 0});
        engine::ShakeAnchorPos(*object, 0.4, 50, 10, 90, false, true);
        Frame(0.05);
        Vec2 at = object->Transform().AnchoredPosition();
        Frames(10);
        return at;
    };
    Tweens().SetRandomSeed(42);
    const Vec2 first = run();
    // Without seeding again, the second run would carry on in the random sequence where the first
    // left off and move differently.
    Tweens().SetRandomSeed(42);
    const Vec2 again = run();
    EXPECT_NEAR(again.x, first.x, 1e-3f);
    EXPECT_NEAR(again.y, first.y, 1e-3f);
    // Two runs that never moved would agree as well, so this makes sure there was movement.
    EXPECT_GT(first.Length(), 1.f);
}

TEST_F(TweenTest, ColourAlphaAndTextTweens) {
    engine::Color color{1, 0, 0, 1};
    engine::TweenAlpha(
        object, [&color] { return color; }, [&color](engine::Color c) { color = c; }, 0, 1.0)
        .SetEase(Ease::Linear);
    Frame();
    color.g = 1;  // someone else changes the colour meanwhile
    Frame();
    // The tween reads the current colour at each step and replaces only its alpha, so the green
    // set between the frames survives. Two of four quarters from 1 to 0 leave alpha at 0.5.
    EXPECT_EQ(color, (engine::Color{1, 1, 0, 0.5f})) << "only alpha is tweened";

    engine::Color tint = engine::Color::White();
    engine::TweenColor(
        object, [&tint] { return tint; }, [&tint](engine::Color c) { tint = c; }, engine::Color::Black(), 1.0)
        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(tint, (engine::Color{0.5f, 0.5f, 0.5f, 1}));

    std::string shown = "old";
    std::vector<std::string> steps;
    engine::TweenText(
        object, [&shown] { return shown; },
        [&](std::string text) {
            shown = text;
            steps.push_back(text);
        },
        "<b>Hi</b> you", 1.0)
        .SetEase(Ease::Linear);
    // The start text is read at the first step, so the typing runs over an empty string and not
    // over "old".
    shown = "";  // emptied before the first step, as the tutorial does
    Frames(4);
    // Six characters are visible, so the quarters stand for 1.5, 3, 4.5 and 6 of them. Halves
    // round up, which shows 2, 3, 5 and 6; tags take no time of their own.
    EXPECT_EQ(steps, (std::vector<std::string>{"<b>Hi</b>", "<b>Hi</b> ", "<b>Hi</b> yo", "<b>Hi</b> you"}));
}

TEST(TextTyping, TypesVisibleCharactersOverWhatWasThere) {
    struct Case {
        const char* start;
        const char* end;
        // The share of the end text's visible characters that has been typed, from 0 to 1.
        float t;
        bool rich;
        const char* expected;
    };
    // The share times the visible length, rounded, gives the number of characters shown: 0.5 of
    // "Red!" is 2 and shows "Re" behind its opening tag. A closing tag comes along with the last
    // character before it. Typed characters replace old ones one for one, so "a" over "12345"
    // leaves "a2345", and at 1 whatever remains of the old text is gone.
    const Case cases[] = {
        {"", "Hello", 0, true, ""},
        {"", "Hello", 0.4f, true, "He"},
        {"", "Hello", 1, true, "Hello"},
        {"", "<color=#ff0000>Red</color>!", 0.5f, true, "<color=#ff0000>Re"},
        {"", "<color=#ff0000>Red</color>!", 0.75f, true, "<color=#ff0000>Red</color>"},
        {"", "<b>x</b>", 0.5f, false, "<b>x"},          // without rich text the tags are typed too
        {"", "a < b", 0.6f, true, "a <"},               // a lone '<' is a character
        {"", "h\xC3\xA9llo", 0.4f, true, "h\xC3\xA9"},  // code points, not bytes
        {"12345", "ab", 0.5f, true, "a2345"},
        {"12345", "ab", 1, true, "ab"},
        {"", "a <hello> b", 0.5f, true, "a <hel"},  // a tag rich text does not know is typed as text
        {"", "</b>ok", 0.5f, true, "</b"},          // so is a closing tag with nothing open
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::TypeText(c.start, c.end, c.t, c.rich), c.expected) << c.end << " at " << c.t;
    }
    // Two letters and one emoji, whose four bytes are a single code point.
    EXPECT_EQ(engine::VisibleLength("<b>Hi</b>\xF0\x9F\x98\x80", true), 3u);
}

// Typing counts exactly the characters rich text shows: one reader of the markup for both.
TEST(TextTyping, CountsWhatRichTextShows) {
    // A mix of known, unknown, unopened, badly nested and empty tags, plus one with an unusable
    // value, so that both readers have to make the same choice about each.
    const char* texts[] = {
        "a <hello> b",        "</b>x",
        "<b>Hi</b>",          "<color=#ff0000>Red</color>!",
        "<size=50%>s</size>", "<color=nope>x</color>",
        "a < b > c",          "<b><i>x</b></i>",
        "<b>\xC3\xA9</b>",    "<>",
    };
    for (const char* text : texts) {
        const std::string shown = engine::StripRichText(text);
        std::size_t code_points = 0;
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so each code point counts
        // once: of C3 A9 only C3 is counted.
        for (char c : shown) code_points += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_EQ(engine::VisibleLength(text, true), code_points) << text << " shows as " << shown;
        // Fully typed text must come back with its markup unchanged, whether or not the tags mean
        // anything.
        EXPECT_EQ(engine::TypeText("", text, 1, true), text);
    }
    // A fixed number besides the comparison, in case both functions should go wrong in the same
    // way.
    EXPECT_EQ(engine::VisibleLength("a <hello> b", true), 11u);
}

// Each transform tween read back through the value it moves: where it starts (its first step, no
// time gone), half way, at the end; and one whose object is destroyed half way ends quietly.
TEST_F(TweenTest, TransformTweensRunTheirValueFromStartToEnd) {
    using engine::RectTransform;
    auto position = [](const RectTransform& rect) { return rect.LocalPosition(); };
    // Widens the two-part size to a Vec3 with z at 0, so that all cases share one type and one
    // comparison.
    auto size = [](const RectTransform& rect) { return Vec3{rect.SizeDelta().x, rect.SizeDelta().y, 0}; };
    struct Case {
        const char* name;
        // Builds the tween on demand because each case is run on two objects.
        std::function<TweenHandle(GameObject&)> make;
        std::function<Vec3(const RectTransform&)> read;
        Vec3 start, middle, end;
    };
    // The middle is the mean of start and end: (10, 20, 30) to (110, -80, 0) passes (60, -30, 15).
    // Snapping rounds it, so 12.5 and 22.5 become 13 and 23. The single-axis moves must leave the
    // other two parts alone.
    const Case cases[] = {
        {"local move",
         [](GameObject& o) {
             return engine::TweenLocalMove(o, {110, -80, 0}, 1.0);
         },
         position,
         {10, 20, 30},
         {60, -30, 15},
         {110, -80, 0}},
        {"local move, snapped",
         [](GameObject& o) {
             return engine::TweenLocalMove(o, {15, 25, 30}, 1.0, true);
         },
         position,
         {10, 20, 30},
         {13, 23, 30},
         {15, 25, 30}},
        {"local move x",
         [](GameObject& o) { return engine::TweenLocalMoveX(o, 50, 1.0); },
         position,
         {10, 20, 30},
         {30, 20, 30},
         {50, 20, 30}},
        {"local move y",
         [](GameObject& o) { return engine::TweenLocalMoveY(o, 220, 1.0); },
         position,
         {10, 20, 30},
         {10, 120, 30},
         {10, 220, 30}},
        {"size delta",
         [](GameObject& o) {
             return engine::TweenSizeDelta(o, {300, 150}, 1.0);
         },
         size,
         {100, 50, 0},
         {200, 100, 0},
         {300, 150, 0}},
    };
    auto near = [](Vec3 a, Vec3 b) {
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* moved = GameObject::Create(c.name);
        GameObject* doomed = GameObject::Create("doomed");
        // Both objects begin from the same state, so the one that survives shows what the other
        // would have done.
        for (GameObject* o : {moved, doomed}) {
            o->Transform().SetLocalPosition({10, 20, 30});
            o->Transform().SetSizeDelta({100, 50});
        }
        int completed = 0;
        TweenHandle tween = c.make(*moved).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
        int doomed_completed = 0;
        TweenHandle doomed_tween =
            c.make(*doomed).SetEase(Ease::Linear).OnComplete([&] { ++doomed_completed; });

        // A step of no length lets the tween read and write its start value without moving on.
        Frame(0);
        EXPECT_TRUE(near(c.read(moved->Transform()), c.start));
        Frames(2);
        EXPECT_TRUE(near(c.read(moved->Transform()), c.middle));
        EXPECT_TRUE(near(c.read(doomed->Transform()), c.middle));
        // Only the tween's handle and its counter are looked at after this; the destroyed object
        // itself must not be read again.
        engine::Destroy(doomed);
        Frames(2);
        EXPECT_TRUE(near(c.read(moved->Transform()), c.end));
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(doomed_tween.IsActive());
        EXPECT_EQ(doomed_completed, 0) << "a tween of a destroyed object never completes";
    }
}

// A component waiting for its tween inside a sequence.
struct Popper : engine::Behaviour<Popper> {
    // The frame number at each resumption, which shows both when the sequence woke and how often.
    std::vector<std::uint64_t> frames;
    engine::Sequence Pop() {
        // Suspends until the tween has ended; the line after it runs in whichever frame the
        // scheduler resumes the sequence.
        co_await engine::WaitForTween(engine::TweenScale(Owner(), 2, 0.5));
        frames.push_back(GetWorld().GetTime().FrameCount());
    }
};

TEST_F(TweenTest, ASequenceWaitingForATweenResumesInTheFrameItEnds) {
    // The scheduler exists before the tween manager here; the frame's phases still step tweens first.
    Popper* popper = object->AddComponent<Popper>();
    engine::StartSequence(popper, popper->Pop());
    Frames(3);
    // Two frames of 0.25 s use up the 0.5 s tween. A wake-up one frame late would record 3, and
    // the third frame shows that the sequence resumes only once.
    EXPECT_EQ(popper->frames, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(Scale(), 2);
}

}  // namespace
