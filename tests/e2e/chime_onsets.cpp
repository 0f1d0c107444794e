// chime-onsets: finds where sounds start in a raw recording (signed 16-bit
// little-endian samples, interleaved channels), as parec writes them.
// Usage: chime-onsets RATE CHANNELS FILE [--expect COUNT STEP TOLERANCE]
// Prints "onsets N" and then one line per onset: seconds from the start of
// the recording with three decimals. An onset is a 10 ms window louder than
// a tenth of the loudest window after at least 150 ms of quiet.
// With --expect it also judges the recording: exit 1 unless there are
// exactly COUNT onsets, each STEP seconds after the one before, give or take
// TOLERANCE seconds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const bool judged = argc == 8 && std::string(argv[4]) == "--expect";
  if (argc != 4 && !judged) {
    std::fprintf(stderr, "usage: chime-onsets RATE CHANNELS FILE [--expect COUNT STEP TOLERANCE]\n");
    return 2;
  }
  const int rate = std::atoi(argv[1]);
  const int channels = std::atoi(argv[2]);
  std::ifstream file(argv[3], std::ios::binary);
  // Below 100 frames a second there would be no 10 ms window to measure.
  if (rate < 100 || channels <= 0 || !file) {
    std::fprintf(stderr, "chime-onsets: bad arguments or unreadable %s\n", argv[3]);
    return 2;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(channels);
  const std::size_t windowFrames = static_cast<std::size_t>(rate) / 100;
  const std::size_t frames = bytes.size() / frameBytes;

  std::vector<double> loudness;  // RMS of each 10 ms window, all channels
  for (std::size_t start = 0; start + windowFrames <= frames; start += windowFrames) {
    double sum = 0;
    for (std::size_t frame = start; frame < start + windowFrames; ++frame) {
      for (int channel = 0; channel < channels; ++channel) {
        const std::size_t at = frame * frameBytes + 2 * static_cast<std::size_t>(channel);
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
        sum += static_cast<double>(sample) * sample;
      }
    }
    loudness.push_back(std::sqrt(sum / static_cast<double>(windowFrames * channels)));
  }
  double loudest = 0;
  for (double value : loudness) loudest = std::max(loudest, value);
  // Silence of a null sink is exact zero; a floor keeps noise from counting.
  const double threshold = std::max(loudest / 10, 100.0);
  const std::size_t quietWindows = 15;

  std::vector<double> onsets;
  std::size_t quietRun = quietWindows;
  for (std::size_t i = 0; i < loudness.size(); ++i) {
    if (loudness[i] >= threshold) {
      if (quietRun >= quietWindows) onsets.push_back(static_cast<double>(i) / 100.0);
      quietRun = 0;
    } else {
      ++quietRun;
    }
  }
  std::printf("onsets %zu\n", onsets.size());
  for (double at : onsets) std::printf("%.3f\n", at);
  if (!judged) return 0;

  const long expected = std::atol(argv[5]);
  const double step = std::atof(argv[6]);
  const double tolerance = std::atof(argv[7]);
  bool heard = static_cast<long>(onsets.size()) == expected;
  for (std::size_t i = 1; i < onsets.size(); ++i) {
    heard = heard && std::fabs(onsets[i] - onsets[i - 1] - step) <= tolerance;
  }
  if (!heard) {
    std::printf("expected %ld onsets %.3f s (+-%.3f s) apart\n", expected, step, tolerance);
  }
  return heard ? 0 : 1;
}
