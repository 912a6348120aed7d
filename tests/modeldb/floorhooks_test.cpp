// SPDX-License-Identifier: MIT
// The tables through which the floors below reach up to the floors this program links,
// filled before the first test, as the library's entry fills them. A test that needs a slot
// empty or faked sets it and puts it back.
#include <gtest/gtest.h>

#include "messages/install.h"
#include "modeldb/install.h"

namespace {

class FloorHooks : public ::testing::Environment {
 public:
  void SetUp() override {
    kvr::installMessagesHooks();
    kvr::installModelDbHooks();
  }
};

[[maybe_unused]] const ::testing::Environment* const gFloorHooks =
    ::testing::AddGlobalTestEnvironment(new FloorHooks);

}  // namespace
