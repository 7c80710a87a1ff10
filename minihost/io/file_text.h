// A drawing's bytes in memory. Large files are read and copied on every core:
// for a drawing of tens of megabytes, that is a good part of reading it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace minihost::io {

class FileText {
 public:
  FileText() = default;
  explicit FileText(std::string_view text);
  // The whole file, which may also be a pipe; throws Error naming it.
  static FileText Read(const std::string& path);

  std::string_view view() const { return {data_.get(), size_}; }
  size_t size() const { return size_; }
  // A copy for a parser that writes into its buffer; also tells whether the
  // text holds a zero byte, which no XML text does.
  std::unique_ptr<char[]> Copy(bool* holdsZero) const;

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
};

}  // namespace minihost::io
