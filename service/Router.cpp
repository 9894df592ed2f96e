/*
 * Holds the routes in a list and finds the one for a request by comparing path segments one by
 * one. Patterns and request paths go through the same split, so both follow the same slash rules.
 * Routes are tried in the order they were added and the first match wins, so a literal pattern
 * must be added before a "{}" pattern that would also take its path.
 */
#include "service/Router.h"

namespace standin {

std::vector<std::string> Router::split(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    // Empty segments are dropped: "/users//login/" gives "users" and "login", and "/" gives none.
    if (end > start) segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

void Router::add(std::string method, std::string_view pattern, Access access, Handler handler,
                 std::optional<Effect> effect, std::size_t maxBodyBytes) {
  // Worked out before the next line moves `method` away.
  auto kind = effect.value_or(method == "GET" ? Effect::Reads : Effect::Changes);
  routes_.push_back({std::move(method), split(pattern), access, std::move(handler), kind, maxBodyBytes, {}, {}});
}

void Router::addCacheable(std::string method, std::string_view pattern, Access access, Handler handler,
                          std::vector<std::string> params) {
  routes_.push_back({std::move(method),
                     split(pattern),
                     access,
                     std::move(handler),
                     Effect::CacheableRead,
                     kDefaultBodyBytes,
                     std::move(params),
                     {}});
}

void Router::limit(std::string_view method, std::string_view pattern, WriteLimit rule) {
  auto segments = split(pattern);
  for (auto& route : routes_)
    if (route.method == method && route.segments == segments) route.writeLimit = rule;
}

bool Router::matches(const Route& route, const std::vector<std::string>& segments, std::vector<std::string>* values) {
  if (route.segments.size() != segments.size()) return false;
  std::vector<std::string> captured;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (route.segments[i] == "{}")
      captured.push_back(segments[i]);
    else if (route.segments[i] != segments[i])
      return false;
  }
  // Handed over only on a full match, in path order: "cards/{}" against "cards/7" gives "7".
  if (values) *values = std::move(captured);
  return true;
}

std::optional<Router::Match> Router::find(std::string_view method, std::string_view path) const {
  auto segments = split(path);
  for (const auto& route : routes_) {
    std::vector<std::string> values;
    // The match points into `routes_`, so adding a route afterwards may leave that pointer
    // dangling.
    if (route.method == method && matches(route, segments, &values)) return Match{&route, std::move(values)};
  }
  return std::nullopt;
}

bool Router::knowsPath(std::string_view path) const {
  auto segments = split(path);
  for (const auto& route : routes_)
    if (matches(route, segments, nullptr)) return true;
  return false;
}

}  // namespace standin
