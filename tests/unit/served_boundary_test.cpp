// The host's boundary: what the plug-in gets from a served operation that throws.
#include "minihost/core/suites/served_boundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "minihost/core/error.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {
namespace {

// What the operations below do before they answer.
std::function<void()> before = [] {};

HostError GivesCode(HostError code) {
  before();
  return code;
}

Fixed GivesValue(Fixed value) {
  before();
  return value;
}

Fixed Doubled(Fixed value) noexcept { return 2 * value; }

TEST(ServedBoundaryTest, WhatIsThrownIsAnsweredWithTheHostsCode) {
  struct Case {
    const char* thrown;
    std::function<void()> act;
    HostError answer;
  };
  const Case cases[] = {
      {"nothing", [] {}, 5},
      {"std::bad_alloc", [] { throw std::bad_alloc(); }, kHostOutOfMemoryError},
      {"std::bad_array_new_length", [] { throw std::bad_array_new_length(); },
       kHostOutOfMemoryError},
      {"minihost::Error", [] { throw Error("the document is gone"); }, kHostFailedError},
      {"std::logic_error", [] { throw std::logic_error("a broken promise"); }, kHostFailedError},
      {"an int", [] { throw 7; }, kHostFailedError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thrown);
    before = c.act;
    EXPECT_EQ(Served<GivesCode>(5), c.answer);
  }
  before = [] {};
}

TEST(ServedBoundaryTest, AnOperationWithoutCodesGivesItsFallback) {
  EXPECT_EQ((Served<GivesValue, 0>(9)), 9);
  before = [] { throw Error("the dialog is gone"); };
  EXPECT_EQ((Served<GivesValue, 0>(9)), 0);
  EXPECT_EQ((Served<GivesValue, Doubled>(9)), 18);  // a fallback function gets the call's arguments
  before = [] {};
}

// With no host running, the host's own lookup throws: every kind of served
// operation still answers.
TEST(ServedBoundaryTest, ServedSuitesAnswerWithNoHostRunning) {
  ASSERT_EQ(Host::CurrentOrNull(), nullptr);
  void* block = nullptr;
  EXPECT_EQ(kBlocksSuite.allocateBlock(16, "block", &block), kHostFailedError);
  EXPECT_EQ(block, nullptr);
  const void* suite = nullptr;
  EXPECT_EQ(kBasicSuite.acquireSuite(kPathSuiteName, kPathSuiteVersion, &suite), kHostFailedError);
  EXPECT_EQ(suite, nullptr);
  EXPECT_EQ(kBasicSuite.isEqual("AI Go", "AI Go"), 1);  // comparing needs no host
  EXPECT_EQ(kUserSuite.cancelled(), 0);
  EXPECT_EQ(kADMDialogSuite.modal(nullptr, 16100, 0, nullptr, nullptr), kDialogNotShown);
  EXPECT_EQ(kADMItemSuite.getFixedValue(nullptr), 0);
  EXPECT_EQ(kFixedMathSuite.fixedMul(3 * kFixedOne, kFixedOne / 2), 3 * kFixedOne / 2);
}

}  // namespace
}  // namespace minihost
