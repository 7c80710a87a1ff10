/*
 * Works out the user space that a nested viewport establishes. EstablishViewport resolves x, y,
 * width and height against the parent's size and flags a zero size. Then, given a view box that
 * ParseViewBox accepts, it builds a scale and translation from the box to that rectangle.
 * ParseAspectRatio decides between uniform and independent scaling, and Offset places the room
 * left over.
 */
#include "minihost/svg/read/shapes/viewport.h"

#include <algorithm>
#include <vector>

#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

enum class Align { Min, Mid, Max };

struct AspectRatio {
  bool none = false;
  Align x = Align::Mid, y = Align::Mid;
  bool slice = false;
};

// "[defer] <align> [meet | slice]"; what it cannot read is the default, xMidYMid meet.
AspectRatio ParseAspectRatio(std::string_view text) {
  AspectRatio ratio;
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    size_t begin = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    if (at > begin) words.push_back(text.substr(begin, at - begin));
  }
  // A leading defer is accepted and ignored.
  if (!words.empty() && words.front() == "defer") words.erase(words.begin());
  // Any malformed value falls back as a whole to xMidYMid meet, not just its faulty part.
  if (words.empty() || words.size() > 2) return AspectRatio{};
  if (words.size() == 2) {
    if (words[1] != "meet" && words[1] != "slice") return AspectRatio{};
    ratio.slice = words[1] == "slice";
  }
  std::string_view align = words[0];
  if (align == "none") {
    ratio.none = true;
    return ratio;
  }
  auto part = [](std::string_view name) -> std::optional<Align> {
    if (name == "Min") return Align::Min;
    if (name == "Mid") return Align::Mid;
    if (name == "Max") return Align::Max;
    return std::nullopt;
  };
  // Only the exact eight-letter form such as "xMinYMax" is read, case and all.
  if (align.size() != 8 || align[0] != 'x' || align[4] != 'Y') return AspectRatio{};
  std::optional<Align> x = part(align.substr(1, 3)), y = part(align.substr(5, 3));
  if (!x || !y) return AspectRatio{};
  ratio.x = *x;
  ratio.y = *y;
  return ratio;
}

// `room` is negative when slicing, so Mid centres the overflow: room 100 gives 50 and room -100
// gives -50.
double Offset(Align align, double room) {
  switch (align) {
    case Align::Min: return 0;
    case Align::Mid: return room / 2;
    case Align::Max: return room;
  }
  return 0;
}

}  // namespace

std::optional<std::array<double, 4>> ParseViewBox(std::string_view text) {
  std::vector<double> numbers = ParseNumberList(text);
  // The negated tests reject NaN as well as zero and negative sizes.
  if (numbers.size() != 4 || !(numbers[2] > 0) || !(numbers[3] > 0)) return std::nullopt;
  return std::array<double, 4>{numbers[0], numbers[1], numbers[2], numbers[3]};
}

EstablishedViewport EstablishViewport(const ViewportAttributes& a, const Viewport& parent) {
  EstablishedViewport viewport;
  double x = ParseLength(a.x.value_or("0"), parent.width).value_or(0);
  double y = ParseLength(a.y.value_or("0"), parent.height).value_or(0);
  // A negative size is an error, which leaves the size as if it were not given.
  auto size = [](std::optional<std::string_view> text, double of) {
    // A missing size is 100% of the parent's, and an unreadable one also takes the parent's size.
    double value = ParseLength(text.value_or("100%"), of).value_or(of);
    return value < 0 ? of : value;
  };
  double width = size(a.width, parent.width);
  double height = size(a.height, parent.height);
  viewport.size = Viewport{width, height};
  viewport.toParent = Geom::Affine(1, 0, 0, 1, x, y);
  if (width == 0 || height == 0) viewport.drawsNothing = true;
  if (!a.viewBox) return viewport;
  std::vector<double> numbers = ParseNumberList(*a.viewBox);
  // A view box of four numbers with a zero size stops drawing, while a negative or malformed one
  // is only ignored, so the plain translation stands.
  if (numbers.size() == 4 && (numbers[2] == 0 || numbers[3] == 0)) viewport.drawsNothing = true;
  std::optional<std::array<double, 4>> box = ParseViewBox(*a.viewBox);
  if (!box || viewport.drawsNothing) return viewport;
  auto [boxX, boxY, boxWidth, boxHeight] = *box;
  AspectRatio ratio = ParseAspectRatio(a.preserveAspectRatio.value_or(""));
  // With a 200 by 100 viewport and box 0 0 50 50 the scales are 4 and 2. Meet takes 2, leaving 100
  // across, which xMid splits as 50. Slice takes 4 and overflows by 100 vertically.
  double scaleX = width / boxWidth, scaleY = height / boxHeight;
  if (!ratio.none) scaleX = scaleY = ratio.slice ? std::max(scaleX, scaleY) : std::min(scaleX, scaleY);
  double moveX = x - boxX * scaleX, moveY = y - boxY * scaleY;
  if (!ratio.none) {
    moveX += Offset(ratio.x, width - boxWidth * scaleX);
    moveY += Offset(ratio.y, height - boxHeight * scaleY);
  }
  viewport.toParent = Geom::Affine(scaleX, 0, 0, scaleY, moveX, moveY);
  // Inside it, percentages refer to the view box, not the viewport rectangle.
  viewport.size = Viewport{boxWidth, boxHeight};
  return viewport;
}

}  // namespace minihost::svg
