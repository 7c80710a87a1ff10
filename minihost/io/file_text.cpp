/*
 * Reads a whole file into a heap buffer. Regular files are read by parallel pread over fixed
 * pieces, and pipes or devices are read sequentially to their end. Copy duplicates the buffer in
 * parallel and reports whether any byte is zero. Failures throw Error with the path and the
 * system's error text.
 */
#include "minihost/io/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "minihost/core/error.h"
#include "minihost/concurrency/parallel_for.h"

namespace minihost::io {

namespace {

// Work on `size` bytes in pieces, the cores sharing them when there are many.
template <typename Work>
void InPieces(size_t size, Work work) {
  // Pieces of 256 KiB: a 600 KiB file gives 3 pieces, the last of 88 KiB. A size of 0 gives no
  // pieces and no work.
  constexpr size_t kPiece = 256 << 10;
  size_t count = (size + kPiece - 1) / kPiece;
  concurrency::ParallelFor(count, [&](size_t i) {
    size_t begin = i * kPiece;
    work(begin, std::min(size, begin + kPiece) - begin);
  });
}

struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

// This reads errno, so nothing may change errno between the failing call and here.
[[noreturn]] void Fail(const std::string& path, const char* what) {
  throw Error(path + ": " + what + ": " + std::strerror(errno));
}

}  // namespace

FileText::FileText(std::string_view text) : data_(new char[text.size()]), size_(text.size()) {
  std::memcpy(data_.get(), text.data(), text.size());
}

FileText FileText::Read(const std::string& path) {
  FileDescriptor file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) Fail(path, "cannot open the file");
  struct stat status;
  if (fstat(file.fd, &status) != 0) Fail(path, "cannot read the file");
  if (!S_ISREG(status.st_mode)) {
    // A pipe or a device: read to its end, as it comes.
    std::string text;
    char chunk[1 << 16];
    while (true) {
      ssize_t got = read(file.fd, chunk, sizeof(chunk));
      if (got < 0) {
        if (errno == EINTR) continue;
        Fail(path, "cannot read the file");
      }
      if (got == 0) break;
      text.append(chunk, static_cast<size_t>(got));
    }
    return FileText(text);
  }
  FileText text;
  // The size is taken from fstat once. A file that grows during the read yields only its first
  // st_size bytes.
  text.size_ = static_cast<size_t>(status.st_size);
  text.data_.reset(new char[text.size_]);
  std::atomic<bool> shrank{false};
  std::atomic<int> error{0};
  InPieces(text.size_, [&](size_t begin, size_t length) {
    while (length > 0) {
      ssize_t got = pread(file.fd, text.data_.get() + begin, length, static_cast<off_t>(begin));
      if (got < 0 && errno == EINTR) continue;
      // errno is per thread, so a worker's error is copied here and restored into errno before
      // Fail.
      if (got < 0) error = errno;
      // Zero bytes before the piece is complete means the file ended early.
      if (got == 0) shrank = true;
      if (got <= 0) return;
      begin += static_cast<size_t>(got);
      length -= static_cast<size_t>(got);
    }
  });
  if (error != 0) {
    errno = error;
    Fail(path, "cannot read the file");
  }
  if (shrank) throw Error(path + ": cannot read the file: it was cut short while being read");
  return text;
}

std::unique_ptr<char[]> FileText::Copy(bool* holdsZero) const {
  std::unique_ptr<char[]> copy(new char[size_]);
  std::atomic<bool> zero{false};
  InPieces(size_, [&](size_t begin, size_t length) {
    std::memcpy(copy.get() + begin, data_.get() + begin, length);
    // Any piece that holds a zero byte sets the shared flag.
    if (std::memchr(data_.get() + begin, 0, length) != nullptr) zero = true;
  });
  *holdsZero = zero;
  return copy;
}

}  // namespace minihost::io
