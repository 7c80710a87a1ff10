// Whether this minihost draws pictures (--png). The Inkscape bundle's
// leaves the picture libraries out, and with them every picture.
#pragma once

namespace minihost::render {

bool PicturesInThisBuild();

// What a --png is answered with where there are no pictures.
inline constexpr const char* kNoPictures = "--png: pictures are not in this build";

}  // namespace minihost::render
