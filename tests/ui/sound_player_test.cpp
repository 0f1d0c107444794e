/*
 * Builds RIFF/WAVE images in memory byte by byte and checks that ParseWav reads sample type,
 * channels, rate and frame count from them and throws on images it cannot play. The
 * PulseSoundPlayer tests each run with a temporary folder as the current directory, since the
 * player opens its file by the bare name. They cover opening, a missing sound server, playing to
 * the end, and the interface thread seeking, reopening or destroying the player while its worker
 * plays. The test that must reach the end of a sound skips itself when playing reports an error.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "base/errors.hpp"
#include "platform/posix/wav_file.hpp"
#include "ui/qt/pulse_sound_player.hpp"

namespace morvik::ui {
namespace {

// Writes the low `bytes` bytes of value least significant first, as RIFF stores integers; for
// example Le(22050, 4) gives 0x22 0x56 0x00 0x00.
std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A chunk is its four-letter id, the body length in 4 bytes, the body, and a zero pad byte when
// the length is odd; the length excludes the pad, so "LIST" with "abc" takes 4 + 4 + 3 + 1 = 12
// bytes.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le(static_cast<std::uint32_t>(body.size()), 4) + body +
         (body.size() % 2 ? std::string(1, '\0') : "");
}

// Block align is bytes per frame and byte rate is rate times that: stereo 8-bit at 8000 gives a
// block of 2 and a byte rate of 16000.
std::string Format(int format, int channels, int rate, int bits) {
  const int block = channels * bits / 8;
  return Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2);
}

// The RIFF size counts the "WAVE" tag and all chunks, but not the 8-byte RIFF header itself.
std::string Wave(const std::string& chunks) {
  return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST(ParseWav, ReadsTheFormatsAChimeComesIn) {
  const WavSound mono16 =
      ParseWav(Wave(Chunk("fmt ", Format(1, 1, 22050, 16)) + Chunk("data", std::string(8, 'x'))));
  EXPECT_EQ(mono16.sample, WavSound::Sample::S16);
  EXPECT_EQ(mono16.channels, 1);
  EXPECT_EQ(mono16.rate, 22050);
  // 8 bytes of 16-bit mono samples make 4 frames.
  EXPECT_EQ(mono16.Frames(), 4u);

  // Other chunks before the samples are passed over, odd ones with their pad byte.
  const WavSound stereo8 = ParseWav(
      Wave(Chunk("LIST", "abc") + Chunk("fmt ", Format(1, 2, 8000, 8)) + Chunk("data", std::string(5, 'x'))));
  EXPECT_EQ(stereo8.sample, WavSound::Sample::U8);
  EXPECT_EQ(stereo8.Frames(), 2u);  // a partial frame at the end is dropped

  // Extensible layout: cbSize 22, 24 valid bits, a channel mask, then a 16-byte sub-format whose
  // first two bytes hold 1 and whose other 14 bytes are zero.
  std::string extensible = Format(0xFFFE, 1, 44100, 24) + Le(22, 2) + Le(24, 2) + Le(4, 4) + Le(1, 2);
  extensible += std::string(14, '\0');
  EXPECT_EQ(ParseWav(Wave(Chunk("fmt ", extensible) + Chunk("data", "abcdef"))).sample,
            WavSound::Sample::S24);
  // Format tag 3, IEEE float, with 32 bits.
  EXPECT_EQ(ParseWav(Wave(Chunk("fmt ", Format(3, 1, 8000, 32)) + Chunk("data", "abcd"))).sample,
            WavSound::Sample::F32);
}

TEST(ParseWav, DataCutShortByTheEndOfTheFileIsPlayedAsFarAsItGoes) {
  // The data header claims 1000 bytes but only 6 follow; at 2 bytes a frame they give 3 frames.
  std::string image = Wave(Chunk("fmt ", Format(1, 1, 8000, 16)) + "data" + Le(1000, 4) + "abcdef");
  EXPECT_EQ(ParseWav(image).Frames(), 3u);
}

TEST(ParseWav, RefusesWhatItCannotPlay) {
  const std::string fmt = Chunk("fmt ", Format(1, 1, 8000, 16));
  // The first two images are empty and one whose form type is not WAVE; the other cases are named
  // beside them.
  const std::string bad[] = {
      "",
      "RIFF....WAVX",
      Wave(fmt),                                                          // no samples
      Wave(Chunk("data", "abcd") + fmt),                                  // samples before their format
      Wave(Chunk("fmt ", "short") + Chunk("data", "ab")),                 // damaged format
      Wave(Chunk("fmt ", Format(2, 1, 8000, 4)) + Chunk("data", "ab")),   // ADPCM
      Wave(Chunk("fmt ", Format(1, 0, 8000, 16)) + Chunk("data", "ab")),  // no channel
      Wave(Chunk("fmt ", Format(1, 1, 0, 16)) + Chunk("data", "ab")),     // no rate
      Wave("fmt " + Le(0xFFFFFFFF, 4)),                                   // a chunk larger than the file
  };
  // The image size in a failure message tells which case did not throw.
  for (const std::string& image : bad) EXPECT_THROW(ParseWav(image), Exception) << image.size();
}

// The folder name holds only the pid, so it is shared by the tests of one process in turn; the
// destructor removes it so each test starts with it empty.
class PulseSoundPlayerTest : public ::testing::Test {
 protected:
  PulseSoundPlayerTest() {
    folder = std::filesystem::temp_directory_path() / ("morvik-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    previous = std::filesystem::current_path();
    // Changing the current directory makes the test's ding.wav the file the player finds by its
    // bare name.
    std::filesystem::current_path(folder);
  }
  ~PulseSoundPlayerTest() override {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder, previous;
};

TEST_F(PulseSoundPlayerTest, OpensItsFileByTheBareNameInTheCurrentFolder) {
  PulseSoundPlayer player;
  // Before the file exists Open throws and leaves the player closed.
  EXPECT_THROW(player.Open("ding.wav"), Exception);
  EXPECT_FALSE(player.IsOpen());
  std::ofstream("ding.wav", std::ios::binary)
      << Wave(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", std::string(1600, '\0')));
  player.Open("ding.wav");
  EXPECT_TRUE(player.IsOpen());
  EXPECT_FALSE(player.AtEnd());
}

TEST_F(PulseSoundPlayerTest, WithoutASoundServerPlayingFailsQuietly) {
  std::ofstream("ding.wav", std::ios::binary)
      << Wave(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", std::string(1600, '\0')));
  // The old value is copied out, because setenv may overwrite the storage getenv returned.
  const char* previousServer = std::getenv("PULSE_SERVER");
  const std::string saved = previousServer != nullptr ? previousServer : "";
  ::setenv("PULSE_SERVER", ("unix:" + (folder / "no-server").string()).c_str(), 1);
  PulseSoundPlayer player;
  player.Open("ding.wav");
  // Play itself does not throw; the failure shows in LastError once the worker is idle.
  EXPECT_NO_THROW(player.Play());
  player.WaitUntilIdle();
  EXPECT_NE(player.LastError(), 0);
  EXPECT_FALSE(player.AtEnd());  // nothing was played, the next start tries again
  player.SeekToStart();
  EXPECT_NO_THROW(player.Play());
  player.WaitUntilIdle();
  // Restores the environment for later tests.
  if (previousServer != nullptr) {
    ::setenv("PULSE_SERVER", saved.c_str(), 1);
  } else {
    ::unsetenv("PULSE_SERVER");
  }
}

// Silence at 8000 frames a second, 16-bit mono.
std::string Silence(std::chrono::milliseconds length) {
  // 16-bit mono at 8000 frames a second is 16 bytes per millisecond, so 100 ms is 1600 bytes.
  return Wave(Chunk("fmt ", Format(1, 1, 8000, 16)) +
              Chunk("data", std::string(static_cast<std::size_t>(length.count()) * 16, '\0')));
}

TEST_F(PulseSoundPlayerTest, ASoundThatPlaysRunsToItsEndAndIsNotStartedAgain) {
  std::ofstream("ding.wav", std::ios::binary) << Silence(std::chrono::milliseconds(100));
  PulseSoundPlayer player;
  player.Open("ding.wav");
  player.Play();
  player.WaitUntilIdle();
  if (player.LastError() != 0) GTEST_SKIP() << "no sound server here";
  EXPECT_TRUE(player.AtEnd());
  // A sound at its end is not started again by Play; only SeekToStart makes it playable again.
  player.Play();
  EXPECT_FALSE(player.Playing());
  player.SeekToStart();
  EXPECT_FALSE(player.AtEnd());
}

// For a while, asks what the chime asks before each start, as the worker
// moves the position on.
void WatchPlaying(const PulseSoundPlayer& player, std::chrono::milliseconds span) {
  // Checks AtEnd about once a millisecond until the span is over.
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    EXPECT_FALSE(player.AtEnd());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// What the interface thread may do while the worker plays: the worker must be
// stopped and joined before the position or the samples change under it.
TEST_F(PulseSoundPlayerTest, SeekReopenAndDestroyWhileASoundPlays) {
  using std::chrono::milliseconds;
  std::ofstream("ding.wav", std::ios::binary) << Silence(milliseconds(2000));
  // Spans run from 0 to 175 ms, all well short of the 2000 ms sound, so AtEnd must stay false
  // throughout.
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    // Each round lets the sound get a little further before it is stopped.
    const milliseconds playFor(round * 25);
    auto player = std::make_unique<PulseSoundPlayer>();
    player->Open("ding.wav");

    player->Play();
    WatchPlaying(*player, playFor);
    player->Play();  // while it plays, this changes nothing
    EXPECT_FALSE(player->AtEnd());
    // Seeking stops the worker first, so it is no longer playing and the position is back at the
    // start.
    player->SeekToStart();
    EXPECT_FALSE(player->Playing());
    EXPECT_FALSE(player->AtEnd());

    player->Play();
    WatchPlaying(*player, playFor);
    // Reopening the same file while it plays stops the worker and starts again from the top.
    player->Open("ding.wav");
    EXPECT_TRUE(player->IsOpen());
    EXPECT_FALSE(player->Playing());
    EXPECT_FALSE(player->AtEnd());

    player->Play();
    WatchPlaying(*player, playFor);
    // A failed Open still stops the playing and leaves the player closed.
    EXPECT_THROW(player->Open("missing.wav"), Exception);
    EXPECT_FALSE(player->IsOpen());
    EXPECT_FALSE(player->Playing());

    player->Open("ding.wav");
    player->Play();
    WatchPlaying(*player, playFor);
    // Destroying the player mid-play must stop and join the worker.
    player.reset();
  }
}

TEST_F(PulseSoundPlayerTest, PlayWithoutAnOpenFileDoesNothing) {
  PulseSoundPlayer player;
  EXPECT_NO_THROW(player.Play());
  EXPECT_FALSE(player.Playing());
  // With no file, Play changes nothing and the player is not at an end.
  EXPECT_FALSE(player.AtEnd());
}

}  // namespace
}  // namespace morvik::ui
