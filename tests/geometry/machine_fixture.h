// SPDX-License-Identifier: MIT
// What the geometry tests share: the machine constants that start-up sets, installed for
// the lifetime of a fixture and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "runtime/machcn.h"
#include "runtime/own/machcn.h"

namespace kvr::test {

class MachineConstants : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = MACHCN;
    gMachCn.setReal(kMachLargestReal, 3.4028235e38f);
    gMachCn.setReal(kMachRootLargestReal, 1.8446743e19f);
    gMachCn.setReal(kMachTolerance, 1.0e-32f);
    gMachCn.setReal(kMachEpsilon, 1.1920929e-7f);
  }
  void TearDown() override { gMachCn = saved_; }

 private:
  MachCn saved_;
};

}  // namespace kvr::test
