// Compiled on its own by a test that expects the compiler to refuse it: a sequence written as a
// capturing lambda would read dead captures after its first wait. With SEQUENCE_CONTROL defined the
// same sequence as a member function must compile.
#include "platform/engine/scheduler.h"

struct Owner : engine::Behaviour<Owner> {
    int steps = 3;
#ifdef SEQUENCE_CONTROL
    engine::Sequence Run(int count) {
        for (int i = 0; i < count; ++i) co_await engine::NextFrame();
    }
    void Go() {
        engine::StartSequence(this, Run(steps));
    }
#else
    void Go() {
        engine::StartSequence(this, [this]() -> engine::Sequence {
            for (int i = 0; i < steps; ++i) co_await engine::NextFrame();
        }());
    }
#endif
};

int main() {
    return 0;
}
