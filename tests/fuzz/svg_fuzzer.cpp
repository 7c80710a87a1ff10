// Fuzz target: the SVG reader, the path-data conversion and the write-back.
// Any input may be refused with minihost::Error; what is read must survive a
// change of every path, be written back, and read back to the very segments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "minihost/core/document/document.h"
#include "minihost/core/error.h"
#include "minihost/svg/path/path_geometry.h"
#include "minihost/svg/read/svg_reader.h"
#include "minihost/svg/write/svg_writer.h"

namespace {

using minihost::Art;
using minihost::Document;
using minihost::Error;
using minihost::svg::SvgDocument;
using minihost::svg::TextWithChanges;
using minihost::svg::ReadSvgText;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "svg_fuzzer: %s: %s\n", what, detail.c_str());
  std::abort();
}

// Moves a coordinate by a little, staying inside the Fixed range.
Fixed Nudge(Fixed value, Fixed by) {
  int64_t moved = static_cast<int64_t>(value) + by;
  if (moved > INT32_MAX || moved < INT32_MIN) moved = static_cast<int64_t>(value) - by;
  return static_cast<Fixed>(moved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);

  // The input as path data on its own.
  try {
    minihost::svg::ParsePathData(text.c_str(), 0);
  } catch (const Error&) {
  }

  // The input as a drawing.
  Document document;
  std::unique_ptr<SvgDocument> svg;
  try {
    svg = ReadSvgText(text, "fuzz.svg", document);
  } catch (const Error&) {
    return 0;
  }
  // Unchanged, it writes back as it was.
  if (TextWithChanges(*svg) != text) Fail("unchanged drawing written differently", text);

  // Every path moved a little, as a filter would; every host data word kept.
  Fixed by = 0x8000 + static_cast<Fixed>(size % 997) * 0x101;
  for (Art* path : document.Paths()) {
    for (PathSegment& segment : path->segments()) {
      for (FixedPoint* point : {&segment.anchor, &segment.inTangent, &segment.outTangent}) {
        point->h = Nudge(point->h, by);
        point->v = Nudge(point->v, -by);
      }
    }
    path->MarkWritten();
  }
  std::string written;
  try {
    written = TextWithChanges(*svg);
  } catch (const Error&) {
    return 0;  // refused with a message: coordinates that cannot be written exactly
  }
  Document again;
  std::unique_ptr<SvgDocument> reread;
  try {
    reread = ReadSvgText(written, "fuzz.svg", again);
  } catch (const Error& error) {
    Fail("the written drawing does not read back", std::string(error.what()) + "\n" + written);
  }
  if (reread->shapes().size() != svg->shapes().size()) Fail("shapes lost or gained in writing", written);
  for (const minihost::svg::SvgShape* shape : svg->ChangedShapes()) {
    size_t index = static_cast<size_t>(shape - svg->shapes().data());
    const minihost::svg::SvgShape& back = reread->shapes()[index];
    if (back.paths.size() != shape->paths.size()) Fail("paths lost or gained in writing", svg->LabelOf(*shape) + "\n" + written);
    for (size_t p = 0; p < shape->paths.size(); ++p) {
      const std::vector<PathSegment>& a = shape->paths[p]->segments();
      const std::vector<PathSegment>& b = back.paths[p]->segments();
      bool same = a.size() == b.size() && shape->paths[p]->closed() == back.paths[p]->closed();
      for (size_t s = 0; same && s < a.size(); ++s) same = std::memcmp(&a[s], &b[s], offsetof(PathSegment, hostData)) == 0;
      if (!same) Fail("a written path reads back differently", svg->LabelOf(*shape) + "\n" + written);
    }
  }
  return 0;
}
