#pragma once

// The stand-in service on loopback, in this process or in one apart, seeded for a long-time diner, with the
// app's transport pointed at it, stored values in a folder of its own, a memory keychain and a network path that
// is up; one at a time.

#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/BenchSeed.h"
#include "bench/support/ServiceApart.h"
#include "platform/net/ScriptedPathSource.h"
#include "service/Service.h"

namespace yumbora::bench {

struct StandInWorld {
  enum class Where { inProcess, apart };

  std::filesystem::path folder;
  std::unique_ptr<standin::Service> service;   // in this process
  std::unique_ptr<ServiceApart> serviceApart;  // in a process apart
  std::shared_ptr<platform::net::ScriptedPathSource> path = std::make_shared<platform::net::ScriptedPathSource>();

  // In a folder named `name` under the temporary folder, made afresh.
  StandInWorld(const std::string& name, const SeedSizes& sizes, Where where = Where::inProcess);
  ~StandInWorld();
};

}  // namespace yumbora::bench
