// The chime's sound device on PulseAudio: a WAV file read once, played by a
// worker thread so that it sounds on while the user-interface thread sleeps.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/posix/wav_file.hpp"
#include "ports/ports.hpp"

namespace morvik::ui {

class PulseSoundPlayer : public SoundPlayer {
 public:
  PulseSoundPlayer() = default;
  ~PulseSoundPlayer() override;
  PulseSoundPlayer(const PulseSoundPlayer&) = delete;
  PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

  // Reads the file by the name as given (relative to the current folder).
  void Open(std::string_view fileName) override;
  bool IsOpen() const override;
  // The last playing ran to its end and nothing plays now.
  bool AtEnd() const override;
  // Stops a playing and goes back to the first frame.
  void SeekToStart() override;
  // Starts from the current position and returns at once; while a playing
  // goes on this does nothing. A device that cannot play is remembered in
  // LastError(), not raised.
  void Play() override;

  bool Playing() const;
  int LastError() const;
  // Blocks until the current playing has ended (tests and shutdown).
  void WaitUntilIdle();

 private:
  void StopWorker();
  void PlayFrom(std::size_t frame);

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  WavSound sound_;
  bool open_ = false;
  bool playing_ = false;
  std::size_t position_ = 0;  // in frames
  int lastError_ = 0;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

}  // namespace morvik::ui
