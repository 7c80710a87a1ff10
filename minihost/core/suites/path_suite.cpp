/*
 * Serves the path suite: it reads the segment count, copies ranges of segments out, and writes
 * ranges back. Each operation counts the call, resolves the handle to the path's segment vector
 * through SegmentsOf, and checks the range with InRange. Writing also refuses locked art and lets
 * the document note the change before copying in.
 */
#include <cstring>

#include "minihost/core/document/document.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

// The path's segments, or null when the art is no path.
std::vector<PathSegment>* SegmentsOf(ArtHandle art) {
  if (art == nullptr) return nullptr;
  Art* path = Art::FromHandle(art);
  return path->IsPath() ? &path->segments() : nullptr;
}

bool InRange(const std::vector<PathSegment>& segments, int32_t first, int32_t count) {
  int64_t size = static_cast<int64_t>(segments.size());
  // first must lie inside the vector even when count is 0, so an empty path rejects every range.
  // The sum is taken in 64 bits so it cannot wrap. Example: with 5 segments, first 3 and count 2
  // pass, while first 4 and count 2 fail.
  return first >= 0 && count >= 0 && first < size && static_cast<int64_t>(first) + count <= size;
}

HostError GetSegmentCount(ArtHandle art, int16_t* count) {
  if (HostError refused = Host::Current().calls().Enter(Op::PathGetSegmentCount)) return refused;
  std::vector<PathSegment>* segments = SegmentsOf(art);
  if (segments == nullptr) return kBadArtError;
  *count = static_cast<int16_t>(segments->size());
  return 0;
}

HostError GetSegments(ArtHandle art, int32_t first, int32_t count, PathSegment* out) {
  if (HostError refused = Host::Current().calls().Enter(Op::PathGetSegments)) return refused;
  std::vector<PathSegment>* segments = SegmentsOf(art);
  if (segments == nullptr) return kBadArtError;
  // A non-path or null handle fails before the range check, with kBadArtError.
  if (!InRange(*segments, first, count)) return kSegmentRangeError;
  // One segment at a time is how filters walk a path: no call into memcpy for it.
  if (count == 1) {
    *out = (*segments)[static_cast<size_t>(first)];
  } else {
    std::memcpy(out, segments->data() + first, static_cast<size_t>(count) * sizeof(PathSegment));
  }
  return 0;
}

HostError SetSegments(ArtHandle art, int32_t first, int32_t count, const PathSegment* in) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::PathSetSegments)) return refused;
  std::vector<PathSegment>* segments = SegmentsOf(art);
  if (segments == nullptr) return kBadArtError;
  if (!InRange(*segments, first, count)) return kSegmentRangeError;
  Art* path = Art::FromHandle(art);
  // Locked art is refused after the range check, so a bad range on locked art answers
  // kSegmentRangeError.
  if (path->LockedInDocument()) return kLockedArtError;
  // BeforeChanging and MarkWritten run only once every check has passed, so a refused call leaves
  // the document and the path untouched.
  host.document().BeforeChanging(*path);
  path->MarkWritten();
  // As in GetSegments, a single segment is assigned directly.
  if (count == 1) {
    (*segments)[static_cast<size_t>(first)] = *in;
  } else {
    std::memcpy(segments->data() + first, in, static_cast<size_t>(count) * sizeof(PathSegment));
  }
  return 0;
}

}  // namespace

const PathSuite kPathSuite = {
    .getPathSegmentCount = Served<GetSegmentCount>,
    .getPathSegments = Served<GetSegments>,
    .setPathSegments = Served<SetSegments>,
};

}  // namespace minihost
