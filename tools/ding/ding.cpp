// morvik-ding: writes the arrival chime, a short bell-like "ding", as a WAV
// file (16-bit mono PCM), so that the client's sound file is made here and
// not taken from anywhere else.
// Usage: morvik-ding [FILE]   (default: ding.wav in the current folder)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
// Well under one second: the client restarts the chime once a second and
// each start should be heard from its beginning.
constexpr double kSeconds = 0.35;

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::vector<std::int16_t> Chime() {
  const int frames = static_cast<int>(kSeconds * kRate);
  std::vector<std::int16_t> samples(frames);
  // A struck bell: a fundamental with two inharmonic partials, a sharp
  // attack and an exponential decay, faded to silence at the very end.
  const double partials[][2] = {{1318.5, 0.6}, {2637.0, 0.25}, {3950.0, 0.1}};
  for (int i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, t / 0.004);
    const double fadeOut = std::min(1.0, (kSeconds - t) / 0.02);
    double value = 0;
    for (const auto& [frequency, weight] : partials) {
      value += weight * std::sin(2 * std::numbers::pi * frequency * t) * std::exp(-t * frequency / 250.0);
    }
    samples[i] = static_cast<std::int16_t>(std::lround(value * attack * fadeOut * 26000));
  }
  return samples;
}

std::string WavImage(const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);         // fmt chunk size
  PutLittleEndian(out, 1, 2);          // PCM
  PutLittleEndian(out, 1, 2);          // mono
  PutLittleEndian(out, kRate, 4);      // frames per second
  PutLittleEndian(out, kRate * 2, 4);  // bytes per second
  PutLittleEndian(out, 2, 2);          // bytes per frame
  PutLittleEndian(out, 16, 2);         // bits per sample
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  for (std::int16_t sample : samples) PutLittleEndian(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 || (argc == 2 && std::string(argv[1]) == "--help")) {
    std::fprintf(stderr, "usage: morvik-ding [FILE]   writes the chime (default ding.wav)\n");
    return 2;
  }
  const std::string path = argc == 2 ? argv[1] : "ding.wav";
  const std::string image = WavImage(Chime());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(image.data(), static_cast<std::streamsize>(image.size()));
  file.close();
  if (!file) {
    std::fprintf(stderr, "morvik-ding: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
