// The chime's sound file: the samples of a RIFF/WAVE image, for a player that
// hands them to the sound server itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvik {

// The samples of a PCM (or 32-bit float) WAV file.
struct WavSound {
  enum class Sample { U8, S16, S24, S32, F32 };
  Sample sample = Sample::S16;
  int channels = 0;
  int rate = 0;
  std::string data;  // interleaved whole frames, little-endian
  int FrameBytes() const;
  std::size_t Frames() const { return FrameBytes() > 0 ? data.size() / FrameBytes() : 0; }
};

// Reads a RIFF/WAVE image; throws Exception when it is not one we can play.
// The result has one to eight channels, a rate of 1 to 1 000 000 frames a
// second, and samples cut to whole frames.
WavSound ParseWav(std::string_view image);

}  // namespace morvik
