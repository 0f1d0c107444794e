// Sounds the chime as the client does after a pick: the core's BeepWav over
// the PulseAudio player and the real sleep, with "ding.wav" from the current
// folder. chime_check.sh records what it plays.
#include <cstdio>

#include "app/tavrel.hpp"
#include "platform/system_clock.hpp"
#include "support/fakes.hpp"
#include "ui/qt/pulse_sound_player.hpp"

int main() {
  using namespace morvik;
  testing::FakeMainView view;
  testing::FakeMessageBoxes messages;
  testing::FakeClock clock;
  testing::FakeClientSocket socket;
  testing::FakeTimer reInfo, date, timeShow;
  testing::FakeDesktopWindow desktop;
  ui::PulseSoundPlayer player;
  ThreadSleeper sleeper;
  Tavrel tavrel(TavrelPorts{view, messages, clock, socket, reInfo, date, timeShow, desktop, player, sleeper},
                "./");
  try {
    player.Open(kChimeFileName);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "chime_probe: %s\n", error.what());
    return 1;
  }
  tavrel.BeepWav();
  player.WaitUntilIdle();
  if (player.LastError() != 0) {
    std::fprintf(stderr, "chime_probe: the sound server refused: %d\n", player.LastError());
    return 1;
  }
  return 0;
}
