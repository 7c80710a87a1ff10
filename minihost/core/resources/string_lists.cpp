/*
 * Collects every string of the string-table blocks into one map keyed by string id. Lists and
 * indexes are only offsets into that map, and ReplaceList overwrites a 100-id range of it.
 */
#include "minihost/core/resources/string_lists.h"

#include "minihost/core/error.h"
#include "minihost/core/resources/binary_reader.h"

namespace minihost {

StringLists::StringLists(const ResourceSet& resources) {
  for (const Resource& resource : resources.all()) {
    // Only numeric type 6 resources are string-table blocks.
    if (resource.type.name.size() != 0 || resource.type.id != kStringResourceType) continue;
    if (!resource.id.name.empty() || resource.id.id == 0) {
      throw Error("string table block " + resource.id.ToString() + " has no numeric id");
    }
    // Block n holds strings (n - 1) * 16 to (n - 1) * 16 + 15, each a length and UTF-16 text.
    BinaryReader reader(resource.data, "string table block " + resource.id.ToString());
    // For example, block 1000 holds ids 15984 to 15999.
    int32_t first = (resource.id.id - 1) * 16;
    for (int32_t i = 0; i < 16 && reader.remaining() > 0; ++i) {
      std::string text = reader.CountedWideString();
      // An empty string is an unused slot and is not stored, so Find returns nullopt for it.
      if (!text.empty()) strings_[first + i] = std::move(text);
    }
  }
}

std::optional<std::string> StringLists::Find(int32_t stringId) const {
  auto found = strings_.find(stringId);
  if (found == strings_.end()) return std::nullopt;
  return found->second;
}

void StringLists::ReplaceList(int32_t listId, const std::map<int32_t, std::string>& byIndex) {
  // Erases ids listId to listId + 99, then stores each given index at listId + index.
  strings_.erase(strings_.lower_bound(listId), strings_.lower_bound(listId + 100));
  for (const auto& [index, text] : byIndex) strings_[listId + index] = text;
}

}  // namespace minihost
