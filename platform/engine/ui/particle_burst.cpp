/*
 * Simulates a burst of particles and draws them as tinted rects. Play replaces the live particles
 * with a new set, Update ages and moves them until the list empties, and Populate draws what is
 * left. Positions are offsets from the rect's centre, so a burst in flight follows the rect.
 */
#include "platform/engine/ui/particle_burst.h"

#include <cmath>
#include <random>

#include "platform/engine/world.h"

namespace engine {

void ParticleBurst::OnEnable() {
    if (settings_.play_on_enable) Play();
}

void ParticleBurst::Play() {
    particles_.clear();
    // The counter shifts the seed by 7919 per burst: with seed 1 the first two bursts use 1 and
    // 7920.
    std::mt19937 random(settings_.seed + 7919u * bursts_++);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int i = 0; i < settings_.count; ++i) {
        Particle p;
        float angle = unit(random) * 6.2831853f;
        float speed = settings_.min_speed + (settings_.max_speed - settings_.min_speed) * unit(random);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.size = settings_.min_size + (settings_.max_size - settings_.min_size) * unit(random);
        p.lifetime = settings_.lifetime * (0.6f + 0.4f * unit(random));
        particles_.push_back(p);
    }
}

void ParticleBurst::Stop() {
    particles_.clear();
}

void ParticleBurst::Update() {
    float dt = GetWorld().GetTime().DeltaTime();
    if (dt <= 0 || particles_.empty()) return;
    // Floored at 0 so a long frame stops a particle instead of reversing it: drag 2 over 0.6 s
    // would give -0.2.
    float keep = std::max(0.f, 1 - settings_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep;
        p.velocity.y += settings_.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleBurst::Populate(const DrawContext& context) {
    Vec2 centre = context.local_rect.Center();
    TextureId texture = settings_.sprite.texture;
    Rect uv = settings_.sprite.IsValid() ? settings_.sprite.uv : Rect{0, 0, 1, 1};
    Color tint = DrawColor();
    for (const Particle& p : particles_) {
        float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        Color c = Color::Lerp(settings_.start_color, settings_.end_color, t);
        c = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
        // Shrinks towards half size at the end of life: size 20 at t 0.5 draws as 15.
        float size = p.size * (1 - 0.5f * t);
        Rect rect{centre.x + p.position.x - size / 2, centre.y + p.position.y - size / 2, size, size};
        context.AddRect(rect, texture, c, uv);
    }
}

}  // namespace engine
