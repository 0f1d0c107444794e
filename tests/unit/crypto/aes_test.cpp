/*
 * Tests the text cipher built on the AES core. EncipherText writes a 16-digit header, then the
 * text zero-filled to whole blocks and encrypted one block at a time in ECB mode under the key
 * text, all as upper-case hex. The header's first byte is the plain length, and for these lengths
 * the other seven bytes are zero. The key text is cut or zero-filled to the key size. DecipherText
 * ignores the header and returns the text with its zero fill, and the error cases pin the
 * exception class and message for each kind of malformed hex.
 */
#include "crypto/aes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "crypto/aes_core.hpp"

namespace morvik {
namespace {

const std::string kKey = "47316925";
constexpr TKeySize kSizes[] = {TKeySize::ks128, TKeySize::ks192, TKeySize::ks256};

std::string ZeroFilled(const std::string& text) {
  // The outer % 16 keeps an exact multiple unchanged, so 16 bytes stay 16 rather than growing to
  // 32.
  return text + std::string((16 - text.size() % 16) % 16, '\0');
}

TEST(TextCipherTest, KnownCipherTextsOfACredential) {
  // Worked out independently of this code: the six digits, ten zero bytes,
  // one ECB block under the key text followed by zero bytes.
  EXPECT_EQ(EncipherText("123456", kKey, TKeySize::ks256),
            "060000000000000030B7AE0FC0811A89EDB7CD55D764A0AC");
  EXPECT_EQ(EncipherText("123456", kKey, TKeySize::ks192),
            "06000000000000004898BD8198B0DE97DEDF7034AE5D2C40");
  EXPECT_EQ(EncipherText("123456", kKey, TKeySize::ks128),
            "06000000000000008FA6402BBAD5929110507B96D540D182");
}

TEST(TextCipherTest, RoundTripKeepsTheZeroFill) {
  // The leading bytes above 127 check that high bytes pass through both directions unchanged.
  const std::string source = "\xD6\xD0\xCE\xC4 Morvik 0123456789 abcdefghijklmnopqrstuvwxyz";
  for (const TKeySize size : kSizes) {
    for (const std::size_t length : {1u, 6u, 15u, 16u, 17u, 32u, 33u, 48u}) {
      SCOPED_TRACE(length);
      const std::string plain = source.substr(0, length);
      const std::string hex = EncipherText(plain, kKey, size);
      // 16 header digits plus 32 per block: 17 bytes give 16 + 64 = 80.
      EXPECT_EQ(hex.size(), 16 + 32 * ((length + 15) / 16));
      char header[32];
      // For length 17 this makes "1100000000000000".
      std::snprintf(header, sizeof header, "%02zX00000000000000", length);
      EXPECT_EQ(hex.substr(0, 16), header);
      EXPECT_TRUE(std::none_of(hex.begin(), hex.end(), [](char c) { return std::islower(c); }));
      EXPECT_EQ(DecipherText(hex, kKey, size), ZeroFilled(plain));
    }
  }
}

TEST(TextCipherTest, EmptyTextIsTheHeaderAlone) {
  for (const TKeySize size : kSizes) {
    EXPECT_EQ(EncipherText("", kKey, size), "0000000000000000");
    // Empty text gives the header alone, whatever the key.
    EXPECT_EQ(EncipherText("", "another key", size), "0000000000000000");
  }
}

TEST(TextCipherTest, BlocksAreEnciphedAloneWithoutSaltOrChaining) {
  const std::string first = EncipherText("ABCDEFGHIJKLMNOP-first", kKey, TKeySize::ks256);
  const std::string second = EncipherText("ABCDEFGHIJKLMNOP-second one", kKey, TKeySize::ks256);
  EXPECT_EQ(first, EncipherText("ABCDEFGHIJKLMNOP-first", kKey, TKeySize::ks256));
  // Both texts share their first 16 bytes, so digits 16 to 47, the first cipher block, are equal.
  // That shows no salt or chaining, while the later blocks differ.
  EXPECT_EQ(first.substr(16, 32), second.substr(16, 32));
  EXPECT_NE(first.substr(48), second.substr(48));
}

TEST(TextCipherTest, DecipheringIgnoresTheHeaderAndTakesLowerCase) {
  const std::string hex = EncipherText("654321", kKey, TKeySize::ks256);
  const std::string expected = ZeroFilled("654321");
  // Any header, even one that does not match the length, gives the same result.
  for (const std::string header : {"FFFFFFFFFFFFFFFF", "0100000000000000", "abcdef0123456789"})
    EXPECT_EQ(DecipherText(header + hex.substr(16), kKey, TKeySize::ks256), expected);
  std::string lower = hex;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return std::tolower(c); });
  EXPECT_EQ(DecipherText(lower, kKey, TKeySize::ks256), expected);
}

TEST(TextCipherTest, LoneFinalDigitMakesTheLastByte) {
  // "AB" then a lone "c" gives 0x0C; mixed case is accepted.
  EXPECT_EQ(HexToBytes("ABc"), std::string("\xAB\x0C"));
  EXPECT_EQ(HexToBytes(""), "");
  EXPECT_EQ(HexToBytes("00ff7"), std::string("\x00\xFF\x07", 3));
  // 47 digits: the header and one block whose last byte is the lone digit.
  const std::string hex = EncipherText("abc", kKey, TKeySize::ks256).substr(0, 46);
  EXPECT_EQ(DecipherText(hex + "9", kKey, TKeySize::ks256), DecipherText(hex + "09", kKey, TKeySize::ks256));
}

TEST(TextCipherTest, BytesToHexIsUpperCaseTwoDigitsPerByte) {
  EXPECT_EQ(BytesToHex(std::string("\x00\x0F\x10\xAB\xFF", 5)), "000F10ABFF");
  EXPECT_EQ(BytesToHex(""), "");
  const std::string all = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
  }();
  // Every byte value survives the round trip through hex.
  EXPECT_EQ(HexToBytes(BytesToHex(all)), all);
}

TEST(TextCipherTest, KeyTextIsCutOrZeroFilledToTheKeySize) {
  const std::string key40(40, 'k');
  // Only the first 32 bytes of the key text count for a 256-bit key, and only 16 for a 128-bit
  // key.
  EXPECT_EQ(EncipherText("secret", key40, TKeySize::ks256),
            EncipherText("secret", key40.substr(0, 32) + "ignored", TKeySize::ks256));
  EXPECT_EQ(EncipherText("secret", "0123456789ABCDEF-a", TKeySize::ks128),
            EncipherText("secret", "0123456789ABCDEF-b", TKeySize::ks128));
  // A short key is zero-filled to 24 bytes, so writing the zeros out explicitly changes nothing.
  EXPECT_EQ(EncipherText("secret", "short", TKeySize::ks192),
            EncipherText("secret", std::string("short\0\0\0", 8), TKeySize::ks192));
  EXPECT_NE(EncipherText("secret", "short", TKeySize::ks192),
            EncipherText("secret", "shorT", TKeySize::ks192));
  EXPECT_NE(EncipherText("secret", kKey, TKeySize::ks128), EncipherText("secret", kKey, TKeySize::ks256));
}

TEST(TextCipherTest, ErrorsCarryTheirClassAndText) {
  struct Case {
    std::string hex;
    std::string error;
  };
  // A text under 8 bytes raises a read error. Cipher bytes after the header must be a nonzero
  // multiple of 16; a header with none, or with 8 or 17, raises the AES size error. A bad digit
  // pair raises a conversion error whose message shows the pair after "0x".
  const Case cases[] = {
      {"", "EReadError:Stream read error"},
      {"00000000000000", "EReadError:Stream read error"},  // 7 bytes
      {"0000000000000000", "EAESError:Invalid buffer size for decryption"},
      {"000000000000000", "EAESError:Invalid buffer size for decryption"},  // 8 bytes by the lone digit
      {"0000000000000000" + std::string(16, 'A'), "EAESError:Invalid buffer size for decryption"},
      {"0000000000000000" + std::string(34, 'A'), "EAESError:Invalid buffer size for decryption"},
      {"00G1", "EConvertError:'0xG1' is not a valid integer value"},
      {"00 1", "EConvertError:'0x 1' is not a valid integer value"},
      {"-1", "EConvertError:'0x-1' is not a valid integer value"},
      {"0000000000000000Z", "EConvertError:'0xZ' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    std::string outcome = "none";
    try {
      DecipherText(c.hex, kKey, TKeySize::ks256);
    } catch (const EReadError& error) {
      outcome = std::string("EReadError:") + error.what();
    } catch (const EConvertError& error) {
      outcome = std::string("EConvertError:") + error.what();
    } catch (const EAESError& error) {
      outcome = std::string("EAESError:") + error.what();
    }
    EXPECT_EQ(outcome, c.error);
  }
  // A literal "0x" in the text is not a digit pair, so conversion fails.
  EXPECT_THROW(HexToBytes("0x"), EConvertError);
}

}  // namespace
}  // namespace morvik
