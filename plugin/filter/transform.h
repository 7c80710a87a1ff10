// The filter's work: every point of every selected path turned in three
// dimensions about the selection's centre and projected back onto the page.
#pragma once

#include "host/messages.h"

// Answers "AI Go": 0, '!sel', '!MEM' (no parameter record), 'STOP' or a host code.
HostError TransformSelection(FilterMessage* message);

// Transforms one path in place, segment by segment, reporting progress after each.
HostError TransformPath(FilterMessage* message, ArtHandle art, int32_t segmentsDone,
                        int32_t segmentTotal);
