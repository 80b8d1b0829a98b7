// StaticEvent (the classes' notifications) and Signal (a widget's listeners) follow one rule while
// they fire: a listener removed during a call does not run after its removal, whoever removed it, and
// one added during a call waits for the next. Each case runs against both types.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/static_event.h"
#include "platform/engine/ui/signal.h"

namespace engine {
namespace {

struct StaticEventList {
    StaticEvent event;
    int Add(std::function<void()> fn) { return event.Add(std::move(fn)); }
    void Remove(int id) { event.Remove(id); }
    void Raise() { event.Raise(); }
};

struct SignalList {
    Signal<> signal;
    int Add(std::function<void()> fn) { return signal.AddListener(std::move(fn)); }
    void Remove(int id) { signal.RemoveListener(id); }
    void Raise() { signal.Invoke(); }
};

template <class List>
class ListenerRule : public ::testing::Test {};

using Lists = ::testing::Types<StaticEventList, SignalList>;
TYPED_TEST_SUITE(ListenerRule, Lists);

TYPED_TEST(ListenerRule, AListenerRemovedDuringACallRunsNoMoreWhoeverRemovedIt) {
    // Three listeners a, b, c; during the first call `remover` removes `removed`.
    struct Case {
        int remover;
        int removed;
        std::string first_call;
        std::string second_call;
    };
    const Case cases[] = {
        {0, 1, "ac", "ac"},  // removed by an earlier one: it does not run in that very call
        {0, 2, "ab", "ab"},  {1, 2, "ab", "ab"},
        {1, 0, "abc", "bc"},                       // removed by a later one: it had run already
        {2, 0, "abc", "bc"}, {1, 1, "abc", "ac"},  // removed by itself: it finishes, then never again
    };
    for (const Case& c : cases) {
        TypeParam list;
        std::string ran;
        int ids[3] = {};
        bool removing = true;
        for (int i = 0; i < 3; ++i) {
            ids[i] = list.Add([&, i] {
                ran += static_cast<char>('a' + i);
                if (i == c.remover && removing) {
                    removing = false;
                    list.Remove(ids[c.removed]);
                }
            });
        }
        list.Raise();
        EXPECT_EQ(ran, c.first_call) << "listener " << c.remover << " removes " << c.removed;
        ran.clear();
        list.Raise();
        EXPECT_EQ(ran, c.second_call) << "listener " << c.remover << " removes " << c.removed;
    }
}

TYPED_TEST(ListenerRule, AListenerAddedDuringACallWaitsForTheNext) {
    TypeParam list;
    std::string ran;
    bool adding = true;
    list.Add([&] {
        ran += 'a';
        if (adding) {
            adding = false;
            list.Add([&] { ran += 'n'; });
        }
    });
    list.Add([&] { ran += 'b'; });
    list.Raise();
    EXPECT_EQ(ran, "ab");
    ran.clear();
    list.Raise();
    EXPECT_EQ(ran, "abn");
}

// A widget's listener may end the widget's signal (replacing it, or the widget going): the call
// under way then reaches no one after it.
TEST(SignalRule, ASignalReplacedDuringACallCallsNoOneAfter) {
    Signal<> signal;
    std::string ran;
    signal.AddListener([&] {
        ran += 'a';
        signal = Signal<>();
    });
    signal.AddListener([&] { ran += 'b'; });
    signal.Invoke();
    EXPECT_EQ(ran, "a");
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

}  // namespace
}  // namespace engine
