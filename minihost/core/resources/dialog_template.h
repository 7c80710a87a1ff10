// Dialog templates as the plug-in's DIALOG resources hold them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "minihost/core/resources/resource_set.h"

namespace minihost {

enum class ItemClass { Button, Edit, Static, Other };

struct DialogItemTemplate {
  uint32_t style = 0;
  uint32_t extendedStyle = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;  // dialog units
  uint16_t id = 0;
  ItemClass itemClass = ItemClass::Other;
  std::string className;  // as written, for a class given by name
  std::string text;
};

struct DialogTemplate {
  uint32_t style = 0;
  uint32_t extendedStyle = 0;
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::string caption;
  uint16_t fontSize = 0;
  std::string fontName;
  std::vector<DialogItemTemplate> items;
};

// Parses a plain (not extended) DIALOG template. Throws Error when malformed.
DialogTemplate ParseDialogTemplate(const std::vector<uint8_t>& bytes);

}  // namespace minihost
