#pragma once

#include <memory>

#include "service/NeighbourServices.h"
#include "service/Service.h"
#include "tests/platform/foundation/TemporaryFolder.h"
#include "tests/support/SeededServiceData.h"

namespace platform::services::testing {

// The stand-in service in test mode, on a free loopback port, with its data in a fresh folder.
struct StandInService {
  TemporaryFolder folder;
  std::unique_ptr<standin::Service> service;

  StandInService() {
    standin::ServiceOptions options;
    options.dataDir = folder / "service";
    options.testMode = true;
    options.passwordIterations = 1000;  // the production work factor costs most of a second per hash
    yumbora::testing::SeededServiceData::copyInto(options);
    service = std::make_unique<standin::Service>(std::move(options));
    service->start();
  }
  std::string root() const { return service->baseUrl(); }
  standin::NeighbourServices& neighbours() { return service->neighbours(); }
};

}  // namespace platform::services::testing
