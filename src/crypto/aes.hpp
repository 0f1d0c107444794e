// The text codec: a short text to upper-case hexadecimal cipher text (an
// 8-byte length header, then AES-ECB blocks) and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvik {

enum class TKeySize : std::uint8_t { ks128 = 0, ks192 = 1, ks256 = 2 };

// Results are byte strings (GBK text); on error the error is raised and no
// partial result is returned.
std::string EncipherText(std::string_view plainText, std::string_view keyText, TKeySize keySize);
std::string DecipherText(std::string_view hexText, std::string_view keyText, TKeySize keySize);
std::string BytesToHex(std::string_view bytes);
std::string HexToBytes(std::string_view hexText);

}  // namespace morvik
