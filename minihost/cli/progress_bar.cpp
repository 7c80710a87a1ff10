/*
 * Draws a bar of 40 cells on one terminal line, with a percentage and a segment count, redrawn in
 * place after a carriage return.
 */
#include "minihost/cli/progress_bar.h"

#include <unistd.h>

namespace minihost::cli {

namespace {
constexpr int kWidth = 40;
}  // namespace

ProgressBar::ProgressBar(std::FILE* out, bool enabled) : out_(out), enabled_(enabled && isatty(fileno(out)) != 0) {}

void ProgressBar::Update(int32_t current, int32_t maximum) {
  if (!enabled_ || maximum <= 0) return;
  // current is clamped into 0..maximum and scaled to tenths of a percent: 3 of 7 gives 428, shown
  // as 42.8% with 17 of 40 cells filled.
  int64_t clamped = current < 0 ? 0 : (current > maximum ? maximum : current);
  int permille = static_cast<int>(clamped * 1000 / maximum);
  // Redraw only when the picture changes: a report comes for every segment.
  if (permille == shownPermille_) return;
  shownPermille_ = permille;
  int filled = permille * kWidth / 1000;
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
  bar[kWidth] = 0;
  std::fprintf(out_, "\r[%s] %3d.%d%% %d/%d segments", bar, permille / 10, permille % 10, static_cast<int>(clamped),
               static_cast<int>(maximum));
  std::fflush(out_);
  drawn_ = true;
}

void ProgressBar::Finish() {
  // The newline is written only after something was drawn, so later output starts on a fresh line.
  if (drawn_) std::fputc('\n', out_);
  drawn_ = false;
}

}  // namespace minihost::cli
