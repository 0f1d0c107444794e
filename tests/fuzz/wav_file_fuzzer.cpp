// Arbitrary bytes as the chime file: the header parser either refuses them
// with the client's own error or gives a sound the player can hand over as
// it is, whole frames of a format the sound server takes.
#include <cstdint>
#include <string_view>

#include "base/errors.hpp"
#include "platform/posix/wav_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  try {
    const morvik::WavSound sound = morvik::ParseWav(image);
    const bool playable = sound.channels >= 1 && sound.channels <= 8 && sound.rate >= 1 &&
                          sound.rate <= 1'000'000 && sound.data.size() <= size &&
                          sound.data.size() % static_cast<std::size_t>(sound.FrameBytes()) == 0;
    if (!playable) __builtin_trap();
  } catch (const morvik::Exception&) {
  }
  return 0;
}
