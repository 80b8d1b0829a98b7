// mix_check [--size N] [--pairs FILE]: draws every listed pair's mix at N pixels (default 533, what the
// server serves), runs the mix checks against both ingredients drawn at the same size, and prints each
// fault, then per rule how many pairs it drew and the lowest and median of each measure, so that the
// limits can be judged against what the mixes really score. Exit 1 when any mix fails.
#include "content/content_dir.h"
#include "server/mix_checks.h"
#include "server/mix_composer.h"
#include "server/pair_data.h"
#include "server/vector_art.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using services::CodePoints;
using services::Image;

// Each rule has one of these, holding one entry per drawn pair in every vector. The workers fill
// all four under the same lock, so an index means the same pair throughout.
struct Scores {
    std::vector<double> changed, shown, border, sharpness;
};

// Takes the values by copy, so sorting here leaves the caller's scores in pair order.
void Print(const char* what, std::vector<double> values) {
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    // Both indexes round down and stay inside the vector: 250 values give index 2 for the 1% mark
    // and 125 for the median. Below 100 values the 1% mark is simply the lowest.
    std::printf("    %-10s lowest %.3f  1%% %.3f  median %.3f\n", what, values.front(), values[values.size() / 100],
                values[values.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
    int size = 533;
    std::string pairs_file = content::ContentPath("emoji/pair_data.json");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails this test and ends in the usage message
        // with exit code 2.
        if (arg == "--size" && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else if (arg == "--pairs" && i + 1 < argc) {
            pairs_file = argv[++i];
        } else {
            std::fprintf(stderr, "usage: mix_check [--size N] [--pairs FILE]\n");
            return 2;
        }
    }
    const services::VectorArt art = services::VectorArt::Load(content::ContentPath("emoji/vectors.json"));
    const services::PairData pairs = services::PairData::Load(pairs_file);
    // Having nothing to check counts as failure, so an empty pair list can't pass.
    if (!art.Loaded() || pairs.Size() == 0) return 1;
    services::MixComposer composer(art);
    const std::vector<std::pair<CodePoints, CodePoints>> list(pairs.Pairs().begin(), pairs.Pairs().end());

    const auto started = std::chrono::steady_clock::now();
    // Every ingredient is drawn once, before the threads start. From then on the map is only read,
    // so the workers need no lock for it. A base that can't be drawn is stored as an empty image,
    // so at() finds an entry for every listed emoji.
    std::map<CodePoints, Image> bases;
    for (const auto& [left, right] : list) {
        for (const CodePoints* emoji : {&left, &right}) {
            if (!bases.count(*emoji)) bases[*emoji] = composer.DrawBase(*emoji, size).value_or(Image{});
        }
    }
    std::mutex mutex;
    std::map<std::string, Scores> by_rule;
    std::atomic<std::size_t> next{0};
    std::atomic<int> failed{0};
    auto work = [&] {
        // The shared counter hands each index to exactly one thread, and a thread stops once it
        // draws a number past the end. Fault lines therefore come out in no fixed order.
        for (std::size_t i = next++; i < list.size(); i = next++) {
            const auto& [left, right] = list[i];
            const auto mix = composer.DrawMix(left, right, size);
            const std::string name = services::PictureFileName(left, right);
            // Counts as failed but adds no scores, so the rule's pair count below leaves it out.
            if (!mix) {
                std::lock_guard lock(mutex);
                std::printf("%s: no drawing\n", name.c_str());
                ++failed;
                continue;
            }
            services::MixPictures pictures{*mix, bases.at(left), bases.at(right),
                                           composer.DrawMix(left, right, size, services::Leave::Left).value_or(Image{}),
                                           composer.DrawMix(left, right, size, services::Leave::Right).value_or(Image{})};
            const auto faults = services::CheckMix(pictures);
            // Measured against the less sharp ingredient: a mix at 8 with ingredients at 10 and 16
            // scores 0.8.
            const double sharp = services::Sharpness(*mix) /
                                 std::min(services::Sharpness(pictures.left), services::Sharpness(pictures.right));
            // Guards by_rule and keeps a pair's fault lines together. It is taken only after the
            // drawing and the checks, so those run in parallel.
            std::lock_guard lock(mutex);
            Scores& scores = by_rule[services::MixRuleName(*composer.RuleFor(left, right))];
            scores.changed.push_back(
                std::min(services::ChangedShare(*mix, pictures.left), services::ChangedShare(*mix, pictures.right)));
            // Compares the mix with itself lacking one ingredient and keeps the smaller change, so
            // a low score means one ingredient hardly shows.
            scores.shown.push_back(std::min(services::ChangedShare(*mix, pictures.without_left),
                                            services::ChangedShare(*mix, pictures.without_right)));
            // Divided by the size so that runs at different sizes compare: 20 pixels at 533 is
            // about 0.038.
            scores.border.push_back(static_cast<double>(services::ClearBorder(*mix)) / size);
            scores.sharpness.push_back(sharp);
            for (const std::string& fault : faults) std::printf("%s: %s\n", name.c_str(), fault.c_str());
            // Adds 0 or 1, so a mix with several faults is one failure.
            failed += !faults.empty();
        }
    };
    std::vector<std::thread> threads;
    // hardware_concurrency() may return 0 when the number is unknown; the clamp then gives one
    // thread.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    // Starts at 1 because the main thread works too: a count of 4 starts three threads.
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    // All workers must have ended before by_rule is read below without the lock.
    for (std::thread& thread : threads) thread.join();
    // How much two different base emojis differ, for the changed-share limit.
    std::vector<std::pair<double, std::string>> apart;
    for (auto a = bases.begin(); a != bases.end(); ++a) {
        // Starting after a compares each two bases once and none with itself: 4 bases give 6
        // comparisons.
        for (auto b = std::next(a); b != bases.end(); ++b)
            apart.emplace_back(services::ChangedShare(a->second, b->second),
                               services::ToCodePointForm(a->first) + " " + services::ToCodePointForm(b->first));
    }
    // Sorts by difference first, so the most alike bases lead. They are printed for information
    // and don't affect the exit code.
    std::sort(apart.begin(), apart.end());
    for (std::size_t k = 0; k < std::min<std::size_t>(5, apart.size()); ++k)
        std::printf("base emojis %s differ in %.3f of the square\n", apart[k].second.c_str(), apart[k].first);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    for (const auto& [rule, scores] : by_rule) {
        std::printf("%s: %zu pairs\n", rule.c_str(), scores.changed.size());
        Print("changed", scores.changed);
        Print("shown", scores.shown);
        Print("border", scores.border);
        Print("sharpness", scores.sharpness);
    }
    std::printf("%zu pairs at %d pixels on %u threads in %.1f s: %d failed\n", list.size(), size, count, seconds,
                failed.load());
    return failed == 0 ? 0 : 1;
}
