// Writing a result so that a failure leaves nothing half-written: a temporary
// file beside the target, renamed into place once complete.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace minihost::cli {

// Hands `produce` a function that appends to the file; throws Error naming
// `path` when the file cannot be written (or `produce` throws, which it passes on).
using Appender = std::function<void(std::string_view)>;
void WriteFileAtomically(const std::string& path, const std::function<void(const Appender&)>& produce);
void WriteFileAtomically(const std::string& path, std::string_view contents);

// True when both names lead to the same file (or the same name when neither exists).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace minihost::cli
