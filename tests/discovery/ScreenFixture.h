#pragma once

// A screen of finding a restaurant on the headless host, against the stand-in service.
#include <cstddef>

#include "discovery/DiscoveryRequests.h"
#include "platform/ui/views/Modifiers.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {

class DiscoveryScreenTest : public ScreenTest {
protected:
  DiscoveryScreenTest() : ScreenTest("yumbora-discovery") {}
  std::size_t cardsShown() const { return countWithPrefix("restaurant.card."); }
};

}  // namespace yumbora::testing
