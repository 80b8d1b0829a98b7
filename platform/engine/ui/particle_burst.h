#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/textures.h"

namespace engine {

// A one-shot burst of particles from the rect's centre: they fly out, slow, fall and fade.
// Plays when enabled (a pooled effect plays each time it is taken) or on Play(). Runs on the
// game clock; the random stream is seeded per burst, so a burst looks the same every run.
class ParticleBurst final : public Behaviour<ParticleBurst, Graphic> {
  public:
    struct Settings {
        int count = 24;
        float lifetime = 0.8f;  // seconds
        float min_speed = 250;  // canvas units per second
        float max_speed = 600;
        float min_size = 14;
        float max_size = 34;
        float gravity = -900;  // units per second squared (y up)
        float drag = 2;        // fraction of speed lost per second
        Color start_color = Color::White();
        Color end_color{1, 1, 1, 0};
        Sprite sprite;
        bool play_on_enable = true;
        std::uint32_t seed = 1;
    };

    ParticleBurst() { SetRaycastTarget(false); }

    Settings& GetSettings() { return settings_; }
    void Play();
    void Stop();
    bool IsPlaying() const { return !particles_.empty(); }
    std::size_t LiveParticles() const { return particles_.size(); }

    void Populate(const DrawContext& context) override;

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float size = 0;
        float age = 0;
        float lifetime = 1;
    };
    Settings settings_;
    std::vector<Particle> particles_;
    std::uint32_t bursts_ = 0;
};

}  // namespace engine
