#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Answer.h"
#include "service/Call.h"

namespace standin {

enum class Access {
  Anyone,    // no session needed; a valid one is still recognised
  Customer,  // a live session is required, otherwise 401
};

using Handler = std::function<Answer(Call&)>;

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
  };

  struct Match {
    const Route* route;
    std::vector<std::string> values;
  };

  void add(std::string method, std::string_view pattern, Access access, Handler handler);
  std::optional<Match> find(std::string_view method, std::string_view path) const;
  // True when some route has this path under another method.
  bool knowsPath(std::string_view path) const;

  static std::vector<std::string> split(std::string_view path);

private:
  static bool matches(const Route& route, const std::vector<std::string>& segments, std::vector<std::string>* values);

  std::vector<Route> routes_;
};

}  // namespace standin
