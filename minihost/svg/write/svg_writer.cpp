#include "minihost/svg/write/svg_writer.h"

#include <algorithm>

#include "minihost/concurrency/parallel_for.h"
#include "minihost/svg/namespaces.h"
#include "minihost/svg/path/path_data_writer.h"
#include "minihost/svg/write/paint_writer.h"
#include "minihost/svg/xml_text.h"

namespace minihost::svg {

namespace {

bool Listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Hands `out` the text of `svg` from `from` to `to`, each reference to an
// entity in it whose shapes the host left alone as the file has it. Every
// shape before `to` is final by then: the writer copies text only up to a
// shape it has reached.
template <typename Out>
void EmitText(const SvgDocument& svg, size_t from, size_t to, Out out) {
  std::string_view text = svg.text();
  const std::vector<EntityUse>& uses = svg.entityUses();
  auto at =
      std::lower_bound(uses.begin(), uses.end(), from,
                       [](const EntityUse& use, size_t offset) { return use.begin < offset; });
  for (; at != uses.end() && at->end <= to; ++at) {
    if (at->shapes.AnyWritten(svg.shapes())) continue;
    out(text.substr(from, at->begin - from));
    out(at->reference);
    from = at->end;
  }
  out(text.substr(from, to - from));
}

}  // namespace

ChangeWriter::ChangeWriter(const SvgDocument& svg, TextSink sink)
    : svg_(svg), sink_(std::move(sink)), paint_(svg), text_(svg.text()) {}

// A group with a path effect that holds a written shape gives the effect up
// as its start tag goes by.
void ChangeWriter::CopyUpTo(size_t offset) {
  const std::vector<EffectGroup>& groups = svg_.effectGroups();
  for (; nextGroup_ < groups.size() && groups[nextGroup_].tagOffset < offset; ++nextGroup_) {
    const EffectGroup& group = groups[nextGroup_];
    if (!group.shapes.AnyWritten(svg_.shapes())) continue;
    StartTagText tag = ScanStartTag(text_, group.tagOffset);
    for (const AttributeText& attribute : tag.attributes) {
      if (!Listed(group.attributes, attribute.Name(text_))) continue;
      EmitText(svg_, at_, attribute.begin, sink_);
      at_ = attribute.end;
    }
  }
  EmitText(svg_, at_, offset, sink_);
  at_ = offset;
}

// Where writing must stop for now: the start tag of a group with a path
// effect goes out only once every shape in it is final.
size_t ChangeWriter::FinalEnd(size_t end) const {
  const std::vector<EffectGroup>& groups = svg_.effectGroups();
  for (size_t g = nextGroup_; g < groups.size() && groups[g].shapes.first < end; ++g) {
    if (groups[g].shapes.end > end) return groups[g].shapes.first;
  }
  return end;
}

void ChangeWriter::WriteUpTo(size_t end, bool allCores, const std::atomic<bool>* stop) {
  try {
    Write(end, allCores, stop);
  } catch (const DrawingError& error) {
    throw svg_.Named(error);
  }
}

void ChangeWriter::Write(size_t end, bool allCores, const std::atomic<bool>* stop) {
  const std::vector<SvgShape>& shapes = svg_.shapes();
  end = FinalEnd(std::min(end, shapes.size()));
  while (next_ < end) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed)) return;
    if (!allCores) {
      const SvgShape& shape = shapes[next_];
      if (shape.written()) Edit(shape, PathDataText(shape));
      ++next_;
      continue;
    }
    // The next batch of changed shapes is written on every core, then spliced in order.
    constexpr size_t kBatch = 512;
    std::vector<const SvgShape*> batch;
    size_t after = next_;
    for (; after < end && batch.size() < kBatch; ++after) {
      if (shapes[after].written()) batch.push_back(&shapes[after]);
    }
    std::vector<std::string> written(batch.size());
    concurrency::ParallelFor(batch.size(), [&](size_t i) { written[i] = PathDataText(*batch[i]); });
    for (size_t i = 0; i < batch.size(); ++i) Edit(*batch[i], written[i]);
    next_ = after;
  }
}

void ChangeWriter::Finish() {
  try {
    // Paint that followed turned shapes goes in before the root's end tag.
    std::string definitions = paint_.Definitions();
    if (!definitions.empty()) {
      CopyUpTo(FindEndTag(text_, ScanStartTag(text_, svg_.rootTag())));
      sink_(definitions);
    }
    CopyUpTo(text_.size());
  } catch (const DrawingError& error) {
    throw svg_.Named(error);
  }
}

// Shapes are in document order and none holds another, so the edits come in order.
void ChangeWriter::Edit(const SvgShape& shape, const std::string& data) {
  std::string_view text = text_;
  StartTagText tag = ScanStartTag(text, shape.tagOffset);
  PaintFollower::TagEdits paint = paint_.Follow(shape, tag);
  bool path = shape.kind == ShapeKind::Path;
  // What becomes of each attribute: kept, given up (nullptr), or given a new value.
  const std::string kept;
  auto fate = [&](const AttributeText& attribute) -> const std::string* {
    std::string_view name = attribute.Name(text);
    if (name == "d") return path ? &data : nullptr;
    // What would draw the old shape again goes; so does a basic shape's geometry.
    if (Listed(shape.regenerating, name) || (!path && IsGeometryAttribute(shape.kind, name)))
      return nullptr;
    if (const std::string* value = paint.Replaced(name)) return value;
    return &kept;
  };
  if (path) {
    // In place: every byte but the changed values stays as it was.
    for (const AttributeText& attribute : tag.attributes) {
      const std::string* value = fate(attribute);
      if (value == &kept) continue;
      CopyUpTo(value == nullptr ? attribute.begin : attribute.valueBegin);
      if (value != nullptr) sink_(*value);
      at_ = value == nullptr ? attribute.end : attribute.valueEnd;
    }
    if (!paint.added.empty()) {
      CopyUpTo(tag.attributesEnd);
      sink_(paint.added);
    }
    return;
  }
  // A basic shape becomes a path, under the same prefix, with the same
  // attributes but those of its own geometry.
  std::string_view name = tag.Name(text);
  std::string_view prefix = SplitName(name).prefix;
  std::string pathName =
      (prefix.empty() ? "" : std::string(prefix) + ":") + std::string(ElementName(ShapeKind::Path));
  std::string start = "<" + pathName;
  auto append = [&start](std::string_view piece) { start.append(piece); };
  for (const AttributeText& attribute : tag.attributes) {
    const std::string* value = fate(attribute);
    if (value == nullptr) continue;
    if (value == &kept) {
      EmitText(svg_, attribute.begin, attribute.end, append);
      continue;
    }
    EmitText(svg_, attribute.begin, attribute.valueBegin, append);
    start += *value;
    EmitText(svg_, attribute.valueEnd, attribute.end, append);
  }
  start += paint.added + " d=\"" + data + "\"";
  start.append(text.substr(tag.attributesEnd, tag.end - tag.attributesEnd));
  CopyUpTo(tag.begin);
  sink_(start);
  at_ = tag.end;
  if (!tag.selfClosing) {
    size_t endTag = FindEndTag(text, tag);
    CopyUpTo(endTag + 2);
    sink_(pathName);
    at_ = endTag + 2 + name.size();
  }
}

void WriteWithChanges(const SvgDocument& svg, const TextSink& sink) {
  ChangeWriter writer(svg, sink);
  writer.WriteUpTo(writer.size(), true, nullptr);
  writer.Finish();
}

std::string TextWithChanges(const SvgDocument& svg) {
  std::string out;
  out.reserve(svg.text().size() + svg.text().size() / 8);
  WriteWithChanges(svg, [&out](std::string_view piece) { out.append(piece); });
  return out;
}

}  // namespace minihost::svg
