// Sound effects and music, synthesised: noise bursts, filtered rumbles, engine drones and a few
// short marches, written as 16-bit mono WAV files with the sound list that names them.
#include "tools/makedata/canvas.h"
#include "tools/makedata/makedata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace makedata {
namespace {

// Shared by the generators and the WAV header. Times in seconds become sample counts by
// multiplying with it and cutting the fraction, so 0.5 s is 11025 samples.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// Packs samples into a 44-byte header and 16-bit data. Numbers are pushed low byte first, as WAV
// requires, whatever the byte order of the machine.
std::vector<uint8_t> wavFile(const Samples& s) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    uint32_t bytes = uint32_t(s.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out the eight bytes up to and including itself: 4 for WAVE, 24 for the
    // format chunk and 8 for the data chunk's head make 36.
    u32(36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // with each other and with one 16-bit channel.
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(bytes);
    for (double v : s) {
        // Values outside -1..1 are clipped before scaling, so the 16-bit cast cannot wrap: 0.9
        // becomes 28800 and -3.0 becomes -32000.
        int x = int(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0));
        u16(uint16_t(int16_t(x)));
    }
    return out;
}

// Deterministic white noise in -1..1.
struct Noise {
    uint32_t state;
    // The shifts in next() can never leave a zero state, hence the + 1: seed 0 starts at 1. The
    // large multiplier spreads neighbouring seeds apart.
    explicit Noise(uint32_t seed) : state(seed * 2654435761u + 1) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
};

// One-pole low-pass filter.
struct LowPass {
    double a, y = 0;
    // The share of the gap to the input closed at each sample: a cutoff of 900 Hz gives about
    // 0.23, and a higher cutoff moves it towards 1.
    explicit LowPass(double cutoff) : a(1.0 - std::exp(-2.0 * kPi * cutoff / kRate)) {}
    // y carries over from sample to sample, so each signal needs its own filter, fed in time
    // order.
    double step(double x) { return y += a * (x - y); }
};

// Scales in place so that the loudest sample reaches peak; silence is left alone, which avoids
// dividing by zero. Adding to a sound afterwards can push it past the peak again, so the
// generators call this last.
void normalise(Samples& s, double peak = 0.9) {
    double m = 0;
    for (double v : s)
        m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s)
            v *= peak / m;
    // Short fades keep the ends free of clicks.
    size_t fade = std::min<size_t>(s.size() / 2, 64);
    // The fade covers 64 samples, about 3 ms, or half of a shorter sound, so the two ramps never
    // overlap. The first and last samples become exactly zero.
    for (size_t i = 0; i < fade; ++i) {
        s[i] *= double(i) / fade;
        s[s.size() - 1 - i] *= double(i) / fade;
    }
}

// A bang: a noise burst with a fast attack and an exponential tail, through a low-pass whose
// cutoff falls as it decays; a body thump adds weight to the large ones.
Samples bang(double seconds, double cutoff, double decay, double thumpHz, uint32_t seed) {
    Samples s(size_t(seconds * kRate));
    Noise n(seed);
    LowPass lp(cutoff), lp2(cutoff * 0.5);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // A 2 ms ramp up times a decay that falls to 37% after `decay` seconds.
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.002);
        // The first filter is retuned at each sample, from the full cutoff down towards a quarter
        // of it: 2000 Hz sinks towards 500. The second stays at half the cutoff.
        lp.a = 1.0 - std::exp(-2.0 * kPi * (cutoff * (0.25 + 0.75 * std::exp(-t / (decay * 0.7)))) / kRate);
        double v = lp2.step(lp.step(n.next())) * env;
        // Added after the filters, so a low cutoff does not muffle it. The t * (1 - 0.3 t) term
        // makes the pitch sink as thumpHz * (1 - 0.6 t): 60 Hz is down to 36 after two thirds of a
        // second.
        if (thumpHz > 0)
            v += std::sin(2 * kPi * thumpHz * t * (1.0 - 0.3 * t)) * std::exp(-t / (decay * 0.6)) * 0.8;
        s[i] = v;
    }
    normalise(s);
    return s;
}

// Mixes each part in at its start time in seconds. Overlapping parts add up, whatever runs past
// `total` is cut, and one scaling at the end keeps the parts' relative loudness. Start times must
// not be negative, as they become unsigned offsets.
Samples concat(const std::vector<std::pair<Samples, double>>& parts, double total) {
    Samples out(size_t(total * kRate), 0.0);
    for (auto& [p, at] : parts) {
        size_t off = size_t(at * kRate);
        for (size_t i = 0; i < p.size() && off + i < out.size(); ++i)
            out[off + i] += p[i];
    }
    normalise(out);
    return out;
}

// Each shot takes the next seed, so no two in a burst share the same noise. The extra 0.15 s holds
// the last shot's 0.12 s: 8 shots at 0.075 s make 0.75 s, with the last one running from 0.525 to
// 0.645.
Samples burst(int shots, double gap, double cutoff, uint32_t seed) {
    std::vector<std::pair<Samples, double>> parts;
    for (int k = 0; k < shots; ++k)
        parts.push_back({bang(0.12, cutoff, 0.03, 0, seed + k), k * gap});
    return concat(parts, shots * gap + 0.15);
}

// An engine: a pulse train at the firing rate with harmonics, a little wobble and filtered
// noise; tracks add a clatter of link impacts.
Samples engine(double seconds, double rpmHz, double roughness, double clatterHz, uint32_t seed) {
    Samples s(size_t(seconds * kRate));
    Noise n(seed);
    LowPass lp(900), nl(600), cl(2500);
    double phase = 0, clPhase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double f = rpmHz * (1.0 + 0.03 * std::sin(2 * kPi * 0.7 * t) + 0.01 * n.next());
        // The phase is summed step by step because f changes at each sample; computing it as f * t
        // would make the wave jump.
        phase += f / kRate;
        double p = phase - std::floor(phase);
        // High for 30% of the cycle and low for the rest; the levels average 0.02, so the pulse
        // train adds hardly any constant offset.
        double pulse = p < 0.3 ? 1.0 : -0.4;
        double v = lp.step(pulse) + roughness * nl.step(n.next());
        if (clatterHz > 0) {
            clPhase += clatterHz / kRate;
            // c runs from 0 to 1 between two impacts, and each wrap starts a new one. The noise
            // under it has dropped to about 5% by a quarter of the way. A clatterHz of 0 leaves
            // the layer out.
            double c = clPhase - std::floor(clPhase);
            v += 0.5 * cl.step(n.next()) * std::exp(-c * 12.0);
        }
        // Fades in over 0.15 s and out over the last 0.3 s.
        double env = std::min(1.0, t / 0.15) * std::min(1.0, (seconds - t) / 0.3);
        s[i] = v * env;
    }
    normalise(s, 0.8);
    return s;
}

// Rotor or propeller: a strongly amplitude-modulated engine.
Samples rotor(double seconds, double bladeHz, double engineHz, uint32_t seed) {
    // The engine comes back already scaled and faded; below it is halved and stays steady, while
    // only the added noise is chopped. The shifted seed keeps that noise from repeating the
    // engine's own sequence.
    Samples s = engine(seconds, engineHz, 0.6, 0, seed);
    Noise n(seed + 9);
    LowPass lp(400);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // Swings between 0 and 1 bladeHz times a second. Cubing it narrows the swells: the halfway
        // value 0.5 counts as only 0.125.
        double chop = 0.5 + 0.5 * std::cos(2 * kPi * bladeHz * t);
        s[i] = s[i] * 0.5 + lp.step(n.next()) * std::pow(chop, 3) * 2.0;
    }
    normalise(s, 0.8);
    return s;
}

Samples jet(double seconds, uint32_t seed) {
    Samples s(size_t(seconds * kRate));
    Noise n(seed);
    LowPass lp(1800), lo(300);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // Half a sine wave over the whole length: silent at both ends and loudest in the middle,
        // like something passing by.
        double env = std::sin(kPi * t / seconds);
        // Since the falling factor is itself multiplied by t, the pitch drops twice as fast as it
        // reads, from 2400 Hz to 1400 at the end.
        double whine = std::sin(2 * kPi * (2400 - 500 * t / seconds) * t) * 0.08;
        s[i] = (lp.step(n.next()) * 0.7 + lo.step(n.next()) * 1.5 + whine) * env;
    }
    normalise(s, 0.85);
    return s;
}

// A rocket or missile: a rising hiss with a sputter.
Samples whoosh(double seconds, uint32_t seed) {
    Samples s(size_t(seconds * kRate));
    Noise n(seed);
    LowPass lp(3000);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // The decay is tied to the length, so about 19% of the level is left at the end; the short
        // fade in normalise closes it.
        double env = std::min(1.0, t / 0.05) * std::exp(-t / (seconds * 0.6));
        // Loudness flutters between 0.4 and 1.0, 37 times a second.
        double sputter = 0.7 + 0.3 * std::sin(2 * kPi * 37 * t);
        s[i] = lp.step(n.next()) * env * sputter;
    }
    normalise(s, 0.8);
    return s;
}

// Notes are pairs of pitch in Hz and start in seconds. Each sounds for at most 0.12 s and is cut
// at the end of the buffer, so the 0.06 s click holds half a note. A wave above 0.5 picks a square
// wave, anything else a sine.
Samples tone(double seconds, std::vector<std::pair<double, double>> notes, double wave) {
    Samples s(size_t(seconds * kRate), 0.0);
    for (auto& [hz, at] : notes) {
        for (size_t i = size_t(at * kRate); i < s.size() && i < size_t((at + 0.12) * kRate); ++i) {
            // Time counts from the note's own start, so each one begins at the start of its wave
            // and at full level.
            double t = double(i) / kRate - at;
            double ph = std::fmod(hz * t, 1.0);
            double v = wave > 0.5 ? (ph < 0.5 ? 1.0 : -1.0) : std::sin(2 * kPi * ph);
            s[i] += v * std::exp(-t / 0.06) * 0.6;
        }
    }
    normalise(s, 0.6);
    return s;
}

Samples footsteps(double seconds, double stepHz, uint32_t seed) {
    std::vector<std::pair<Samples, double>> parts;
    // Stopping 0.1 s early leaves room for the last 0.08 s step. The seed follows the time, so
    // steps differ: at 3.2 a second they add 0, 31, 62 and so on.
    for (double t = 0; t < seconds - 0.1; t += 1.0 / stepHz)
        parts.push_back({bang(0.08, 700, 0.02, 0, seed + uint32_t(t * 100)), t});
    // concat has already brought the steps to a peak of 0.9, which fixes how faint the 0.04 rattle
    // is beside them; the mix is then scaled again.
    Samples s = concat(parts, seconds);
    // A faint rattle of kit between the steps.
    Noise n(seed);
    LowPass lp(4000);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += lp.step(n.next()) * 0.04;
    normalise(s, 0.6);
    return s;
}

Samples hooves(double seconds, uint32_t seed) {
    std::vector<std::pair<Samples, double>> parts;
    // One stride of three beats at 0, 0.09 and 0.2 s, told apart by their thump pitch. The seeds
    // do not change with t, so the strides are identical.
    for (double t = 0; t < seconds - 0.2; t += 0.42) {
        parts.push_back({bang(0.05, 1200, 0.012, 180, seed + 1), t});
        parts.push_back({bang(0.05, 1200, 0.012, 160, seed + 2), t + 0.09});
        parts.push_back({bang(0.05, 1200, 0.012, 200, seed + 3), t + 0.2});
    }
    return concat(parts, seconds);
}

Samples splash(uint32_t seed) {
    Samples s = bang(1.4, 5000, 0.35, 60, seed);
    Noise n(seed + 5);
    LowPass lp(6000);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        // A second wash of noise that swells to its height half a second after the bang and fades
        // evenly on both sides of it.
        s[i] += lp.step(n.next()) * 0.3 * std::exp(-std::pow((t - 0.5) / 0.3, 2));
    }
    normalise(s);
    return s;
}

// ---- Music ---------------------------------------------------------------------------------------

// A short march or theme: a melody over a bass line and a snare pattern, in a minor mode.
Samples music(const std::vector<int>& melody, const std::vector<int>& bass, double bpm, int bars,
              uint32_t seed) {
    double beat = 60.0 / bpm;
    // Four beats to the bar: 16 bars at 112 beats a minute last about 34.3 s.
    double seconds = bars * 4 * beat;
    Samples s(size_t(seconds * kRate), 0.0);
    // Semitone 0 is the A at 220 Hz and 12 semitones double it, so 7 gives about 330 Hz.
    auto note = [](int semis) { return 220.0 * std::pow(2.0, semis / 12.0); };
    // Mixes one note into s, cut at the end of the tune. Kind 0 is the melody voice and 1 the
    // bass; other kinds add silence. The decay follows the note's length, leaving about 29% at its
    // end.
    auto add = [&](double at, double len, double hz, double amp, int kind) {
        size_t a = size_t(at * kRate), b = std::min(s.size(), size_t((at + len) * kRate));
        for (size_t i = a; i < b; ++i) {
            double t = double(i) / kRate - at;
            double env = std::min(1.0, t / 0.01) * std::exp(-t / (len * 0.8));
            double ph = std::fmod(hz * t, 1.0);
            double v = kind == 0   ? (std::sin(2 * kPi * ph) + 0.3 * std::sin(4 * kPi * ph)) // brass-like
                       : kind == 1 ? (ph < 0.5 ? 4 * ph - 1 : 3 - 4 * ph)                    // triangle bass
                                   : 0;
            s[i] += v * env * amp;
        }
    };
    for (int bar = 0; bar < bars; ++bar)
        for (int k = 0; k < 8; ++k) {
            // k counts eighth notes, each half a beat long.
            double at = (bar * 8 + k) * beat / 2;
            // Melody and bass wrap round when they run out, so they may be shorter than the tune
            // but must not be empty.
            int m = melody[size_t(bar * 8 + k) % melody.size()];
            if (m > -99) add(at, beat / 2 * 0.95, note(m), 0.35, 0);
            // The bass has one entry per beat, so it moves on every second eighth. It sounds an
            // octave below the written number: 0 is 110 Hz.
            if (k % 2 == 0)
                add(at, beat * 0.9, note(bass[size_t(bar * 4 + k / 2) % bass.size()] - 12), 0.4, 1);
        }
    // Snare on the off-beats and a roll at the end of every fourth bar.
    std::vector<std::pair<Samples, double>> drums;
    // Beats count from 0, so k = 1 and 3 are the second and fourth. A low thump marks the first
    // beat of each bar, and the roll puts six hits into the last beat of bars 4, 8, 12 and so on.
    for (int bar = 0; bar < bars; ++bar) {
        for (int k = 1; k < 4; k += 2)
            drums.push_back({bang(0.12, 5000, 0.04, 0, seed + uint32_t(bar * 7 + k)), (bar * 4 + k) * beat});
        drums.push_back({bang(0.15, 300, 0.06, 70, seed + 99), (bar * 4) * beat});
        if (bar % 4 == 3)
            for (int r = 0; r < 6; ++r)
                drums.push_back(
                    {bang(0.06, 5000, 0.02, 0, seed + uint32_t(r)), (bar * 4 + 3) * beat + r * beat / 6});
    }
    // Built with the same `seconds` as s, so both buffers have equal length and d[i] stays in
    // range.
    Samples d = concat(drums, seconds);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] += d[i] * 0.35;
    normalise(s, 0.8);
    return s;
}

// ---- The sound list ------------------------------------------------------------------------------

struct Effect {
    // effectFor returns these names as plain text, so a file renamed here must be renamed there
    // too, or the sound list points to a file that is not written.
    const char* file;
    std::function<Samples()> make;
};

// The list is built once, on the first call, but a sound is only computed when its `make` is
// called. The seeds are constants, so the noise is the same on each run.
const std::vector<Effect>& effects() {
    static const std::vector<Effect> list = {
        {"click.wav",
         [] {
             return tone(0.06, {{1800, 0}}, 1);
         }},
        {"rifle.wav", [] { return bang(0.5, 3500, 0.08, 0, 11); }},
        {"mg.wav", [] { return burst(8, 0.075, 3000, 12); }},
        {"hmg.wav", [] { return burst(6, 0.11, 1800, 13); }},
        {"cannon_light.wav", [] { return bang(1.0, 2200, 0.18, 90, 14); }},
        {"cannon_heavy.wav", [] { return bang(1.8, 1400, 0.35, 55, 15); }},
        {"artillery.wav", [] { return bang(2.2, 900, 0.5, 40, 16); }},
        {"mortar.wav", [] { return bang(0.9, 1200, 0.15, 120, 17); }},
        {"missile.wav", [] { return whoosh(1.6, 18); }},
        {"rockets.wav",
         [] {
             // Three launches 0.2 s apart; the last ends at 1.2 s, inside the 1.3 s buffer.
             return concat({{whoosh(0.8, 19), 0.0}, {whoosh(0.8, 20), 0.2}, {whoosh(0.8, 21), 0.4}}, 1.3);
         }},
        {"explosion_small.wav", [] { return bang(1.2, 2500, 0.25, 70, 22); }},
        {"explosion_big.wav", [] { return bang(2.6, 1100, 0.6, 35, 23); }},
        {"impact.wav", [] { return bang(0.7, 3000, 0.12, 150, 24); }},
        {"ricochet.wav",
         [] {
             Samples s = bang(0.6, 6000, 0.1, 0, 25);
             for (size_t i = 0; i < s.size(); ++i) {
                 double t = double(i) / kRate;
                 // A whistle whose pitch falls from 3200 Hz by 4000 Hz a second, so it is at 2400
                 // after 0.2 s. It goes on top of an already scaled bang, hence the second
                 // normalise.
                 s[i] += 0.5 * std::sin(2 * kPi * (3200 - 2000 * t) * t) * std::exp(-t / 0.2);
             }
             normalise(s);
             return s;
         }},
        {"splash.wav", [] { return splash(26); }},
        {"tracks_light.wav", [] { return engine(2.5, 38, 0.4, 9, 27); }},
        {"tracks_heavy.wav", [] { return engine(3.0, 26, 0.5, 6, 28); }},
        {"wheels.wav", [] { return engine(2.5, 48, 0.3, 0, 29); }},
        {"jeep.wav", [] { return engine(2.0, 62, 0.25, 0, 30); }},
        {"infantry.wav", [] { return footsteps(2.5, 3.2, 31); }},
        {"horses.wav", [] { return hooves(2.5, 32); }},
        {"boat.wav", [] { return engine(2.5, 30, 0.9, 0, 33); }},
        {"helicopter.wav", [] { return rotor(3.0, 18, 70, 34); }},
        {"propeller.wav", [] { return rotor(3.0, 45, 55, 35); }},
        {"jet.wav", [] { return jet(3.0, 36); }},
        {"radio.wav",
         [] {
             return tone(0.5, {{880, 0}, {660, 0.15}, {880, 0.3}}, 1);
         }},
        {"alarm.wav",
         [] {
             return tone(0.8, {{440, 0}, {587, 0.2}, {440, 0.4}, {587, 0.6}}, 0);
         }},
        {"flak.wav", [] { return burst(4, 0.22, 2000, 37); }},
    };
    return list;
}

// Which effect each sound number plays. The numbers the rules and screens use name what they
// are for; the rest of 0..255 (weapon and unit sounds of the order-of-battle files) are spread
// over the weapon and engine sounds by range.
const char* effectFor(int n) {
    // These exact numbers win over the ranges below: 33 plays the heavy tracks although its range
    // gives the light ones.
    static const std::map<int, const char*> fixed = {
        {1, "rifle.wav"},
        {2, "radio.wav"},
        {4, "explosion_big.wav"},
        {5, "alarm.wav"},
        {7, "jeep.wav"},
        {16, "horses.wav"},
        {17, "horses.wav"},
        {21, "radio.wav"},
        {22, "alarm.wav"},
        {25, "ricochet.wav"},
        {31, "tracks_light.wav"},
        {33, "tracks_heavy.wav"},
        {34, "wheels.wav"},
        {36, "infantry.wav"},
        {38, "boat.wav"},
        {61, "impact.wav"},
        {62, "explosion_small.wav"},
        {63, "impact.wav"},
        {64, "explosion_small.wav"},
        {65, "impact.wav"},
        {66, "splash.wav"},
        {71, "explosion_small.wav"},
        {81, "explosion_small.wav"},
        {82, "explosion_big.wav"},
        {83, "propeller.wav"},
        {84, "wheels.wav"},
        {133, "helicopter.wav"},
        {201, "tracks_heavy.wav"},
        {202, "jet.wav"},
        {203, "propeller.wav"},
        {221, "missile.wav"},
        {222, "wheels.wav"},
        {255, "click.wav"},
    };
    auto it = fixed.find(n);
    if (it != fixed.end()) return it->second;
    // The tests must stay in rising order, since each range begins where the one before ends: 45
    // fails n < 40, passes n < 50 and gets the mortar. The last return means no number is left
    // without a sound.
    if (n == 0) return "rifle.wav";
    if (n < 8) return "mg.wav";
    if (n < 16) return "hmg.wav";
    // Odd and even numbers alternate here: 18 is the heavy cannon, 19 the light one.
    if (n < 31) return (n % 2) ? "cannon_light.wav" : "cannon_heavy.wav";
    if (n < 40) return "tracks_light.wav";
    if (n < 50) return "mortar.wav";
    if (n < 61) return "artillery.wav";
    if (n < 71) return "impact.wav";
    if (n < 81) return "rockets.wav";
    if (n < 90) return "flak.wav";
    if (n < 110) return "missile.wav";
    if (n < 130) return "cannon_heavy.wav";
    if (n < 150) return "helicopter.wav";
    if (n < 180) return "cannon_light.wav";
    if (n < 200) return "artillery.wav";
    if (n < 220) return "jet.wav";
    if (n < 240) return "mg.wav";
    return "explosion_small.wav";
}

// The order sets the track numbers in the list: the first entry becomes track01.
const char* const kTracks[3] = {"march1.wav", "march2.wav", "theme3.wav"};

bool buildSounds(const Ctx& ctx) {
    std::string dir = kSoundsDir;
    bool ok = true;
    // The write stands before `&& ok`, so a failed file does not keep the others from being
    // written, while the result still ends up false.
    for (const Effect& e : effects())
        ok = ctx.writeFile(dir + "/" + e.file, wavFile(e.make())) && ok;
    // Melodies in semitones above A3; -99 is a rest.
    const std::vector<int> m1 = {0, 0, 3, 7, 5, 3, 2, -99, 3, 3, 7, 10, 8, 7,   5, -99,
                                 7, 5, 3, 2, 0, 2, 3, 5,   3, 2, 0, -2, 0, -99, 0, -99};
    // 16 bass notes at one per beat and 32 melody entries at two per beat both fill four bars, so
    // they wrap together.
    const std::vector<int> b1 = {0, 7, 0, 7, 3, 10, 3, 10, 5, 0, 5, 0, 7, 2, 0, -5};
    const std::vector<int> m2 = {7, -99, 7, 8, 10, 8, 7,  5,  3,  -99, 3, 5, 7, 5,   3,   2,
                                 0, 2,   3, 5, 7,  8, 10, 12, 10, 8,   7, 5, 7, -99, -99, -99};
    const std::vector<int> b2 = {0, 0, 8, 8, 3, 3, 10, 10, 5, 5, 7, 7, 0, 7, 0, 0};
    const std::vector<int> m3 = {0, -99, 3, -99, 7,  -99, 12, -99, 10, -99, 8, -99, 7, -99, -99, -99,
                                 5, -99, 8, -99, 12, -99, 10, -99, 7,  -99, 3, -99, 2, -99, -99, -99};
    const std::vector<int> b3 = {0, 0, 0, 0, 5, 5, 5, 5, 3, 3, 8, 8, 7, 7, 7, 7};
    // 16 bars play the four-bar tune four times; the third track's 12 bars play it three times.
    ok = ctx.writeFile(dir + "/" + kTracks[0], wavFile(music(m1, b1, 112, 16, 41))) && ok;
    ok = ctx.writeFile(dir + "/" + kTracks[1], wavFile(music(m2, b2, 100, 16, 42))) && ok;
    ok = ctx.writeFile(dir + "/" + kTracks[2], wavFile(music(m3, b3, 76, 12, 43))) && ok;

    std::string ini = "[soundeffects]\r\n";
    for (int n = 0; n < 256; ++n) {
        char line[64];
        // The number is padded to three digits, as in sound007=jeep.wav. The longest name makes a
        // line of 30 characters, well within the buffer.
        std::snprintf(line, sizeof line, "sound%3.3d=%s\r\n", n, effectFor(n));
        ini += line;
    }
    ini += "\r\n[soundtracks]\r\n";
    for (int t = 1; t <= 3; ++t) {
        char line[64];
        std::snprintf(line, sizeof line, "track%2.2d=%s\r\n", t, kTracks[t - 1]);
        ini += line;
    }
    return ctx.writeText(dir + "/SOUNDS.INI", ini) && ok;
}
MAKEDATA_BUILDER("sounds", buildSounds);

} // namespace
} // namespace makedata
