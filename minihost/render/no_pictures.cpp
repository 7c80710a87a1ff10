// The pictures of a minihost built without cairo and librsvg: the commands
// refuse --png before they start (PicturesInThisBuild), so these are never
// reached with a picture to draw.
#include "minihost/core/error.h"
#include "minihost/render/dialog_renderer.h"
#include "minihost/render/document_renderer.h"
#include "minihost/render/pictures.h"

namespace minihost::render {

namespace {

[[noreturn]] void NotInThisBuild() { throw Error(kNoPictures); }

}  // namespace

bool PicturesInThisBuild() { return false; }

void RenderDialog(const ModalSession&, const std::string&) { NotInThisBuild(); }

void RenderBeforeAndAfter(const DrawingFile&, const DrawingFile&, const std::string&) { NotInThisBuild(); }

std::vector<uint32_t> DrawPixels(const DrawingFile&, int, int) { NotInThisBuild(); }

}  // namespace minihost::render
