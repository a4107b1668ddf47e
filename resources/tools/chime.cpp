// Synthesises the notification chimes at build time as 16-bit PCM mono WAVE
// files, so the sounds have a source that can be read and tuned.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 44100;

struct Note
{
    double start;     // seconds from the beginning of the chime
    double frequency; // Hz
    double length;    // seconds until the note has faded out
    double gain;
};

struct Chime
{
    std::vector<Note> notes;
    double duration;
    // Relative strengths of the 1st, 2nd, 3rd and 4th harmonics: the timbre.
    double harmonics[4];
    // How fast the higher harmonics die away compared to the fundamental;
    // a bell loses its brightness before it loses its body.
    double brightnessDecay;
};

// Bright, rising major triad with the octave on top: something finished well.
const Chime endJob{{{0.00, 659.26, 0.55, 0.8}, {0.12, 783.99, 0.55, 0.8}, {0.24, 1046.50, 0.95, 1.0}},
                   1.25,
                   {1.0, 0.35, 0.12, 0.05},
                   3.0};

// Two-note "ding-dong" that asks for a hand at the ports without alarm.
const Chime removePens{{{0.00, 880.00, 0.60, 1.0}, {0.30, 659.26, 0.90, 1.0}}, 1.25, {1.0, 0.25, 0.10, 0.04}, 2.0};

// Low falling pair of fuller tones: clearly a problem, yet not harsh.
const Chime errorMessage{{{0.00, 329.63, 0.42, 1.0}, {0.28, 246.94, 0.70, 1.0}}, 1.05, {1.0, 0.45, 0.30, 0.15}, 1.2};

double envelope(double t, double length)
{
    // A raised-cosine attack avoids the click a hard onset makes, and a
    // cosine fade at the end brings the note to exactly zero.
    constexpr double attack = 0.008;
    if (t < 0.0 || t >= length)
        return 0.0;
    double gain = std::exp(-4.0 * t / length);
    if (t < attack)
        gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / attack);
    const double release = std::min(0.12, length / 3.0);
    if (t > length - release)
        gain *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (length - release)) / release);
    return gain;
}

std::vector<double> render(const Chime &chime)
{
    std::vector<double> samples(static_cast<size_t>(chime.duration * sampleRate), 0.0);
    for (const Note &note : chime.notes) {
        const size_t first = static_cast<size_t>(note.start * sampleRate);
        for (size_t i = first; i < samples.size(); ++i) {
            const double t = double(i - first) / sampleRate;
            const double base = envelope(t, note.length);
            if (base == 0.0)
                continue;
            double value = 0.0;
            for (int h = 0; h < 4; ++h) {
                const double brightness = std::exp(-chime.brightnessDecay * h * t / note.length);
                value +=
                    chime.harmonics[h] * brightness * std::sin(2.0 * std::numbers::pi * note.frequency * (h + 1) * t);
            }
            samples[i] += note.gain * base * value;
        }
    }
    return samples;
}

void putLe(std::string &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

bool writeWave(const std::string &path, const std::vector<double> &samples)
{
    double peak = 0.0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // Normalise to -3 dBFS: loud enough over a busy room, with headroom.
    const double scale = peak > 0.0 ? std::pow(10.0, -3.0 / 20.0) * 32767.0 / peak : 0.0;

    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out += "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2); // PCM
    putLe(out, 1, 2); // mono
    putLe(out, sampleRate, 4);
    putLe(out, sampleRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (double s : samples)
        putLe(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * scale))), 2);

    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s endJob|removePens|errorMessage OUTPUT.wav\n", argv[0]);
        return 2;
    }
    const Chime *chime = nullptr;
    if (std::strcmp(argv[1], "endJob") == 0)
        chime = &endJob;
    else if (std::strcmp(argv[1], "removePens") == 0)
        chime = &removePens;
    else if (std::strcmp(argv[1], "errorMessage") == 0)
        chime = &errorMessage;
    if (!chime) {
        std::fprintf(stderr, "chime: unknown chime %s\n", argv[1]);
        return 2;
    }
    if (!writeWave(argv[2], render(*chime))) {
        std::fprintf(stderr, "chime: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
