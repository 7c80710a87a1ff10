// Reading an SVG drawing into the host's document: every drawable shape
// becomes path art, in document order, inside the groups that hold it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "minihost/core/document/document.h"
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

struct ReadOptions {
  // The elements whose shapes are selected, by id (none: nothing is); every
  // visible shape when absent.
  std::optional<std::vector<std::string>> selectIds;
};

// Reads the file (which may be a pipe) into `document`. Throws Error naming
// the file (and the element) when it is no SVG, malformed, or holds what the
// host cannot, and then adds nothing to the document.
std::unique_ptr<SvgDocument> ReadSvgFile(const std::string& path, Document& document,
                                         const ReadOptions& options = {});
std::unique_ptr<SvgDocument> ReadSvgText(std::string_view text, const std::string& name, Document& document,
                                         const ReadOptions& options = {});

}  // namespace minihost::svg
