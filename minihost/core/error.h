// The one exception type of minihost: a message that a person can act on.
#pragma once

#include <stdexcept>
#include <string>

namespace minihost {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace minihost
