#include "minihost/svg/read/entities.h"

#include <map>
#include <set>

#include "minihost/svg/drawing_error.h"
#include "minihost/svg/svg_values.h"
#include "minihost/svg/xml_text.h"

namespace minihost::svg {

namespace {

struct Entity {
  std::string text;  // the replacement text, character references decoded
  bool external = false;
};

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == ':' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

class Expander {
 public:
  explicit Expander(std::string_view text) : text_(text) {}

  std::optional<ExpandedText> Run() {
    size_t afterDoctype = 0;
    if (!ReadDoctype(&afterDoctype) || entities_.empty()) return std::nullopt;
    ExpandedText expanded;
    expanded.text = text_.substr(0, afterDoctype);
    found_ = &expanded.uses;
    bool any = false;
    Copy(text_.substr(afterDoctype), expanded.text, 0, &any);
    if (!any) return std::nullopt;
    return expanded;
  }

 private:
  // Finds the document type declaration in the prolog and reads the entities
  // of its internal subset; false when there is none.
  bool ReadDoctype(size_t* after) {
    size_t at = text_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (true) {
      while (at < text_.size() && IsSpace(text_[at])) ++at;
      if (text_.compare(at, 4, "<!--") == 0) {
        at = Past(at, "-->");
      } else if (text_.compare(at, 2, "<?") == 0) {
        at = Past(at, "?>");
      } else if (text_.compare(at, 9, "<!DOCTYPE") == 0) {
        break;
      } else {
        return false;
      }
      if (at == std::string_view::npos) return false;
    }
    // The name and any external identifier, then the internal subset.
    at = FindOutsideQuotes(at + 9, ">[");
    if (at == std::string_view::npos) return false;
    if (text_[at] == '>') {
      *after = at + 1;
      return true;
    }
    size_t end = ReadSubset(at + 1);
    if (end == std::string_view::npos) return false;
    size_t close = text_.find('>', end);
    if (close == std::string_view::npos) return false;
    *after = close + 1;
    return true;
  }

  // Reads the declarations of the internal subset from `at`; returns the
  // position of its closing ']', or npos.
  size_t ReadSubset(size_t at) {
    while (at < text_.size()) {
      char c = text_[at];
      if (IsSpace(c)) {
        ++at;
      } else if (c == ']') {
        return at;
      } else if (text_.compare(at, 4, "<!--") == 0) {
        at = Past(at, "-->");
      } else if (text_.compare(at, 2, "<?") == 0) {
        at = Past(at, "?>");
      } else if (text_.compare(at, 8, "<!ENTITY") == 0) {
        at = ReadEntity(at + 8);
      } else if (c == '<') {
        at = PastDeclaration(at);
      } else if (c == '%') {  // a parameter entity's reference
        size_t end = text_.find(';', at);
        at = end == std::string_view::npos ? end : end + 1;
      } else {
        return std::string_view::npos;
      }
      if (at == std::string_view::npos) return at;
    }
    return std::string_view::npos;
  }

  size_t ReadEntity(size_t at) {
    while (at < text_.size() && IsSpace(text_[at])) ++at;
    bool parameter = at < text_.size() && text_[at] == '%';
    if (parameter) {
      ++at;
      while (at < text_.size() && IsSpace(text_[at])) ++at;
    }
    size_t begin = at;
    while (at < text_.size() && IsNameChar(text_[at])) ++at;
    std::string name(text_.substr(begin, at - begin));
    while (at < text_.size() && IsSpace(text_[at])) ++at;
    if (at >= text_.size()) return std::string_view::npos;
    Entity entity;
    if (text_[at] == '"' || text_[at] == '\'') {
      size_t close = text_.find(text_[at], at + 1);
      if (close == std::string_view::npos) return close;
      // Character references are decoded as the declaration is read; references
      // to entities stay until the entity is used.
      entity.text = DecodeReferences(text_.substr(at + 1, close - at - 1), false);
    } else {
      entity.external = true;  // SYSTEM or PUBLIC: another file, never read
    }
    // The first declaration of a name is the one that counts.
    if (!parameter && !name.empty()) entities_.emplace(std::move(name), std::move(entity));
    return PastDeclaration(at);
  }

  // The position after the '>' that ends the declaration at `at`, quotes respected.
  size_t PastDeclaration(size_t at) const {
    size_t end = FindOutsideQuotes(at, ">");
    return end == std::string_view::npos ? end : end + 1;
  }

  // The first of `stops` from `at` on that is not inside quotes, or npos.
  size_t FindOutsideQuotes(size_t at, std::string_view stops) const {
    char quote = 0;
    for (; at < text_.size(); ++at) {
      char c = text_[at];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (stops.find(c) != std::string_view::npos) {
        return at;
      }
    }
    return std::string_view::npos;
  }

  size_t Past(size_t at, std::string_view end) const {
    size_t found = text_.find(end, at);
    return found == std::string_view::npos ? found : found + end.size();
  }

  // Copies `from` into `out`, each reference to an internal entity replaced
  // by its expansion; comments, CDATA sections and processing instructions whole.
  void Copy(std::string_view from, std::string& out, int depth, bool* expanded) {
    size_t at = 0;
    while (at < from.size()) {
      size_t next = from.find_first_of("<&", at);
      if (next == std::string_view::npos) next = from.size();
      out.append(from.substr(at, next - at));
      at = next;
      if (at >= from.size()) break;
      if (from[at] == '<') {
        size_t end = std::string_view::npos;
        if (from.compare(at, 4, "<!--") == 0) end = PastIn(from, at, "-->");
        if (from.compare(at, 9, "<![CDATA[") == 0) end = PastIn(from, at, "]]>");
        if (from.compare(at, 2, "<?") == 0) end = PastIn(from, at, "?>");
        if (end == std::string_view::npos) end = at + 1;
        out.append(from.substr(at, end - at));
        at = end;
        continue;
      }
      size_t nameEnd = at + 1;
      while (nameEnd < from.size() && IsNameChar(from[nameEnd])) ++nameEnd;
      auto entity = entities_.end();
      if (nameEnd < from.size() && from[nameEnd] == ';' && nameEnd > at + 1) {
        entity = entities_.find(std::string(from.substr(at + 1, nameEnd - at - 1)));
      }
      if (entity == entities_.end()) {  // a predefined or undeclared entity, or a character
        out += '&';
        ++at;
        continue;
      }
      size_t begin = out.size();
      Expand(entity->first, entity->second, out, depth + 1);
      if (depth == 0)
        found_->push_back({begin, out.size(), std::string(from.substr(at, nameEnd + 1 - at)), {}});
      *expanded = true;
      at = nameEnd + 1;
    }
  }

  void Expand(const std::string& name, const Entity& entity, std::string& out, int depth) {
    if (++uses_ > kMaxEntityUses) {
      throw DrawingError::InDrawing("it uses its entities more than " +
                                    std::to_string(kMaxEntityUses) +
                                    " times; minihost expands no more");
    }
    if (entity.external) {
      throw DrawingError::InDrawing("the drawing uses the external entity '&" + name +
                                    ";', which minihost does not read");
    }
    if (depth > kMaxEntityDepth) {
      throw DrawingError::InDrawing("its entities nest more than " +
                                    std::to_string(kMaxEntityDepth) + " deep (at '&" + name +
                                    ";'); minihost expands no deeper");
    }
    if (!open_.insert(name).second)
      throw DrawingError::InDrawing("the entity '&" + name + ";' refers to itself");
    bool inner = false;
    Copy(entity.text, out, depth, &inner);
    open_.erase(name);
    if (out.size() > text_.size() + kMaxEntityGrowth) {
      throw DrawingError::InDrawing("its entities expand to more than " +
                                    std::to_string(kMaxEntityGrowth >> 20) +
                                    " MiB; minihost expands no more");
    }
  }

  static size_t PastIn(std::string_view text, size_t at, std::string_view end) {
    size_t found = text.find(end, at);
    return found == std::string_view::npos ? text.size() : found + end.size();
  }

  std::string_view text_;
  std::map<std::string, Entity> entities_;
  std::set<std::string> open_;  // being expanded now
  size_t uses_ = 0;
  std::vector<EntityUse>* found_ = nullptr;  // the file's own references
};

}  // namespace

std::optional<ExpandedText> ExpandEntities(std::string_view text) { return Expander(text).Run(); }

}  // namespace minihost::svg
