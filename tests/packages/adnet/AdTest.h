#pragma once
// Test support: a test on a simulated ad world (SimulatedAds) that records the events of the
// ad objects it watches.
#include <gtest/gtest.h>

#include "packages/adnet/MobileAds.h"
#include "packages/adnet/MonetizationService.h"
#include "tests/packages/adnet/AdRecorder.h"
#include "tests/packages/adnet/SimulatedAds.h"

namespace quench::adnet::testing {

class AdTest : public ::testing::Test, public SimulatedAds {
 protected:
  MobileAds& ads() { return sim->mobileAds(); }

  AdRecorder rec{h.world()};
};

}  // namespace quench::adnet::testing
