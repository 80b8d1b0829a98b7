// The intro story a new player sees the first time the mode opens: three pages told one after
// another over its 18 s, each looked at as the player sees it, at both phone sizes.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "alchemy/IntroPages.h"
#include "alchemy/Tutorial.h"
#include "kit/PageDots.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "tests/alchemy/alchemy_fixture.h"
#include "tests/support/look_check.h"

namespace {

using alchemy_test::AlchemyScene;
using Little::IntroPages;
using Size = std::pair<int, int>;

TEST(AlchemyIntroPages, EachPageHoldsItsTimeAndTheTurnsFade) {
    constexpr float kPage = IntroPages::kPageSeconds;
    constexpr float kFade = IntroPages::kFadeSeconds;
    struct Case {
        int page;
        float seconds;
        float alpha;
    };
    const Case cases[] = {
        {0, 0, 1},
        {0, kPage - kFade, 1},
        {0, kPage - kFade / 2, 0.5f},
        {0, kPage, 0},
        {1, kPage - kFade - 0.01f, 0},
        {1, kPage - kFade / 2, 0.5f},
        {1, kPage, 1},
        {1, 2 * kPage - kFade, 1},
        {1, 2 * kPage, 0},
        {2, 2 * kPage, 1},
        {2, 60, 1},  // the last page stays up however long the intro lasts
        {3, 13, 0},
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(IntroPages::PageAlpha(c.page, 3, c.seconds), c.alpha, 1e-4f)
            << "page " << c.page << " at " << c.seconds << " s";
    }
}

class AlchemyIntro : public testing::TestWithParam<Size> {};

TEST_P(AlchemyIntro, TellsItsThreePagesInTurnAndEachReads) {
    AlchemyScene::Options options = AlchemyScene::NewPlayer();
    options.settle = false;
    options.screen = true;
    options.width = GetParam().first;
    options.height = GetParam().second;
    AlchemyScene scene(options);
    engine::GameObject* intro = scene.H().Find("AlchemyCanvas/History");
    ASSERT_TRUE(intro && intro->ActiveInHierarchy()) << "a new player is told the story";
    IntroPages* pages = intro->GetComponent<IntroPages>();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->pages.size(), 3u);
    const auto page = [&](int i) { return scene.H().Find("AlchemyCanvas/History/Page" + std::to_string(i)); };
    kit::PageDots* dots = pages->dots.Get();
    ASSERT_NE(dots, nullptr);
    const auto group = [&](int i) { return pages->pages[static_cast<std::size_t>(i)].Get(); };
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(group(i), nullptr);
    }
    const double opened = scene.Game2().Elapsed();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        if (i > 0) {
            // Half-way through the turn, the page going and the page coming both show, half faded.
            scene.H().Wait(opened + i * IntroPages::kPageSeconds - IntroPages::kFadeSeconds / 2 -
                           scene.Game2().Elapsed());
            for (int shown : {i - 1, i}) {
                ASSERT_TRUE(page(shown)->ActiveInHierarchy()) << "page " << shown;
                EXPECT_GT(group(shown)->Alpha(), 0.2f) << "page " << shown;
                EXPECT_LT(group(shown)->Alpha(), 0.8f) << "page " << shown;
            }
        }
        // A second into the page, and again just before the next turn begins.
        for (const double into : {1.0, IntroPages::kPageSeconds - IntroPages::kFadeSeconds - 0.3}) {
            scene.H().Wait(opened + i * IntroPages::kPageSeconds + into - scene.Game2().Elapsed());
            ASSERT_TRUE(intro->ActiveInHierarchy());
            EXPECT_EQ(pages->CurrentPage(), i);
            EXPECT_EQ(dots->Count(), 3);
            EXPECT_EQ(dots->Selected(), i) << "the dot of the page is lit";
            for (int other = 0; other < 3; ++other) {
                EXPECT_EQ(page(other)->ActiveInHierarchy(), other == i) << "page " << other;
            }
            EXPECT_FLOAT_EQ(group(i)->Alpha(), 1);
        }
        scene.H().Frames(2);
        test_support::ExpectLookPasses(scene.H(), "intro page " + std::to_string(i));
    }
    // The story still hands over after the intro's full time, on the last page.
    scene.Game2().RunUntil([intro] { return !intro->ActiveInHierarchy(); }, 10);
    EXPECT_NEAR(scene.Game2().Elapsed() - opened, Little::HistoryController::kSeconds, 0.3);
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, AlchemyIntro, testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.first) + "x" +
                                    std::to_string(param.param.second);
                         });

}  // namespace
