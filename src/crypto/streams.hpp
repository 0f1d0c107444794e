// The byte streams that the ECB operations read from and write to, and the
// in-memory pair that the text codec uses.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvik {

class TSourceStream {
 public:
  virtual ~TSourceStream() = default;
  virtual std::int64_t Size() const = 0;
  virtual std::int64_t Position() const = 0;
  virtual void SetPosition(std::int64_t position) = 0;
  // Copies up to count bytes from the position on, moves the position past
  // them and returns how many it copied.
  virtual std::int32_t Read(std::uint8_t* buffer, std::int32_t count) = 0;
  // A stream held in memory may lend its bytes from the position on, so that
  // the ECB loops can run over them without a call per block. The default
  // lends nothing and every block goes through Read.
  virtual std::span<const std::uint8_t> Lend() const { return {}; }
};

class TDestStream {
 public:
  virtual ~TDestStream() = default;
  // Stores count bytes at the position, moves the position past them and
  // returns how many it stored.
  virtual std::int32_t Write(const std::uint8_t* buffer, std::int32_t count) = 0;
  // A stream held in memory may hand out room for count bytes at its position
  // (moving the position past it) for the ECB loops to fill in place. The
  // default hands out nothing and every block goes through Write.
  virtual std::span<std::uint8_t> Claim(std::int32_t count) {
    static_cast<void>(count);
    return {};
  }
};

// Reads from bytes owned by someone else, which must outlive it.
class TMemorySource final : public TSourceStream {
 public:
  explicit TMemorySource(std::string_view bytes)
      : bytes_(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}
  explicit TMemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t Position() const override { return position_; }
  void SetPosition(std::int64_t position) override { position_ = position; }
  std::int32_t Read(std::uint8_t* buffer, std::int32_t count) override;
  std::span<const std::uint8_t> Lend() const override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::int64_t position_ = 0;
};

// Collects what is written, in order, in a byte string of its own.
class TMemorySink final : public TDestStream {
 public:
  std::int32_t Write(const std::uint8_t* buffer, std::int32_t count) override;
  std::span<std::uint8_t> Claim(std::int32_t count) override;

  const std::string& Bytes() const { return bytes_; }
  std::string TakeBytes() { return std::move(bytes_); }
  void Reserve(std::size_t size) { bytes_.reserve(size); }
  // Empties the sink but keeps its room, for callers that fill it repeatedly.
  void Clear() { bytes_.clear(); }

 private:
  std::string bytes_;
};

}  // namespace morvik
