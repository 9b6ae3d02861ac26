// Writes the game's ten sounds as 16-bit mono PCM WAV files at 22050 Hz,
// synthesised from sines, soft squares, noise, sweeps and envelopes. The noise
// comes from a seeded generator, so every run writes the same bytes.
//
// usage: gen_sounds <data folder>
#include "gen_common.h"

#include <algorithm>
#include <fstream>

namespace {

const double pi = 3.14159265358979323846;
const int rate = 22050;

using buffer = std::vector<double>;

buffer silence(double seconds) { return buffer(size_t(std::lround(seconds * rate)), 0.0); }

// Wave shapes of a phase in cycles.
double sine(double ph) { return std::sin(2 * pi * ph); }
double triangle(double ph) {
    double f = ph - std::floor(ph);
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}
// A square with its edges rounded off: pleasant rather than buzzing.
double softsquare(double ph) { return std::tanh(2.0 * std::sin(2 * pi * ph)) / std::tanh(2.0); }

// Linear attack, then an exponential decay with time constant tau, cut to
// zero over the last `release` seconds of the note.
double envelope(double t, double length, double attack, double tau, double release) {
    if (t < 0 || t >= length) return 0;
    double e = t < attack ? t / attack : std::exp(-(t - attack) / tau);
    if (t > length - release) e *= (length - t) / release;
    return e;
}

struct note {
    double start = 0, length = 0.1;
    double f0 = 440, f1 = 440;  // exponential glide from f0 to f1 over the note
    double amp = 1, attack = 0.004, tau = 1e9, release = 0.01;
    double vibratohz = 0, vibratodepth = 0;  // depth as a fraction of the frequency
    double (*shape)(double) = sine;
    double bell = 0;  // amount of an inharmonic partial (2.76 x) that dies fast
};

void add(buffer& b, const note& n) {
    double ph = 0, ph2 = 0;
    size_t s0 = size_t(std::lround(n.start * rate));
    size_t count = size_t(std::lround(n.length * rate));
    for (size_t i = 0; i < count && s0 + i < b.size(); i++) {
        double t = double(i) / rate;
        double f = n.f0 * std::pow(n.f1 / n.f0, t / n.length);
        if (n.vibratohz > 0) f *= 1 + n.vibratodepth * std::sin(2 * pi * n.vibratohz * t);
        ph += f / rate;
        ph2 += 2.76 * f / rate;
        double v = n.shape(ph);
        if (n.bell > 0) v += n.bell * std::exp(-t / 0.05) * sine(ph2);
        b[s0 + i] += n.amp * envelope(t, n.length, n.attack, n.tau, n.release) * v;
    }
}

// A resonant band-pass (state-variable filter) over noise whose centre glides
// from f0 to f1, shaped by an envelope function of the relative time.
void addnoise(buffer& b, double start, double length, double f0, double f1, double q, double amp,
              double (*shape)(double), std::uint32_t seed) {
    gen::rng r(seed);
    double low = 0, band = 0;
    size_t s0 = size_t(std::lround(start * rate));
    size_t count = size_t(std::lround(length * rate));
    for (size_t i = 0; i < count && s0 + i < b.size(); i++) {
        double u = double(i) / count;
        double fc = f0 * std::pow(f1 / f0, u);
        double f = 2 * std::sin(pi * fc / rate);
        double in = r.range(-1, 1);
        low += f * band;
        double high = in - low - band / q;
        band += f * high;
        b[s0 + i] += amp * shape(u) * band;
    }
}

// Rounds off the top of the spectrum (two one-pole low-passes at `cutoff` Hz),
// fades both ends over 3 ms so the sound starts and stops without a click, and
// scales it so that its loudest sample reaches `peak`.
void finish(buffer& b, double peak, double cutoff = 7000) {
    double a = 1 - std::exp(-2 * pi * cutoff / rate);
    for (int pass = 0; pass < 2; pass++) {
        double y = 0;
        for (double& v : b) v = y += a * (v - y);
    }
    size_t fade = std::min(b.size() / 4, size_t(rate * 0.003));
    for (size_t i = 0; i < fade; i++) {
        b[i] *= double(i) / fade;
        b[b.size() - 1 - i] *= double(i) / fade;
    }
    double m = 0;
    for (double v : b) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : b) v *= peak / m;
}

void writewav(const std::string& path, const buffer& b) {
    std::vector<std::uint8_t> d;
    d.reserve(44 + b.size() * 2);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; i++) d.push_back(std::uint8_t(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        d.push_back(std::uint8_t(v));
        d.push_back(std::uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; i++) d.push_back(std::uint8_t(t[i]));
    };
    std::uint32_t bytes = std::uint32_t(b.size() * 2);
    tag("RIFF");
    u32(36 + bytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(bytes);
    for (double v : b) {
        long s = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(std::uint16_t(std::int16_t(s)));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
    if (!out.good()) gen::die("cannot write " + path);
}

// A step: a soft wooden "tok" that is over well before the next step 50 ms later.
buffer move() {
    buffer b = silence(0.045);
    add(b, {.start = 0, .length = 0.045, .f0 = 760, .f1 = 520, .amp = 1, .attack = 0.002, .tau = 0.011,
            .release = 0.008});
    add(b, {.start = 0, .length = 0.03, .f0 = 1520, .f1 = 1040, .amp = 0.25, .attack = 0.001, .tau = 0.005,
            .release = 0.005});
    finish(b, 0.42);
    return b;
}

// A fall: a wobbling tone sliding down into the depth as the piece shrinks.
buffer fall() {
    buffer b = silence(0.85);
    add(b, {.start = 0, .length = 0.85, .f0 = 720, .f1 = 70, .amp = 1, .attack = 0.01, .tau = 0.5,
            .release = 0.15, .vibratohz = 9, .vibratodepth = 0.035, .shape = triangle});
    add(b, {.start = 0, .length = 0.85, .f0 = 1080, .f1 = 105, .amp = 0.2, .attack = 0.01, .tau = 0.3,
            .release = 0.15, .vibratohz = 9, .vibratodepth = 0.035});
    finish(b, 0.6);
    return b;
}

// A teleport: a shimmering sweep upwards with a sparkle on top.
buffer teleport() {
    buffer b = silence(0.5);
    for (int k = 0; k < 3; k++) {
        double detune = 1 + 0.012 * k;
        add(b, {.start = 0, .length = 0.42, .f0 = 260 * detune, .f1 = 1900 * detune, .amp = 0.5,
                .attack = 0.03, .tau = 0.4, .release = 0.1, .vibratohz = 28, .vibratodepth = 0.02});
    }
    for (int k = 0; k < 4; k++)
        add(b, {.start = 0.2 + 0.05 * k, .length = 0.22, .f0 = 2093.0 * std::pow(2, k / 4.0),
                .f1 = 2093.0 * std::pow(2, k / 4.0), .amp = 0.22, .attack = 0.002, .tau = 0.05,
                .release = 0.05, .bell = 0.4});
    finish(b, 0.55);
    return b;
}

// A solved level: a bright major arpeggio of bells.
buffer solved() {
    buffer b = silence(0.9);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int k = 0; k < 4; k++)
        add(b, {.start = 0.085 * k, .length = 0.9 - 0.085 * k, .f0 = notes[k], .f1 = notes[k], .amp = 1,
                .attack = 0.003, .tau = k == 3 ? 0.28 : 0.16, .release = 0.08, .bell = 0.5});
    add(b, {.start = 0.255, .length = 0.6, .f0 = 1046.5, .f1 = 1046.5, .amp = 0.35, .attack = 0.003,
            .tau = 0.25, .release = 0.1, .shape = softsquare});
    finish(b, 0.6);
    return b;
}

double swell(double u) { return std::sin(pi * u) * (1 - 0.4 * u); }

// A wormhole: a tone that whirls round and round while it sinks, in a rushing wind.
buffer wormhole() {
    buffer b = silence(1.7);
    add(b, {.start = 0, .length = 1.7, .f0 = 880, .f1 = 110, .amp = 0.8, .attack = 0.05, .tau = 1.2,
            .release = 0.3, .vibratohz = 7, .vibratodepth = 0.18});
    add(b, {.start = 0, .length = 1.7, .f0 = 1320, .f1 = 165, .amp = 0.25, .attack = 0.05, .tau = 1.0,
            .release = 0.3, .vibratohz = 7, .vibratodepth = 0.18, .shape = triangle});
    addnoise(b, 0, 1.7, 2400, 200, 6, 0.7, swell, 4711);
    finish(b, 0.6);
    return b;
}

// The clock: a short typewriter tick with a high ring, about 50 ms.
buffer tick() {
    buffer b = silence(0.05);
    add(b, {.start = 0, .length = 0.05, .f0 = 1760, .f1 = 1700, .amp = 1, .attack = 0.001, .tau = 0.012,
            .release = 0.01, .bell = 0.3});
    addnoise(b, 0, 0.006, 4000, 3000, 2, 1.2, [](double u) { return 1 - u; }, 99);
    finish(b, 0.45, 10000);
    return b;
}

// An extra life: a quick rising run of soft squares.
buffer life() {
    buffer b = silence(0.6);
    const double notes[] = {783.99, 1046.5, 1318.5, 1568.0, 2093.0};
    for (int k = 0; k < 5; k++)
        add(b, {.start = 0.06 * k, .length = k == 4 ? 0.3 : 0.1, .f0 = notes[k], .f1 = notes[k], .amp = 0.8,
                .attack = 0.002, .tau = k == 4 ? 0.12 : 0.05, .release = 0.03, .shape = softsquare});
    finish(b, 0.5);
    return b;
}

double landing(double u) { return u < 0.75 ? u / 0.75 : (1 - u) / 0.25; }

// The title's flight: a whoosh that falls in pitch as the logo comes down and lands.
buffer zoom() {
    buffer b = silence(0.8);
    addnoise(b, 0, 0.8, 3500, 350, 4, 1.0, landing, 2024);
    add(b, {.start = 0, .length = 0.8, .f0 = 1400, .f1 = 220, .amp = 0.12, .attack = 0.4, .tau = 1.0,
            .release = 0.2});
    add(b, {.start = 0.6, .length = 0.2, .f0 = 160, .f1 = 90, .amp = 0.35, .attack = 0.004, .tau = 0.06,
            .release = 0.05});
    finish(b, 0.55);
    return b;
}

// Game over: four falling notes, the last one long with a sad vibrato.
buffer gameover() {
    buffer b = silence(1.8);
    const double notes[] = {392.0, 369.99, 349.23, 329.63};
    for (int k = 0; k < 4; k++) {
        bool last = k == 3;
        note n{.start = 0.32 * k, .length = last ? 0.8 : 0.3, .f0 = notes[k], .f1 = last ? notes[k] * 0.94 : notes[k],
               .amp = 1, .attack = 0.01, .tau = last ? 0.6 : 0.25, .release = last ? 0.3 : 0.05,
               .vibratohz = last ? 5.5 : 0, .vibratodepth = 0.02, .shape = triangle};
        add(b, n);
        n.f0 *= 0.5;
        n.f1 *= 0.5;
        n.amp = 0.35;
        n.shape = softsquare;
        add(b, n);
    }
    finish(b, 0.6);
    return b;
}

// Every level done: a little fanfare ending on a ringing chord.
buffer levels() {
    buffer b = silence(2.2);
    const double run[] = {523.25, 523.25, 523.25, 659.25, 783.99, 659.25};
    const double at[] = {0, 0.12, 0.24, 0.36, 0.6, 0.84};
    const double len[] = {0.1, 0.1, 0.1, 0.22, 0.22, 0.12};
    for (int k = 0; k < 6; k++)
        add(b, {.start = at[k], .length = len[k], .f0 = run[k], .f1 = run[k], .amp = 0.7, .attack = 0.004,
                .tau = 0.2, .release = 0.03, .shape = softsquare});
    const double chord[] = {523.25, 659.25, 783.99, 1046.5};
    for (double f : chord) {
        add(b, {.start = 1.0, .length = 1.2, .f0 = f, .f1 = f, .amp = 0.45, .attack = 0.01, .tau = 0.5,
                .release = 0.3, .vibratohz = 5, .vibratodepth = 0.006, .shape = softsquare});
        add(b, {.start = 1.0, .length = 1.2, .f0 = f * 2, .f1 = f * 2, .amp = 0.25, .attack = 0.003,
                .tau = 0.3, .release = 0.3, .bell = 0.6});
    }
    finish(b, 0.62);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) gen::die("usage: gen_sounds <data folder>");
    std::string out = argv[1];
    struct item {
        const char* name;
        buffer (*make)();
    } items[] = {{"snd move.wav", move},       {"snd fall.wav", fall},   {"snd teleport.wav", teleport},
                 {"snd solved.wav", solved},   {"snd wormhole.wav", wormhole}, {"snd time.wav", tick},
                 {"snd life.wav", life},       {"snd zoom.wav", zoom},   {"snd gameover.wav", gameover},
                 {"snd levels.wav", levels}};
    for (const item& it : items) writewav(gen::joinpath(out, it.name), it.make());
    return 0;
}
