/*
 * Streams a file's pieces into a private temporary file in the target's directory and renames it
 * over the target. The rename happens only once every byte is written, the permissions are set and
 * the descriptor is closed. Any failure along the way throws, and the guard removes the temporary
 * file. SameFile tells whether two names reach one file.
 */
#include "minihost/cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "minihost/core/error.h"

namespace minihost::cli {

void WriteFileAtomically(const std::string& path, const std::function<void(const Appender&)>& produce) {
  std::filesystem::path target(path);
  std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // Keeping the temporary file in the same directory keeps the final rename on one file system.
  // mkstemp rewrites the six X's in place, so it needs the writable zero-terminated buffer built
  // next.
  std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) throw Error(path + ": cannot write the output: " + std::strerror(errno));
  // Whatever goes wrong, the temporary file goes.
  struct Temporary {
    int fd;
    const char* name;
    bool kept = false;
    ~Temporary() {
      if (fd >= 0) close(fd);
      if (!kept) unlink(name);
    }
  } temporary{fd, name.data()};
  auto fail = [&](const char* what) { throw Error(path + ": " + what + ": " + std::strerror(errno)); };
  std::string buffer;
  buffer.reserve(1 << 20);
  auto flush = [&]() {
    const char* data = buffer.data();
    size_t left = buffer.size();
    while (left > 0) {
      ssize_t written = write(fd, data, left);
      if (written < 0) {
        // An interrupted write is retried, and a short write advances by what was written until
        // nothing is left.
        if (errno == EINTR) continue;
        fail("cannot write the output");
      }
      data += written;
      left -= static_cast<size_t>(written);
    }
    buffer.clear();
  };
  produce([&](std::string_view piece) {
    // A piece that would overflow the buffer first flushes what is held. A piece at least as large
    // as the buffer is then written at once instead of being appended.
    if (buffer.size() + piece.size() > buffer.capacity()) flush();
    if (piece.size() >= buffer.capacity()) {
      buffer.assign(piece);
      flush();
    } else {
      buffer.append(piece);
    }
  });
  flush();
  // The file is created private; give it the permissions a new file would have.
  mode_t mask = umask(0);
  // umask can only be read by setting it, so it is set to 0 and restored at once; with a mask of
  // 022 the file gets 0644.
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) fail("cannot set the output's permissions");
  // The fd is cleared before close, so the guard does not close the descriptor a second time when
  // close fails.
  temporary.fd = -1;
  if (close(fd) != 0) fail("cannot write the output");
  // rename replaces an existing target, and only after it returns is the temporary name kept from
  // unlinking.
  if (std::rename(name.data(), path.c_str()) != 0) fail("cannot write the output");
  temporary.kept = true;
}

void WriteFileAtomically(const std::string& path, std::string_view contents) {
  WriteFileAtomically(path, [contents](const Appender& append) { append(contents); });
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
    return std::filesystem::equivalent(a, b, error);
  }
  // When either name is missing, each is resolved as far as it exists and the resulting paths are
  // compared.
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

}  // namespace minihost::cli
