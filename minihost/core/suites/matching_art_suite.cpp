/*
 * Serves the matching-art query. The document matches art against the specs, and the handles of
 * the matches are copied into a new memory handle. The handle's size is the match count times the
 * size of an ArtHandle.
 */
#include <cstring>

#include "minihost/core/document/document.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

// Always hands back a new handle, also for no match: the caller disposes of it.
HostError GetMatchingArt(const MatchSpec* specs, int32_t specCount, MdHandle* list,
                                  int32_t* count) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::MatchingGetArt)) return refused;
  // A count of zero with null specs is accepted.
  if (specCount < 0 || (specCount > 0 && specs == nullptr)) return kBadParameterError;
  std::vector<Art*> matched = host.document().Match(specs, specCount);
  MdHandle handle = nullptr;
  // Example: three matches give 3 × sizeof(ArtHandle) bytes and a count of 3.
  int32_t bytes = static_cast<int32_t>(matched.size() * sizeof(ArtHandle));
  // If the handle cannot be made, its error is returned and neither *list nor *count is written.
  if (HostError error = host.memory().NewHandle(bytes, &handle)) return error;
  ArtHandle* entries = static_cast<ArtHandle*>(*handle);
  for (size_t i = 0; i < matched.size(); ++i) entries[i] = matched[i]->handle();
  *list = handle;
  *count = static_cast<int32_t>(matched.size());
  return 0;
}

}  // namespace

const MatchingArtSuite kMatchingArtSuite = {.getMatchingArt = Served<GetMatchingArt>};

}  // namespace minihost
