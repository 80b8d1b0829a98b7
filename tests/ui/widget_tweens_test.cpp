/*
 * Checks tweens that drive widget and audio properties by stepping a world by hand, so no real
 * time passes. The fixture makes a fresh world current and puts one object in it. Each test then
 * adds components, starts one-second tweens and reads the values back after a set number of
 * quarter-second frames.
 */
#include <gtest/gtest.h>

#include "platform/engine/main_thread.h"
#include "platform/engine/ui/widget_tweens.h"
#include "platform/engine/world.h"

namespace {

using engine::Ease;
using engine::GameObject;

class WidgetTweensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.MakeCurrent();
        object = GameObject::Create("widget");
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(0.25);
    }

    // Declared before the world, which takes its address, so the queue is built first and
    // destroyed last.
    engine::MainThreadQueue queue;
    engine::World world{&queue};
    GameObject* object = nullptr;
};

TEST_F(WidgetTweensTest, FillColourAlphaGroupTextAndVolume) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetFillAmount(0);
    image->SetColor({1, 0, 0, 1});
    auto* group = object->AddComponent<engine::CanvasGroup>();
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetVolume(1);
    auto* label = GameObject::Create("label", object)->AddComponent<engine::Text>();
    label->SetRichText(true);
    label->SetText("");

    engine::TweenFillAmount(*image, 1, 1.0).SetEase(Ease::Linear);
    engine::TweenFade(*image, 0, 1.0).SetEase(Ease::Linear);
    engine::TweenFade(*group, 0.5f, 1.0).SetEase(Ease::Linear);
    engine::TweenVolume(*source, 0.1f, 1.0).SetEase(Ease::Linear);
    engine::TweenText(*label, "<b>Go</b>!", 1.0).SetEase(Ease::Linear);
    // Two frames are 0.5 s, half of each tween: volume goes from 1 towards 0.1, so it reads 0.55.
    Frames(2);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(image->GetColor(), (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.55f);
    EXPECT_EQ(label->GetText(), "<b>Go</b>") << "two of three characters, the markup whole";

    engine::TweenColor(*image, engine::Color::Black(), 1.0);
    // Counts only the tweens on the image (fill, fade and colour); true jumps them to their end
    // values.
    EXPECT_EQ(engine::KillTweens(image, true), 3u);
    EXPECT_EQ(image->GetColor(), engine::Color::Black());
    EXPECT_FLOAT_EQ(image->FillAmount(), 1);
}

TEST_F(WidgetTweensTest, AVolumeFadeEndsQuietlyWithItsSource) {
    auto* source = object->AddComponent<engine::AudioSource>();
    int completed = 0;
    engine::TweenHandle fade = engine::TweenVolume(*source, 0, 1.0).OnComplete([&completed] { ++completed; });
    Frames(1);
    engine::Destroy(source);
    // With the first frame this makes 1.75 s, past the fade's one-second length, so a surviving
    // fade would have completed by now.
    Frames(6);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completed, 0);
}

}  // namespace
