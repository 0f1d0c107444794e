// The credential cipher against OpenSSL: single blocks and ECB over 16 B,
// 1 KiB and 64 KiB ranges, for the three key sizes, in both directions. After
// the runs a table gives our throughput over each OpenSSL figure.
#include <benchmark/benchmark.h>
#include <openssl/aes.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "crypto/aes_core.hpp"

namespace {

using namespace morvik;

// Every range is a multiple of 16, the block size, so TableEcb's 16-byte stride covers it exactly
// and EVP with padding off takes it in one update.
constexpr std::size_t kRanges[] = {16, 1024, 64 * 1024};

// Maps a key size to our key and schedule types and to OpenSSL's ECB cipher of that size; only
// 128, 192 and 256 are specialised, so any other Bits fails to compile.
template <int Bits>
struct TSize;
template <>
struct TSize<128> {
  using Key = TCipherKey128;
  using Schedule = TKeySchedule128;
  static const EVP_CIPHER* Evp() { return EVP_aes_128_ecb(); }
};
template <>
struct TSize<192> {
  using Key = TCipherKey192;
  using Schedule = TKeySchedule192;
  static const EVP_CIPHER* Evp() { return EVP_aes_192_ecb(); }
};
template <>
struct TSize<256> {
  using Key = TCipherKey256;
  using Schedule = TKeySchedule256;
  static const EVP_CIPHER* Evp() { return EVP_aes_256_ecb(); }
};

// The same seed gives the same bytes, so each benchmark of one size and range gets the same input
// from run to run. Each engine output is cut to its low byte.
std::vector<std::uint8_t> RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

template <int Bits>
typename TSize<Bits>::Key RandomKey() {
  typename TSize<Bits>::Key key{};
  // Seeding with Bits gives our benchmarks, the table benchmarks and the EVP benchmarks of one key
  // size the same key.
  const auto bytes = RandomBytes(key.size(), Bits);
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return key;
}

// ---- Ours.

template <int Bits, bool Encrypt>
void OursBlock(benchmark::State& state) {
  typename TSize<Bits>::Schedule schedule;
  // Encrypt picks which schedule is built, matching the call made in the loop.
  if (Encrypt)
    MakeEncryptSchedule(RandomKey<Bits>(), schedule);
  else
    MakeDecryptSchedule(RandomKey<Bits>(), schedule);
  // The block is encrypted in place, so each iteration depends on the previous one's output.
  TCipherBlock block{};
  for (auto _ : state) {
    if (Encrypt)
      EncryptBlock(block, schedule, block);
    else
      DecryptBlock(block, schedule, block);
    benchmark::DoNotOptimize(block);
  }
  // Counts 16 bytes per iteration; the library turns this into the bytes_per_second counter that
  // the reporter reads.
  state.SetBytesProcessed(state.iterations() * 16);
}

template <int Bits, bool Encrypt>
void OursEcb(benchmark::State& state, std::size_t size) {
  typename TSize<Bits>::Schedule schedule;
  if (Encrypt)
    MakeEncryptSchedule(RandomKey<Bits>(), schedule);
  else
    MakeDecryptSchedule(RandomKey<Bits>(), schedule);
  // Seed 1 is used here and in TableEcb and EvpEcb, so all three implementations work on the same
  // bytes.
  const auto input = RandomBytes(size, 1);
  TMemorySource source{std::span<const std::uint8_t>(input)};
  TMemorySink sink;
  sink.Reserve(size);
  for (auto _ : state) {
    // The sink is emptied each pass so that it holds one pass's output, not the sum of all passes.
    sink.Clear();
    if (Encrypt)
      EncryptStreamEcb(source, 0, schedule, sink);
    else
      DecryptStreamEcb(source, 0, schedule, sink);
    benchmark::DoNotOptimize(sink.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// ---- OpenSSL's table-based software AES.

template <int Bits, bool Encrypt>
AES_KEY TableKey() {
  // AES_KEY is a plain struct, so the expanded key is returned by value and used from the caller's
  // copy.
  const auto key = RandomKey<Bits>();
  AES_KEY aesKey;
  if (Encrypt)
    AES_set_encrypt_key(key.data(), Bits, &aesKey);
  else
    AES_set_decrypt_key(key.data(), Bits, &aesKey);
  return aesKey;
}

template <int Bits, bool Encrypt>
void TableBlock(benchmark::State& state) {
  const AES_KEY key = TableKey<Bits, Encrypt>();
  unsigned char block[16] = {};
  for (auto _ : state) {
    if (Encrypt)
      AES_encrypt(block, block, &key);
    else
      AES_decrypt(block, block, &key);
    benchmark::DoNotOptimize(block);
  }
  state.SetBytesProcessed(state.iterations() * 16);
}

template <int Bits, bool Encrypt>
void TableEcb(benchmark::State& state, std::size_t size) {
  const AES_KEY key = TableKey<Bits, Encrypt>();
  const auto input = RandomBytes(size, 1);
  std::vector<std::uint8_t> output(size);
  for (auto _ : state) {
    // ECB is done by hand here: each 16-byte block is processed on its own, from input into output
    // at the same offset. For 64 KiB that is 4096 calls per iteration.
    for (std::size_t i = 0; i < size; i += 16) {
      if (Encrypt)
        AES_encrypt(input.data() + i, output.data() + i, &key);
      else
        AES_decrypt(input.data() + i, output.data() + i, &key);
    }
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// ---- OpenSSL's EVP ECB (AES-NI where the processor has it).

using TEvpContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

template <int Bits, bool Encrypt>
TEvpContext EvpContext() {
  TEvpContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  const auto key = RandomKey<Bits>();
  if (Encrypt)
    EVP_EncryptInit_ex(context.get(), TSize<Bits>::Evp(), nullptr, key.data(), nullptr);
  else
    EVP_DecryptInit_ex(context.get(), TSize<Bits>::Evp(), nullptr, key.data(), nullptr);
  // With padding off, each update hands back every full block, decryption included, and nothing
  // waits for a final call, which is never made.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  return context;
}

template <bool Encrypt>
void EvpUpdate(EVP_CIPHER_CTX* context, const std::uint8_t* input, std::uint8_t* output, std::size_t size) {
  int written = 0;
  if (Encrypt)
    EVP_EncryptUpdate(context, output, &written, input, static_cast<int>(size));
  else
    EVP_DecryptUpdate(context, output, &written, input, static_cast<int>(size));
}

template <int Bits, bool Encrypt>
void EvpBlock(benchmark::State& state) {
  const TEvpContext context = EvpContext<Bits, Encrypt>();
  unsigned char block[16] = {};
  for (auto _ : state) {
    // One context serves every iteration, since ECB keeps no chaining state between updates.
    EvpUpdate<Encrypt>(context.get(), block, block, 16);
    benchmark::DoNotOptimize(block);
  }
  state.SetBytesProcessed(state.iterations() * 16);
}

template <int Bits, bool Encrypt>
void EvpEcb(benchmark::State& state, std::size_t size) {
  const TEvpContext context = EvpContext<Bits, Encrypt>();
  const auto input = RandomBytes(size, 1);
  std::vector<std::uint8_t> output(size);
  for (auto _ : state) {
    EvpUpdate<Encrypt>(context.get(), input.data(), output.data(), size);
    benchmark::DoNotOptimize(output.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// ---- Registration, and the ratio table.

const char* const kOurs = "Morvik";
// These prefixes start every benchmark name. TRatioReporter pairs rows by swapping one prefix for
// another over the same rest of the name.
const char* const kTable = "OpenSSL-table";
const char* const kEvp = "OpenSSL-EVP";

template <int Bits, bool Encrypt>
void RegisterSize() {
  const std::string direction = Encrypt ? "Encrypt" : "Decrypt";
  const std::string bits = "/" + std::to_string(Bits);
  // For Bits 128 and Encrypt this is "/EncryptBlock/128", which is registered as
  // "Morvik/EncryptBlock/128" and under its two OpenSSL counterparts.
  const std::string block = "/" + direction + "Block" + bits;
  benchmark::RegisterBenchmark((kOurs + block).c_str(), OursBlock<Bits, Encrypt>);
  benchmark::RegisterBenchmark((kTable + block).c_str(), TableBlock<Bits, Encrypt>);
  benchmark::RegisterBenchmark((kEvp + block).c_str(), EvpBlock<Bits, Encrypt>);
  for (const std::size_t size : kRanges) {
    const std::string ecb = "/" + direction + "Ecb" + bits + "/" + std::to_string(size) + "B";
    benchmark::RegisterBenchmark((kOurs + ecb).c_str(), OursEcb<Bits, Encrypt>, size);
    benchmark::RegisterBenchmark((kTable + ecb).c_str(), TableEcb<Bits, Encrypt>, size);
    benchmark::RegisterBenchmark((kEvp + ecb).c_str(), EvpEcb<Bits, Encrypt>, size);
  }
}

// Shows every run as usual and keeps each throughput by name for the table.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The base class prints first, so the console output is that of the plain reporter.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find("bytes_per_second");
      // Only successful iteration runs that carry the rate are kept, and aggregates are left out.
      // A later run of the same name overwrites an earlier one.
      if (!run.error_occurred && run.run_type == Run::RT_Iteration && rate != run.counters.end())
        throughput_[run.benchmark_name()] = rate->second.value;
    }
  }

  void PrintRatios() const {
    std::printf("\n%-28s %12s %14s %14s\n", "Morvik", "MB/s", "x table AES", "x EVP (AES-NI)");
    const std::string prefix = std::string(kOurs) + "/";
    // The map is sorted by name, so rows come out in name order. Only names with our prefix are
    // printed, in MB/s of 10^6 bytes.
    for (const auto& [name, ours] : throughput_) {
      if (name.rfind(prefix, 0) != 0) continue;
      const std::string rest = name.substr(prefix.size());
      std::printf("%-28s %12.1f %14s %14s\n", rest.c_str(), ours / 1e6, Ratio(ours, kTable, rest).c_str(),
                  Ratio(ours, kEvp, rest).c_str());
    }
  }

 private:
  std::string Ratio(double ours, const char* other, const std::string& rest) const {
    // For example, ours at 400e6 and a table figure of 200e6 under the same rest give "2.00x"; a
    // missing or non-positive figure gives "-".
    const auto found = throughput_.find(std::string(other) + "/" + rest);
    if (found == throughput_.end() || found->second <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", ours / found->second);
    return text;
  }

  std::map<std::string, double> throughput_;
};

}  // namespace

int main(int argc, char** argv) {
  // Covers all six combinations of key size and direction, each registering three block benchmarks
  // and nine ECB benchmarks.
  RegisterSize<128, true>();
  RegisterSize<128, false>();
  RegisterSize<192, true>();
  RegisterSize<192, false>();
  RegisterSize<256, true>();
  RegisterSize<256, false>();
  benchmark::Initialize(&argc, argv);
  // An unknown argument left after Initialize ends the program with 1 before any run.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Printed after all runs, when every throughput is in the map.
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
