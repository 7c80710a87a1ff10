#include "minihost/svg/read/entities.h"

#include <charconv>
#include <map>
#include <set>

#include "minihost/core/error.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

struct Entity {
  std::string text;  // the replacement text, character references decoded
  bool external = false;
};

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// An entity's literal value with its character references decoded, as XML
// does when it reads the declaration; references to entities stay.
std::string DecodeCharacterReferences(std::string_view literal) {
  std::string out;
  for (size_t i = 0; i < literal.size(); ++i) {
    if (literal.compare(i, 2, "&#") == 0) {
      size_t end = literal.find(';', i);
      bool hex = i + 2 < literal.size() && literal[i + 2] == 'x';
      size_t digits = i + (hex ? 3 : 2);
      uint32_t code = 0;
      if (end != std::string_view::npos) {
        auto result = std::from_chars(literal.data() + digits, literal.data() + end, code, hex ? 16 : 10);
        if (result.ec == std::errc() && result.ptr == literal.data() + end && code <= 0x10FFFF) {
          AppendUtf8(out, code);
          i = end;
          continue;
        }
      }
    }
    out += literal[i];
  }
  return out;
}

class Expander {
 public:
  explicit Expander(std::string_view text) : text_(text) {}

  std::optional<ExpandedText> Run() {
    size_t afterDoctype = 0;
    if (!ReadDoctype(&afterDoctype) || entities_.empty()) return std::nullopt;
    ExpandedText expanded;
    expanded.text = text_.substr(0, afterDoctype);
    expansions_ = &expanded.expansions;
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
      entity.text = DecodeCharacterReferences(text_.substr(at + 1, close - at - 1));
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
      if (depth == 0) expansions_->push_back({begin, out.size(), std::string(from.substr(at, nameEnd + 1 - at))});
      *expanded = true;
      at = nameEnd + 1;
    }
  }

  void Expand(const std::string& name, const Entity& entity, std::string& out, int depth) {
    if (++uses_ > kMaxEntityUses) {
      throw Error("it uses its entities more than " + std::to_string(kMaxEntityUses) +
                  " times; minihost expands no more");
    }
    if (entity.external) {
      throw Error("the drawing uses the external entity '&" + name + ";', which minihost does not read");
    }
    if (depth > kMaxEntityDepth) {
      throw Error("its entities nest more than " + std::to_string(kMaxEntityDepth) + " deep (at '&" + name +
                  ";'); minihost expands no deeper");
    }
    if (!open_.insert(name).second) throw Error("the entity '&" + name + ";' refers to itself");
    bool inner = false;
    Copy(entity.text, out, depth, &inner);
    open_.erase(name);
    if (out.size() > text_.size() + kMaxEntityGrowth) {
      throw Error("its entities expand to more than " + std::to_string(kMaxEntityGrowth >> 20) +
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
  std::vector<Expansion>* expansions_ = nullptr;
};

}  // namespace

std::optional<ExpandedText> ExpandEntities(std::string_view text) { return Expander(text).Run(); }

}  // namespace minihost::svg
