// ParticleSystem: camera-facing dots emitted from its object, simulated on the CPU in game
// time (headless too) and drawn as billboards.
//
//     { "type": "ParticleSystem", "startSize": 0.3, "rate": 20, "color": [0.6, 0.6, 0.6, 0.8],
//       "lifetime": 1.5, "speed": 2, "spread": 25 }
//
// Particles leave the object's world position along its +Y, within `spread` degrees of it,
// and move on in world space. They fade out over their life. Emission runs only while the
// object is active and the component enabled; deactivating it clears its particles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/describe.h"

namespace bw {

struct Particle {
    Vec3 position;
    Vec3 velocity;  ///< metres per second
    float age = 0;  ///< seconds
};

class ParticleSystem : public Component {
public:
    float startSize = 0.5f;  ///< metres
    float rate = 10;         ///< particles per second
    Color color = Color::white();
    float lifetime = 2;  ///< seconds
    float speed = 1;     ///< metres per second
    float spread = 25;   ///< degrees from the object's +Y
    bool emitting = true;
    int maxParticles = 1000;

    static void describe(Describe<ParticleSystem>& d);
    std::string validate() const override;

    /// Emits `count` particles at once (up to maxParticles alive).
    void emit(int count);
    void play() { emitting = true; }
    void stop() { emitting = false; }
    /// Removes every particle.
    void clear();

    const std::vector<Particle>& particles() const { return particles_; }
    int particle_count() const { return static_cast<int>(particles_.size()); }
    /// Colour of a particle, faded by its age.
    Color color_of(const Particle& p) const;

protected:
    void update() override;
    void on_disable() override;

private:
    float random01();
    std::vector<Particle> particles_;
    double carry_ = 0;  // fraction of a particle owed to the next frame
    std::uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace bw
