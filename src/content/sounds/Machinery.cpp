// The engines and the gear that runs while the ship does: all loops, built periodic.

#include <array>
#include <cmath>

#include "content/sounds/Recipes.h"

namespace dm::content::sounds {

using namespace synth;

namespace {

constexpr int kRate = 22050;

float Seconds(int frames) {
    return static_cast<float>(frames) / kRate;
}

// A piston engine: each firing a thump of filtered exhaust noise and a low body tone, a steady
// bed of the firing rate's harmonics, valve clatter between firings and a little rumble. The
// loop holds whole engine cycles, so every periodic part meets itself at the seam.
struct PistonEngine {
    int period;     // samples between firings
    int cylinders;  // firings per engine cycle
    int cycles;     // engine cycles in the loop
    std::array<float, 6> cylinderLevel;
    float bodyHz;     // the low tone of each firing
    float decay;      // seconds a firing takes to die away
    float exhaustHz;  // low-pass of the exhaust noise
    float clatter;    // level of the valve gear
    float clatterHz;  // where the valve gear rings
    float harmonics;  // level of the steady harmonic bed
    float rumble;     // level of the low rumble
    std::uint32_t seed;
};

Samples Piston(const PistonEngine& e) {
    const int frames = e.period * e.cylinders * e.cycles;
    Noise jitter(e.seed + 1);

    // One firing's envelopes, the same for all (each firing dies within its period).
    Buffer strike(static_cast<std::size_t>(e.period)), tick(strike.size()), body(strike.size());
    for (int t = 0; t < e.period; ++t) {
        const float s = Seconds(t);
        strike[static_cast<std::size_t>(t)] = Strike(s, 0.0015f, e.decay);
        body[static_cast<std::size_t>(t)] =
            std::sin(kTwoPi * e.bodyHz * s) * Strike(s, 0.002f, e.decay * 1.4f);
        const float valve = Seconds(t - e.period * 2 / 5);
        tick[static_cast<std::size_t>(t)] = Strike(valve, 0.0004f, 0.003f);
    }
    // The harmonic bed: the firing rate and its overtones, one period tiled.
    Buffer bed(strike.size());
    const std::array<float, 6> bedLevels = {1.f, 0.6f, 0.45f, 0.25f, 0.15f, 0.08f};
    for (int t = 0; t < e.period; ++t) {
        float v = 0;
        for (std::size_t k = 0; k < bedLevels.size(); ++k) {
            v += bedLevels[k] * std::sin(kTwoPi * static_cast<float>(k + 1) * t / e.period +
                                         static_cast<float>(k));
        }
        bed[static_cast<std::size_t>(t)] = v * e.harmonics;
    }

    Buffer exhaust = WhiteNoise(frames, e.seed);
    Buffer valves = WhiteNoise(frames, e.seed + 2);
    Buffer rumble = WhiteNoise(frames, e.seed + 3);
    Buffer out(static_cast<std::size_t>(frames));
    std::vector<float> firingLevel(static_cast<std::size_t>(e.cylinders * e.cycles));
    for (std::size_t j = 0; j < firingLevel.size(); ++j) {
        firingLevel[j] =
            e.cylinderLevel[j % static_cast<std::size_t>(e.cylinders)] * jitter.Uniform(0.9f, 1.1f);
    }
    for (int n = 0; n < frames; ++n) {
        const auto i = static_cast<std::size_t>(n);
        const auto t = static_cast<std::size_t>(n % e.period);
        const float level = firingLevel[static_cast<std::size_t>(n / e.period)];
        exhaust[i] *= strike[t] * level;
        valves[i] *= tick[t] * level;
        out[i] = body[t] * level * 0.3f + bed[t];
    }
    OnePole exhaustA(e.exhaustHz, kRate), exhaustB(e.exhaustHz, kRate);
    FilterLooped(exhaust, [&](float x) { return exhaustB.Low(exhaustA.Low(x)); });
    Biquad ring(Biquad::Kind::BandPass, e.clatterHz, 1.5f, kRate);
    FilterLooped(valves, [&](float x) { return ring.Process(x); });
    OnePole rumbleA(90, kRate), rumbleB(90, kRate);
    FilterLooped(rumble, [&](float x) { return rumbleB.Low(rumbleA.Low(x)); });
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] += 6 * exhaust[i] + e.clatter * valves[i] + e.rumble * 8 * rumble[i];
    }
    RemoveDc(out);
    Normalize(out, 0.8f);
    return {std::move(out), kRate};
}

// Adds `level` x sin at the loop frequency nearest `hz`: a whole number of cycles over the
// loop, so exact at the seam. A turning phasor, not a sine per sample.
void AddTone(Buffer& out, float hz, float level, float phase = 0) {
    const double w =
        kTwoPi * static_cast<double>(LoopHz(hz, static_cast<int>(out.size()), kRate)) / kRate;
    const double c = std::cos(w), s = std::sin(w);
    double re = std::cos(phase), im = std::sin(phase);
    for (float& v : out) {
        v += level * static_cast<float>(im);
        const double next = re * c - im * s;
        im = re * s + im * c;
        re = next;
    }
}

// Filtered noise round the loop, added at `level`.
template <class Step>
void AddNoise(Buffer& out, std::uint32_t seed, float level, Step&& filter) {
    Buffer noise = WhiteNoise(static_cast<int>(out.size()), seed);
    FilterLooped(noise, filter);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += level * noise[i];
}

}  // namespace

Samples DieselEngine() {
    // A slow six-cylinder marine diesel: 27.6 firings a second, deep and even.
    return Piston({.period = 800,
                   .cylinders = 6,
                   .cycles = 8,
                   .cylinderLevel = {1.f, 0.86f, 0.95f, 0.9f, 0.8f, 0.97f},
                   .bodyHz = 55,
                   .decay = 0.012f,
                   .exhaustHz = 750,
                   .clatter = 0.5f,
                   .clatterHz = 2200,
                   .harmonics = 0.07f,
                   .rumble = 0.2f,
                   .seed = 11});
}

Samples TugEngine() {
    // A harder-working four-cylinder: faster, brighter, more rattle.
    return Piston({.period = 460,
                   .cylinders = 4,
                   .cycles = 16,
                   .cylinderLevel = {1.f, 0.88f, 0.94f, 0.84f, 1.f, 1.f},
                   .bodyHz = 80,
                   .decay = 0.008f,
                   .exhaustHz = 1000,
                   .clatter = 0.7f,
                   .clatterHz = 3100,
                   .harmonics = 0.06f,
                   .rumble = 0.15f,
                   .seed = 23});
}

Samples SteamEngine() {
    // A big reciprocating steam engine: a chuff of steam four times a turn, strong and weak in
    // turn, a thump each half-turn, the clank of the valve gear, and a soft hiss under it all.
    constexpr int kChuff = 6615;  // 0.3 s
    constexpr int kChuffs = 8;
    constexpr int kFrames = kChuff * kChuffs;
    constexpr std::array<float, 4> kStrength = {1.f, 0.68f, 0.9f, 0.62f};
    Buffer steam = WhiteNoise(kFrames, 31);
    Buffer envelope(kFrames, 0.f);
    Buffer out(kFrames, 0.f);
    for (int c = 0; c < kChuffs; ++c) {
        const float level = kStrength[static_cast<std::size_t>(c % 4)];
        for (int t = 0; t < 2 * kChuff; ++t) {  // a chuff's tail runs into the next
            envelope[static_cast<std::size_t>((c * kChuff + t) % kFrames)] +=
                level * Strike(Seconds(t), 0.012f, 0.09f);
        }
        if (c % 2 == 0) AddPartial(out, c * kChuff, 48, 0.3f * level, 0.07f, kRate, true);
        const int clank = c * kChuff + kChuff * 9 / 20;
        AddPartial(out, clank, 1150, 0.05f, 0.03f, kRate, true);
        AddPartial(out, clank, 1710, 0.04f, 0.025f, kRate, true);
        AddPartial(out, clank, 2630, 0.03f, 0.02f, kRate, true);
    }
    for (std::size_t i = 0; i < steam.size(); ++i)
        steam[i] *= envelope[i];
    Biquad chuffBand(Biquad::Kind::BandPass, 1100, 0.6f, kRate);
    OnePole chuffBody(420, kRate);
    Buffer body = steam;
    FilterLooped(steam, [&](float x) { return chuffBand.Process(x); });
    FilterLooped(body, [&](float x) { return chuffBody.Low(x); });
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] += 0.9f * steam[i] + 0.8f * body[i];
    OnePole hiss(3000, kRate);
    AddNoise(out, 32, 0.05f, [&](float x) { return hiss.High(x); });
    OnePole rumbleA(80, kRate), rumbleB(80, kRate);
    AddNoise(out, 33, 0.3f, [&](float x) { return rumbleB.Low(rumbleA.Low(x)); });
    RemoveDc(out);
    Normalize(out, 0.8f);
    return {std::move(out), kRate};
}

Samples PodMotor() {
    // A big electric drive: mains-like hum, the rotor's whine beating slowly against its
    // neighbour, a faint gear whine and the air it moves.
    constexpr int kFrames = 2 * kRate;
    Buffer out(kFrames, 0.f);
    AddTone(out, 100, 0.5f);
    AddTone(out, 200, 0.2f, 1);
    AddTone(out, 300, 0.22f, 2);
    AddTone(out, 500, 0.08f, 3);
    AddTone(out, 440, 0.14f);
    AddTone(out, 443, 0.1f, 1.5f);
    AddTone(out, 880, 0.04f);
    AddTone(out, 1320, 0.025f, 0.5f);
    Biquad air(Biquad::Kind::BandPass, 600, 0.5f, kRate);
    AddNoise(out, 41, 0.45f, [&](float x) { return air.Process(x); });
    OnePole rumbleA(110, kRate), rumbleB(110, kRate);
    AddNoise(out, 42, 2.f, [&](float x) { return rumbleB.Low(rumbleA.Low(x)); });
    // A slow swell of the load, once a second.
    for (int n = 0; n < kFrames; ++n) {
        out[static_cast<std::size_t>(n)] *= 1 + 0.08f * std::sin(kTwoPi * n / kRate);
    }
    RemoveDc(out);
    Normalize(out, 0.75f);
    return {std::move(out), kRate};
}

Samples Thruster() {
    // A propeller in a tunnel: churning water pulsing at the blade rate over a motor's whine.
    constexpr int kFrames = 2 * kRate;
    Buffer churn = WhiteNoise(kFrames, 51);
    OnePole lowA(500, kRate), lowB(500, kRate);
    FilterLooped(churn, [&](float x) { return lowB.Low(lowA.Low(x)); });
    const float blades = LoopHz(14, kFrames, kRate);
    Buffer out(kFrames, 0.f);
    for (int n = 0; n < kFrames; ++n) {
        const float pulse = 1 + 0.35f * std::sin(kTwoPi * blades * n / kRate);
        out[static_cast<std::size_t>(n)] = 4 * churn[static_cast<std::size_t>(n)] * pulse;
    }
    Biquad wash(Biquad::Kind::BandPass, 250, 0.8f, kRate);
    AddNoise(out, 52, 0.3f, [&](float x) { return wash.Process(x); });
    AddTone(out, 330, 0.05f);
    AddTone(out, 660, 0.02f);
    RemoveDc(out);
    Normalize(out, 0.75f);
    return {std::move(out), kRate};
}

Samples Hydraulic() {
    // The steering gear: a gear pump's buzz, softened, the hiss of oil through the valves and
    // the hum of the pump's motor.
    constexpr int kFrames = kRate * 3 / 2;
    constexpr std::array<float, 12> kPump = {1.f,  0.55f, 0.6f,  0.3f,  0.35f, 0.15f,
                                             0.2f, 0.08f, 0.12f, 0.05f, 0.06f, 0.03f};
    const Wavetable pump(kPump);
    const float pumpHz = LoopHz(180, kFrames, kRate);
    Buffer out(kFrames, 0.f);
    for (int n = 0; n < kFrames; ++n) {
        const double cycles = static_cast<double>(pumpHz) * n / kRate;
        out[static_cast<std::size_t>(n)] =
            0.25f * pump.At(static_cast<float>(cycles - std::floor(cycles)));
    }
    OnePole soften(1800, kRate);
    FilterLooped(out, [&](float x) { return soften.Low(x); });
    AddTone(out, 50, 0.2f);
    AddTone(out, 100, 0.12f, 1);
    Biquad oil(Biquad::Kind::BandPass, 3200, 0.9f, kRate);
    AddNoise(out, 61, 0.35f, [&](float x) { return oil.Process(x); });
    RemoveDc(out);
    Normalize(out, 0.7f);
    return {std::move(out), kRate};
}

}  // namespace dm::content::sounds
