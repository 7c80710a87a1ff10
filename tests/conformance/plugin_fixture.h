// A host with the built plug-in loaded, for tests that drive it message by message.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minihost/core/host.h"
#include "tests/conformance/plugin_path.h"

namespace vantrel_test {

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override { host_ = std::make_unique<minihost::Host>(PluginPath()); }
  void TearDown() override { host_.reset(); }

  minihost::Host& host() { return *host_; }
  // Sends a raw message with a zeroed record of the given type.
  template <typename Record = FilterMessage>
  HostError Send(const char* caller, const char* selector, Record* record = nullptr) {
    Record local{};
    return host().Send(caller, selector, reinterpret_cast<HostMessage*>(record ? record : &local));
  }

  std::unique_ptr<minihost::Host> host_;
};

}  // namespace vantrel_test
