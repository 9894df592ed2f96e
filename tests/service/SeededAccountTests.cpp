// The demo accounts are seeded with password hashes made in advance, so a first start hashes nothing;
// unknown names are still checked against a hash of the same work.
#include <fstream>
#include <sstream>

#include "ServiceFixture.h"

namespace standin::testing {
namespace seeded_account_tests {

class SeededAccountTest : public ServiceTest {};

// A seed file whose password was changed without its hash would sign no one in.
TEST_F(SeededAccountTest, EveryHashMadeInAdvanceMatchesItsPassword) {
  std::ifstream file(Service::defaultSeedDir() / "customers.json");
  std::stringstream text;
  text << file.rdbuf();
  auto customers = Json::parse(text.str());
  ASSERT_FALSE(customers.empty());
  for (const auto& customer : customers) {
    ASSERT_TRUE(customer.contains("password_hash")) << customer["record"]["username"];
    const auto hash = customer["password_hash"].get<std::string>();
    EXPECT_TRUE(hash.starts_with("pbkdf2-sha256$" + std::to_string(PasswordHash::kIterations) + "$")) << hash;
    EXPECT_TRUE(PasswordHash::verify(customer["password"].get<std::string>(), hash)) << hash;
  }
}

// At the production work factor the seed's own hash is taken; at another the seeder makes one.
TEST_F(SeededAccountTest, TheDemoDinerSignsInAtEitherWorkFactor) {
  for (int iterations : {PasswordHash::kIterations, 1000}) {
    SCOPED_TRACE(iterations);
    TempFolder folder;
    auto o = options();
    o.dataDir = folder.path();
    o.passwordIterations = iterations;
    startService(o);
    EXPECT_EQ(signIn().status, 200);
    EXPECT_EQ(signIn("diner@yumbora.test", "not-the-password").status, 422);
    EXPECT_EQ(signIn("nobody@yumbora.test", "demo-diner-1").status, 422);
    service.reset();
  }
}

}  // namespace seeded_account_tests
}  // namespace standin::testing
