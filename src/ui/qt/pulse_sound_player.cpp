/*
 * Plays an opened WAV image on a worker thread through the PulseAudio simple API, which is loaded
 * at run time on the first playing. Open and SeekToStart stop and join the worker before touching
 * the sound. Play hands the worker the current frame and sets playing_. The worker writes the
 * sound in short chunks, advances position_ under the mutex after each one, and on exit records
 * any failure, clears playing_ and wakes WaitUntilIdle. The worker stops between chunks when stop_
 * is set.
 */
#include "ui/qt/pulse_sound_player.hpp"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QLibrary>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>

#include "base/errors.hpp"

namespace morvik::ui {

namespace {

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
  // A value outside the enumeration falls through to the invalid format.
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
  // True only when all five functions were resolved.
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
    // A library that lacks any one function leaves every pointer null, so callers never see half a
    // set.
    if (found.Loaded()) functions = found;
  });
  return functions;
}

}  // namespace

PulseSoundPlayer::~PulseSoundPlayer() { StopWorker(); }

void PulseSoundPlayer::Open(std::string_view fileName) {
  // The worker must be joined before sound_ is replaced, because it reads sound_ without the lock.
  StopWorker();
  {
    std::lock_guard lock(mutex_);
    // If the file or ParseWav throws, the player stays closed.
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
    // A sound that has played to its end has position_ equal to Frames, so Play does nothing until
    // SeekToStart or Open.
    if (!open_ || playing_ || position_ >= sound_.Frames()) return;
    from = position_;
    playing_ = true;
  }
  // The last worker has already cleared playing_ but may still be joinable; assigning a new thread
  // to a joinable std::thread would call std::terminate.
  if (worker_.joinable()) worker_.join();  // the last one has finished
  stop_ = false;
  worker_ = std::thread([this, from] { PlayFrom(from); });
}

void PulseSoundPlayer::StopWorker() {
  // The worker sees the flag between chunks and flushes; the flag is cleared only after the join,
  // so the worker always sees it.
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
  // Two chunks are targeted: 16-bit stereo at 44100 Hz has 4-byte frames, so 2205 × 4 × 2 = 17640
  // bytes. A value of -1 leaves the field to the server's default.
  attr.tlength = static_cast<std::uint32_t>(chunkFrames * frameBytes * 2);
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);

  const PulseSimple& pulse = LoadPulseSimple();
  // This value stays in place when the library is absent, so LastError reports it.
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
    // A stopped playing drops the queued audio instead of waiting for it to be heard.
    if (stop_) {
      pulse.Flush(stream, nullptr);
    } else if (frame == frames && pulse.Drain(stream, &error) >= 0) {
      finished = true;
    }
    pulse.Free(stream);
  }
  std::lock_guard lock(mutex_);
  // A stopped playing or one that drained to its end leaves lastError_ unchanged.
  if (!finished && !stop_) lastError_ = error;
  playing_ = false;
  // Wakes WaitUntilIdle.
  idle_.notify_all();
}

}  // namespace morvik::ui
