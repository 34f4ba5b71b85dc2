/*
 * Steps a list of particles once per update: age and move them, drop the expired, then emit new
 * ones. Settings are read afresh at each use, so a changed lifetime or colour also affects
 * particles already alive, while speed and direction are fixed at emission.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

namespace bw {

void ParticleSystem::describe(Describe<ParticleSystem>& d) {
    d.field("startSize", &ParticleSystem::startSize)
        .field("rate", &ParticleSystem::rate)
        .field("color", &ParticleSystem::color)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("speed", &ParticleSystem::speed)
        .field("spread", &ParticleSystem::spread)
        .field("emitting", &ParticleSystem::emitting)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stop)
        .method("Clear", &ParticleSystem::clear);
}

std::string ParticleSystem::validate() const {
    // Written as negated comparisons so that NaN, which fails every comparison, is refused too.
    if (!(startSize >= 0)) return "startSize must not be negative";
    if (!(rate >= 0)) return "rate must not be negative";
    if (!(lifetime > 0)) return "lifetime must be above 0";
    if (!(spread >= 0 && spread <= 180)) return "spread is 0..180 degrees";
    if (maxParticles < 0) return "maxParticles must not be negative";
    return {};
}

float ParticleSystem::random01() {
    // xorshift32: cheap, and the same sequence every run.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::emit(int count) {
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat rotation = t.rotation();
    for (int i = 0; i < count && particle_count() < maxParticles; ++i) {
        // A direction inside the cone around +Y, uniform over the cap of the sphere.
        float cos_max = std::cos(spread * kDegToRad);
        // Equal steps of height cover equal areas of a sphere. Spread 0 gives z = 1, straight
        // along +Y; spread 180 gives z from 1 down to -1, the whole sphere.
        float z = 1 - random01() * (1 - cos_max);
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        float phi = random01() * 2 * kPi;
        Vec3 dir{r * std::cos(phi), z, r * std::sin(phi)};
        particles_.push_back({origin, rotation * dir * speed, 0});
    }
}

void ParticleSystem::clear() {
    particles_.clear();
    carry_ = 0;
}

Color ParticleSystem::color_of(const Particle& p) const {
    Color c = color;
    c.a *= clamp01(1 - p.age / lifetime);
    return c;
}

void ParticleSystem::update() {
    float dt = time().delta();
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles.
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= lifetime; });
    if (!emitting || dt <= 0) return;
    // At rate 20 and dt 0.016 each frame adds 0.32; the fourth reaches 1.28, emits one and keeps
    // 0.28. Particles refused by maxParticles are not owed later.
    carry_ += static_cast<double>(rate) * dt;
    int n = static_cast<int>(carry_);
    carry_ -= n;
    emit(n);
}

void ParticleSystem::on_disable() {
    clear();
}

}  // namespace bw
