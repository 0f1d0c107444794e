/*
 * Exercises the AES block core and its ECB stream helpers. Block tests expand 16-, 24- and 32-byte
 * keys into encrypt and decrypt schedules and check them against known vectors, against schedule
 * inversion and against random round trips. Stream tests run EncryptStreamEcb and DecryptStreamEcb
 * both over the memory streams and over stubs that force every block through Read and Write and
 * can fall short. They check range selection, zero fill, rejection of partial blocks and the
 * errors raised after short transfers.
 */
#include "crypto/aes_core.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace morvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads two hex digits at a time. A trailing odd digit is dropped because the loop needs i + 1
// inside the text.
Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

// Copies exactly N bytes, so the source must hold at least N. This turns helper vectors into fixed
// key and block arrays.
template <std::size_t N>
std::array<std::uint8_t, N> Array(const Bytes& bytes) {
  std::array<std::uint8_t, N> array{};
  std::copy_n(bytes.begin(), N, array.begin());
  return array;
}

// Pads with zero bytes up to size, matching the zero fill that stream encryption gives the last
// block.
Bytes Padded(Bytes bytes, std::size_t size) {
  bytes.resize(size, 0);
  return bytes;
}

// Bytes count up from first and wrap past 255; Sequence(24, 7) yields 7, 8, ... 30.
Bytes Sequence(std::size_t size, std::uint8_t first = 0) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(first + i);
  return bytes;
}

// ---- Blocks and schedules against the published example vectors.

const Bytes kPlain = FromHex("00112233445566778899aabbccddeeff");

// The key is 00 01 02 ... up to its own length, and the plain block is 00112233...ff. The helper
// checks encryption, in-place decryption, and that the inverted encrypt schedule equals the
// decrypt schedule. It also checks that the raw-key stream overloads give the same single block.
template <class Key, class Schedule>
void ExpectExampleVector(const std::string& expectedCipher) {
  const Key key = Array<std::tuple_size_v<Key>>(Sequence(std::tuple_size_v<Key>));
  const TCipherBlock plain = Array<16>(kPlain);
  const TCipherBlock expected = Array<16>(FromHex(expectedCipher));

  Schedule encrypt;
  Schedule decrypt;
  MakeEncryptSchedule(key, encrypt);
  MakeDecryptSchedule(key, decrypt);
  TCipherBlock block;
  EncryptBlock(plain, encrypt, block);
  EXPECT_EQ(block, expected);
  // Passing one array as both input and output checks that DecryptBlock allows them to alias.
  DecryptBlock(block, decrypt, block);  // in place
  EXPECT_EQ(block, plain);

  Schedule inverted = encrypt;
  InvertSchedule(inverted);
  // Comparing whole schedules shows that MakeDecryptSchedule and InvertSchedule agree word for
  // word, not just in their results.
  EXPECT_EQ(inverted, decrypt);

  // The raw-key stream forms reach the same blocks.
  TMemorySource source{std::span<const std::uint8_t>(kPlain)};
  TMemorySink cipher;
  // Count 16 covers exactly one block, so no zero fill is added and the stream output equals the
  // block.
  EncryptStreamEcb(source, 16, key, cipher);
  EXPECT_EQ(cipher.Bytes(), std::string(expected.begin(), expected.end()));
  TMemorySource cipherSource(cipher.Bytes());
  TMemorySink plainAgain;
  DecryptStreamEcb(cipherSource, 16, key, plainAgain);
  EXPECT_EQ(plainAgain.Bytes(), std::string(kPlain.begin(), kPlain.end()));
}

TEST(AesCoreTest, ExampleVectorsInBothDirections) {
  ExpectExampleVector<TCipherKey128, TKeySchedule128>("69c4e0d86a7b0430d8cdb78070b4c55a");
  ExpectExampleVector<TCipherKey192, TKeySchedule192>("dda97ca4864cdfe06eaf70a0ec0d7191");
  ExpectExampleVector<TCipherKey256, TKeySchedule256>("8ea2b7ca516745bfeafc49904b496089");
}

TEST(AesCoreTest, KeyExpansionReachesThePublishedLastWords) {
  // Words hold their first byte in the low-order bits, so b6 63 0c a6 reads 0xa60c63b6.
  TKeySchedule128 s128;
  // s128[4] is the first word built from the key rather than copied from it, and s128[43] is the
  // last word of an 11-round-key schedule.
  MakeEncryptSchedule(Array<16>(FromHex("2b7e151628aed2a6abf7158809cf4f3c")), s128);
  EXPECT_EQ(s128[4], 0x17fefaa0u);  // a0fafe17
  EXPECT_EQ(s128[43], 0xa60c63b6u);

  TKeySchedule192 s192;
  MakeEncryptSchedule(Array<24>(FromHex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b")), s192);
  EXPECT_EQ(s192[51], 0x02220001u);  // 01002202

  TKeySchedule256 s256;
  MakeEncryptSchedule(Array<32>(FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4")),
                      s256);
  EXPECT_EQ(s256[12], 0x1a9cb0a8u);  // a8b09c1a: the fifth word of a step goes through the S-box
  EXPECT_EQ(s256[59], 0x1e636c70u);  // 706c631e
}

// The schedules start from all zeros and from all ones. Any word the expansion left unwritten
// would keep its different start value and break the equality, so this shows every word is
// written, the spare words of the last whole step included.
TEST(AesCoreTest, ExpansionWritesTheSpareWordsOfWholeSteps) {
  const TCipherKey192 key192 = Array<24>(Sequence(24, 7));
  TKeySchedule192 zeros{};
  TKeySchedule192 ones;
  ones.fill(0xFFFFFFFFu);
  MakeEncryptSchedule(key192, zeros);
  MakeEncryptSchedule(key192, ones);
  EXPECT_EQ(zeros, ones);

  const TCipherKey256 key256 = Array<32>(Sequence(32, 9));
  TKeySchedule256 zeros256{};
  TKeySchedule256 ones256;
  ones256.fill(0xFFFFFFFFu);
  // The decrypt schedule is checked the same way, for the 256-bit size.
  MakeDecryptSchedule(key256, zeros256);
  MakeDecryptSchedule(key256, ones256);
  EXPECT_EQ(zeros256, ones256);
}

template <class Key, class Schedule>
void ExpectRoundTrips() {
  // The fixed seed 42 makes the key and the 200 blocks the same on every run.
  std::mt19937 random(42);
  Key key;
  for (auto& byte : key) byte = static_cast<std::uint8_t>(random());
  Schedule encrypt;
  Schedule decrypt;
  MakeEncryptSchedule(key, encrypt);
  MakeDecryptSchedule(key, decrypt);
  for (int i = 0; i < 200; ++i) {
    TCipherBlock plain;
    for (auto& byte : plain) byte = static_cast<std::uint8_t>(random());
    TCipherBlock cipher;
    TCipherBlock back;
    EncryptBlock(plain, encrypt, cipher);
    DecryptBlock(cipher, decrypt, back);
    // A block that encrypts to itself would mean the rounds had no effect. ASSERT ends the loop at
    // the first failure instead of giving up to 200 reports.
    ASSERT_NE(cipher, plain);
    ASSERT_EQ(back, plain);
  }
}

TEST(AesCoreTest, DecryptionScheduleUndoesEncryptionForEveryKeySize) {
  ExpectRoundTrips<TCipherKey128, TKeySchedule128>();
  ExpectRoundTrips<TCipherKey192, TKeySchedule192>();
  ExpectRoundTrips<TCipherKey256, TKeySchedule256>();
}

// ---- ECB over stream ranges.

// Streams that do not lend memory, so every block goes through Read and
// Write; they can be told to deliver or store less than asked for.
class StubSource final : public TSourceStream {
 public:
  // A negative deliverable means everything can be read. Otherwise reads stop at that byte count
  // while Size still reports the full length, which mimics a source that claims more than it
  // delivers.
  explicit StubSource(Bytes bytes, std::int64_t deliverable = -1)
      : bytes_(std::move(bytes)), deliverable_(deliverable < 0 ? bytes_.size() : deliverable) {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t Position() const override { return position_; }
  void SetPosition(std::int64_t position) override { position_ = position; }
  std::int32_t Read(std::uint8_t* buffer, std::int32_t count) override {
    // Counting calls lets a test prove that nothing was read.
    ++reads;
    // Returns at most count bytes and never reads past deliverable_. Beyond that point the clamp
    // gives zero.
    const auto n = static_cast<std::int32_t>(std::clamp<std::int64_t>(deliverable_ - position_, 0, count));
    std::copy_n(bytes_.begin() + position_, n, buffer);
    position_ += n;
    return n;
  }
  int reads = 0;

 private:
  Bytes bytes_;
  std::int64_t deliverable_;
  std::int64_t position_ = 0;
};

class StubSink final : public TDestStream {
 public:
  // The SIZE_MAX default makes the sink unbounded.
  explicit StubSink(std::size_t capacity = SIZE_MAX) : capacity_(capacity) {}
  std::int32_t Write(const std::uint8_t* buffer, std::int32_t count) override {
    // Stores only what fits under capacity and returns that number, so a full sink answers with a
    // short count.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(count, capacity_ - bytes.size()));
    bytes.insert(bytes.end(), buffer, buffer + n);
    return n;
  }
  Bytes bytes;

 private:
  std::size_t capacity_;
};

// The parameter chooses the streams. True uses TMemorySource and TMemorySink, false uses the
// stubs, and both must give the same bytes.
class EcbTest : public ::testing::TestWithParam<bool> {
 protected:
  EcbTest() {
    MakeEncryptSchedule(key_, encrypt_);
    MakeDecryptSchedule(key_, decrypt_);
  }

  // Runs one stream operation either over the in-memory streams or over the
  // stubs, and returns what the destination received.
  template <class Operation>
  Bytes Run(const Bytes& input, std::int64_t startPosition, Operation operation) {
    // The start position is set before the operation runs, so tests can begin mid-source.
    if (GetParam()) {
      TMemorySource source{std::span<const std::uint8_t>(input)};
      TMemorySink sink;
      source.SetPosition(startPosition);
      operation(source, sink);
      return Bytes(sink.Bytes().begin(), sink.Bytes().end());
    }
    StubSource source(input);
    StubSink sink;
    source.SetPosition(startPosition);
    operation(source, sink);
    return sink.bytes;
  }

  // The count is passed through unchanged, so zero and negative counts reach the stream functions
  // as they are.
  Bytes Encrypt(const Bytes& input, std::int32_t count, std::int64_t startPosition = 0) {
    return Run(input, startPosition,
               [&](TSourceStream& s, TDestStream& d) { EncryptStreamEcb(s, count, encrypt_, d); });
  }
  Bytes Decrypt(const Bytes& input, std::int32_t count, std::int64_t startPosition = 0) {
    return Run(input, startPosition,
               [&](TSourceStream& s, TDestStream& d) { DecryptStreamEcb(s, count, decrypt_, d); });
  }

  // The expected cipher of a range: block by block, the last one zero-filled.
  Bytes Expected(const Bytes& range) {
    // Works on whole blocks with EncryptBlock directly, apart from the stream code under test.
    Bytes out;
    for (std::size_t i = 0; i < range.size(); i += 16) {
      TCipherBlock block{};
      std::copy(range.begin() + i, range.begin() + std::min(i + 16, range.size()), block.begin());
      EncryptBlock(block, encrypt_, block);
      out.insert(out.end(), block.begin(), block.end());
    }
    return out;
  }

  // The key bytes are 100 through 131.
  const TCipherKey256 key_ = Array<32>(Sequence(32, 100));
  TKeySchedule256 encrypt_;
  TKeySchedule256 decrypt_;
};

TEST_P(EcbTest, EncryptionWritesWholeBlocksWithZeroFill) {
  const Bytes data = Sequence(40, 1);
  for (const int length : {0, 1, 15, 16, 17, 32, 40}) {
    SCOPED_TRACE(length);
    const Bytes range(data.begin(), data.begin() + length);
    const Bytes cipher = Encrypt(range, 0);
    // (length + 15) / 16 * 16 rounds up to whole blocks, so 17 bytes give 32 and 0 gives 0.
    EXPECT_EQ(cipher.size(), (length + 15) / 16 * 16u);
    EXPECT_EQ(cipher, Expected(range));
    // Decryption returns the zero fill along with the data, so the range is compared after padding
    // it to the cipher length.
    EXPECT_EQ(Decrypt(cipher, 0), Padded(range, cipher.size()));
  }
}

TEST_P(EcbTest, CountChoosesTheRange) {
  const Bytes data = Sequence(37, 1);
  // Count 0 takes the whole source from its first byte wherever the position is.
  EXPECT_EQ(Encrypt(data, 0, 20), Expected(data));
  // A count covers only what remains after the position.
  EXPECT_EQ(Encrypt(data, 1000, 5), Expected(Bytes(data.begin() + 5, data.end())));
  // Position 3 with count 17 takes bytes 3 to 19. They form two blocks, the second holding one
  // byte and 15 zeros.
  EXPECT_EQ(Encrypt(data, 17, 3), Expected(Bytes(data.begin() + 3, data.begin() + 20)));
  // Nothing left, or a negative count, is an empty range.
  EXPECT_TRUE(Encrypt(data, 10, 37).empty());
  EXPECT_TRUE(Encrypt(data, -16, 0).empty());
  EXPECT_TRUE(Decrypt(data, -16, 0).empty());
  // Decryption picks its range the same way.
  const Bytes cipher = Expected(data);  // 48 bytes
  // Count 0 ignores position 40 and decrypts all 48 bytes, giving back the 37 data bytes plus 11
  // zeros.
  EXPECT_EQ(Decrypt(cipher, 0, 40), Padded(data, 48));
  // From position 32 only 16 cipher bytes remain, so count 100 shrinks to one block. That block
  // decrypts to data bytes 32 to 36 and 11 zeros.
  EXPECT_EQ(Decrypt(cipher, 100, 32), Padded(Bytes(data.begin() + 32, data.end()), 16));
}

TEST_P(EcbTest, DecryptionRejectsPartialBlocksBeforeTouchingTheDestination) {
  // The ranges come out as 8, 20, 33 and 8 bytes. The last case has count 0, so it starts from the
  // first byte despite position 8, and none of the ranges is a multiple of 16.
  for (const auto& [size, count, position] :
       {std::tuple{8, 8, 0}, std::tuple{20, 0, 0}, std::tuple{33, 100, 0}, std::tuple{8, 0, 8}}) {
    SCOPED_TRACE(size);
    try {
      Decrypt(Sequence(size), count, position);
      FAIL() << "no error";
    } catch (const EAESError& error) {
      EXPECT_STREQ(error.what(), "Invalid buffer size for decryption");
    }
  }
  StubSource source(Sequence(24));
  StubSink sink;
  // The 24-byte source is checked with count 0. The zero read counter and the empty sink show the
  // size check happens before any Read or Write.
  EXPECT_THROW(DecryptStreamEcb(source, 0, decrypt_, sink), EAESError);
  EXPECT_EQ(source.reads, 0);
  EXPECT_TRUE(sink.bytes.empty());
  // Empty input decrypts to nothing without error, since zero bytes is a whole number of blocks.
  EXPECT_TRUE(Decrypt({}, 0).empty());
}

INSTANTIATE_TEST_SUITE_P(Streams, EcbTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& inMemory) {
                           return inMemory.param ? "InMemory" : "BlockByBlock";
                         });

// An EReadError comes back as its class name and other stream errors as their message. The
// read-error expectations below compare message text, so they pass only when the stream functions
// raise something other than EReadError. "none" means nothing was thrown.
template <class Operation>
std::string ErrorOf(Operation operation) {
  try {
    operation();
  } catch (const EReadError&) {
    return "EReadError";
  } catch (const EStreamError& error) {
    return error.what();
  }
  return "none";
}

TEST(EcbStreamErrorTest, ShortReadsAndWritesRaiseAfterTheBlocksBefore) {
  TKeySchedule128 encrypt;
  TKeySchedule128 decrypt;
  const TCipherKey128 key = Array<16>(Sequence(16));
  MakeEncryptSchedule(key, encrypt);
  MakeDecryptSchedule(key, decrypt);

  {  // The source claims 40 bytes but delivers 20: one block, then the error.
    StubSource source(Sequence(40), 20);
    StubSink sink;
    EXPECT_EQ(ErrorOf([&] { EncryptStreamEcb(source, 0, encrypt, sink); }), "Stream read error");
    // One whole 16-byte block is written before the second read falls short. The position shows
    // the source stopped at 20.
    EXPECT_EQ(sink.bytes.size(), 16u);
    EXPECT_EQ(source.Position(), 20);
  }
  {  // The short read in the zero-filled last block counts too.
    StubSource source(Sequence(20), 18);
    StubSink sink;
    // This case uses the raw-key overload. The second read gets 2 of the 4 bytes the zero-filled
    // last block needs, and still raises.
    EXPECT_EQ(ErrorOf([&] { EncryptStreamEcb(source, 0, key, sink); }), "Stream read error");
    EXPECT_EQ(sink.bytes.size(), 16u);
  }
  {
    StubSource source(Sequence(32), 8);
    StubSink sink;
    EXPECT_EQ(ErrorOf([&] { DecryptStreamEcb(source, 0, decrypt, sink); }), "Stream read error");
    // The first 16-byte read already falls short at 8, so nothing is decrypted or written.
    EXPECT_TRUE(sink.bytes.empty());
  }
  {  // A destination with room for 20 bytes stores the first block and 4 of the second.
    StubSource source(Sequence(48));
    StubSink sink(20);
    EXPECT_EQ(ErrorOf([&] { EncryptStreamEcb(source, 0, encrypt, sink); }), "Stream write error");
    // The 4 bytes of the short write are stored before the error is raised.
    EXPECT_EQ(sink.bytes.size(), 20u);
    StubSource cipher(Sequence(48));
    // Capacity zero refuses the very first write, tried here through the raw-key decrypt overload.
    StubSink full(0);
    EXPECT_EQ(ErrorOf([&] { DecryptStreamEcb(cipher, 48, key, full); }), "Stream write error");
  }
}

}  // namespace
}  // namespace morvik
