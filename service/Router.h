#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/InputCaps.h"
#include "service/Answer.h"
#include "service/Attempts.h"
#include "service/Call.h"

namespace standin {

enum class Access {
  Anyone,    // no session needed; a valid one is still recognised
  Customer,  // a live session is required, otherwise 401
};

// What an endpoint does to the data. One that only reads shares the data lock with other reads, whatever its
// method; a cacheable one's answer depends on nothing but the stored data, the parameters and the caller, so
// its sealed answer is kept until the data changes.
enum class Effect { Changes, Reads, CacheableRead };

using Handler = std::function<Answer(Call&)>;

// How often one diner may take a route that writes: at most `perDiner` accepted writes in each window,
// and from one client address (whoever is signed in, or nobody) `perClient`. A write carrying files counts
// as well towards the diner's uploads, which every such route shares.
struct WriteLimit {
  std::vector<AttemptRule> perDiner;
  std::vector<AttemptRule> perClient;
};

// The most body bytes a route takes unless it says otherwise: a form or JSON body of a few fields.
inline constexpr std::size_t kDefaultBodyBytes = 8 * 1024;
// A basket of many lines, each with its choices, percent-encoded in a form.
inline constexpr std::size_t kBasketBodyBytes = 256 * 1024;
// A picture or a voice note with the fields around it.
inline constexpr std::size_t kUploadBodyBytes = yumbora::config::kUploadCaps.maximumBodyBytes;

// Maps a method and a path to an endpoint. Patterns are full paths whose
// segments are literal or "{}" (any one segment); a trailing "/" is ignored on
// both sides, so "users/login/" and "users/login" are one route.
class Router {
public:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Access access;
    Handler handler;
    Effect effect = Effect::Changes;
    std::size_t maxBodyBytes = kDefaultBodyBytes;
    // For a cacheable read: the parameters it reads. Any other is dropped before it runs, so it neither
    // changes the answer nor makes another kept copy of it.
    std::vector<std::string> params;
    std::optional<WriteLimit> writeLimit;
  };

  struct Match {
    const Route* route;
    std::vector<std::string> values;
  };

  // A GET route only reads unless it says otherwise; a body takes at most kDefaultBodyBytes unless the
  // route says otherwise.
  void add(std::string method, std::string_view pattern, Access access, Handler handler,
           std::optional<Effect> effect = std::nullopt, std::size_t maxBodyBytes = kDefaultBodyBytes);
  // A read whose sealed answer is kept until the data changes; it takes only `params`.
  void addCacheable(std::string method, std::string_view pattern, Access access, Handler handler,
                    std::vector<std::string> params);
  // Limits how often the route of `method` and `pattern` (added before) is taken.
  void limit(std::string_view method, std::string_view pattern, WriteLimit rule);
  std::optional<Match> find(std::string_view method, std::string_view path) const;
  // True when some route has this path under another method.
  bool knowsPath(std::string_view path) const;

  static std::vector<std::string> split(std::string_view path);

private:
  static bool matches(const Route& route, const std::vector<std::string>& segments, std::vector<std::string>* values);

  std::vector<Route> routes_;
};

}  // namespace standin
