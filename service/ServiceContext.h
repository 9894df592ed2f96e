#pragma once

#include <functional>
#include <optional>
#include <string>

#include "service/Attempts.h"
#include "service/KeyedHash.h"
#include "service/Outbox.h"
#include "service/OutsideServices.h"
#include "service/PushChannel.h"
#include "service/Router.h"
#include "service/Sessions.h"
#include "service/Store.h"

namespace standin {

// Checks a social provider's sign-in token and gives the account id it was
// issued for; nothing when the token is not genuine.
using SocialTokenCheck =
    std::function<std::optional<std::string>(const std::string& provider, const std::string& token)>;

// What the endpoints share. Endpoints run holding the service's data lock:
// GET endpoints share it with each other, every other method holds it alone.
// So an endpoint uses the store directly; a GET endpoint that changes state
// of its own (in memory) guards that state itself. Slow work goes through
// `Call::outsideDataLock`.
struct ServiceContext {
  Store& store;
  Sessions& sessions;
  Outbox& outbox;
  Clock clock;
  int passwordIterations;
  Attempts& attempts;
  KeyedHash keyedHash;
  SocialTokenCheck socialTokenCheck;  // empty: no provider is checked yet
  // Where order and booking status pushes go.
  PushChannel& pushes;
  bool testMode = false;
  // The payment service and push channel this service reaches outside itself; none: it stands in for them.
  OutsideServices* outside = nullptr;

  bool paysOutside() const { return outside && outside->paysOutside(); }
  bool pushesOutside() const { return outside && outside->pushesOutside(); }
};

// Each registers one family of endpoints on the router.
void registerAccountEndpoints(Router& router, ServiceContext& context);
void registerSettingsEndpoints(Router& router, ServiceContext& context);
void registerCatalogueEndpoints(Router& router, ServiceContext& context);
void registerCartEndpoints(Router& router, ServiceContext& context);
void registerBasketEndpoints(Router& router, ServiceContext& context);
void registerAccountDataEndpoints(Router& router, ServiceContext& context);
void registerAddressBookEndpoints(Router& router, ServiceContext& context);
// In test mode: "/test-mode/order-status" moves an order to a status, with its push.
void registerOrderProgressEndpoints(Router& router, ServiceContext& context);
void registerFavouriteEndpoints(Router& router, ServiceContext& context);

}  // namespace standin
