#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "service/FrontDoor.h"
#include "service/PushChannel.h"
#include "service/RemoteConfigService.h"
#include "service/StoreLookupService.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace standin {

// The services the app talks to beside the restaurant-ordering service: push, remote configuration and
// the store lookup. They answer plain JSON (not the ordering service's sealed answers) and keep their
// state in memory. Routes:
//   POST /push/v1/register            {"installation_id"}            -> {"token"}
//   GET  /push/v1/poll?token=&after=&wait=                           -> {"pushes":[{"id","payload"}]} | 204
//   GET  /remote-config/v1/template                                  -> {"version","values"}
//   GET  /remote-config/v1/listen?after=&wait=                       -> {"version"} | 204
//   GET  /lookup?bundleId=                                           -> {"resultCount","results"}
// An ordering service, with "Authorization: Bearer <the push server key>", also:
//   POST /push/v1/send                 {"token", "payload"}                 -> {"id"} | 404 for an unknown token
// In test mode also:
//   POST /test-mode/push/send          {"token"?, "payload"}  to one token, or to every registered one
//   POST /test-mode/push/rotate        {"token"}
//   GET  /test-mode/push/devices                              -> {"tokens"}
//   POST /test-mode/remote-config      {"values": {key: value|null}}
//   POST /test-mode/store-lookup       {"bundleId", "version"} | {"raw": text|null}
struct NeighbourServices {
  PushChannel pushes;
  RemoteConfigService remoteConfig;
  StoreLookupService storeLookup;
  // Whether a request comes with a live session of a diner, whose device then always registers; empty: none
  // does.
  std::function<bool(const httplib::Request&)> signedIn;

  // Registers the routes; call before the server's catch-all routes. The polls answer at once with what
  // there is: the waiting is the front door's (`longPoll`).
  void install(httplib::Server& server, bool testMode, const std::string& pushServerKey);
  // The wait of a poll or a listen request, and what ends it early; nothing for any other request.
  std::optional<FrontDoor::LongPoll> longPoll(std::string_view method, std::string_view target);
  // `wake` is called whenever something a long poll waits for happens.
  void setWake(const std::function<void()>& wake);
  // Ends the long polls (before the server stops, so it need not wait for them).
  void close();
};

}  // namespace standin
