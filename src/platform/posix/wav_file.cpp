/*
 * Turns a RIFF/WAVE image held in memory into a WavSound. After checking the RIFF and WAVE tags it
 * walks the chunks from offset 12, reading their little-endian sizes with Le32 and Le16. The "fmt
 * " chunk sets the sample type, channels and rate, and must come before the "data" chunk. The
 * first "data" chunk ends the walk, its bytes cut to whole frames by FrameBytes; other chunks are
 * skipped.
 */
#include "platform/posix/wav_file.hpp"

#include <algorithm>
#include <cstdint>

#include "base/errors.hpp"

namespace morvik {

namespace {

// Folds in the highest byte first, so bytes 10 00 00 00 give 16; the caller must have four bytes
// at at.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

}  // namespace

int WavSound::FrameBytes() const {
  // Times channels, so 24-bit stereo gives 3 * 2 = 6 bytes a frame.
  const int bytes = sample == Sample::U8 ? 1 : sample == Sample::S16 ? 2 : sample == Sample::S24 ? 3 : 4;
  return bytes * channels;
}

WavSound ParseWav(std::string_view image) {
  if (image.size() < 12 || image.substr(0, 4) != "RIFF" || image.substr(8, 4) != "WAVE")
    throw Exception("Not a WAVE file");
  WavSound sound;
  bool haveFormat = false;
  std::size_t at = 12;
  // The loop stops once fewer than eight header bytes remain; the break below keeps at within the
  // image, so this subtraction cannot wrap.
  while (image.size() - at >= 8) {
    const std::string_view id = image.substr(at, 4);
    const std::uint32_t size = Le32(image, at + 4);
    at += 8;
    // A chunk that claims more than is there is cut at the end of the file.
    const std::size_t available = std::min<std::size_t>(size, image.size() - at);
    const std::string_view body = image.substr(at, available);
    if (id == "fmt ") {
      if (body.size() < 16) throw Exception("Damaged WAVE format chunk");
      int format = Le16(body, 0);
      // For WAVE_FORMAT_EXTENSIBLE, the first two bytes of the sub-format at offset 24 hold the
      // real format code.
      if (format == 0xFFFE && body.size() >= 26) format = Le16(body, 24);  // extensible: sub-format
      sound.channels = Le16(body, 2);
      // The cap keeps the rate positive after the cast to int.
      sound.rate = static_cast<int>(std::min<std::uint32_t>(Le32(body, 4), 1000000));
      const int bits = Le16(body, 14);
      if (format == 1 && bits == 8) {
        sound.sample = WavSound::Sample::U8;
      } else if (format == 1 && bits == 16) {
        sound.sample = WavSound::Sample::S16;
      } else if (format == 1 && bits == 24) {
        sound.sample = WavSound::Sample::S24;
      } else if (format == 1 && bits == 32) {
        sound.sample = WavSound::Sample::S32;
      } else if (format == 3 && bits == 32) {
        sound.sample = WavSound::Sample::F32;
      } else {
        throw Exception("Unsupported WAVE sample format");
      }
      if (sound.channels < 1 || sound.channels > 8 || sound.rate < 1)
        throw Exception("Unsupported WAVE channels or rate");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) throw Exception("WAVE data before its format");
      // Channels are at least one here, so FrameBytes is never zero; 1003 bytes of 4-byte frames
      // keep 1000.
      sound.data.assign(body.substr(0, body.size() - body.size() % sound.FrameBytes()));
      return sound;
    }
    // A chunk body of 5 bytes moves at 6 bytes past the body's start.
    at += available + (available % 2);  // chunks are padded to even sizes
    if (at > image.size()) break;
  }
  throw Exception("WAVE file without data");
}

}  // namespace morvik
