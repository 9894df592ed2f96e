/*
 * Checks and counts writes against attempt rules kept per diner and per client. Both refusal() and
 * count() walk the rules through forEachRule, so the keys that are checked are the ones that are
 * counted. A route without a writeLimit is neither refused nor counted.
 */
#include "service/WriteLimits.h"

#include <algorithm>
#include <vector>

namespace standin {

namespace {

// Pictures and voice notes, whichever route brings them: a few an hour for a diner, more for an address
// that many diners share.
const std::vector<AttemptRule> kUploadsPerDiner{{10, 10 * 60}, {30, 24 * 60 * 60}};
const std::vector<AttemptRule> kUploadsPerClient{{100, 10 * 60}};

std::string routeName(const Router::Route& route) {
  std::string name = route.method;
  for (const auto& segment : route.segments) name.append("/").append(segment);
  return name;
}

}  // namespace

template <typename Each>
void WriteLimits::forEachRule(const Router::Route& route, const Call& call, Each each) {
  auto rules = [&](const std::string& key, const std::vector<AttemptRule>& list) {
    // The index keeps the rules of one list apart: diner 7's uploads count under
    // "uploads|diner:7#0" and "uploads|diner:7#1".
    for (std::size_t i = 0; i < list.size(); ++i) each(key + "#" + std::to_string(i), list[i]);
  };
  const auto& limit = *route.writeLimit;
  const auto client = "|client:" + call.client;
  const auto diner = call.caller ? "|diner:" + std::to_string(*call.caller) : std::string();
  const auto name = "writes:" + routeName(route);
  if (!diner.empty()) rules(name + diner, limit.perDiner);
  rules(name + client, limit.perClient);
  if (call.files.empty()) return;
  // Upload keys carry no route name, so the write-limited routes that take files share one count.
  if (!diner.empty()) rules("uploads" + diner, kUploadsPerDiner);
  rules("uploads" + client, kUploadsPerClient);
}

std::optional<Answer> WriteLimits::refusal(const Router::Route& route, const Call& call) {
  if (!route.writeLimit) return std::nullopt;
  std::int64_t wait = 0;
  forEachRule(route, call, [&](const std::string& key, const AttemptRule& rule) {
    wait = std::max(wait, attempts_.waitFor(key, rule));
  });
  if (wait == 0) return std::nullopt;
  // Rounds up to whole minutes: 61 seconds gives (61 + 59) / 60 = 2.
  auto minutes = std::max<std::int64_t>(1, (wait + 59) / 60);
  return Answer::tooMany("You are doing that too often. Please try again in " + std::to_string(minutes) +
                             (minutes == 1 ? " minute." : " minutes."),
                         wait);
}

void WriteLimits::count(const Router::Route& route, const Call& call) {
  if (!route.writeLimit) return;
  forEachRule(route, call, [&](const std::string& key, const AttemptRule& rule) { attempts_.count(key, rule); });
}

}  // namespace standin
