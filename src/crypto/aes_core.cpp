/*
 * Implements the AES block cipher for 128-, 192- and 256-bit keys with 32-bit table lookups, and
 * ECB over stream ranges. The S-boxes and round tables are computed at compile time from GF(2^8)
 * arithmetic. Callers expand a key into a schedule with MakeEncryptSchedule, or with
 * MakeDecryptSchedule, which also runs the middle round keys through InvMixColumns. They then
 * cipher single blocks or streams; the key overloads of the stream functions build the schedule
 * themselves. Stream ciphering first tries to work on both streams' memory at once and otherwise
 * reads and writes 16-byte blocks, zero-filling a short last block when encrypting.
 */
#include "crypto/aes_core.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

namespace morvik {

namespace {

// ---- Constant tables, computed at compile time from the field arithmetic.

constexpr std::uint8_t Double(std::uint8_t x) {
  // Multiplies by 2 in GF(2^8): the shift pushes the top bit out, and 0x1B folds it back in, so
  // Double(0x80) is 0x1B.
  return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1B : 0x00));
}

constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  // Shift-and-add: for each set bit of b, the matching doubling of a is added by XOR, so
  // Multiply(s, 3) is s ^ Double(s).
  std::uint8_t product = 0;
  for (; b != 0; b = static_cast<std::uint8_t>(b >> 1), a = Double(a))
    if ((b & 1) != 0) product ^= a;
  return product;
}

// The SubBytes table and its inverse, with inverse[forward[v]] == v for every v.
struct TSBoxes {
  std::array<std::uint8_t, 256> forward{};
  std::array<std::uint8_t, 256> inverse{};
};

constexpr TSBoxes BuildSBoxes() {
  // The powers of 3 run through every non-zero element of the field, so the
  // inverse of 3^k is 3^(255-k): two small tables instead of a search.
  std::array<std::uint8_t, 256> power{};
  // logarithm[x] is the k with 3^k == x; entry 0 stays unused because 0 is no power of 3.
  std::array<int, 256> logarithm{};
  std::uint8_t x = 1;
  for (int k = 0; k < 255; ++k) {
    power[k] = x;
    logarithm[x] = k;
    // x·3 is x ^ 2x, so x walks through the powers of 3, one per pass, covering all 255 non-zero
    // values.
    x = static_cast<std::uint8_t>(x ^ Double(x));
  }
  TSBoxes boxes;
  for (int v = 0; v < 256; ++v) {
    // For v = 3^k, (255 - k) % 255 is the exponent of its inverse; the % sends k = 0 (v = 1) back
    // to 3^0 = 1. Zero has no inverse and maps to 0.
    const std::uint8_t inverse = v == 0 ? 0 : power[(255 - logarithm[v]) % 255];
    // Affine step: the inverse XORed with its rotations by 1 to 4 bits and a fixed constant.
    const auto s = static_cast<std::uint8_t>(inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^
                                             std::rotl(inverse, 3) ^ std::rotl(inverse, 4) ^ 0x63);
    boxes.forward[v] = s;
    // The forward box is a permutation, so each s is written once and the inverse table fills
    // completely.
    boxes.inverse[s] = static_cast<std::uint8_t>(v);
  }
  return boxes;
}

// Built once at compile time; every later table derives from it.
constexpr TSBoxes kBoxes = BuildSBoxes();

constexpr std::uint32_t Bytes(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  // b0 lands in the low bits: words hold a column's bytes in little-endian order, as LoadWord
  // reads them.
  return b0 | (std::uint32_t{b1} << 8) | (std::uint32_t{b2} << 16) | (std::uint32_t{b3} << 24);
}

using TWordTable = std::array<std::uint32_t, 256>;

// Plain S-box bytes widened to words, for the last round and for SubWord, where no mixing applies.
constexpr TWordTable BuildSBoxWords(const std::array<std::uint8_t, 256>& box) {
  TWordTable table{};
  for (int x = 0; x < 256; ++x) table[x] = box[x];
  return table;
}

// Row 0 of SubBytes followed by MixColumns: 2·S(x), S(x), S(x), 3·S(x).
constexpr TWordTable BuildForwardTable() {
  TWordTable table{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = kBoxes.forward[x];
    table[x] = Bytes(Multiply(s, 2), s, s, Multiply(s, 3));
  }
  return table;
}

// Row 0 of InvSubBytes followed by InvMixColumns: 14·S'(x), 9·S'(x), 13·S'(x), 11·S'(x).
constexpr TWordTable BuildInverseTable() {
  TWordTable table{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = kBoxes.inverse[x];
    table[x] = Bytes(Multiply(s, 14), Multiply(s, 9), Multiply(s, 13), Multiply(s, 11));
  }
  return table;
}

// Last-round tables: Column uses them like the round tables, and its rotations move the lone byte
// into row r.
alignas(64) constexpr TWordTable kSBox = BuildSBoxWords(kBoxes.forward);
alignas(64) constexpr TWordTable kInverseSBox = BuildSBoxWords(kBoxes.inverse);
alignas(64) constexpr TWordTable kForward = BuildForwardTable();
alignas(64) constexpr TWordTable kInverse = BuildInverseTable();
// Key-schedule round constants, indexed by expansion step; each only touches the low byte, the
// first byte of the word.
constexpr std::array<std::uint32_t, 10> kRoundConstants = {0x01, 0x02, 0x04, 0x08, 0x10,
                                                           0x20, 0x40, 0x80, 0x1B, 0x36};

// Compile-time check of the built tables against fixed entries of the standard boxes.
static_assert(kSBox[0x00] == 0x63 && kSBox[0x53] == 0xED && kInverseSBox[0x63] == 0x00);

// ---- Key schedules.

inline std::uint32_t LoadWord(const std::uint8_t* bytes) {
  // A column of four bytes, with the first byte in the low bits.
  return Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

inline void StoreWord(std::uint8_t* bytes, std::uint32_t word) {
  bytes[0] = static_cast<std::uint8_t>(word);
  bytes[1] = static_cast<std::uint8_t>(word >> 8);
  bytes[2] = static_cast<std::uint8_t>(word >> 16);
  bytes[3] = static_cast<std::uint8_t>(word >> 24);
}

inline std::uint32_t SubWord(std::uint32_t w) {
  // Applies the S-box to each byte in place: rotating the widened entry by 8r bits puts it back at
  // byte r.
  return kSBox[w & 0xFF] ^ std::rotl(kSBox[(w >> 8) & 0xFF], 8) ^ std::rotl(kSBox[(w >> 16) & 0xFF], 16) ^
         std::rotl(kSBox[w >> 24], 24);
}

// SubWord(RotWord(w)): the rotation is folded into which byte feeds which row.
inline std::uint32_t SubRotWord(std::uint32_t w) {
  // Byte r of the result is S of input byte (r+1) mod 4, which is RotWord followed by SubWord.
  return kSBox[(w >> 8) & 0xFF] ^ std::rotl(kSBox[(w >> 16) & 0xFF], 8) ^ std::rotl(kSBox[w >> 24], 16) ^
         std::rotl(kSBox[w & 0xFF], 24);
}

template <std::size_t KeyWords, std::size_t ScheduleWords>
void Expand(const std::uint8_t* key, std::array<std::uint32_t, ScheduleWords>& w) {
  // The first KeyWords words are the key itself, loaded as little-endian columns.
  for (std::size_t i = 0; i < KeyWords; ++i) w[i] = LoadWord(key + 4 * i);
  for (std::size_t i = KeyWords, step = 0; i < ScheduleWords; i += KeyWords, ++step) {
    // The first word of each group: the group's previous word rotated and substituted, plus this
    // step's round constant.
    w[i] = w[i - KeyWords] ^ SubRotWord(w[i - 1]) ^ kRoundConstants[step];
    for (std::size_t j = 1; j < KeyWords; ++j) {
      std::uint32_t previous = w[i + j - 1];
      // 256-bit keys only: the word halfway through each group of eight also goes through SubWord.
      if (KeyWords == 8 && j == 4) previous = SubWord(previous);
      w[i + j] = w[i + j - KeyWords] ^ previous;
    }
  }
}

// Doubles all four bytes of the word at once in GF(2^8).
inline std::uint32_t DoubleBytes(std::uint32_t w) {
  // The top bit of each byte, which marks the bytes whose doubling overflows.
  const std::uint32_t high = w & 0x80808080u;
  // Masking with 0x7F keeps shifted bits from crossing into the next byte; high - (high >> 7)
  // turns each 0x80 into 0x7F without borrowing, and the mask then leaves 0x1B just in the
  // overflowing bytes.
  return ((w & 0x7F7F7F7Fu) << 1) ^ ((high - (high >> 7)) & 0x1B1B1B1Bu);
}

inline std::uint32_t InvMixColumn(std::uint32_t w) {
  const std::uint32_t x2 = DoubleBytes(w);
  const std::uint32_t x4 = DoubleBytes(x2);
  const std::uint32_t x8 = DoubleBytes(x4);
  // Multiplication distributes over XOR, so the multiples come from x2, x4 and x8: 9 = 8+1, 11 =
  // 8+2+1, 13 = 8+4+1, 14 = 8+4+2.
  const std::uint32_t x9 = x8 ^ w;
  const std::uint32_t x11 = x9 ^ x2;
  const std::uint32_t x13 = x9 ^ x4;
  const std::uint32_t x14 = x8 ^ x4 ^ x2;
  // Byte r of the column is 14·a[r] ^ 11·a[r+1] ^ 13·a[r+2] ^ 9·a[r+3].
  return x14 ^ std::rotr(x11, 8) ^ std::rotr(x13, 16) ^ std::rotr(x9, 24);
}

template <std::size_t Rounds, std::size_t ScheduleWords>
void Invert(std::array<std::uint32_t, ScheduleWords>& schedule) {
  // Equivalent inverse cipher: words 4 to 4·Rounds−1, every round key but the first and the last,
  // get InvMixColumns, so decryption can add them after its mixing step, just as encryption does.
  for (std::size_t i = 4; i < 4 * Rounds; ++i) schedule[i] = InvMixColumn(schedule[i]);
}

// ---- Blocks.

struct TState {
  // Four columns, with byte r of each in bits 8r to 8r+7.
  std::uint32_t c0, c1, c2, c3;
};

[[gnu::always_inline]] inline TState Load(const std::uint8_t* input, const std::uint32_t* key) {
  // Loading also adds the first round key given, so Decrypt passes the last round key here.
  return {LoadWord(input) ^ key[0], LoadWord(input + 4) ^ key[1], LoadWord(input + 8) ^ key[2],
          LoadWord(input + 12) ^ key[3]};
}

[[gnu::always_inline]] inline void Store(std::uint8_t* output, TState s) {
  StoreWord(output, s.c0);
  StoreWord(output + 4, s.c1);
  StoreWord(output + 8, s.c2);
  StoreWord(output + 12, s.c3);
}

// Row r of the output column comes from the column that a, b, c, d name for
// that row: rows 1 to 3 use the row-0 table rotated by 8, 16 and 24 bits.
[[gnu::always_inline]] inline std::uint32_t Column(const TWordTable& table, std::uint32_t a, std::uint32_t b,
                                                   std::uint32_t c, std::uint32_t d, std::uint32_t key) {
  // One lookup yields a whole mixed column for one input byte. With kSBox or kInverseSBox instead,
  // only the substituted byte is placed, which gives the final round without MixColumns.
  return table[a & 0xFF] ^ std::rotl(table[(b >> 8) & 0xFF], 8) ^ std::rotl(table[(c >> 16) & 0xFF], 16) ^
         std::rotl(table[d >> 24], 24) ^ key;
}

// ShiftRows: row r of output column c comes from input column c+r.
[[gnu::always_inline]] inline TState ForwardRound(const TWordTable& table, TState s, const std::uint32_t* k) {
  // Passing kSBox in place of kForward gives the last round.
  return {Column(table, s.c0, s.c1, s.c2, s.c3, k[0]), Column(table, s.c1, s.c2, s.c3, s.c0, k[1]),
          Column(table, s.c2, s.c3, s.c0, s.c1, k[2]), Column(table, s.c3, s.c0, s.c1, s.c2, k[3])};
}

// InvShiftRows: row r of output column c comes from input column c-r.
[[gnu::always_inline]] inline TState InverseRound(const TWordTable& table, TState s, const std::uint32_t* k) {
  // Passing kInverseSBox in place of kInverse gives the last round.
  return {Column(table, s.c0, s.c3, s.c2, s.c1, k[0]), Column(table, s.c1, s.c0, s.c3, s.c2, k[1]),
          Column(table, s.c2, s.c1, s.c0, s.c3, k[2]), Column(table, s.c3, s.c2, s.c1, s.c0, k[3])};
}

void Encrypt128(const std::uint8_t* input, const std::uint32_t* k, std::uint8_t* output) {
  // Ten rounds: nine full ones, then a last one through kSBox. Each round key is 4 words, so round
  // i uses k + 4i and the schedule is read up to word 43. All input is read in Load before Store
  // writes, so input and output may be the same block.
  TState s = Load(input, k);
  s = ForwardRound(kForward, s, k + 4);
  s = ForwardRound(kForward, s, k + 8);
  s = ForwardRound(kForward, s, k + 12);
  s = ForwardRound(kForward, s, k + 16);
  s = ForwardRound(kForward, s, k + 20);
  s = ForwardRound(kForward, s, k + 24);
  s = ForwardRound(kForward, s, k + 28);
  s = ForwardRound(kForward, s, k + 32);
  s = ForwardRound(kForward, s, k + 36);
  Store(output, ForwardRound(kSBox, s, k + 40));
}

// Twelve rounds, reading schedule words 0 to 51.
void Encrypt192(const std::uint8_t* input, const std::uint32_t* k, std::uint8_t* output) {
  TState s = Load(input, k);
  s = ForwardRound(kForward, s, k + 4);
  s = ForwardRound(kForward, s, k + 8);
  s = ForwardRound(kForward, s, k + 12);
  s = ForwardRound(kForward, s, k + 16);
  s = ForwardRound(kForward, s, k + 20);
  s = ForwardRound(kForward, s, k + 24);
  s = ForwardRound(kForward, s, k + 28);
  s = ForwardRound(kForward, s, k + 32);
  s = ForwardRound(kForward, s, k + 36);
  s = ForwardRound(kForward, s, k + 40);
  s = ForwardRound(kForward, s, k + 44);
  Store(output, ForwardRound(kSBox, s, k + 48));
}

// Fourteen rounds, reading schedule words 0 to 59.
void Encrypt256(const std::uint8_t* input, const std::uint32_t* k, std::uint8_t* output) {
  TState s = Load(input, k);
  s = ForwardRound(kForward, s, k + 4);
  s = ForwardRound(kForward, s, k + 8);
  s = ForwardRound(kForward, s, k + 12);
  s = ForwardRound(kForward, s, k + 16);
  s = ForwardRound(kForward, s, k + 20);
  s = ForwardRound(kForward, s, k + 24);
  s = ForwardRound(kForward, s, k + 28);
  s = ForwardRound(kForward, s, k + 32);
  s = ForwardRound(kForward, s, k + 36);
  s = ForwardRound(kForward, s, k + 40);
  s = ForwardRound(kForward, s, k + 44);
  s = ForwardRound(kForward, s, k + 48);
  s = ForwardRound(kForward, s, k + 52);
  Store(output, ForwardRound(kSBox, s, k + 56));
}

void Decrypt128(const std::uint8_t* input, const std::uint32_t* k, std::uint8_t* output) {
  // Walks the round keys backwards from the last. Its middle keys must already be inverted, so the
  // schedule has to come from MakeDecryptSchedule.
  TState s = Load(input, k + 40);
  s = InverseRound(kInverse, s, k + 36);
  s = InverseRound(kInverse, s, k + 32);
  s = InverseRound(kInverse, s, k + 28);
  s = InverseRound(kInverse, s, k + 24);
  s = InverseRound(kInverse, s, k + 20);
  s = InverseRound(kInverse, s, k + 16);
  s = InverseRound(kInverse, s, k + 12);
  s = InverseRound(kInverse, s, k + 8);
  s = InverseRound(kInverse, s, k + 4);
  Store(output, InverseRound(kInverseSBox, s, k));
}

void Decrypt192(const std::uint8_t* input, const std::uint32_t* k, std::uint8_t* output) {
  TState s = Load(input, k + 48);
  s = InverseRound(kInverse, s, k + 44);
  s = InverseRound(kInverse, s, k + 40);
  s = InverseRound(kInverse, s, k + 36);
  s = InverseRound(kInverse, s, k + 32);
  s = InverseRound(kInverse, s, k + 28);
  s = InverseRound(kInverse, s, k + 24);
  s = InverseRound(kInverse, s, k + 20);
  s = InverseRound(kInverse, s, k + 16);
  s = InverseRound(kInverse, s, k + 12);
  s = InverseRound(kInverse, s, k + 8);
  s = InverseRound(kInverse, s, k + 4);
  Store(output, InverseRound(kInverseSBox, s, k));
}

void Decrypt256(const std::uint8_t* input, const std::uint32_t* k, std::uint8_t* output) {
  TState s = Load(input, k + 56);
  s = InverseRound(kInverse, s, k + 52);
  s = InverseRound(kInverse, s, k + 48);
  s = InverseRound(kInverse, s, k + 44);
  s = InverseRound(kInverse, s, k + 40);
  s = InverseRound(kInverse, s, k + 36);
  s = InverseRound(kInverse, s, k + 32);
  s = InverseRound(kInverse, s, k + 28);
  s = InverseRound(kInverse, s, k + 24);
  s = InverseRound(kInverse, s, k + 20);
  s = InverseRound(kInverse, s, k + 16);
  s = InverseRound(kInverse, s, k + 12);
  s = InverseRound(kInverse, s, k + 8);
  s = InverseRound(kInverse, s, k + 4);
  Store(output, InverseRound(kInverseSBox, s, k));
}

// ---- ECB over stream ranges.

using TBlockCipher = void (*)(const std::uint8_t*, const std::uint32_t*, std::uint8_t*);

constexpr const char* kReadError = "Stream read error";
constexpr const char* kWriteError = "Stream write error";

// A count of 0 means the whole stream: the position is reset to 0 and the full size taken. Any
// other count is cut to what lies after the position, so a negative count gives a negative length,
// which the callers skip.
std::int64_t TakeRange(TSourceStream& source, std::int32_t count) {
  if (count == 0) {
    source.SetPosition(0);
    return source.Size();
  }
  return std::min<std::int64_t>(count, source.Size() - source.Position());
}

void ReadBlock(TSourceStream& source, std::uint8_t* block, std::int32_t count) {
  // Any short read raises EStreamError.
  if (source.Read(block, count) != count) throw EStreamError(kReadError);
}

void WriteBlock(TDestStream& destination, const std::uint8_t* block) {
  // Always writes a full 16-byte block, zero fill included.
  if (destination.Write(block, 16) != 16) throw EStreamError(kWriteError);
}

// Both streams in memory: run over the source's bytes straight into the
// destination's room. Neither can fall short, so the outcome is the same as
// block by block. Returns false when the streams don't offer it.
template <TBlockCipher Cipher>
bool CipherInMemory(TSourceStream& source, std::int64_t length, const std::uint32_t* schedule,
                    TDestStream& destination) {
  // Example: a length of 40 gives 2 whole blocks, a rest of 8 and an output of 48 bytes.
  const std::int64_t whole = length / 16;
  const auto rest = static_cast<std::size_t>(length % 16);
  const std::int64_t outLength = (whole + (rest != 0 ? 1 : 0)) * 16;
  // Claim takes an int32 count, so a larger output goes the block-by-block way.
  if (outLength > INT32_MAX) return false;
  const std::span<const std::uint8_t> input = source.Lend();
  // A span too short for the range makes this give up before any block is ciphered.
  if (static_cast<std::int64_t>(input.size()) < length) return false;
  const std::span<std::uint8_t> output = destination.Claim(static_cast<std::int32_t>(outLength));
  if (static_cast<std::int64_t>(output.size()) != outLength) return false;
  const std::uint8_t* in = input.data();
  std::uint8_t* out = output.data();
  // Each whole block goes from the source's memory straight into the claimed room.
  for (std::int64_t i = 0; i < whole; ++i, in += 16, out += 16) Cipher(in, schedule, out);
  if (rest != 0) {
    // A short tail is copied into a zeroed block, the same zero fill the block path uses.
    std::uint8_t block[16] = {};
    std::memcpy(block, in, rest);
    Cipher(block, schedule, out);
  }
  // Moves the source on, as the reads of the block path would.
  source.SetPosition(source.Position() + length);
  return true;
}

template <TBlockCipher Cipher>
void EncryptRange(TSourceStream& source, std::int32_t count, const std::uint32_t* schedule,
                  TDestStream& destination) {
  const std::int64_t length = TakeRange(source, count);
  // An empty or negative range writes nothing.
  if (length <= 0) return;
  if (CipherInMemory<Cipher>(source, length, schedule, destination)) return;
  std::uint8_t input[16];
  std::uint8_t output[16];
  std::int64_t remaining = length;
  for (; remaining >= 16; remaining -= 16) {
    ReadBlock(source, input, 16);
    Cipher(input, schedule, output);
    WriteBlock(destination, output);
  }
  if (remaining > 0) {
    const auto rest = static_cast<std::int32_t>(remaining);
    ReadBlock(source, input, rest);
    // Zero-fills the tail: 5 remaining bytes make a block of those 5 bytes followed by 11 zeros.
    std::memset(input + rest, 0, static_cast<std::size_t>(16 - rest));
    Cipher(input, schedule, output);
    WriteBlock(destination, output);
  }
}

template <TBlockCipher Cipher>
void DecryptRange(TSourceStream& source, std::int32_t count, const std::uint32_t* schedule,
                  TDestStream& destination) {
  const std::int64_t length = TakeRange(source, count);
  if (length <= 0) return;
  // Cipher text must be whole blocks; this is checked before anything is written.
  if (length % 16 != 0) throw EAESError("Invalid buffer size for decryption");
  if (CipherInMemory<Cipher>(source, length, schedule, destination)) return;
  std::uint8_t input[16];
  std::uint8_t output[16];
  for (std::int64_t remaining = length; remaining > 0; remaining -= 16) {
    ReadBlock(source, input, 16);
    Cipher(input, schedule, output);
    WriteBlock(destination, output);
  }
}

}  // namespace

void MakeEncryptSchedule(const TCipherKey128& key, TKeySchedule128& schedule) {
  Expand<4>(key.data(), schedule);
}
void MakeEncryptSchedule(const TCipherKey192& key, TKeySchedule192& schedule) {
  Expand<6>(key.data(), schedule);
}
void MakeEncryptSchedule(const TCipherKey256& key, TKeySchedule256& schedule) {
  Expand<8>(key.data(), schedule);
}

void InvertSchedule(TKeySchedule128& schedule) { Invert<10>(schedule); }
void InvertSchedule(TKeySchedule192& schedule) { Invert<12>(schedule); }
void InvertSchedule(TKeySchedule256& schedule) { Invert<14>(schedule); }

void MakeDecryptSchedule(const TCipherKey128& key, TKeySchedule128& schedule) {
  // The decrypt schedule is the encrypt schedule with its middle round keys run through
  // InvMixColumns.
  MakeEncryptSchedule(key, schedule);
  InvertSchedule(schedule);
}
void MakeDecryptSchedule(const TCipherKey192& key, TKeySchedule192& schedule) {
  MakeEncryptSchedule(key, schedule);
  InvertSchedule(schedule);
}
void MakeDecryptSchedule(const TCipherKey256& key, TKeySchedule256& schedule) {
  MakeEncryptSchedule(key, schedule);
  InvertSchedule(schedule);
}

// One 16-byte block with a schedule from MakeEncryptSchedule; input and output may be the same
// block.
void EncryptBlock(const TCipherBlock& input, const TKeySchedule128& schedule, TCipherBlock& output) {
  Encrypt128(input.data(), schedule.data(), output.data());
}
void EncryptBlock(const TCipherBlock& input, const TKeySchedule192& schedule, TCipherBlock& output) {
  Encrypt192(input.data(), schedule.data(), output.data());
}
void EncryptBlock(const TCipherBlock& input, const TKeySchedule256& schedule, TCipherBlock& output) {
  Encrypt256(input.data(), schedule.data(), output.data());
}
// These need a schedule from MakeDecryptSchedule; an encrypt schedule gives wrong output and no
// error.
void DecryptBlock(const TCipherBlock& input, const TKeySchedule128& schedule, TCipherBlock& output) {
  Decrypt128(input.data(), schedule.data(), output.data());
}
void DecryptBlock(const TCipherBlock& input, const TKeySchedule192& schedule, TCipherBlock& output) {
  Decrypt192(input.data(), schedule.data(), output.data());
}
void DecryptBlock(const TCipherBlock& input, const TKeySchedule256& schedule, TCipherBlock& output) {
  Decrypt256(input.data(), schedule.data(), output.data());
}

// The count follows TakeRange: 0 ciphers the whole source from its start.
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      TDestStream& destination) {
  EncryptRange<Encrypt128>(source, count, schedule.data(), destination);
}
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule192& schedule,
                      TDestStream& destination) {
  EncryptRange<Encrypt192>(source, count, schedule.data(), destination);
}
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule256& schedule,
                      TDestStream& destination) {
  EncryptRange<Encrypt256>(source, count, schedule.data(), destination);
}

void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey128& key,
                      TDestStream& destination) {
  // The key overloads build a new schedule on each call; to cipher many ranges with one key, make
  // the schedule once and call the schedule overloads.
  TKeySchedule128 schedule;
  MakeEncryptSchedule(key, schedule);
  EncryptStreamEcb(source, count, schedule, destination);
}
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey192& key,
                      TDestStream& destination) {
  TKeySchedule192 schedule;
  MakeEncryptSchedule(key, schedule);
  EncryptStreamEcb(source, count, schedule, destination);
}
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey256& key,
                      TDestStream& destination) {
  TKeySchedule256 schedule;
  MakeEncryptSchedule(key, schedule);
  EncryptStreamEcb(source, count, schedule, destination);
}

// The schedule must come from MakeDecryptSchedule; the range must be a multiple of 16 bytes, or
// EAESError is raised.
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      TDestStream& destination) {
  DecryptRange<Decrypt128>(source, count, schedule.data(), destination);
}
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule192& schedule,
                      TDestStream& destination) {
  DecryptRange<Decrypt192>(source, count, schedule.data(), destination);
}
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule256& schedule,
                      TDestStream& destination) {
  DecryptRange<Decrypt256>(source, count, schedule.data(), destination);
}

void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey128& key,
                      TDestStream& destination) {
  TKeySchedule128 schedule;
  // Expands and inverts the key on each call before decrypting.
  MakeDecryptSchedule(key, schedule);
  DecryptStreamEcb(source, count, schedule, destination);
}
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey192& key,
                      TDestStream& destination) {
  TKeySchedule192 schedule;
  MakeDecryptSchedule(key, schedule);
  DecryptStreamEcb(source, count, schedule, destination);
}
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey256& key,
                      TDestStream& destination) {
  TKeySchedule256 schedule;
  MakeDecryptSchedule(key, schedule);
  DecryptStreamEcb(source, count, schedule, destination);
}

}  // namespace morvik
