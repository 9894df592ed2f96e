/*
 * Checks how parseProgramOptions turns a list of flags and values into the service address and the
 * outside services' addresses, or into an error text. One test walks a table of argument lists and
 * parses each row afresh. The error is compared first, and the seven addresses follow for rows
 * that should parse.
 */
#include <gtest/gtest.h>

#include "app/ProgramOptions.h"

namespace yumbora {
namespace program_options_test {

// Marks an address that must be absent after a successful parse. Rows that expect an error use {}
// instead, because their addresses are never compared.
std::optional<std::string> none() { return std::nullopt; }

TEST(ProgramOptions, EachOutsideServiceHasItsOwnAddress) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
    std::optional<std::string> service, payment, push, remoteConfig, storeLookup, signIn, geocoder;
  } cases[] = {
      {{"--service", "http://a:1"}, "", "http://a:1", none(), none(), none(), none(), none(), none()},
      {{"--service", "http://a:1", "--payment-service", "http://b:2", "--push-service", "http://b:2", "--remote-config",
        "https://b:3"},
       "",
       "http://a:1",
       "http://b:2",
       "http://b:2",
       "https://b:3",
       none(),
       none(),
       none()},
      {{"--store-lookup", "http://s", "--sign-in-service", "http://i", "--geocoder", "http://g"},
       "",
       none(),
       none(),
       none(),
       none(),
       "http://s",
       "http://i",
       "http://g"},
      {{"--payment-service", "ftp://b"},
       "--payment-service needs an http:// or https:// address",
       {},
       {},
       {},
       {},
       {},
       {},
       {}},
      {{"--geocoder"}, "unknown or incomplete argument: --geocoder", {}, {}, {}, {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    // front() needs at least one argument, so a row with an empty list cannot be added as the loop
    // stands.
    SCOPED_TRACE(c.arguments.front());
    const auto parsed = parseProgramOptions(c.arguments);
    EXPECT_EQ(parsed.error, c.error);
    // A failed parse is judged by its error text alone; nothing is claimed about the options it
    // returns.
    if (!c.error.empty()) continue;
    const auto& o = parsed.options;
    EXPECT_EQ(o.serviceUrl, c.service);
    EXPECT_EQ(o.outside.payment, c.payment);
    EXPECT_EQ(o.outside.push, c.push);
    EXPECT_EQ(o.outside.remoteConfig, c.remoteConfig);
    EXPECT_EQ(o.outside.storeLookup, c.storeLookup);
    EXPECT_EQ(o.outside.signIn, c.signIn);
    EXPECT_EQ(o.outside.geocoder, c.geocoder);
  }
}

}  // namespace program_options_test
}  // namespace yumbora
