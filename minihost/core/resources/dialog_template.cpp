/*
 * Decodes a DIALOG resource into a DialogTemplate in stream order: the fixed header fields, then
 * the menu and window class (read only to step past them), then the caption, then the font when
 * the style asks for one, then each item. All reads go through one BinaryReader, so any truncation
 * throws Error labelled "dialog template". Item classes given as one of three atoms or as a
 * matching name map to an ItemClass, and any other class becomes Other.
 */
#include "minihost/core/resources/dialog_template.h"

#include <cctype>

#include "minihost/core/error.h"
#include "minihost/core/resources/binary_reader.h"

namespace minihost {

namespace {

constexpr uint32_t kSetFontStyle = 0x40;

// A string or a 0xFFFF-prefixed number; `ordinal` receives the number.
std::string StringOrOrdinal(BinaryReader& reader, uint16_t* ordinal) {
  *ordinal = 0;
  // Peeks so that a string's first unit is not consumed when it is not the 0xFFFF marker.
  if (reader.PeekU16() == 0xFFFF) {
    reader.U16();
    *ordinal = reader.U16();
    // An ordinal gives an empty string, which callers use to tell it apart from a named key.
    return {};
  }
  return reader.WideString();
}

ItemClass ClassFromName(const std::string& name) {
  std::string lower;
  // Lowercases first, so "BUTTON" and "Button" both match.
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (lower == "button") return ItemClass::Button;
  if (lower == "edit") return ItemClass::Edit;
  if (lower == "static") return ItemClass::Static;
  return ItemClass::Other;
}

ItemClass ClassFromAtom(uint16_t atom) {
  switch (atom) {
    case 0x80: return ItemClass::Button;
    case 0x81: return ItemClass::Edit;
    case 0x82: return ItemClass::Static;
    default: return ItemClass::Other;
  }
}

}  // namespace

DialogTemplate ParseDialogTemplate(const std::vector<uint8_t>& bytes) {
  BinaryReader reader(bytes, "dialog template");
  DialogTemplate dialog;
  dialog.style = reader.U32();
  // A high word of 0xFFFF is the signature of an extended template, whose layout this parser does
  // not read.
  if ((dialog.style & 0xFFFF0000u) == 0xFFFF0000u) throw Error("dialog template: extended templates are not supported");
  dialog.extendedStyle = reader.U32();
  uint16_t count = reader.U16();
  dialog.x = reader.I16();
  dialog.y = reader.I16();
  dialog.width = reader.I16();
  dialog.height = reader.I16();
  uint16_t ordinal = 0;
  StringOrOrdinal(reader, &ordinal);  // menu
  StringOrOrdinal(reader, &ordinal);  // window class
  dialog.caption = reader.WideString();
  // This style bit says that a point size and a font name follow the caption.
  if (dialog.style & kSetFontStyle) {
    dialog.fontSize = reader.U16();
    dialog.fontName = reader.WideString();
  }
  for (uint16_t i = 0; i < count; ++i) {
    // Each item starts on a 4-byte boundary, counted from the start of the resource bytes.
    reader.AlignTo(4);
    DialogItemTemplate item;
    item.style = reader.U32();
    item.extendedStyle = reader.U32();
    item.x = reader.I16();
    item.y = reader.I16();
    item.width = reader.I16();
    item.height = reader.I16();
    item.id = reader.U16();
    item.className = StringOrOrdinal(reader, &ordinal);
    // An empty className means an ordinal was read, so the atom left in `ordinal` picks the class.
    // This must happen before the text is read, because each StringOrOrdinal call resets
    // `ordinal`.
    item.itemClass = item.className.empty() ? ClassFromAtom(ordinal) : ClassFromName(item.className);
    item.text = StringOrOrdinal(reader, &ordinal);
    uint16_t extra = reader.U16();
    // Skips the item's extra bytes, whose count comes just before them.
    reader.Bytes(extra);
    dialog.items.push_back(std::move(item));
  }
  return dialog;
}

}  // namespace minihost
