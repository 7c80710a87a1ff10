/*
 * Writes output through a temporary file so the target changes only on Commit. Append gathers
 * pieces in a 1 MiB buffer. Flush writes that buffer to the temporary descriptor and, on Linux,
 * asks the disk to start writing after each further 8 MiB. Commit either renames the file over the
 * target or copies it to standard output. A named target's temporary file sits in the target's own
 * directory, so the rename stays within one file system; standard output's file is unlinked at
 * once and lives only through its descriptor. The destructor removes an uncommitted temporary
 * file, so a thrown Error leaves the target as it was.
 */
#include "minihost/io/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "minihost/core/error.h"

namespace minihost::io {

namespace {
constexpr size_t kBufferSize = 1 << 20;
constexpr uint64_t kWritebackStep = 8 << 20;
}  // namespace

OutputFile::OutputFile(const std::string& path) : path_(path) {
  if (path == kStandardOutput) {
    // Kept in a file of its own that nobody else can see until it is complete:
    // a failure must leave nothing on standard output, whatever its size.
    path_ = "standard output";
    toStandardOutput_ = true;
    // TMPDIR is used only when it is set and non-empty; otherwise the file goes to /tmp.
    const char* directory = std::getenv("TMPDIR");
    std::string pattern = std::string(directory != nullptr && *directory != 0 ? directory : "/tmp") + "/minihost.XXXXXX";
    // mkstemp replaces the Xs in place, so it needs a writable, zero-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    fd_ = mkstemp(name.data());
    if (fd_ < 0) Fail("cannot make a temporary file");
    // The data stays reachable through fd_ until it is closed, and temporary_ stays empty, so the
    // destructor has no name to remove.
    unlink(name.data());
    buffer_.reserve(kBufferSize);
    return;
  }
  std::filesystem::path target(path);
  std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // For out/logo.svg the pattern is out/.logo.svg.XXXXXX, a hidden name beside the target.
  std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  fd_ = mkstemp(name.data());
  if (fd_ < 0) Fail("cannot write the output");
  temporary_ = name.data();
  buffer_.reserve(kBufferSize);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
  if (!committed_ && !temporary_.empty()) unlink(temporary_.c_str());
}

void OutputFile::Fail(const char* what) const { throw Error(path_ + ": " + what + ": " + std::strerror(errno)); }

void OutputFile::WriteAll(int fd, const char* data, size_t size) const {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("cannot write the output");
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
}

void OutputFile::Flush() {
  WriteAll(fd_, buffer_.data(), buffer_.size());
  // written_ counts every byte handed to the file, so written_ - started_ is what has not yet been
  // queued for the disk.
  written_ += buffer_.size();
  buffer_.clear();
#ifdef __linux__
  // The disk starts on what is written while the rest is being made: a file
  // system that flushes a file renamed over another then finds little left.
  if (written_ - started_ >= kWritebackStep) {
    sync_file_range(fd_, static_cast<off_t>(started_), static_cast<off_t>(written_ - started_), SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }
#endif
}

void OutputFile::Append(std::string_view piece) {
  // A piece that would overfill the buffer flushes it first: with 900 KiB buffered, a 200 KiB
  // piece writes the 900 KiB and then starts a fresh buffer with the 200 KiB.
  if (buffer_.size() + piece.size() > kBufferSize) Flush();
  // A piece of 1 MiB or more goes out in one write instead of being buffered.
  if (piece.size() >= kBufferSize) {
    buffer_.assign(piece);
    Flush();
  } else {
    buffer_.append(piece);
  }
}

void OutputFile::Restart() {
  buffer_.clear();
  // The counters go back to zero with the file, so writeback ranges start again at offset 0.
  written_ = started_ = 0;
  if (ftruncate(fd_, 0) != 0 || lseek(fd_, 0, SEEK_SET) != 0) Fail("cannot write the output");
}

void OutputFile::CopyToStandardOutput() {
  if (lseek(fd_, 0, SEEK_SET) != 0) Fail("cannot write the output");
  std::vector<char> chunk(kBufferSize);
  for (;;) {
    ssize_t got = read(fd_, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Fail("cannot write the output");
    if (got == 0) break;
    WriteAll(STDOUT_FILENO, chunk.data(), static_cast<size_t>(got));
  }
}

void OutputFile::Commit() {
  Flush();
  if (toStandardOutput_) {
    CopyToStandardOutput();
    committed_ = true;
    return;
  }
  // The umask can only be read by setting it, so it is set to 0 and put straight back; mkstemp
  // made the file 0600, and a mask of 022 gives 0644 here.
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd_, 0666 & ~mask) != 0) Fail("cannot set the output's permissions");
  // fd_ is cleared before close so the destructor never closes the descriptor a second time, even
  // when close fails.
  int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) Fail("cannot write the output");
  // Replaces the target in one step; until here the target keeps its old contents.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) Fail("cannot write the output");
  committed_ = true;
}

bool SameFile(const std::string& a, const std::string& b) {
  // Standard output is never the same file as a named one.
  if (a == kStandardOutput || b == kStandardOutput) return false;
  std::error_code error;
  // When both exist, equivalent compares the files themselves, so links and different spellings of
  // one file match; otherwise the names are compared after resolving whatever part of them exists.
  if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
    return std::filesystem::equivalent(a, b, error);
  }
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

}  // namespace minihost::io
