#include <gtest/gtest.h>

#include "config/BuildConfig.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ServiceRoot.h"
#include "platform/services/StoreLookup.h"
#include "tests/platform/services/StandInService.h"

namespace platform::services {
namespace store_lookup_tests {

using platform::foundation::DispatchQueue;
using platform::foundation::Json;
using platform::foundation::RunLoop;

TEST(StoreLookupRequest, AGetByBundleIdentifierThatNoCacheAnswers) {
  StoreLookup::setRoot("http://127.0.0.1:9/");
  auto request = StoreLookup::request("com.yumbora");
  EXPECT_EQ(request.url(), "http://127.0.0.1:9/lookup?bundleId=com.yumbora");
  EXPECT_EQ(request.httpMethod(), "GET");
  EXPECT_EQ(request.timeoutInterval(), 60);
  EXPECT_EQ(request.cachePolicy(), platform::net::CachePolicy::reloadIgnoringLocalAndRemoteCacheData);
  EXPECT_TRUE(request.allHTTPHeaderFields().empty());
  EXPECT_FALSE(request.httpBody());
  // The identifier is escaped for the query: the space becomes "+" and "&" becomes "%26", as a
  // bare "&" would end the value after "a b".
  EXPECT_EQ(StoreLookup::request("a b&c").url(), "http://127.0.0.1:9/lookup?bundleId=a+b%26c");
}

TEST(StoreLookupRequest, WithoutAnAddressOfItsOwnItFollowsTheServiceRoot) {
  // Shared by the whole process, so it is kept here and put back at the end.
  auto before = platform::net::serviceRoot();
  StoreLookup::setRoot("");
  platform::net::setServiceRoot("http://127.0.0.1:5");
  EXPECT_EQ(StoreLookup::request("com.yumbora").url(), "http://127.0.0.1:5/lookup?bundleId=com.yumbora");
  platform::net::setServiceRoot(before);
}

// A status of 0 means that the lookup failed or came back without a body.
struct LookupAnswer {
  int status = 0;
  Json json;
};

LookupAnswer lookupAt(const std::string& root, const std::string& bundleId) {
  StoreLookup::setRoot(root);
  std::optional<LookupAnswer> answer;
  StoreLookup::lookup(bundleId, [&](auto body, auto response, auto error) {
    LookupAnswer a;
    if (!error && response && body) {
      a.status = response->statusCode();
      // With exceptions turned off, a body that isn't JSON gives a discarded value instead of
      // throwing inside the callback.
      a.json = Json::parse(body->begin(), body->end(), nullptr, false);
    }
    DispatchQueue::main().async([&, a] { answer = a; });
  });
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }));
  return answer.value_or(LookupAnswer{});
}

TEST(StoreLookupService, TheStandInAnswersTheVersionItIsGiven) {
  // lookupAt() runs the main loop from this thread.
  RunLoop::main().bindToCurrentThread();
  testing::StandInService standIn;
  auto bundle = std::string(yumbora::config::bundleIdentifier());
  auto first = lookupAt(standIn.root(), bundle);
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.json["results"][0]["version"], std::string(yumbora::config::shortVersion()));

  standIn.neighbours().storeLookup.setVersion(bundle, "1.6");
  EXPECT_EQ(lookupAt(standIn.root(), bundle).json["results"][0]["version"], "1.6") << "asked afresh every time";
  // An unknown identifier gets an empty list, not an error.
  EXPECT_EQ(lookupAt(standIn.root(), "com.example.unknown").json["results"], Json::array());
}

}  // namespace store_lookup_tests
}  // namespace platform::services
