// Bounds-checked little-endian reading of resource and library bytes. Every
// read past the end throws Error naming what was being read and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace minihost {

class BinaryReader {
 public:
  BinaryReader(const std::vector<uint8_t>& bytes, std::string what)
      : data_(bytes.data()), size_(bytes.size()), what_(std::move(what)) {}
  BinaryReader(const uint8_t* data, size_t size, std::string what)
      : data_(data), size_(size), what_(std::move(what)) {}

  size_t offset() const { return offset_; }
  size_t size() const { return size_; }
  size_t remaining() const { return size_ - offset_; }

  uint8_t U8();
  uint16_t U16();
  uint16_t PeekU16() const;
  uint32_t U32();
  uint64_t U64();
  int16_t I16() { return static_cast<int16_t>(U16()); }
  std::vector<uint8_t> Bytes(size_t count);
  // UTF-16 text up to its terminating zero, kept as bytes (the resources are
  // Latin-1; any other character reads as '?').
  std::string WideString();
  // UTF-16 text of as many units as the 16-bit count before it says, kept likewise.
  std::string CountedWideString();
  void Seek(size_t offset);
  void AlignTo(size_t alignment);

 private:
  void Need(size_t count) const;

  const uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
  std::string what_;
};

}  // namespace minihost
