// The AES block cipher (128-, 192- and 256-bit keys) and the ECB processing
// of a range of a byte stream. ECB with zero fill of the last block is the
// only mode: the credentials it protects are short and kept locally.
#pragma once

#include <array>
#include <cstdint>

#include "base/errors.hpp"
#include "crypto/streams.hpp"

namespace morvik {

// Byte 4c+r is row r of column c of the cipher state.
using TCipherBlock = std::array<std::uint8_t, 16>;

using TCipherKey128 = std::array<std::uint8_t, 16>;
using TCipherKey192 = std::array<std::uint8_t, 24>;
using TCipherKey256 = std::array<std::uint8_t, 32>;

// Word i holds bytes 4i..4i+3 of the expanded key, the first in the low-order
// eight bits. The 192- and 256-bit expansions work in whole steps of 6 and 8
// words and so fill 2 and 4 words beyond the 52 and 60 that the rounds use.
using TKeySchedule128 = std::array<std::uint32_t, 44>;
using TKeySchedule192 = std::array<std::uint32_t, 54>;
using TKeySchedule256 = std::array<std::uint32_t, 64>;

class EAESError : public Exception {
 public:
  using Exception::Exception;
};

void MakeEncryptSchedule(const TCipherKey128& key, TKeySchedule128& schedule);
void MakeEncryptSchedule(const TCipherKey192& key, TKeySchedule192& schedule);
void MakeEncryptSchedule(const TCipherKey256& key, TKeySchedule256& schedule);

// Turns an encryption schedule into the decryption schedule of the
// equivalent inverse cipher, in place.
void InvertSchedule(TKeySchedule128& schedule);
void InvertSchedule(TKeySchedule192& schedule);
void InvertSchedule(TKeySchedule256& schedule);

void MakeDecryptSchedule(const TCipherKey128& key, TKeySchedule128& schedule);
void MakeDecryptSchedule(const TCipherKey192& key, TKeySchedule192& schedule);
void MakeDecryptSchedule(const TCipherKey256& key, TKeySchedule256& schedule);

// input and output may be the same block.
void EncryptBlock(const TCipherBlock& input, const TKeySchedule128& schedule, TCipherBlock& output);
void EncryptBlock(const TCipherBlock& input, const TKeySchedule192& schedule, TCipherBlock& output);
void EncryptBlock(const TCipherBlock& input, const TKeySchedule256& schedule, TCipherBlock& output);
void DecryptBlock(const TCipherBlock& input, const TKeySchedule128& schedule, TCipherBlock& output);
void DecryptBlock(const TCipherBlock& input, const TKeySchedule192& schedule, TCipherBlock& output);
void DecryptBlock(const TCipherBlock& input, const TKeySchedule256& schedule, TCipherBlock& output);

// The range: with a count of 0 the whole source from position 0 (the source
// is rewound), otherwise min(count, what remains) bytes from the position on;
// a range that comes out negative is empty. Encryption writes 16 bytes per
// started block, the last one filled out with zero bytes. Decryption raises
// EAESError "Invalid buffer size for decryption" for a range that is not a
// multiple of 16, before touching either stream. A short read or write raises
// EStreamError "Stream read error" / "Stream write error"; blocks written
// before stay written. The destination's position is only ever moved by its
// own Write.
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey128& key,
                      TDestStream& destination);
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey192& key,
                      TDestStream& destination);
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey256& key,
                      TDestStream& destination);
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      TDestStream& destination);
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule192& schedule,
                      TDestStream& destination);
void EncryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule256& schedule,
                      TDestStream& destination);

void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey128& key,
                      TDestStream& destination);
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey192& key,
                      TDestStream& destination);
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TCipherKey256& key,
                      TDestStream& destination);
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule128& schedule,
                      TDestStream& destination);
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule192& schedule,
                      TDestStream& destination);
void DecryptStreamEcb(TSourceStream& source, std::int32_t count, const TKeySchedule256& schedule,
                      TDestStream& destination);

}  // namespace morvik
