// The plug-in's lasting state, one block from the host's Blocks suite that
// survives unload and reload by travelling in the message.
#pragma once

#include "host/host_types.h"

constexpr int kMaxFilters = 10;

struct PluginGlobals {
  FilterHandle filterHandles[kMaxFilters];  // in registration order
  int32_t filterCount;
};

#if HOST_32BIT_LAYOUT
static_assert(sizeof(PluginGlobals) == 44, "eleven words");
#endif

extern PluginGlobals* gPluginGlobals;
