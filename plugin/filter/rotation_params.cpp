/*
 * Finds the parameter record behind the message's handle, and creates one when the host has none.
 */
#include "plugin/filter/rotation_params.h"

#include <cstring>

#include "plugin/framework/suite_table.h"

RotationParams* RotationParamsOf(const FilterMessage* message) {
  if (message->parameters == nullptr) return nullptr;
  return static_cast<RotationParams*>(*message->parameters);
}

HostError CreateRotationParamsIfAbsent(FilterMessage* message) {
  if (message->parameters != nullptr) return 0;
  HostError error = sMdMemory->newHandle(sizeof(RotationParams), &message->parameters);
  if (error != 0) return error;
  RotationParams* params = RotationParamsOf(message);
  // A handle that is still empty after a successful allocation is refused as a missing record.
  if (params == nullptr) return kNoParametersError;
  std::memset(params, 0, sizeof(RotationParams));
  params->perspective = kDefaultPerspective;
  return 0;
}
