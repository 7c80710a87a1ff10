// The internal entities of a drawing's document type, expanded where the
// drawing uses them, within firm limits, so that shapes and values that come
// from them are read and written like any other. Entities declared outside
// the file are never read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "minihost/svg/svg_document.h"

namespace minihost::svg {

// Limits on what expansion may make: entities inside entities, references
// expanded, and bytes added.
constexpr int kMaxEntityDepth = 8;
constexpr size_t kMaxEntityUses = 100000;
constexpr size_t kMaxEntityGrowth = 4 << 20;

struct ExpandedText {
  std::string text;
  std::vector<EntityUse> uses;  // the file's own references, in order
};

// The text with every reference to an internal general entity of its DTD's
// internal subset replaced by the entity's text, or nullopt when it uses none.
// References in comments, CDATA sections and processing instructions stay as
// they are, as do references to entities it does not declare. Throws DrawingError
// when it uses an external entity, or an entity that
// refers to itself, or goes past one of the limits.
std::optional<ExpandedText> ExpandEntities(std::string_view text);

}  // namespace minihost::svg
