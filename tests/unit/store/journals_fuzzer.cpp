// Arbitrary journal content through the loads and the purges of both journals.
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/errors.hpp"
#include "store/journals.hpp"
#include "support/temp_folder.hpp"

namespace {

using namespace morvik;

class FixedClock : public Clock {
 public:
  DateTime LocalNow() const override { return {2011, 1, 6, 15, 0, 1, 0}; }
  void SetSystemTimeUtc(const DateTime&) override {}
};

// Checks what the loads hand to the view, as a real view would take it.
class CheckingView : public MainView {
 public:
  void InitPintList() override {}
  void AddPintRow(std::string_view code, std::string_view name, std::string_view price,
                  std::string_view time) override {
    if (code.size() > 6 || name.size() > 10 || time.size() > 20) __builtin_trap();
    (void)price;
  }
  void AddDateInfo(std::string_view date, std::string_view text) override {
    if (date.size() > 20 || text.size() > 200) __builtin_trap();
  }
  void ClearDateInfo() override {}
  void SetLabel(Label, std::string_view) override {}
};

// A memory file system where there is one: the purges sync every rewrite to
// disk, which on a real disk would make each run slow.
std::filesystem::path ScratchBase() {
  return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const morvik::testing::TempFolder folder(ScratchBase());
  static FixedClock clock;
  static CheckingView view;
  static MainWindowContent window(view);
  static Journals journals(clock, window);
  journals.SetFolder(folder.Path());
  window.ClearDateInfo();  // the box keeps its lines: one run's must not pile up on the next

  const std::string content(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"123456StockInfo.txt", "123456StockDate.txt"}) {
    folder.Write(name, content);
  }
  journals.ReadInfo("123456StockInfo.txt");
  journals.ReadDate("123456StockDate.txt");
  journals.DeleteInfo("123456StockInfo.txt");
  journals.DeleteDate("123456StockDate.txt");
  // What a purge leaves must load again.
  journals.ReadInfo("123456StockInfo.txt");
  journals.ReadDate("123456StockDate.txt");
  return 0;
}
