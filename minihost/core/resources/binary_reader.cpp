/*
 * Implements the reader's bounds-checked, little-endian reads. Every read first calls Need, which
 * throws Error carrying the reader's label and current offset when too few bytes remain, so
 * offset_ never passes size_. Wider integers are built from two narrower reads, low half first.
 * The two string readers narrow each UTF-16 unit to one byte.
 */
#include "minihost/core/resources/binary_reader.h"

#include "minihost/core/error.h"

namespace minihost {

void BinaryReader::Need(size_t count) const {
  // Compares against the bytes left instead of computing offset_ + count, so a huge count cannot
  // wrap around; size_ - offset_ cannot go negative because every move keeps offset_ <= size_.
  if (count > size_ - offset_) {
    throw Error(what_ + ": truncated at offset " + std::to_string(offset_) + " (needs " +
                std::to_string(count) + " more bytes, " + std::to_string(size_ - offset_) +
                " left)");
  }
}

uint8_t BinaryReader::U8() {
  Need(1);
  return data_[offset_++];
}

uint16_t BinaryReader::PeekU16() const {
  Need(2);
  return static_cast<uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
}

uint16_t BinaryReader::U16() {
  uint16_t value = PeekU16();
  offset_ += 2;
  return value;
}

uint32_t BinaryReader::U32() {
  uint32_t low = U16();
  uint32_t high = U16();
  // Bytes 01 02 03 04 give low 0x0201 and high 0x0403, which combine to 0x04030201.
  return low | (high << 16);
}

uint64_t BinaryReader::U64() {
  uint64_t low = U32();
  uint64_t high = U32();
  return low | (high << 32);
}

std::vector<uint8_t> BinaryReader::Bytes(size_t count) {
  Need(count);
  std::vector<uint8_t> bytes(data_ + offset_, data_ + offset_ + count);
  offset_ += count;
  return bytes;
}

namespace {
char Latin1(uint16_t unit) { return unit < 0x100 ? static_cast<char>(unit) : '?'; }
}  // namespace

std::string BinaryReader::WideString() {
  std::string text;
  for (uint16_t unit = U16(); unit != 0; unit = U16()) text.push_back(Latin1(unit));
  return text;
}

std::string BinaryReader::CountedWideString() {
  uint16_t length = U16();
  std::string text;
  for (uint16_t i = 0; i < length; ++i) text.push_back(Latin1(U16()));
  return text;
}

void BinaryReader::Seek(size_t offset) {
  if (offset > size_) {
    throw Error(what_ + ": offset " + std::to_string(offset) + " is past the end (" +
                std::to_string(size_) + " bytes)");
  }
  offset_ = offset;
}

void BinaryReader::AlignTo(size_t alignment) {
  // Rounds up to the next multiple: offset 5 with alignment 4 gives 8. An aligned offset past the
  // end is clamped to size_, so aligning at the tail never throws.
  size_t aligned = (offset_ + alignment - 1) / alignment * alignment;
  Seek(aligned < size_ ? aligned : size_);
}

}  // namespace minihost
