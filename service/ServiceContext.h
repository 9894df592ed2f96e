#pragma once

#include "service/Outbox.h"
#include "service/PushChannel.h"
#include "service/Router.h"
#include "service/Sessions.h"
#include "service/Store.h"

namespace standin {

// What the endpoints share. Endpoints run one at a time (the service holds
// its data lock around each), so they use the store directly.
struct ServiceContext {
  Store& store;
  Sessions& sessions;
  Outbox& outbox;
  Clock clock;
  int passwordIterations;
  // Where order and booking status pushes go.
  PushChannel& pushes;
  bool testMode = false;
};

// Each registers one family of endpoints on the router.
void registerAccountEndpoints(Router& router, ServiceContext& context);
void registerSettingsEndpoints(Router& router, ServiceContext& context);
void registerCatalogueEndpoints(Router& router, ServiceContext& context);
void registerCartEndpoints(Router& router, ServiceContext& context);

}  // namespace standin
