/*
 * The in-memory stream pair: the source copies or lends bytes of a borrowed span from a signed
 * position, and the sink grows a string of its own, by copying in Write or by handing out new room
 * in Claim.
 */
#include "crypto/streams.hpp"

#include <algorithm>
#include <cstring>

namespace morvik {

std::int32_t TMemorySource::Read(std::uint8_t* buffer, std::int32_t count) {
  const std::int64_t size = Size();
  // A negative position, or one set past the end through SetPosition, reads nothing and leaves
  // buffer untouched.
  if (count <= 0 || position_ < 0 || position_ >= size) return 0;
  const auto copied = static_cast<std::int32_t>(std::min<std::int64_t>(count, size - position_));
  std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(copied));
  position_ += copied;
  return copied;
}

std::span<const std::uint8_t> TMemorySource::Lend() const {
  if (position_ < 0 || position_ > Size()) return {};
  return bytes_.subspan(static_cast<std::size_t>(position_));
}

std::int32_t TMemorySink::Write(const std::uint8_t* buffer, std::int32_t count) {
  if (count <= 0) return 0;
  bytes_.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(count));
  return count;
}

std::span<std::uint8_t> TMemorySink::Claim(std::int32_t count) {
  if (count <= 0) return {};
  const std::size_t start = bytes_.size();
  bytes_.resize(start + static_cast<std::size_t>(count));
  return {reinterpret_cast<std::uint8_t*>(bytes_.data()) + start, static_cast<std::size_t>(count)};
}

}  // namespace morvik
