// Writes the game's four sound effects as RIFF/WAVE files into the folder it is given:
//   make_sounds assets/sounds
// Every sample is computed with plain arithmetic (no library sine or exponential), so a run
// gives the same bytes on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 22050;  // samples per second
constexpr int BytesPerSample = 2;
constexpr double FullScale = 32767.0;
constexpr double Pi = 3.14159265358979323846;

// The sample counts of the four sounds, in bytes of sample data.
constexpr size_t PickUpBytes = 4688;
constexpr size_t PutDownBytes = 7592;
constexpr size_t TowerFinishedBytes = 218624;
constexpr size_t AboutOpenedBytes = 73984;

using Samples = std::vector<double>;

double Seconds(double s) { return s * Rate; }

// sin(2 pi cycles), by a Taylor series on a quarter turn.
double Sine(double cycles) {
    double x = cycles - std::floor(cycles + 0.5);  // now in [-1/2, 1/2)
    if (x > 0.25) x = 0.5 - x;
    if (x < -0.25) x = -0.5 - x;
    const double t = 2 * Pi * x, t2 = t * t;
    double term = t, sum = t;
    for (int k = 1; k <= 6; ++k) {
        term *= -t2 / ((2 * k) * (2 * k + 1));
        sum += term;
    }
    return sum;
}

// The frequency of a note in semitones from A4 (440 Hz), by repeated semitone steps.
double Note(int semitonesFromA4) {
    constexpr double A4 = 440.0, Semitone = 1.0594630943592953;
    double f = A4;
    for (int i = 0; i < semitonesFromA4; ++i) f *= Semitone;
    for (int i = 0; i > semitonesFromA4; --i) f /= Semitone;
    return f;
}

// Named notes, in semitones from A4.
constexpr int G2 = -26, C3 = -21, F2 = -28, C5 = 3, E5 = 7, G5 = 10, A5 = 12, B5 = 14, C6 = 15,
              D6 = 17, E6 = 19;

// A decaying partial: a sine of linearly gliding frequency, a short linear attack, an
// exponential decay (one multiplication a sample) and a linear release after `length`.
struct Partial {
    double start = 0, length = 0;  // seconds
    double from = 0, to = 0;       // Hz at the start and at the end of `length`
    double level = 0;
    double decay = 1;              // time constant, seconds
    double attack = 0.004, release = 0.03;
};

void Add(Samples& out, const Partial& p) {
    const size_t first = static_cast<size_t>(Seconds(p.start));
    const double length = Seconds(p.length), attack = Seconds(p.attack), release = Seconds(p.release);
    const double factor = 1.0 - 1.0 / Seconds(p.decay);
    double phase = 0, envelope = p.level;
    for (size_t n = 0; first + n < out.size() && n < length + release; ++n) {
        const double frac = n < length ? n / length : 1.0;
        double gain = envelope;
        if (n < attack) gain *= n / attack;
        if (n >= length) gain *= 1.0 - (n - length) / release;
        out[first + n] += gain * Sine(phase);
        phase += (p.from + (p.to - p.from) * frac) / Rate;
        envelope *= factor;
    }
}

// A plucked, slightly bright note: the fundamental and three harmonics that die faster.
void Pluck(Samples& out, double start, double length, double hz, double level, double decay) {
    constexpr double Harmonics[] = {1, 0.45, 0.2, 0.08};
    for (int h = 0; h < 4; ++h)
        Add(out, {start, length, hz * (h + 1), hz * (h + 1), level * Harmonics[h], decay / (1 + h)});
}

// A small bell: partials at a bell's ratios, the high ones fading first.
void Bell(Samples& out, double start, double hz, double level, double decay, double length) {
    constexpr double Ratios[] = {1, 2, 2.76, 5.4}, Levels[] = {1, 0.4, 0.2, 0.08};
    for (int i = 0; i < 4; ++i)
        Add(out, {start, length, hz * Ratios[i], hz * Ratios[i], level * Levels[i], decay / (1 + i),
                  0.002});
}

// Fades the last `seconds` to silence, so no sound ends in a click.
void FadeOut(Samples& out, double seconds) {
    const size_t fade = static_cast<size_t>(Seconds(seconds));
    for (size_t i = 0; i < fade && i < out.size(); ++i) out[out.size() - 1 - i] *= double(i) / fade;
}

// A lifted disc: a quick rising blip.
Samples PickUp() {
    Samples out(PickUpBytes / BytesPerSample);
    Add(out, {0, 0.09, 520, 1040, 1.0, 0.035, 0.003, 0.015});
    Add(out, {0, 0.09, 1040, 2080, 0.3, 0.02, 0.003, 0.015});
    FadeOut(out, 0.01);
    return out;
}

// A disc set down: a short click of noise on a low, falling knock.
Samples PutDown() {
    Samples out(PutDownBytes / BytesPerSample);
    constexpr uint32_t NoiseSeed = 0x2545F491;
    constexpr double HalfRange = 2147483648.0;  // 2^31: maps the noise to [-1, 1)
    uint32_t seed = NoiseSeed;
    double smooth = 0, envelope = 0.9;
    const double factor = 1.0 - 1.0 / Seconds(0.0015);
    for (size_t n = 0; n < static_cast<size_t>(Seconds(0.006)); ++n) {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;  // xorshift noise
        const double white = seed / HalfRange - 1.0;
        smooth += 0.5 * (white - smooth);  // soften the click a little
        out[n] += envelope * smooth;
        envelope *= factor;
    }
    Add(out, {0, 0.15, 260, 140, 0.8, 0.045, 0.001, 0.02});
    Add(out, {0, 0.03, 900, 800, 0.3, 0.008, 0.001, 0.01});
    FadeOut(out, 0.01);
    return out;
}

// A finished tower: a little fanfare in C over a bass, ending on a ringing chord.
Samples TowerFinished() {
    Samples out(TowerFinishedBytes / BytesPerSample);
    constexpr double Beat = 0.16;
    struct Step { double at, beats; int note; };
    constexpr Step Melody[] = {{0, 1, C5},  {1, 1, E5},  {2, 1, G5},   {3, 3, C6},
                               {6, 1, G5},  {7, 4, C6},  {12, 1, A5},  {13, 1, B5},
                               {14, 1, C6}, {15, 2, D6}, {17, 1, B5},  {18, 1, G5}};
    for (const Step& s : Melody) Pluck(out, s.at * Beat, s.beats * Beat, Note(s.note), 0.5, 0.35);
    constexpr Step Bass[] = {{0, 6, C3}, {6, 6, G2}, {12, 3, F2}, {15, 4, G2}};
    for (const Step& s : Bass) Pluck(out, s.at * Beat, s.beats * Beat, Note(s.note), 0.45, 0.6);

    constexpr double ChordAt = 19 * Beat, ChordLength = 1.85;
    for (int note : {C3, C5, E5, G5, C6}) Pluck(out, ChordAt, ChordLength, Note(note), 0.35, 0.9);
    Bell(out, ChordAt, Note(E6), 0.25, 1.0, ChordLength);
    FadeOut(out, 0.3);
    return out;
}

// The About window opening: three friendly bell tones rising.
Samples AboutOpened() {
    Samples out(AboutOpenedBytes / BytesPerSample);
    Bell(out, 0.00, Note(G5), 0.6, 0.5, 1.6);
    Bell(out, 0.14, Note(C6), 0.6, 0.5, 1.5);
    Bell(out, 0.28, Note(E6), 0.6, 0.5, 1.4);
    FadeOut(out, 0.2);
    return out;
}

void Put16(std::string& bytes, uint16_t v) {
    bytes += char(v & 0xFF);
    bytes += char(v >> 8);
}

void Put32(std::string& bytes, uint32_t v) {
    Put16(bytes, uint16_t(v & 0xFFFF));
    Put16(bytes, uint16_t(v >> 16));
}

// The image: a 44-byte header (PCM, mono, 16-bit) and the samples scaled to `peak`.
std::string WaveFile(const Samples& samples, double peak) {
    constexpr uint32_t HeaderRest = 36, FmtSize = 16;
    constexpr uint16_t Pcm = 1, Mono = 1, Bits = 16;
    double loudest = 0;
    for (double s : samples) loudest = std::max(loudest, std::fabs(s));
    const double scale = peak * FullScale / loudest;

    const uint32_t dataBytes = uint32_t(samples.size() * BytesPerSample);
    std::string bytes = "RIFF";
    Put32(bytes, HeaderRest + dataBytes);
    bytes += "WAVEfmt ";
    Put32(bytes, FmtSize);
    Put16(bytes, Pcm);
    Put16(bytes, Mono);
    Put32(bytes, Rate);
    Put32(bytes, Rate * BytesPerSample);
    Put16(bytes, BytesPerSample);
    Put16(bytes, Bits);
    bytes += "data";
    Put32(bytes, dataBytes);
    for (double s : samples) {
        const long v = std::lround(std::clamp(s * scale, -FullScale, FullScale));
        Put16(bytes, uint16_t(int16_t(v)));
    }
    return bytes;
}

bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    if (file.flush()) return true;
    std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <folder for the .wav files>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const bool ok = Write(folder / "pick_up.wav", WaveFile(PickUp(), 0.5)) &&
                    Write(folder / "put_down.wav", WaveFile(PutDown(), 0.6)) &&
                    Write(folder / "tower_finished.wav", WaveFile(TowerFinished(), 0.7)) &&
                    Write(folder / "about_opened.wav", WaveFile(AboutOpened(), 0.6));
    return ok ? 0 : 1;
}
