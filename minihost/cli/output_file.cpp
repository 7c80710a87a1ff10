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

void WriteFileAtomically(const std::string& path, std::string_view contents) {
  std::filesystem::path target(path);
  std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back(0);
  int fd = mkstemp(name.data());
  if (fd < 0) throw Error(path + ": cannot write the output: " + std::strerror(errno));
  auto fail = [&](const char* what) {
    int error = errno;
    close(fd);
    unlink(name.data());
    throw Error(path + ": " + what + ": " + std::strerror(error));
  };
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("cannot write the output");
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  // The file is created private; give it the permissions a new file would have.
  mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) fail("cannot set the output's permissions");
  if (close(fd) != 0) {
    unlink(name.data());
    throw Error(path + ": cannot write the output: " + std::strerror(errno));
  }
  if (std::rename(name.data(), path.c_str()) != 0) {
    int error = errno;
    unlink(name.data());
    throw Error(path + ": cannot write the output: " + std::strerror(error));
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::exists(a, error) && std::filesystem::exists(b, error)) {
    return std::filesystem::equivalent(a, b, error);
  }
  return std::filesystem::weakly_canonical(a, error) == std::filesystem::weakly_canonical(b, error);
}

}  // namespace minihost::cli
