// The last stage of reading: path art in the host's document for every shape
// that draws, in document order inside the groups that hold it, and what the
// drawing's document keeps of the read.
#pragma once

#include "minihost/core/document/document.h"
#include "minihost/svg/read/tree_walk.h"
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

// Makes the art of `walked`, whose shapes' outlines are read, in `document`;
// fills the contents' shapes, collapsed shapes and effect groups, and
// places the entity uses among the shapes.
void MakeArt(WalkedTree& walked, Document& document, DrawingContents& contents);

}  // namespace minihost::svg
