/*
 * Formats keys and finds resources by a linear scan in insertion order, so when several resources
 * share a type and id, the first one added is returned.
 */
#include "minihost/core/resources/resource_set.h"

namespace minihost {

std::string ResourceKey::ToString() const {
  return name.empty() ? std::to_string(id) : "\"" + name + "\"";
}

const Resource* ResourceSet::Find(const ResourceKey& type, const ResourceKey& id) const {
  for (const Resource& resource : resources_) {
    if (resource.type == type && resource.id == id) return &resource;
  }
  return nullptr;
}

}  // namespace minihost
