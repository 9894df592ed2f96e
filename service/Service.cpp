/*
 * Runs the HTTP service: it binds the port, opens and if need be seeds the data, registers the
 * endpoints, and answers requests until stopped. A request that no more specific route takes
 * reaches dispatch, which finds its route, reads its parameters and lets run resolve the caller
 * and call the handler. Reads share the data lock, while changes hold it alone inside a
 * transaction. Answers of cacheable reads pass through the sealed answer cache, keyed by caller
 * and parameters and tied to the data version. Shutting down follows a fixed order, so that
 * waiting requests end before the threads are joined.
 */
#include "service/Service.h"

#include <httplib.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "config/BuildConfig.h"
#include "service/AnswerWriter.h"
#include "service/ChatEndpoints.h"
#include "service/ChatUploads.h"
#include "service/DataLock.h"
#include "service/Database.h"
#include "service/Endpoints.h"
#include "service/GeocodingService.h"
#include "service/HttpLayer.h"
#include "service/JsonBody.h"
#include "service/NeighbourServices.h"
#include "service/OrderLedger.h"
#include "service/OrderProgress.h"
#include "service/PaymentEndpoints.h"
#include "service/ProductSite.h"
#include "service/ProfileEndpoints.h"
#include "service/PushPictures.h"
#include "service/Router.h"
#include "service/SavedCardCreation.h"
#include "service/SealedAnswerCache.h"
#include "service/Seeder.h"
#include "service/ServiceContext.h"
#include "service/SocialProviders.h"
#include "service/Store.h"
#include "service/SystemNotifications.h"
#include "service/TableBookingEndpoints.h"
#include "service/UploadSweep.h"
#include "service/WriteLimits.h"

#ifndef YUMBORA_SERVICE_SEED_DIR
// Used when the build defines no folder; being relative, the path depends on the directory the
// process is started in.
#define YUMBORA_SERVICE_SEED_DIR "service/seed"
#endif
#ifndef YUMBORA_SERVICE_MEDIA_DIR
#define YUMBORA_SERVICE_MEDIA_DIR "service/media"
#endif

namespace standin {

namespace {

// Scripts carry whole answers, so they may nest more than a request body.
constexpr int kMaxScriptDepth = 128;

std::int64_t systemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// An absent header gives nullopt, while a header sent empty gives an empty string.
std::optional<std::string> header(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) return std::nullopt;
  return request.get_header_value(name);
}

// Writes an unsealed JSON message, such as {"message":"Not found."}, for requests that end without
// an Answer from a handler.
void writePlain(httplib::Response& response, int status, const std::string& message) {
  response.status = status;
  response.set_content(Json{{"message", message}}.dump(), "application/json");
}

// Reads the parameters of a request: the query, then the body's fields; a multipart body's file parts go to
// `files`.
std::optional<Params> readParams(const httplib::Request& request, std::map<std::string, UploadedFile>& files) {
  // Body fields are written after the query's, so the body wins where both carry a name. Nullopt
  // means the request could not be read, which dispatch answers with 400.
  Params params;
  for (const auto& [name, value] : request.params) {
    if (!isValidUtf8(name) || !isValidUtf8(value)) return std::nullopt;
    params[name] = value;
  }
  // A GET's body is ignored, and a request without a body needs no Content-Type.
  if (request.method == "GET" || (request.body.empty() && request.files.empty())) return params;
  auto type = request.get_header_value("Content-Type");
  if (type.starts_with("application/x-www-form-urlencoded")) {
    auto form = parseFormBody(request.body);
    if (!form) return std::nullopt;
    for (auto& [name, value] : *form) params[name] = value;
  } else if (type.starts_with("multipart/form-data")) {
    // A part with a file name is a file and may hold arbitrary bytes; a part without one is a text
    // field and has to be valid UTF-8.
    for (const auto& [name, file] : request.files) {
      if (!file.filename.empty()) {
        // One file a field: a second one under the same name is not read as either.
        if (files.contains(name)) return std::nullopt;
        files[name] = UploadedFile{file.filename, file.content_type, file.content};
        continue;
      }
      if (!isValidUtf8(file.content)) return std::nullopt;
      params[name] = file.content;
    }
  } else if (type.starts_with("application/json")) {
    auto json = parseJsonBody(request.body);
    if (!json || !json->is_object()) return std::nullopt;
    // Values other than strings are kept as their JSON text: 5 becomes "5", true becomes "true"
    // and [1,2] becomes "[1,2]". A handler sees the same text whichever body type was sent.
    for (const auto& [name, value] : json->items())
      params[name] = value.is_string() ? value.get<std::string>() : value.dump();
  } else {
    // A body of another type, or of none, is refused rather than ignored.
    return std::nullopt;
  }
  return params;
}

// Makes a body that does not parse. From the 7 characters of {"a":1} the first 3 are kept, which
// gives {"a{"broken.
std::string cutOff(const std::string& text) { return text.substr(0, text.size() / 2) + "{\"broken"; }

std::vector<std::string> sentTokens(const httplib::Request& request) {
  std::vector<std::string> tokens;
  for (const char* name : {"x-token", "x-refresh-token"})
    if (auto value = header(request, name); value && !value->empty()) tokens.push_back(*value);
  return tokens;
}

}  // namespace

// The state behind Service. Members are destroyed in reverse order of declaration, so what others
// refer to comes first: the context is built on the store, sessions, outbox and attempts, and the
// kitchen on the context and the data lock. Keep that order when adding a member.
struct Service::Impl {
  ServiceOptions options;
  std::unique_ptr<Database> db;
  std::unique_ptr<Store> store;
  std::unique_ptr<Sessions> sessions;
  Outbox outbox;
  TestScript script;
  HeardRequests heard;
  Router router;
  std::unique_ptr<Attempts> attempts;
  std::unique_ptr<WriteLimits> writeLimits;
  NeighbourServices neighbours;
  std::unique_ptr<ServiceContext> context;
  std::unique_ptr<SocialProviders> providers;
  HttpLayer server;
  std::unique_ptr<FrontDoor> door;
  DataLock dataLock;
  SealedAnswerCache answers;
  std::unique_ptr<RunningKitchen> kitchen;
  std::unique_ptr<ChatUploads> chatUploads;
  // Calls to other services that want no answer: the events the stand-in payment service tells, or the
  // pushes and cancellations for the outside services. Declared before these, it outlives them.
  OutgoingCalls outgoing;
  std::unique_ptr<OutsideServices> outsideServices;
  std::thread thread;
  // Zero until bindPort has run; baseUrl() is of no use before that.
  int port = 0;

  // The outbox is built from the member, not from the parameter, which has been moved from by
  // then. This works because options is declared first.
  explicit Impl(ServiceOptions o) : options(std::move(o)), outbox(options.echoOutbox) {
    if (!options.clock) options.clock = systemSeconds;
    if (options.seedDir.empty()) options.seedDir = defaultSeedDir();
    if (options.mediaDir.empty()) options.mediaDir = defaultMediaDir();
    // The same limit is given to the HTTP server in configureServer, so door and server agree on
    // the largest body.
    options.connections.limits.maxBodyBytes = options.maxBodyBytes;
  }

  // Builds the parts in the order they need each other: tables before the objects that use them,
  // the seeded store before the context, the context before the endpoints, and the routes before
  // the server. An error leaves through start() to its caller.
  void open() {
    if (options.dataDir.empty()) throw std::runtime_error("the service needs a data folder");
    std::filesystem::create_directories(options.dataDir);
    ::chmod(options.dataDir.c_str(), 0700);
    auto keyedHash = KeyedHash::fromFile(options.dataDir / "service.secret");
    db = std::make_unique<Database>(options.dataDir / "service.sqlite");
    Store::createTables(*db);
    Sessions::createTables(*db);
    Attempts::createTables(*db);
    store = std::make_unique<Store>(*db);
    sessions = std::make_unique<Sessions>(*db, keyedHash, options.clock, options.lifetimes);
    attempts = std::make_unique<Attempts>(*db, options.clock);
    writeLimits = std::make_unique<WriteLimits>(*attempts);
    // The mark is committed together with the seed, so a start after an interrupted seeding tries
    // again, and a later start leaves the data alone.
    if (!store->isSeeded()) Seeder(*store, options.seedDir, options.passwordIterations).seed();
    removeUnnamedUploads(*store, profilePhotoDir(), chatUploadDir());
    if (options.socialProviders) {
      providers = std::make_unique<SocialProviders>(keyedHash("social-provider-key"), options.clock);
      // A check given in the options takes precedence over the one the providers offer.
      if (!options.socialTokenCheck) options.socialTokenCheck = providers->tokenCheck();
    }
    // The token check has to be settled by now, because it is handed over here.
    context = std::make_unique<ServiceContext>(
        ServiceContext{*store, *sessions, outbox, options.clock, options.passwordIterations, *attempts, keyedHash,
                       options.socialTokenCheck, neighbours.pushes, options.testMode});
    if (!options.outside.payment.empty() || !options.outside.push.empty()) {
      outsideServices = std::make_unique<OutsideServices>(options.outside, outgoing);
      // The context merely points at the object, which Impl owns. It is set before
      // configureServer, which asks the context whether payments go outside.
      context->outside = outsideServices.get();
    }
    registerAccountEndpoints(router, *context);
    // Made before the profile endpoints, since they and the chat endpoints work on the same
    // object.
    chatUploads = std::make_unique<ChatUploads>(chatUploadDir(), options.seedDir / "chat");
    registerProfileEndpoints(router, *context, profilePhotoDir(), *chatUploads);
    registerSettingsEndpoints(router, *context);
    // Before the catalogue: its "restaurants/{}" would take "restaurants/time-slot".
    registerTableBookingEndpoints(router, *context);
    registerBasketEndpoints(router, *context);
    registerCatalogueEndpoints(router, *context);
    registerCartEndpoints(router, *context);
    registerAccountDataEndpoints(router, *context);
    registerSavedCardCreationEndpoints(router, *context);
    registerAddressBookEndpoints(router, *context);
    registerOrderProgressEndpoints(router, *context);
    registerFavouriteEndpoints(router, *context);
    registerSystemNotificationEndpoints(router, *context);
    registerChatEndpoints(router, *context, *chatUploads);
    configureServer();
    if (options.kitchen) kitchen = std::make_unique<RunningKitchen>(*context, dataLock);
  }

  // Sets limits, file mounts and routes. The server tries handlers in the order they were added,
  // so the neighbouring services and other special addresses go in before the patterns that match
  // everything.
  void configureServer() {
    server.set_payload_max_length(options.maxBodyBytes);
    // A part of a second is cut off: 2.5 seconds become 2.
    server.set_keep_alive_timeout(
        std::chrono::duration_cast<std::chrono::seconds>(options.connections.idleTimeout).count());
    server.set_keep_alive_max_count(1000);
    // A served file is read as the type it is sent as, never as what its bytes look like.
    const httplib::Headers asSent{{"X-Content-Type-Options", "nosniff"}};
    // Without the folder there is no such mount, and the service still starts.
    if (std::filesystem::is_directory(options.mediaDir))
      server.set_mount_point("/media", options.mediaDir.string(), asSent);
    server.set_mount_point(std::string(kProfilePhotoMount), profilePhotoDir().string(), asSent);
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      dispatch(request, response);
    };
    // Outside test mode the address is not registered here, so scripts cannot be set over HTTP.
    if (options.testMode) {
      server.Post("/test-mode/script", [this](const httplib::Request& request, httplib::Response& response) {
        scriptFromHttp(request, response);
      });
    }
    // Tells whether a request carries a live token. One without the header is turned down before
    // the lock is taken; otherwise the sessions are read under the shared lock.
    neighbours.signedIn = [this](const httplib::Request& request) {
      auto token = header(request, "x-token");
      if (!token) return false;
      std::shared_lock lock(dataLock);
      return sessions->isLive(*token);
    };
    neighbours.install(server, options.testMode, options.outside.pushServerKey);
    installPushPictureServices(
        server, neighbours.pushes, [this] { return baseUrl(); }, options.mediaDir, options.testMode);
    // Paying at an outside payment service, this service stands in for none: it is told of its intents.
    if (context->paysOutside())
      server.Post("/payment-events", [this](const httplib::Request& request, httplib::Response& response) {
        paymentEvent(request, response);
      });
    else
      installPaymentEndpoints(server, *context, dataLock, options.outside.paymentSecretKey, outgoing);
    if (providers) providers->install(server, outbox, options.testMode);
    installGeocodingService(server, *store, dataLock);
    chatUploads->install(server);
    installProductSite(server, [this](const httplib::Request& request, httplib::Response& response) {
      return options.testMode && playScript(request, response);
    });
    // These have to stay last: a route added after them would not be reached for the same method.
    // The server also sends HEAD requests to the GET handlers, which is why dispatch deals with
    // HEAD.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Delete(".*", handler);
    server.Put(".*", handler);
    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
          // An answer that already has a body, or a streamed one with a length, stays as it was
          // written. What remains are errors raised by the HTTP layer itself, which would
          // otherwise go out empty.
          if (!response.body.empty() || response.content_length_ > 0)
            return httplib::Server::HandlerResponse::Unhandled;
          // Over-long addresses (414) are bad requests here.
          if (response.status == 413) {
            writePlain(response, 413, "The request is too large.");
          } else if (response.status == 414) {
            writePlain(response, 400, "The request is too large.");
          } else if (response.status == 404) {
            writePlain(response, 404, "Not found.");
          } else {
            writePlain(response, response.status, "The request could not be read.");
          }
          return httplib::Server::HandlerResponse::Handled;
        }));
    // Reached by errors thrown outside the catch in run, such as a failing commit in dispatch. The
    // client learns no detail.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
      writePlain(response, 500, "Something went wrong.");
    });
  }

  // News of an intent from the outside payment service. It proves nothing by itself: the intent is read back
  // from the payment service, and settled by what that says.
  void paymentEvent(const httplib::Request& request, httplib::Response& response) {
    // The id is looked for in {"data":{"object":{"id":"..."}}}. Each level is checked before it is
    // entered, so an event of another shape leaves the id empty and gets 400.
    auto event = parseJsonBody(request.body);
    std::string id;
    if (event && event->is_object() && event->contains("data") && (*event)["data"].is_object()) {
      const auto& data = (*event)["data"];
      if (data.contains("object") && data["object"].is_object() && data["object"].contains("id") &&
          data["object"]["id"].is_string())
        id = data["object"]["id"].get<std::string>();
    }
    if (id.empty()) return writePlain(response, 400, "An event names its intent.");
    // Asked before the data lock is taken, so a slow payment service does not hold up other
    // requests.
    auto told = outsideServices->intent(id);
    if (!told) return writePlain(response, 503, "The payment service could not be reached.");
    {
      // The lock comes before the transaction, as in dispatch, and the commit is reached only if
      // settling did not throw.
      std::unique_lock lock(dataLock);
      Store::Transaction transaction(*store);
      order_ledger::settleIntentMadeOutside(*store, *told);
      transaction.commit();
    }
    writePlain(response, 200, "Received.");
  }

  // Sets or clears the scripted answer of an endpoint. Success is a 204 without a body.
  void scriptFromHttp(const httplib::Request& request, httplib::Response& response) {
    auto parsed = parseJsonBody(request.body, kMaxScriptDepth);
    if (!parsed) return writePlain(response, 400, "The script could not be read.");
    auto& json = *parsed;
    if (!json.is_object() || !json.contains("endpoint") || !json["endpoint"].is_string())
      return writePlain(response, 400, "A script needs a text \"endpoint\".");
    auto endpoint = json["endpoint"].get<std::string>();
    // Just the JSON value true clears; 1 or "true" leads to the other branch and is read as an
    // answer.
    if (json.contains("clear") && json["clear"] == true) {
      script.clear(endpoint);
    } else {
      auto answer = ScriptedAnswer::fromJson(json);
      if (!answer) return writePlain(response, 400, "The script could not be read.");
      script.set(endpoint, *answer);
    }
    response.status = 204;
  }

  // Cuts off the leading API path, so that scripts and heard requests can name an endpoint by its
  // short form. Were the API path "/api/", then "/api/restaurants/5" would become "restaurants/5".
  // Other paths stay whole.
  static std::string apiRelative(const std::string& path) {
    auto api = yumbora::config::apiPath();
    if (path.starts_with(api)) return path.substr(api.size());
    return path;
  }

  // Answers from a script if one is set for the full or the shortened path, and returns false to
  // let the request go its usual way. dispatch calls it before taking the data lock, so a held or
  // delayed request does not block the others.
  bool playScript(const httplib::Request& request, httplib::Response& response) {
    const std::string relative = apiRelative(request.path);
    // The script is taken after the wait, so one set while the request was held still applies.
    script.waitWhileHeld(request.path, relative);
    auto scripted = script.take(request.path, relative);
    if (!scripted) return false;
    if (scripted->delay.count() > 0) std::this_thread::sleep_for(scripted->delay);
    if (scripted->dropConnection) {
      response.status = scripted->status;
      // 64 bytes are promised, but the provider fails at its first call, so the client sees the
      // connection break off in the middle of an answer.
      response.set_content_provider(64, "text/plain",
                                    [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
      return true;
    }
    response.status = scripted->status;
    // The body is cut before it is sealed: the client can open the seal and then meets broken
    // JSON. Plain answers and those with a status other than 200 are sent unsealed.
    std::string body = scripted->kind == ScriptedAnswer::BodyKind::Malformed ? cutOff(scripted->body) : scripted->body;
    if (scripted->kind != ScriptedAnswer::BodyKind::Plain && scripted->status == 200)
      response.set_content(AnswerWriter::sealed(body), "text/plain");
    else
      response.set_content(body, "application/json");
    return true;
  }

  // Records what a test may want to look up. It works on a copy of the parameters, so the handler
  // still gets the real password; of a file it notes the name, type and size, not the bytes.
  void hear(const httplib::Request& request, const Params& params, const std::map<std::string, UploadedFile>& files) {
    HeardRequest heardRequest{.method = request.method,
                              .path = apiRelative(request.path),
                              .contentType = request.get_header_value("Content-Type"),
                              .params = params,
                              .files = {}};
    // Only the shape of a secret is kept.
    for (auto& [name, value] : heardRequest.params)
      if (name.find("password") != std::string::npos) value = "(hidden)";
    for (const auto& [field, file] : files)
      heardRequest.files[field] = {
          .filename = file.filename, .contentType = file.contentType, .size = file.content.size()};
    heard.add(std::move(heardRequest));
  }

  // Takes a request from route to written answer. The branches for reads and changes differ in
  // lock and transaction; both leave their result in answer, tokens and, for a cache hit, sealed,
  // and the tail after them writes it.
  void dispatch(const httplib::Request& request, httplib::Response& response) {
    if (options.testMode && playScript(request, response)) return;
    // A HEAD request is answered as its GET, without the body.
    std::string method = request.method == "HEAD" ? "GET" : request.method;
    auto match = router.find(method, request.path);
    if (!match) {
      // A path known under another method gives 405, an unknown one 404.
      if (router.knowsPath(request.path)) return writePlain(response, 405, "Method not allowed.");
      return writePlain(response, 404, "Not found.");
    }
    Call call;
    auto params = readParams(request, call.files);
    if (!params) return writePlain(response, 400, "The request body could not be read.");
    // Comes before the parameters are moved into the call below. Requests without a route, with an
    // unreadable body or answered by a script do not get this far.
    if (options.testMode) hear(request, *params, call.files);

    call.method = method;
    call.pathValues = std::move(match->values);
    call.params = std::move(*params);
    call.baseUrl = baseUrl();
    call.client = request.remote_addr;
    call.sentTokens = sentTokens(request);
    std::optional<TokenPair> tokens;
    Answer answer;
    SealedAnswerCache::Sealed sealed;  // a kept answer
    std::string cacheKey;
    std::uint64_t version = 0;
    if (match->route->effect != Effect::Changes) {
      {
        std::shared_lock lock(dataLock);
        // Lets a handler do slow work without the lock. The data may change meanwhile, so what was
        // read before has to be read again if it matters.
        call.releaseDataLock = [&lock](const std::function<void()>& work) { outside(lock, work); };
        if (match->route->effect == Effect::CacheableRead) {
          // The handler sees the trimmed parameters too, so it cannot depend on one that is
          // missing from the key.
          SealedAnswerCache::keepOnly(match->route->params, call.params);
          // Taken under the lock and before the handler reads. If the handler lets go of the lock
          // and the data moves on, the answer is filed under the older version, and a find with a
          // newer one drops it.
          version = store->dataVersion();
          // Called by run once the caller is known, because the key includes the caller. A request
          // refused before that leaves the key empty, and its answer is not cached.
          call.beforeHandler = [&] {
            cacheKey = SealedAnswerCache::keyOf(method, request.path, call.caller, call.params);
            sealed = answers.find(cacheKey, version);
            return sealed != nullptr;
          };
        }
        answer = run(*match->route, request, call, tokens);
      }
      // Outside the block above, whose shared lock has to be gone before the exclusive one can be
      // taken.
      if (call.changeAfterRead) changeAfterRead(request, call);
    } else {
      // Whatever one change writes is written together, or (it failed) not at all.
      std::unique_lock lock(dataLock);
      Store::Transaction transaction(*store);
      // The lock is not given up with a transaction open. What was written so far is committed
      // first, so a later failure takes back only the writes made after the work.
      call.releaseDataLock = [&lock, &transaction](const std::function<void()>& work) {
        transaction.commit();
        try {
          outside(lock, work);
        } catch (...) {
          // outside() has taken the lock again by now. A transaction is opened here as well, so
          // that the rollback below has one to end.
          transaction.begin();
          throw;
        }
        transaction.begin();
      };
      // run turns exceptions into a 500 answer, so the flag is how a failure is told here. A 401
      // or a refused write does not set it and is committed.
      bool failed = false;
      answer = run(*match->route, request, call, tokens, &failed);
      if (failed)
        transaction.rollback();
      else
        transaction.commit();
    }
    // The answer is sealed with the lock released.
    if (call.issuedTokens) tokens = call.issuedTokens;
    // Checked after the issued tokens, so an ended session wins and no pair goes out, not even one
    // rotated during this request.
    if (call.sessionEnded) tokens.reset();
    if (!sealed && answer.status == 200) {
      if (!answer.text) resolveMediaLinks(answer.body, call.baseUrl);
      // For an unchanged version the first build is just remembered and written directly, the
      // second is sealed and kept, and the third request is a hit. Routes that are not cacheable
      // have an empty key and skip this.
      if (!cacheKey.empty() && answers.repeats(cacheKey)) {
        sealed = std::make_shared<const std::string>(answer.text ? AnswerWriter::sealed(*answer.text)
                                                                 : AnswerWriter::sealed(answer.body.dump()));
        answers.keep(cacheKey, version, sealed);
      }
    }
    if (!sealed) return AnswerWriter::write(answer, tokens, response);
    // Tokens belong to this one request, so they are written beside the shared sealed text and do
    // not become part of it.
    if (tokens) AnswerWriter::writeTokens(*tokens, response);
    AnswerWriter::writeSealed(sealed, response);
  }

  // The change a read asked for, on its own: when it fails, the read's answer still stands.
  void changeAfterRead(const httplib::Request& request, Call& call) {
    std::unique_lock lock(dataLock);
    Store::Transaction transaction(*store);
    try {
      call.changeAfterRead();
      transaction.commit();
    } catch (const std::exception& error) {
      std::cerr << "yumbora-service: " << request.method << " " << request.path << ": " << error.what() << std::endl;
    }
  }

  // Runs work with the lock released and takes it again on both ways out, so the caller's scope
  // holds it whether work returned or threw. It serves shared and exclusive locks alike.
  template <typename Lock>
  static void outside(Lock& lock, const std::function<void()>& work) {
    lock.unlock();
    try {
      work();
    } catch (...) {
      lock.lock();
      throw;
    }
    lock.lock();
  }

  // Resolves the caller, checks access, tries the cache, checks the write limits and then calls
  // the handler. This order matters: a signed-out request cannot receive a kept answer meant for
  // customers, and a cache hit does not touch the limits.
  Answer run(const Router::Route& route, const httplib::Request& request, Call& call, std::optional<TokenPair>& tokens,
             bool* failed = nullptr) {
    try {
      if (auto caller = sessions->resolve(header(request, "x-token"), header(request, "x-refresh-token"))) {
        call.caller = caller->customerId;
        tokens = caller->rotated;
        call.rotatedTokens = caller->rotated;
      }
      if (route.access == Access::Customer && !call.caller) return Answer::failure(401, "Unauthenticated.");
      // The empty answer is a placeholder; on a hit dispatch sends the sealed text that the hook
      // has found.
      if (call.beforeHandler && call.beforeHandler()) return Answer::ok(Json());
      if (auto refusal = writeLimits->refusal(route, call)) return *refusal;
      auto answer = route.handler(call);
      // Only a 200 counts towards the limit, so a rejected attempt does not use it up.
      if (answer.status == 200) writeLimits->count(route, call);
      return answer;
    } catch (const std::exception& error) {
      // The cause goes to the error stream, while the client gets a general message.
      std::cerr << "yumbora-service: " << request.method << " " << request.path << ": " << error.what() << std::endl;
      if (failed) *failed = true;
      return Answer::failure(500, "Something went wrong.");
    }
  }

  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

  // Uploaded profile photos, kept beside the data rather than among the seed's pictures.
  std::filesystem::path profilePhotoDir() const { return options.dataDir / "profile-photos"; }
  std::filesystem::path chatUploadDir() const { return options.dataDir / "chat-uploads"; }

  // What a request's route takes: its own limit; a test-mode script the service's largest; any other
  // address (the neighbouring services' routes among them) a few fields.
  std::size_t bodyLimitOf(std::string_view method, std::string_view target) const {
    // Without a "?" find gives npos and substr keeps the whole target; "/a?b=1" becomes "/a".
    auto path = target.substr(0, target.find('?'));
    if (path.starts_with("/test-mode/")) return options.maxBodyBytes;
    auto match = router.find(method == "HEAD" ? "GET" : method, path);
    return match ? match->route->maxBodyBytes : kDefaultBodyBytes;
  }

  // Listens on the port; nothing is answered (connections wait in the backlog) until the door runs.
  void bindPort() {
    // A second call does nothing, so a caller may bind early and start later.
    if (door) return;
    options.connections.limits.routeLimit = [this](std::string_view method, std::string_view target) {
      return bodyLimitOf(method, target);
    };
    door = std::make_unique<FrontDoor>(
        options.connections,
        [this](httplib::Stream& stream, bool closeConnection, bool& connectionClosed) {
          return server.answer(stream, closeConnection, connectionClosed);
        },
        [this](std::string_view method, std::string_view target) { return neighbours.longPoll(method, target); });
    // The port that bind returns is the one used in addresses from here on, so the media root is
    // set after it.
    port = door->bind(options.port);
    neighbours.pushes.setMediaRoot(baseUrl() + "/media");
    // The callback holds a bare pointer to the door; stop() replaces it once the door has stopped.
    neighbours.setWake([door = door.get()] { door->wake(); });
  }

  // The port comes first because opening the data already hands out addresses built from it. The
  // event address waits for open(), which creates the outside services.
  void bind() {
    bindPort();
    open();
    if (outsideServices) outsideServices->setEventAddress(baseUrl() + "/payment-events");
  }
};

Service::Service(ServiceOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// The thread has to be joined before Impl goes: destroying a joinable std::thread ends the
// program.
Service::~Service() { stop(); }

void Service::bindPort() { impl_->bindPort(); }

// Binds and opens on the calling thread, so errors reach the caller, and then answers requests on
// a thread of its own.
void Service::start() {
  impl_->bind();
  // The port is bound and listening already: connections wait for run().
  impl_->thread = std::thread([this] { impl_->door->run(); });
  // Until the payment service can be reached, each new intent tries again.
  if (impl_->context->paysOutside() && !impl_->outsideServices->registerEvents())
    std::cerr << "yumbora-service: the payment service did not take this service's event address yet" << std::endl;
  // The thread that opened (and on a first start seeded) the data is done with it: the requests are answered on
  // threads of their own.
  impl_->db->releaseThreadConnection();
}

// Blocks until the door's run() returns; without a started thread it returns at once.
void Service::wait() {
  if (impl_->thread.joinable()) impl_->thread.join();
}

// May run twice, once by hand and again from the destructor, so each step has to bear being
// repeated.
void Service::stop() {
  if (!impl_) return;
  // Waiting long polls end first: stopping the door waits for the requests under way.
  impl_->neighbours.close();
  impl_->script.clearAll();  // held requests go on
  impl_->kitchen.reset();
  // Without a door the port was not bound, and there is no thread to join.
  if (!impl_->door) return;
  impl_->door->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->neighbours.setWake({});
}

// The references below point into Impl and last as long as the Service does.
int Service::port() const { return impl_->port; }
std::string Service::baseUrl() const { return impl_->baseUrl(); }
TestScript& Service::testScript() { return impl_->script; }
HeardRequests& Service::heard() { return impl_->heard; }
NeighbourServices& Service::neighbours() { return impl_->neighbours; }
Outbox& Service::outbox() { return impl_->outbox; }

std::filesystem::path Service::defaultSeedDir() { return YUMBORA_SERVICE_SEED_DIR; }
std::filesystem::path Service::defaultMediaDir() { return YUMBORA_SERVICE_MEDIA_DIR; }

}  // namespace standin
