#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/TextValues.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Scatters the bits of a seed, so that neighbouring seeds such as 1 and 2 start the generator in
// unrelated states.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Two keys at one time make a jump: t equal to that time stops at the earlier key, and a
        // later t blends onwards from the later one.
        if (t > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
    }
    return get(keys.back());
}

}  // namespace

ParticleSystem::ParticleSystem() : mesh_(std::make_shared<Mesh>("Particles")) {}

// A copy gets its own mesh: two systems never draw each other's particles.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      maxParticles(other.maxParticles),
      simulationSpace(other.simulationSpace),
      randomSeed(other.randomSeed),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startRotation(other.startRotation),
      angularVelocity(other.angularVelocity),
      startColorMin(other.startColorMin),
      startColorMax(other.startColorMax),
      gravity(other.gravity),
      rateOverTime(other.rateOverTime),
      bursts(other.bursts),
      shape(other.shape),
      radius(other.radius),
      boxSize(other.boxSize),
      coneAngle(other.coneAngle),
      emitFromShell(other.emitFromShell),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime),
      particles_(other.particles_),
      rng_(other.rng_),
      cycleTime_(other.cycleTime_),
      emitCarry_(other.emitCarry_),
      playing_(other.playing_),
      emitting_(other.emitting_),
      controlled_(other.controlled_),
      mesh_(std::make_shared<Mesh>("Particles")) {}

ParticleSystem::~ParticleSystem() = default;

// --- random --------------------------------------------------------------------------------

void ParticleSystem::Reseed() { rng_ = SplitMix(randomSeed) | 1; }

float ParticleSystem::Random01() {
    // Zero marks an unseeded state and is also the one value xorshift cannot leave. Reseed sets
    // the lowest bit, so the state is nonzero from here on.
    if (rng_ == 0) Reseed();
    // xorshift64*: cheap, and the same on every platform and standard library.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The top 24 bits are kept because a float holds them exactly. The largest result is (2^24 -
    // 1) / 2^24, so 1 is not reached.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

Vector3 ParticleSystem::RandomInUnitSphere() {
    // Draws points in the enclosing cube until one falls inside the sphere, which keeps the
    // density even. About half the tries pass (pi / 6), so the count of random numbers used varies
    // from call to call.
    for (;;) {
        const Vector3 p(Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// --- playback ------------------------------------------------------------------------------

void ParticleSystem::Play() {
    controlled_ = true;
    // A one-shot system whose cycle has ended while particles still live gets past this test: it
    // begins a new cycle but goes on with its random sequence. After Stop, playing_ is false, so
    // the sequence restarts from the seed even if old particles are still flying.
    if (playing_ && emitting_) return;
    // Seeded on first use, so a seed set after the component woke still counts.
    if (!playing_) rng_ = 0;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
}

// Particles left alive keep moving after this, because Update also runs Simulate while the list is
// not empty.
void ParticleSystem::Stop(bool clear) {
    controlled_ = true;
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    meshDirty_ = true;
}

// The particle test makes a finished one-shot system report false right after Clear, before the
// next Simulate has reset playing_.
bool ParticleSystem::isPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    // With maxParticles 1000 and 990 alive, a request for 25 gives 10. The room is negative when
    // the limit was lowered below the living count; that, like a negative request, births nothing.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    const bool world = simulationSpace == ParticleSpace::World;
    for (int i = 0; i < count; ++i) {
        Particle p;
        // The box keeps this direction, so its particles fly along +z; the other two shapes
        // replace it.
        Vector3 direction(0, 0, 1);
        switch (shape) {
            case ParticleShape::Sphere: {
                Vector3 v = RandomInUnitSphere();
                const float len = glm::length(v);
                // A point almost at the centre has no usable direction, and dividing by its length
                // could give NaN, so it flies along +z.
                direction = len > 1e-6f ? v / len : Vector3(0, 0, 1);
                p.position = (emitFromShell ? direction : v) * radius;
                break;
            }
            case ParticleShape::Box:
                p.position =
                    Vector3(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f) * boxSize;
                break;
            case ParticleShape::Cone: {
                // Uniform over the base disc; the further out, the more the path leans out.
                const float a = Random01() * 2 * kPi;
                // The square root evens out the density, since area grows with the square of the
                // radius: a draw of 0.25 gives r = 0.5, and the disc inside that holds a quarter
                // of the area.
                const float r = std::sqrt(Random01());
                const Vector3 radial(std::cos(a), std::sin(a), 0);
                p.position = radial * (r * radius);
                // Lean follows the distance from the axis: with coneAngle 25 and r = 0.5 it is
                // 12.5 degrees. With radius 0 all births share one point, so the lean takes a
                // random draw of its own and still fills the cone.
                const float lean = glm::radians(coneAngle) * (radius > 0 ? r : Random01());
                direction = radial * std::sin(lean) + Vector3(0, 0, std::cos(lean));
                break;
            }
        }
        p.velocity = direction * Pick(startSpeed);
        // One draw serves all four channels, so the colour lies on the line between the two ends
        // instead of mixing their channels separately.
        const float mix = Random01();
        p.startColor = startColorMin + (startColorMax - startColorMin) * mix;
        p.startSize = Pick(startSize);
        p.rotation = Pick(startRotation);
        p.angularVelocity = Pick(angularVelocity);
        // The floor gives even a zero or negative pick a positive life, so age / lifetime stays
        // finite.
        p.lifetime = std::max(Pick(startLifetime), 1e-4f);
        // Converted once, at birth: later moves of the object do not carry the particle along.
        // Local particles stay unconverted and get the object's matrix when they are read or
        // drawn.
        if (world) {
            p.position = transform()->TransformPoint(p.position);
            p.velocity = transform()->TransformDirection(p.velocity);
        }
        particles_.push_back(p);
    }
    meshDirty_ = true;
}

// Culling comes before births, so places freed by the dead count towards maxParticles in the same
// step. Ageing does not depend on playing_, which lets particles from Emit or from before a Stop
// live out their time.
void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    // Ageing first, so particles born in this step start fresh at the shape.
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity is updated before position, so the move already uses the new speed. The path
        // depends slightly on the step length; equal results need equal steps as well as equal
        // seeds.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        p.rotation += p.angularVelocity * seconds;
    }
    // The survivors keep their order, so the quads in the mesh stay in order of birth.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    meshDirty_ = true;

    // Births over [from, to) of the cycle, wrapping round for loops. The step is cut at
    // the cycle's end; what is left of a float's width counts as the end.
    float remaining = seconds;
    // Each pass covers one stretch of a cycle. With duration 5, cycleTime_ 4.9 and a looping step
    // of 0.3, the first pass runs 4.9 to 5 and wraps, and the second runs 0 to 0.2.
    while (emitting_ && remaining > 1e-7f) {
        const float from = cycleTime_;
        // Negative when duration was shortened below cycleTime_. Then `to` falls back to duration,
        // the max calls below count the pass as no time, and the cycle ends here.
        const float step = std::min(remaining, duration - from);
        const float to = from + step;
        // The start is included and the end is not, so a burst on the border of two passes fires
        // once, and one at time 0 fires at the start of each cycle.
        for (const ParticleBurst& b : bursts)
            if (b.time >= from && b.time < to) Spawn(b.count);
        // Fractions carry over between steps: at rate 10 and steps of 0.016 s each adds 0.16, so
        // the seventh reaches 1.12, births one and leaves 0.12. The small slack in the floor lets
        // a sum that rounding left just under a whole number count as whole.
        emitCarry_ += rateOverTime * std::max(step, 0.0f);
        const int due = static_cast<int>(std::floor(emitCarry_ + 1e-4f));
        if (due > 0) {
            // Paid off before Spawn applies the limit, so births dropped at maxParticles are not
            // saved up to burst out later.
            emitCarry_ -= static_cast<float>(due);
            Spawn(due);
        }
        remaining -= std::max(step, 0.0f);
        cycleTime_ = to;
        if (duration - cycleTime_ <= 1e-6f) {
            // A duration of zero must end emission even when looping: its passes use up no time,
            // so wrapping would keep this loop running forever.
            if (looping && duration > 0) cycleTime_ = 0;
            else emitting_ = false;
        }
    }
    // A one-shot system ends here, once its last particle has died; Update then skips Simulate
    // until Play or Emit.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Awake() {
    if (sharedMaterials().empty()) SetSharedMaterial(CreateSparkleMaterial());
}

// At Start, not Awake: loaders set fields after adding the component, and whoever
// stopped or started the system before its first frame has the last word.
void ParticleSystem::Start() {
    if (playOnAwake && !controlled_) Play();
}

// --- curves as text ------------------------------------------------------------------------

namespace {

// One whole number as a float ("0.5", "+1", "2e-3"); false for anything else.
bool ReadFloatValue(std::string_view text, float& out) {
    double d = 0;
    return ParseNumber(text, d) && NumberToFloat(d, out);
}

// "t:v t:v ..." with v one or more comma-separated numbers; false on anything else.
bool ParseKeys(const std::string& text, int values, std::vector<std::pair<float, Vector4>>& out) {
    std::istringstream in(text);
    std::string item;
    float last = -1e30f;
    while (in >> item) {
        const auto colon = item.find(':');
        if (colon == std::string::npos) return false;
        std::vector<float> v;
        std::istringstream parts(item.substr(colon + 1));
        std::string part;
        float t = 0;
        if (!ReadFloatValue(item.substr(0, colon), t)) return false;
        while (std::getline(parts, part, ',')) {
            float f = 0;
            if (!ReadFloatValue(part, f)) return false;
            v.push_back(f);
        }
        if (static_cast<int>(v.size()) != values || t < last) return false;
        last = t;
        Vector4 value(0);
        for (int i = 0; i < values; ++i) value[i] = v[static_cast<std::size_t>(i)];
        out.emplace_back(t, value);
    }
    return true;
}

}  // namespace

std::string ParticleSystem::sizeOverLifetimeText() const {
    std::string out;
    // fmt's plain {} writes the shortest digits that read back as the same float, so saving and
    // loading a curve does not make it drift.
    for (const SizeKey& k : sizeOverLifetime)
        out += (out.empty() ? "" : " ") + fmt::format("{}:{}", k.time, k.size);
    return out;
}

void ParticleSystem::SetSizeOverLifetimeText(std::string text) {
    std::vector<std::pair<float, Vector4>> keys;
    // Parsed into a list of its own first, so bad text leaves the current curve untouched. Blank
    // text is valid and empties the curve, which means a constant size.
    if (!ParseKeys(text, 1, keys)) {
        Log::Warning("ParticleSystem '" + name() + "': size keys '" + text +
                     "' are not 'time:size ...'");
        return;
    }
    sizeOverLifetime.clear();
    for (const auto& [t, v] : keys) sizeOverLifetime.push_back({t, v.x});
}

std::string ParticleSystem::colorOverLifetimeText() const {
    std::string out;
    for (const ColorKey& k : colorOverLifetime)
        out += (out.empty() ? "" : " ") +
               fmt::format("{}:{},{},{},{}", k.time, k.color.r, k.color.g, k.color.b, k.color.a);
    return out;
}

void ParticleSystem::SetColorOverLifetimeText(std::string text) {
    std::vector<std::pair<float, Vector4>> keys;
    if (!ParseKeys(text, 4, keys)) {
        Log::Warning("ParticleSystem '" + name() + "': colour keys '" + text +
                     "' are not 'time:r,g,b,a ...'");
        return;
    }
    colorOverLifetime.clear();
    for (const auto& [t, v] : keys) colorOverLifetime.push_back({t, v});
}

void ParticleSystem::Update() {
    // Does nothing for a system that is stopped and empty, so its mesh is not marked for
    // rebuilding each frame.
    if (playing_ || !particles_.empty()) Simulate(Time::deltaTime());
}

// --- reading -------------------------------------------------------------------------------

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position
                                                   : transform()->TransformPoint(p.position);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    return p.startColor * Sample(colorOverLifetime, p.normalizedAge(), Colors::white,
                                 [](const ColorKey& k) { return k.color; });
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return p.startSize * Sample(sizeOverLifetime, p.normalizedAge(), 1.0f,
                                [](const SizeKey& k) { return k.size; });
}

Bounds ParticleSystem::bounds() const {
    if (particles_.empty()) return {transform()->position(), Vector3(0)};
    Vector3 mn(0), mx(0);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Vector3 w = WorldPosition(particles_[i]);
        // A turned quad reaches out to half its diagonal.
        const Vector3 reach(SizeOf(particles_[i]) * 0.7072f);
        // The first particle sets both corners. Growing from the zero vectors instead would
        // stretch the box to the world origin.
        mn = i == 0 ? w - reach : glm::min(mn, w - reach);
        mx = i == 0 ? w + reach : glm::max(mx, w + reach);
    }
    return Bounds::FromMinMax(mn, mx);
}

Mesh* ParticleSystem::meshToDraw() const {
    const bool world = simulationSpace == ParticleSpace::World;
    // World particles are stored in the mesh relative to the object, so they go stale when it
    // moves even if no particle changed. A local mesh does not depend on the object's matrix.
    if (meshDirty_ || (world && meshBuiltFor_ != transform()->localToWorldMatrix())) RebuildMesh();
    return mesh_.get();
}

// Four corners per particle, all at its centre: the shader spreads them towards the
// camera by the corner (tangent xy), size (z) and turn (w, radians).
void ParticleSystem::RebuildMesh() const {
    const bool world = simulationSpace == ParticleSpace::World;
    // Takes world positions into the object's space, so that the object's matrix, applied in
    // drawing, puts them back where they were.
    const Matrix4 toLocal = world ? transform()->worldToLocalMatrix() : Matrix4(1);
    const std::size_t n = particles_.size();
    std::vector<Vector3> positions(n * 4);
    std::vector<Vector4> corners(n * 4);
    std::vector<Vector2> uvs(n * 4);
    std::vector<Color> colors(n * 4);
    std::vector<std::uint32_t> indices(n * 6);
    static constexpr Vector2 kCorner[4] = {
        {-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        const Vector3 c = world ? Vector3(toLocal * Vector4(p.position, 1)) : p.position;
        const float size = SizeOf(p);
        const Color color = ColorOf(p);
        for (std::size_t k = 0; k < 4; ++k) {
            positions[i * 4 + k] = c;
            corners[i * 4 + k] = Vector4(kCorner[k], size, glm::radians(p.rotation));
            // Moves the corner from -0.5..0.5 to 0..1: the top left (-0.5, 0.5) becomes (0, 1).
            uvs[i * 4 + k] = kCorner[k] + 0.5f;
            colors[i * 4 + k] = color;
        }
        const auto b = static_cast<std::uint32_t>(i * 4);
        // Two triangles share the diagonal from b to b + 2. The third particle has b = 8 and gives
        // 8, 9, 10 and 8, 10, 11.
        const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    // Emptied first, so that old indices do not point past the end of a shorter vertex list while
    // the arrays are replaced.
    mesh_->SetTriangles({}, 0);
    mesh_->SetVertices(std::move(positions));
    mesh_->SetTangents(std::move(corners));
    mesh_->SetUVs(std::move(uvs));
    mesh_->SetColors(std::move(colors));
    mesh_->SetTriangles(std::move(indices), 0);
    meshDirty_ = false;
    meshBuiltFor_ = transform()->localToWorldMatrix();
}

// --- defaults ------------------------------------------------------------------------------

std::shared_ptr<Texture2D> ParticleSystem::CreateSparkleTexture(int size) {
    auto t = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32, true);
    t->SetName("Sparkle");
    t->SetWrapMode(TextureWrapMode::Clamp);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres, which keeps the star symmetric: at size 64 the outer columns
            // lie at -0.984 and 0.984.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            // A round core, and two thin rays along the axes that fade to the edge.
            const float core = std::exp(-r * r * 28.0f);
            const float halo = std::exp(-r * r * 6.0f) * 0.25f;
            // Reaches zero at r = 1 and cuts the rays off there. The halo is down to about 0.0006
            // by then, less than one 8-bit step, so no square edge shows.
            const float fade = std::max(0.0f, 1.0f - r);
            const float rays =
                (std::exp(-std::abs(u) * 40.0f) + std::exp(-std::abs(v) * 40.0f)) * fade * fade;
            // The parts add up to as much as 3.05 towards the centre, so the clamp gives a solid
            // white middle.
            const float a = std::clamp(core + halo + rays * 0.9f, 0.0f, 1.0f);
            t->SetPixel(x, y, Color(1, 1, 1, a));
        }
    t->Apply();
    return t;
}

std::shared_ptr<Material> ParticleSystem::CreateSparkleMaterial() {
    // Built on the first call and then shared by all materials made here, while each caller gets a
    // material of its own to tint.
    static std::shared_ptr<Texture2D> sparkle = CreateSparkleTexture();
    auto m = std::make_shared<Material>("Sparkle", Shader::Find("Particle"));
    m->SetMainTexture(sparkle);
    m->SetColor("_TintColor", Colors::white);
    m->SetTransparent(true);
    m->SetBlendMode(BlendMode::Additive);
    return m;
}

ENGINE_REGISTER_COMPONENT(ParticleSystem, Component) {
    type.Field("duration", &ParticleSystem::duration);
    type.Field("looping", &ParticleSystem::looping);
    type.Field("playOnAwake", &ParticleSystem::playOnAwake);
    type.Field("maxParticles", &ParticleSystem::maxParticles);
    type.Field("simulationSpace", &ParticleSystem::simulationSpace);
    type.Field("randomSeed", &ParticleSystem::randomSeed);
    type.Field("startLifetime", &ParticleSystem::startLifetime);
    type.Field("startSpeed", &ParticleSystem::startSpeed);
    type.Field("startSize", &ParticleSystem::startSize);
    type.Field("startRotation", &ParticleSystem::startRotation);
    type.Field("angularVelocity", &ParticleSystem::angularVelocity);
    type.Field("startColorMin", &ParticleSystem::startColorMin);
    type.Field("startColorMax", &ParticleSystem::startColorMax);
    type.Field("gravity", &ParticleSystem::gravity);
    type.Field("rateOverTime", &ParticleSystem::rateOverTime);
    type.Field("shape", &ParticleSystem::shape);
    type.Field("radius", &ParticleSystem::radius);
    type.Field("boxSize", &ParticleSystem::boxSize);
    type.Field("coneAngle", &ParticleSystem::coneAngle);
    type.Field("emitFromShell", &ParticleSystem::emitFromShell);
    type.Property("sizeOverLifetime", &ParticleSystem::sizeOverLifetimeText,
                  &ParticleSystem::SetSizeOverLifetimeText);
    type.Property("colorOverLifetime", &ParticleSystem::colorOverLifetimeText,
                  &ParticleSystem::SetColorOverLifetimeText);
    type.Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Play));
    // Stop has two overloads; the cast picks the one without arguments.
    type.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::Stop));
    type.Method("Clear", &ParticleSystem::Clear);
    type.Method("Emit", &ParticleSystem::Emit);
}

}  // namespace engine
