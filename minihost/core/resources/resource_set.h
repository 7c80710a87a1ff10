// The compiled resources of a plug-in library, however they were found:
// records of a .res file (the ELF copy) or the PE resource directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace minihost {

// A resource type or name: a number, or a string when `name` is not empty.
struct ResourceKey {
  uint16_t id = 0;
  std::string name;

  static ResourceKey Number(uint16_t id) { return {id, {}}; }
  static ResourceKey Named(std::string name) { return {0, std::move(name)}; }
  bool operator==(const ResourceKey& other) const {
    return id == other.id && name == other.name;
  }
  std::string ToString() const;
};

struct Resource {
  ResourceKey type;
  ResourceKey id;
  uint16_t language = 0;
  std::vector<uint8_t> data;
};

constexpr uint16_t kDialogResourceType = 5;
constexpr uint16_t kStringResourceType = 6;
// What Windows shows in a DLL's file properties; no host reads it.
constexpr uint16_t kVersionResourceType = 16;

class ResourceSet {
 public:
  void Add(Resource resource) { resources_.push_back(std::move(resource)); }
  const std::vector<Resource>& all() const { return resources_; }
  // The first resource of that type and id, in any language; null when absent.
  const Resource* Find(const ResourceKey& type, const ResourceKey& id) const;

 private:
  std::vector<Resource> resources_;
};

}  // namespace minihost
