// Small documents and parameter records for tests that run the filter.
#pragma once

#include <cstring>
#include <vector>

#include "tests/conformance/plugin_fixture.h"

namespace vantrel_test {

constexpr Fixed Points(double value) { return static_cast<Fixed>(value * 65536.0); }

inline FixedPoint P(double h, double v) { return FixedPoint{Points(h), Points(v)}; }

// The sixteen words of the filter's parameter record, as the host keeps them.
struct ParameterWords {
  int32_t words[16];
};

// A started plug-in with a document to work on.
class FilterTest : public PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ASSERT_EQ(host().Startup(), 0);
    filter_ = host().filterHandle(0);
  }
  void TearDown() override {
    if (host_) host().Shutdown();
    PluginTest::TearDown();
  }

  minihost::Document& document() { return host().document(); }

  // A closed or open path of straight segments, selected.
  minihost::Art& SelectedPolyline(const std::vector<FixedPoint>& anchors, bool closed = true) {
    return document().AddPolyline(anchors, closed).Select();
  }

  // Gives the filter a parameter record, as a confirmed dialog would have left it.
  int32_t* SetParameters(double angleX, double angleY, double angleZ, double perspective = 5) {
    MdHandle& handle = host().parameters(filter_);
    if (handle == nullptr) {
      EXPECT_EQ(host().memory().NewHandle(64, &handle), 0);
    }
    int32_t* words = Record();
    std::memset(words, 0, 64);
    words[0] = Points(angleX);
    words[2] = Points(angleY);
    words[3] = Points(angleZ);
    words[4] = Points(perspective);
    return words;
  }
  int32_t* Record() { return static_cast<int32_t*>(*host().parameters(filter_)); }

  HostError Go() { return host().Go(filter_); }

  FilterHandle filter_ = nullptr;
};

}  // namespace vantrel_test
