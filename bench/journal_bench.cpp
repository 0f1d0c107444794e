// Loads and purges of journals of growing length. The time per line (the
// "items" rate) should stay flat from 1 000 to 1 000 000 lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/journals.hpp"
#include "support/temp_folder.hpp"

namespace {

using namespace morvik;

class FixedClock : public Clock {
 public:
  // The journals below are dated this day, so every line stays and each
  // purge rewrites the whole file.
  DateTime LocalNow() const override { return {2011, 1, 6, 9, 0, 0, 0}; }
  // Setting the system time is ignored; nothing here needs it.
  void SetSystemTimeUtc(const DateTime&) override {}
};

// A view that draws nothing. Row and date calls only pass their text to DoNotOptimize, so the
// load's work on each line is not optimised away while no widget cost is measured.
class NullView : public MainView {
 public:
  void InitPintList() override {}
  void AddPintRow(std::string_view code, std::string_view, std::string_view, std::string_view) override {
    benchmark::DoNotOptimize(code.data());
  }
  void AddDateInfo(std::string_view date, std::string_view) override {
    benchmark::DoNotOptimize(date.data());
  }
  void ClearDateInfo() override {}
  void SetLabel(Label, std::string_view) override {}
};

constexpr const char* kPicks = "123456StockInfo.txt";
constexpr const char* kBulletins = "123456StockDate.txt";

// Each line is one pick record ending in CRLF. The minute runs from 10 to 59 through i % 50, so 1
// 000 lines repeat each minute 20 times.
void WritePicks(const std::string& path, std::int64_t lines) {
  std::ofstream file(path, std::ios::binary);
  for (std::int64_t i = 0; i < lines; ++i) {
    file << "600000*ABCDEFGHIJ*2011-01-06 09:" << (10 + i % 50) << ":00 *10.25" << std::string(25, ' ')
         << "\r\n";
  }
}

void WriteBulletins(const std::string& path, std::int64_t lines) {
  std::ofstream file(path, std::ios::binary);
  // Each bulletin line is the date padded to 20 characters, then '*', 200 'x' and CRLF.
  for (std::int64_t i = 0; i < lines; ++i) file << "2011-01-06          *" << std::string(200, 'x') << "\r\n";
}

// Members are built in declaration order, and that order matters: window needs view, and journals
// needs clock and window.
struct Fixture {
  testing::TempFolder folder;
  FixedClock clock;
  NullView view;
  MainWindowContent window{view};
  Journals journals{clock, window};
  Fixture() { journals.SetFolder(folder.Path()); }
};

void BM_PickLoad(benchmark::State& state) {
  Fixture f;
  WritePicks(f.folder.Path() + kPicks, state.range(0));
  // The file is written once before timing; each iteration reads all of it again.
  for (auto _ : state) f.journals.ReadInfo(kPicks);
  // Items are lines, so the items rate is lines per second at every size.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PickPurge(benchmark::State& state) {
  Fixture f;
  WritePicks(f.folder.Path() + kPicks, state.range(0));
  for (auto _ : state) f.journals.DeleteInfo(kPicks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BulletinLoad(benchmark::State& state) {
  Fixture f;
  WriteBulletins(f.folder.Path() + kBulletins, state.range(0));
  for (auto _ : state) {
    f.window.ClearDateInfo();  // the box keeps what it is given: start each load empty, as at start-up
    f.journals.ReadDate(kBulletins);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BulletinPurge(benchmark::State& state) {
  Fixture f;
  WriteBulletins(f.folder.Path() + kBulletins, state.range(0));
  for (auto _ : state) f.journals.DeleteDate(kBulletins);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Three lengths, each a hundred or ten times the one before, reported in milliseconds.
void Sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PickLoad)->Apply(Sizes);
BENCHMARK(BM_PickPurge)->Apply(Sizes);
BENCHMARK(BM_BulletinLoad)->Apply(Sizes);
BENCHMARK(BM_BulletinPurge)->Apply(Sizes);

}  // namespace
