// Pictures the tool makes, compared with reference images that a person has looked at.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/tool/tool_runner.h"

namespace vantrel_test {
namespace {

// The share of pixels that differ by more than a small amount in any channel.
double DifferingShare(const std::string& a, const std::string& b) {
  // Each surface is checked for status and destroyed below whether it loaded or not.
  cairo_surface_t* first = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* second = cairo_image_surface_create_from_png(b.c_str());
  // A share of 1 stands when either file fails to load or the sizes differ, so the check against
  // 0.01 fails.
  double share = 1;
  if (cairo_surface_status(first) == CAIRO_STATUS_SUCCESS && cairo_surface_status(second) == CAIRO_STATUS_SUCCESS &&
      cairo_image_surface_get_width(first) == cairo_image_surface_get_width(second) &&
      cairo_image_surface_get_height(first) == cairo_image_surface_get_height(second)) {
    int width = cairo_image_surface_get_width(first), height = cairo_image_surface_get_height(first);
    int strideA = cairo_image_surface_get_stride(first), strideB = cairo_image_surface_get_stride(second);
    const unsigned char* pa = cairo_image_surface_get_data(first);
    const unsigned char* pb = cairo_image_surface_get_data(second);
    long differing = 0;
    for (int y = 0; y < height; ++y) {
      // Each pixel is 4 bytes in cairo's image formats, so x steps over bytes, and stride accounts
      // for any padding at the end of a row.
      for (int x = 0; x < width * 4; x += 4) {
        for (int c = 0; c < 4; ++c) {
          // A pixel counts once if any channel differs by more than 48 of 255. In a 10 by 10
          // image, 2 such pixels give 0.02, which fails the 1% limit.
          if (std::abs(pa[y * strideA + x + c] - pb[y * strideB + x + c]) > 48) {
            ++differing;
            break;
          }
        }
      }
    }
    share = static_cast<double>(differing) / (width * height);
  }
  cairo_surface_destroy(first);
  cairo_surface_destroy(second);
  return share;
}

// Compares with the reference; VANTREL_UPDATE_REFERENCES=1 makes the picture the new reference.
void ExpectLikeReference(const std::string& made, const std::string& name) {
  std::string reference = std::string(VANTREL_REFERENCE_DIR) + "/" + name;
  // Any value of the variable, even "0", updates the reference. The picture is then copied and not
  // compared.
  if (std::getenv("VANTREL_UPDATE_REFERENCES") != nullptr) {
    std::filesystem::copy_file(made, reference, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  // Up to just under 1% of pixels may differ, to allow small drawing differences.
  EXPECT_LT(DifferingShare(made, reference), 0.01) << made << " differs from " << reference;
}

TEST(RenderTest, PreviewDialogLooksAsItShould) {
  ScratchDirectory dir;
  ToolRun run = RunTool({"preview", "--x", "30", "--y", "20", "--z", "10", "--png", dir.Path("preview.png")});
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectLikeReference(dir.Path("preview.png"), "preview-30-20-10.png");
}

TEST(RenderTest, BeforeAndAfterOfASample) {
  ScratchDirectory dir;
  ToolRun run = RunTool({"rotate", std::string(VANTREL_SAMPLES_DIR) + "/logo.svg", "-o", dir.Path("logo.svg"), "--x", "30",
                         "--y", "20", "--z", "10", "--png", dir.Path("logo.png"), "-q"});
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectLikeReference(dir.Path("logo.png"), "logo-30-20-10.png");
}

// Drawn by librsvg, the pictures show what the drawing shows: gradients,
// rounded corners, opacity and text.
TEST(RenderTest, BeforeAndAfterOfAGradient) {
  ScratchDirectory dir;
  ToolRun run = RunTool({"rotate", std::string(VANTREL_FIXTURES_DIR) + "/gradient.svg", "-o", dir.Path("gradient.svg"),
                         "--y", "40", "--png", dir.Path("gradient.png"), "-q"});
  ASSERT_EQ(run.status, 0) << run.err;
  ExpectLikeReference(dir.Path("gradient.png"), "gradient-0-40-0.png");
}

TEST(RenderTest, AboutBox) {
  ScratchDirectory dir;
  ToolRun run = RunTool({"about", "--png", dir.Path("about.png")});
  ASSERT_EQ(run.status, 0) << run.err;
  // The about command also prints its text on standard output, and this title is checked there as
  // well as in the picture.
  EXPECT_NE(run.out.find("About This Plug-in"), std::string::npos);
  ExpectLikeReference(dir.Path("about.png"), "about.png");
}

}  // namespace
}  // namespace vantrel_test
