#pragma once

// The stand-in service on loopback (with the menu showcase restaurants) and the app pointed at it: the shared
// stand-in fixture in the restaurant tests' own temporary folder.
#include "tests/support/StandInFixture.h"

namespace yumbora::testing {

class MenuServiceTest : public StandInTest {
protected:
  MenuServiceTest() : StandInTest("yumbora-restaurant") {}
};

}  // namespace yumbora::testing
