// Arbitrary bytes into the text codec's decoding side: only the codec's own
// error classes may come out, and whatever deciphers is the zero-filled text
// it was made from.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/errors.hpp"
#include "crypto/aes.hpp"
#include "crypto/aes_core.hpp"

namespace {

void Decipher(std::string_view hex, std::string_view key, morvik::TKeySize size) {
  try {
    const std::string plain = morvik::DecipherText(hex, key, size);
    if (plain.size() % 16 != 0) std::abort();
  } catch (const morvik::EConvertError&) {
  } catch (const morvik::EReadError&) {
  } catch (const morvik::EAESError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto keySize = static_cast<morvik::TKeySize>(data[0] % 3);
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view key = input.substr(0, 40);

  try {
    morvik::HexToBytes(input);
  } catch (const morvik::EConvertError&) {
  }
  Decipher(input, "47316925", keySize);
  // Raw bytes as a record reach the decipher step past the digit check.
  Decipher(morvik::BytesToHex(input), key, keySize);

  const std::string hex = morvik::EncipherText(input, key, keySize);
  std::string expected(input);
  expected.resize((input.size() + 15) / 16 * 16, '\0');
  if (input.empty()) return 0;  // the header alone does not decipher
  if (morvik::DecipherText(hex, key, keySize) != expected) std::abort();
  return 0;
}
