// String resources, read as the dialog manager's indexed string lists: list
// `listId`, index i is the string resource listId + i.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "minihost/core/resources/resource_set.h"

namespace minihost {

class StringLists {
 public:
  StringLists() = default;
  // Reads every string of every string-table block. Throws Error on a malformed block.
  explicit StringLists(const ResourceSet& resources);

  // The string with that resource id; nullopt when absent.
  std::optional<std::string> Find(int32_t stringId) const;
  std::optional<std::string> Indexed(int32_t listId, int32_t index) const {
    return Find(listId + index);
  }
  const std::map<int32_t, std::string>& all() const { return strings_; }

  // Test hook: replaces list `listId` (indexes 0 to 99) with these strings.
  void ReplaceList(int32_t listId, const std::map<int32_t, std::string>& byIndex);

 private:
  std::map<int32_t, std::string> strings_;
};

}  // namespace minihost
