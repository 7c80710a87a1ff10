// Reading an SVG drawing into the host's document, in stages: the text
// becomes an XML tree (xml_tree), the walk over the tree finds what it draws
// (tree_walk), the options choose what is selected (selection), every core
// reads the shapes' outlines onto the page once the tree is gone
// (shapes/shape_reading), and the art is made (art_maker).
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
std::unique_ptr<SvgDocument> ReadSvgText(std::string_view text, const std::string& name,
                                         Document& document, const ReadOptions& options = {});

}  // namespace minihost::svg
