// Journals that keep their files in a fresh folder, on a fake clock, shown
// through the core's window content in a recording view: where the tests of
// the journals, and of what writes them, start from.
#pragma once

#include <gtest/gtest.h>

#include "store/journals.hpp"
#include "store/main_window_content.hpp"
#include "support/fakes.hpp"
#include "support/temp_folder.hpp"

namespace morvik::testing {

template <typename View = FakeMainView>
class JournalsFixture : public ::testing::Test {
 protected:
  JournalsFixture() { journals.SetFolder(folder.Path()); }

  TempFolder folder;
  FakeClock clock;
  View view;
  MainWindowContent content{view};
  Journals journals{clock, content};
};

}  // namespace morvik::testing
