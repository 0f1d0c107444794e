/*
 * Turns a text into upper-case hex cipher text and back. EncipherText writes an 8-byte
 * little-endian length header into a memory sink, appends AES-ECB blocks of the zero-filled text
 * and hex-encodes the whole. DecipherText hex-decodes, steps over the header and decrypts what
 * follows. The key size picks one of three key types, each built from the key text's raw bytes.
 */
#include "crypto/aes.hpp"

#include <algorithm>
#include <climits>
#include <cstring>

#include "base/errors.hpp"
#include "crypto/aes_core.hpp"

namespace morvik {

namespace {

// Bytes of the length header that comes before the cipher blocks.
constexpr std::size_t kHeaderSize = 8;

// No derivation: the key text's first bytes, cut or filled out with zeros.
template <class Key>
Key PrepareKey(std::string_view keyText) {
  Key key{};
  // A key text longer than the key keeps only its first bytes; a shorter one leaves the remaining
  // key bytes zero.
  std::memcpy(key.data(), keyText.data(), std::min(key.size(), keyText.size()));
  return key;
}

[[noreturn]] void RaiseKeySize() { throw EAESError("Invalid key size"); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string EncipherText(std::string_view plainText, std::string_view keyText, TKeySize keySize) {
  TMemorySource source(plainText);
  TMemorySink destination;
  const auto length = static_cast<std::uint64_t>(plainText.size());
  // Header plus the length rounded up to whole 16-byte blocks: 20 bytes of text reserve 8 + 32 =
  // 40.
  destination.Reserve(kHeaderSize + (plainText.size() + 15) / 16 * 16);
  std::uint8_t header[kHeaderSize];
  // Little-endian: byte i holds bits 8i to 8i+7 of the length, so a length of 20 writes 14 00 00
  // 00 00 00 00 00.
  for (std::size_t i = 0; i < kHeaderSize; ++i) header[i] = static_cast<std::uint8_t>(length >> (8 * i));
  destination.Write(header, kHeaderSize);
  switch (keySize) {
    case TKeySize::ks128:
      // A count of 0 makes the stream code take the whole source from position 0, so an empty text
      // writes the header alone.
      EncryptStreamEcb(source, 0, PrepareKey<TCipherKey128>(keyText), destination);
      break;
    case TKeySize::ks192:
      EncryptStreamEcb(source, 0, PrepareKey<TCipherKey192>(keyText), destination);
      break;
    case TKeySize::ks256:
      EncryptStreamEcb(source, 0, PrepareKey<TCipherKey256>(keyText), destination);
      break;
    // Reached only by a key size value outside the three enumerators.
    default:
      RaiseKeySize();
  }
  return BytesToHex(destination.Bytes());
}

std::string DecipherText(std::string_view hexText, std::string_view keyText, TKeySize keySize) {
  // A bad hex digit raises EConvertError here, before any decryption.
  const std::string record = HexToBytes(hexText);
  TMemorySource source(record);
  TMemorySink destination;
  // The header only moves the read position on: its value is not used.
  std::uint8_t header[kHeaderSize];
  if (source.Read(header, kHeaderSize) != static_cast<std::int32_t>(kHeaderSize))
    throw EReadError("Stream read error");
  // Everything after the header, clamped to what an int32 count can hold.
  const auto count =
      static_cast<std::int32_t>(std::min<std::int64_t>(source.Size() - source.Position(), INT32_MAX));
  destination.Reserve(record.size());
  // A record of the header alone gives a count of 0, which takes the whole
  // record again and so fails as a size that is no multiple of 16.
  switch (keySize) {
    case TKeySize::ks128:
      DecryptStreamEcb(source, count, PrepareKey<TCipherKey128>(keyText), destination);
      break;
    case TKeySize::ks192:
      DecryptStreamEcb(source, count, PrepareKey<TCipherKey192>(keyText), destination);
      break;
    case TKeySize::ks256:
      DecryptStreamEcb(source, count, PrepareKey<TCipherKey256>(keyText), destination);
      break;
    default:
      RaiseKeySize();
  }
  return destination.TakeBytes();
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0x0F];
  }
  return hex;
}

std::string HexToBytes(std::string_view hexText) {
  std::string bytes;
  bytes.reserve((hexText.size() + 1) / 2);
  // Two digits make one byte; an odd-length text ends with a one-digit piece, so "ABC" gives 0xAB,
  // then 0x0C.
  for (std::size_t p = 0; p < hexText.size(); p += 2) {
    const std::string_view piece = hexText.substr(p, 2);
    int value = 0;
    for (const char c : piece) {
      const int digit = HexDigit(c);
      // The message quotes the piece with a 0x prefix: "4G" gives "'0x4G' is not a valid integer
      // value".
      if (digit < 0) throw EConvertError(InvalidIntegerMessage("0x" + std::string(piece)));
      value = value * 16 + digit;
    }
    bytes += static_cast<char>(value);
  }
  return bytes;
}

}  // namespace morvik
