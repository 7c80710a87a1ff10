// Writing a result so that a failure leaves nothing half-written: a temporary
// file beside the target, renamed into place once complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace minihost::io {

// The name that stands for standard output.
constexpr std::string_view kStandardOutput = "-";

// A file being written under a temporary name in the target's directory. Until
// Commit the target stays as it was; if the object goes without Commit, the
// temporary file goes too. Every failure throws Error naming the target.
// Standard output is written likewise: a hidden temporary file takes the
// output, and Commit copies it to standard output whole.
class OutputFile {
 public:
  explicit OutputFile(const std::string& path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Any thread may append, one at a time.
  void Append(std::string_view piece);
  // Empties the file, to write it again from the start.
  void Restart();
  // Gives the file the permissions a new file would have and renames it into place.
  void Commit();

 private:
  void Flush();
  void WriteAll(int fd, const char* data, size_t size) const;
  void CopyToStandardOutput();
  [[noreturn]] void Fail(const char* what) const;

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  bool committed_ = false;
  bool toStandardOutput_ = false;
  std::string buffer_;
  uint64_t written_ = 0;  // bytes in the file
  uint64_t started_ = 0;  // bytes the disk has been asked to take
};

// True when both names lead to the same file (or the same name when neither exists).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace minihost::io
