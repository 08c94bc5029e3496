// ParticleSystem: a small CPU particle emitter drawn as camera-facing quads, for
// sparkles and glints (the showcase "Glitter").
//
// Particles are born at a rate and in timed bursts from a shape (sphere, box or cone
// about the object's +z), fly with a start speed under gravity and die when their
// lifetime ends; colour and size follow curves over that life. They are simulated in
// the object's space (they move with it) or in the world (they stay behind). The same
// seed gives the same particles, frame for frame. Drawing goes through the forward
// renderer: the system is a Renderer whose mesh holds four corners per particle, which
// the "Particle" shader turns towards the camera.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Texture2D;

enum class ParticleShape { Sphere, Box, Cone };
enum class ParticleSpace { Local, World };

// Colour keys over the normalised life (0 = birth, 1 = death), linear between keys.
struct ColorKey {
    float time = 0;
    Color color = Colors::white;
};

// Size factor keys over the normalised life.
struct SizeKey {
    float time = 0;
    float size = 1;
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 0;
};

struct Particle {
    Vector3 position{0};  // in the simulation space
    Vector3 velocity{0};
    Color startColor = Colors::white;
    float startSize = 1;
    float rotation = 0;         // degrees, in the screen plane
    float angularVelocity = 0;  // degrees per second
    float age = 0;
    float lifetime = 1;
    float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // --- main -----------------------------------------------------------------------------
    float duration = 5;       // seconds of one emission cycle
    bool looping = true;      // cycles repeat; otherwise emission ends after one
    bool playOnAwake = true;  // plays from its first frame unless told otherwise before
    int maxParticles = 1000;  // births beyond this are dropped
    ParticleSpace simulationSpace = ParticleSpace::Local;
    std::uint32_t randomSeed = 1;  // the same seed, the same particles

    // --- start values: each particle picks uniformly between x and y ----------------------
    Vector2 startLifetime{1, 1};  // seconds
    Vector2 startSpeed{1, 1};
    Vector2 startSize{0.1f, 0.1f};        // quad edge, world units
    Vector2 startRotation{0, 0};          // degrees
    Vector2 angularVelocity{0, 0};        // degrees per second
    Color startColorMin = Colors::white;  // each particle: a random mix of the two
    Color startColorMax = Colors::white;
    Vector3 gravity{0};  // acceleration, simulation space units per second squared

    // --- emission -------------------------------------------------------------------------
    float rateOverTime = 10;  // particles per second
    std::vector<ParticleBurst> bursts;

    // --- shape: where particles start and which way they fly ------------------------------
    ParticleShape shape = ParticleShape::Sphere;
    float radius = 1;            // sphere radius; cone base radius
    Vector3 boxSize{1};          // full edge lengths
    float coneAngle = 25;        // degrees off the +z axis at the rim
    bool emitFromShell = false;  // sphere: on the surface only

    // --- over lifetime (empty: constant) ---------------------------------------------------
    std::vector<ColorKey> colorOverLifetime;  // multiplies the start colour
    std::vector<SizeKey> sizeOverLifetime;    // multiplies the start size
    // The curves as scene files write them: "0:0 0.5:1 1:0" for sizes, and
    // "0:1,1,1,0 1:1,1,1,1" (time:r,g,b,a) for colours. Bad text is logged and ignored.
    std::string sizeOverLifetimeText() const;
    void SetSizeOverLifetimeText(std::string text);
    std::string colorOverLifetimeText() const;
    void SetColorOverLifetimeText(std::string text);

    // --- playback -------------------------------------------------------------------------
    // Starts emitting from the cycle's start; does nothing while already playing, so it
    // may be called every frame.
    void Play();
    // Ends emission; living particles finish their lives unless `clear`.
    void Stop() { Stop(false); }
    void Stop(bool clear);
    // Removes every particle now.
    void Clear();
    // Playing: started and not stopped, and for a non-looping system, until its cycle
    // ended and its last particle died.
    bool isPlaying() const;
    bool isEmitting() const { return emitting_; }
    // Births `count` particles at once, whether playing or not (up to maxParticles).
    void Emit(int count);
    // Advances the simulation by `seconds` (Update does this with the frame time).
    void Simulate(float seconds);
    // Restarts the random sequence from randomSeed (Play from stopped does it too).
    void Reseed();

    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's place in world space, and its colour and size now (after the curves).
    Vector3 WorldPosition(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // --- drawing ----------------------------------------------------------------------------
    // The default material: the "Particle" shader with a generated sparkle, additive.
    static std::shared_ptr<Material> CreateSparkleMaterial();
    // A soft four-pointed star on transparent black, `size` pixels square.
    static std::shared_ptr<Texture2D> CreateSparkleTexture(int size = 64);

    Bounds bounds() const override;
    Mesh* meshToDraw() const override;

    // Without a material of its own the system draws the default sparkle.
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Spawn(int count);
    Vector3 RandomInUnitSphere();
    float Random01();
    float Pick(const Vector2& range) { return range.x + (range.y - range.x) * Random01(); }
    void RebuildMesh() const;

    std::vector<Particle> particles_;
    std::uint64_t rng_ = 0;  // 0: not seeded yet
    float cycleTime_ = 0;
    float emitCarry_ = 0;  // fractional particles owed by the rate
    bool playing_ = false;
    bool emitting_ = false;
    bool controlled_ = false;  // Play or Stop was called
    mutable std::shared_ptr<Mesh> mesh_;
    mutable bool meshDirty_ = true;
    mutable Matrix4 meshBuiltFor_{0};  // world matrix the world-space mesh was built for
};

}  // namespace engine
