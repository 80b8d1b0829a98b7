// alchemy_kill_probe DATA_DIR: the real game on DATA_DIR, opened at the Alchemy scene; it makes one
// counted merge (Air onto Earth), prints "merged", then keeps running in real time until it is
// killed. The persistence suite kills it with SIGKILL, the way a crash or the task manager ends a
// desktop game: no pause, no focus loss, no scene change.
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/alchemy/alchemy_fixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: alchemy_kill_probe DATA_DIR\n");
        return 2;
    }
    alchemy_test::AlchemyScene scene(alchemy_test::AlchemyScene::OnFolder(argv[1]));
    if (!scene.DragOut(Little::TypeElement::Tier00_T02_Earth, alchemy_test::kBenchLeft) ||
        !scene.DragOnto(Little::TypeElement::Tier00_T01_Air, Little::TypeElement::Tier00_T02_Earth)) {
        std::fprintf(stderr, "the merge could not be made\n");
        return 1;
    }
    std::printf("merged\n");
    std::fflush(stdout);
    // Frames as a window runs them: each one as long as the wall clock says.
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        const auto now = std::chrono::steady_clock::now();
        scene.H().Step(std::chrono::duration<double>(now - last).count());
        last = now;
    }
}
