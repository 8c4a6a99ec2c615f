// helix-soundgen: makes the game's sound effects from scratch and writes them as WAV files.
//
//   helix-soundgen OUT-DIR
//
// Every clip is synthesised here (sines, a soft square, filtered noise) with a fixed seed, so the
// same program always writes the same bytes.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 6.283185307179586;

using Buffer = std::vector<double>;

Buffer Silence(double seconds) { return Buffer(static_cast<std::size_t>(seconds * kRate), 0.0); }

// Adds a tone whose pitch glides from f0 to f1, shaped by a quick attack and exponential decay.
void Tone(Buffer& b, double start, double seconds, double f0, double f1, double amp, double decay,
          double harmonics = 0.0) {
  double phase = 0;
  auto first = static_cast<std::size_t>(start * kRate);
  auto count = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = f0 + (f1 - f0) * (t / seconds);
    phase += kTau * f / kRate;
    double env = std::min(1.0, t / 0.004) * std::exp(-t * decay);
    double v = std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.5 * std::sin(3 * phase);
    b[first + i] += amp * env * v;
  }
}

// Noise through a band-pass whose centre sweeps from c0 to c1: the rush of air past the ball.
void Whoosh(Buffer& b, double seconds, double c0, double c1) {
  std::uint32_t state = 0x12345678u;
  double low = 0, band = 0;
  auto count = static_cast<std::size_t>(seconds * kRate);
  for (std::size_t i = 0; i < count && i < b.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    double noise = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
    double t = static_cast<double>(i) / static_cast<double>(count);
    double centre = c0 + (c1 - c0) * t;
    double f = 2 * std::sin(kTau / 2 * centre / kRate);
    low += f * band;
    double high = noise - low - 0.6 * band;
    band += f * high;
    double env = std::sin(3.14159265 * t);
    b[i] += 0.9 * band * env * env;
  }
}

// A soft note for a loop: a slow swell and a long fade, its tail wrapping round to the loop's
// start so that the seam cannot be heard.
void LoopNote(Buffer& b, int rate, double start, double seconds, double f, double amp,
              double attack) {
  auto first = static_cast<std::size_t>(start * rate);
  auto count = static_cast<std::size_t>(seconds * rate);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / rate;
    phase += kTau * f / rate;
    double env = std::min(1.0, t / attack) * std::pow(1.0 - t / seconds, 2.0);
    double v = std::sin(phase) + 0.12 * std::sin(2 * phase);
    b[(first + i) % b.size()] += amp * env * v;
  }
}

engine::AudioClipData Finish(const std::string& name, Buffer b, int rate = kRate,
                             bool fadeOut = true) {
  double peak = 0;
  for (double v : b) peak = std::max(peak, std::fabs(v));
  double gain = peak > 0 ? 0.85 / peak : 0;
  engine::AudioClipData clip;
  clip.name = name;
  clip.sampleRate = rate;
  clip.samples.reserve(b.size());
  std::size_t fade = fadeOut ? std::min<std::size_t>(b.size(), 64) : 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    double v = b[i] * gain;
    if (fade > 0 && i + fade >= b.size())
      v *= static_cast<double>(b.size() - i) / static_cast<double>(fade);
    clip.samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767)));
  }
  return clip;
}

std::vector<engine::AudioClipData> MakeAll() {
  std::vector<engine::AudioClipData> out;
  {  // a rubbery pop: a falling sine with a touch of body
    Buffer b = Silence(0.16);
    Tone(b, 0, 0.16, 620, 260, 1.0, 28, 0.25);
    Tone(b, 0, 0.03, 1800, 900, 0.25, 120);
    out.push_back(Finish("bounce", b));
  }
  {  // three falling minor notes, the last one long
    Buffer b = Silence(1.0);
    double notes[] = {392.0, 311.13, 261.63};
    for (int i = 0; i < 3; ++i)
      Tone(b, 0.16 * i, i == 2 ? 0.8 : 0.2, notes[i], notes[i] * (i == 2 ? 0.94 : 1.0), 0.8, i == 2 ? 3.5 : 9, 0.45);
    out.push_back(Finish("game over", b));
  }
  {  // the level-complete jingle: a quick rising run, a held major chord with a bell on top
    Buffer b = Silence(1.2);
    const double run[] = {392.00, 523.25, 659.25, 783.99};  // G4 C5 E5 G5
    for (int i = 0; i < 4; ++i) {
      Tone(b, 0.085 * i, 0.16, run[i], run[i], 0.55, 14, 0.3);
      Tone(b, 0.085 * i, 0.08, run[i] * 2.76, run[i] * 2.76, 0.08, 30);
    }
    const double chord[] = {523.25, 659.25, 783.99, 1046.50};  // C5 E5 G5 C6
    for (double f : chord) Tone(b, 0.36, 0.84, f, f, 0.42, 3.4, 0.18);
    Tone(b, 0.36, 0.6, 2093.0, 2093.0, 0.12, 6);  // the bell
    Tone(b, 0.36, 0.5, 130.81, 130.81, 0.35, 5, 0.4);  // a soft low C under it
    out.push_back(Finish("win level", b));
  }
  {  // air rushing past
    Buffer b = Silence(0.34);
    Whoosh(b, 0.34, 500, 2400);
    out.push_back(Finish("whoosh", b));
  }
  {  // a soft tick for buttons
    Buffer b = Silence(0.05);
    Tone(b, 0, 0.05, 1400, 1100, 1.0, 90);
    out.push_back(Finish("click", b));
  }
  {  // the screens' music: eight seconds of soft chords and a slow arpeggio, looping seamlessly
    constexpr int kMusicRate = 11025;
    Buffer b(static_cast<std::size_t>(8.0 * kMusicRate), 0.0);
    const double chords[4][3] = {{261.63, 329.63, 392.00},   // C
                                 {220.00, 261.63, 329.63},   // A minor
                                 {174.61, 220.00, 261.63},   // F
                                 {196.00, 246.94, 293.66}};  // G
    for (int c = 0; c < 4; ++c) {
      for (double f : chords[c]) LoopNote(b, kMusicRate, 2.0 * c, 2.6, f * 0.5, 0.22, 0.5);
      const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
      for (int k = 0; k < 8; ++k)
        LoopNote(b, kMusicRate, 2.0 * c + 0.25 * k, 0.9, chords[c][pattern[k]] * 2.0, 0.12, 0.01);
    }
    out.push_back(Finish("music", b, kMusicRate, false));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: helix-soundgen OUT-DIR\n";
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const auto& clip : MakeAll()) {
    std::string file = clip.name;
    for (char& c : file)
      if (c == ' ') c = '_';
    std::filesystem::path path = dir / (file + ".wav");
    std::ofstream out(path, std::ios::binary);
    std::string bytes = engine::EncodeWav(clip);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "helix-soundgen: cannot write " << path << "\n";
      return 1;
    }
    std::cout << path.string() << " " << clip.samples.size() << " samples\n";
  }
  return 0;
}
