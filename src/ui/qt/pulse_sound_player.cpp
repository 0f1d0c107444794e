#include "ui/qt/pulse_sound_player.hpp"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QLibrary>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/errors.hpp"

namespace morvik::ui {

namespace {

std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

pa_sample_format_t PulseFormat(WavSound::Sample sample) {
  switch (sample) {
    case WavSound::Sample::U8:
      return PA_SAMPLE_U8;
    case WavSound::Sample::S16:
      return PA_SAMPLE_S16LE;
    case WavSound::Sample::S24:
      return PA_SAMPLE_S24LE;
    case WavSound::Sample::S32:
      return PA_SAMPLE_S32LE;
    case WavSound::Sample::F32:
      return PA_SAMPLE_FLOAT32LE;
  }
  return PA_SAMPLE_INVALID;
}

// The PulseAudio client library, loaded by the first playing: linked into the
// program it and its dependencies cost every start-up the loader's time,
// while only a chime needs it.
struct PulseSimple {
  decltype(&pa_simple_new) New = nullptr;
  decltype(&pa_simple_write) Write = nullptr;
  decltype(&pa_simple_drain) Drain = nullptr;
  decltype(&pa_simple_flush) Flush = nullptr;
  decltype(&pa_simple_free) Free = nullptr;
  bool Loaded() const { return New && Write && Drain && Flush && Free; }
};

const PulseSimple& LoadPulseSimple() {
  static PulseSimple functions;
  static std::once_flag once;
  std::call_once(once, [] {
    // Never unloaded: the library keeps threads and atexit handlers of its own.
    static QLibrary library(QStringLiteral("pulse-simple"), 0);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!library.load()) return;
    PulseSimple found;
    found.New = reinterpret_cast<decltype(found.New)>(library.resolve("pa_simple_new"));
    found.Write = reinterpret_cast<decltype(found.Write)>(library.resolve("pa_simple_write"));
    found.Drain = reinterpret_cast<decltype(found.Drain)>(library.resolve("pa_simple_drain"));
    found.Flush = reinterpret_cast<decltype(found.Flush)>(library.resolve("pa_simple_flush"));
    found.Free = reinterpret_cast<decltype(found.Free)>(library.resolve("pa_simple_free"));
    if (found.Loaded()) functions = found;
  });
  return functions;
}

}  // namespace

int WavSound::FrameBytes() const {
  const int bytes = sample == Sample::U8 ? 1 : sample == Sample::S16 ? 2 : sample == Sample::S24 ? 3 : 4;
  return bytes * channels;
}

WavSound ParseWav(std::string_view image) {
  if (image.size() < 12 || image.substr(0, 4) != "RIFF" || image.substr(8, 4) != "WAVE")
    throw Exception("Not a WAVE file");
  WavSound sound;
  bool haveFormat = false;
  std::size_t at = 12;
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
      if (format == 0xFFFE && body.size() >= 26) format = Le16(body, 24);  // extensible: sub-format
      sound.channels = Le16(body, 2);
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
      sound.data.assign(body.substr(0, body.size() - body.size() % sound.FrameBytes()));
      return sound;
    }
    at += available + (available % 2);  // chunks are padded to even sizes
    if (at > image.size()) break;
  }
  throw Exception("WAVE file without data");
}

PulseSoundPlayer::~PulseSoundPlayer() { StopWorker(); }

void PulseSoundPlayer::Open(std::string_view fileName) {
  StopWorker();
  {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  std::ifstream file{std::string(fileName), std::ios::binary};
  if (!file) throw Exception("Cannot open " + std::string(fileName));
  const std::string image{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  WavSound sound = ParseWav(image);
  std::lock_guard lock(mutex_);
  sound_ = std::move(sound);
  position_ = 0;
  lastError_ = 0;
  open_ = true;
}

bool PulseSoundPlayer::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

bool PulseSoundPlayer::AtEnd() const {
  std::lock_guard lock(mutex_);
  return open_ && !playing_ && position_ == sound_.Frames();
}

void PulseSoundPlayer::SeekToStart() {
  StopWorker();
  std::lock_guard lock(mutex_);
  position_ = 0;
}

bool PulseSoundPlayer::Playing() const {
  std::lock_guard lock(mutex_);
  return playing_;
}

int PulseSoundPlayer::LastError() const {
  std::lock_guard lock(mutex_);
  return lastError_;
}

void PulseSoundPlayer::WaitUntilIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !playing_; });
}

void PulseSoundPlayer::Play() {
  std::size_t from = 0;
  {
    std::lock_guard lock(mutex_);
    if (!open_ || playing_ || position_ >= sound_.Frames()) return;
    from = position_;
    playing_ = true;
  }
  if (worker_.joinable()) worker_.join();  // the last one has finished
  stop_ = false;
  worker_ = std::thread([this, from] { PlayFrom(from); });
}

void PulseSoundPlayer::StopWorker() {
  stop_ = true;
  if (worker_.joinable()) worker_.join();
  stop_ = false;
}

void PulseSoundPlayer::PlayFrom(std::size_t frame) {
  // The sound is only read here; Open and SeekToStart join this thread first.
  const WavSound& sound = sound_;
  pa_sample_spec spec{};
  spec.format = PulseFormat(sound.sample);
  spec.rate = static_cast<std::uint32_t>(sound.rate);
  spec.channels = static_cast<std::uint8_t>(sound.channels);
  const std::size_t frameBytes = static_cast<std::size_t>(sound.FrameBytes());
  // A short buffer keeps the position close to what is heard.
  const std::size_t chunkFrames = std::max<std::size_t>(1, static_cast<std::size_t>(sound.rate) / 20);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = static_cast<std::uint32_t>(chunkFrames * frameBytes * 2);
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);

  const PulseSimple& pulse = LoadPulseSimple();
  int error = PA_ERR_NOTSUPPORTED;  // no PulseAudio client library here
  pa_simple* stream = pulse.Loaded() ? pulse.New(nullptr, "Morvik", PA_STREAM_PLAYBACK, nullptr, "ding",
                                                 &spec, nullptr, &attr, &error)
                                     : nullptr;
  bool finished = false;
  if (stream != nullptr) {
    const std::size_t frames = sound.Frames();
    while (frame < frames && !stop_) {
      const std::size_t count = std::min(chunkFrames, frames - frame);
      if (pulse.Write(stream, sound.data.data() + frame * frameBytes, count * frameBytes, &error) < 0) break;
      frame += count;
      std::lock_guard lock(mutex_);
      position_ = frame;
    }
    if (stop_) {
      pulse.Flush(stream, nullptr);
    } else if (frame == frames && pulse.Drain(stream, &error) >= 0) {
      finished = true;
    }
    pulse.Free(stream);
  }
  std::lock_guard lock(mutex_);
  if (!finished && !stop_) lastError_ = error;
  playing_ = false;
  idle_.notify_all();
}

}  // namespace morvik::ui
