/*
 * Runs KeychainAccess and SessionTokens against the in-memory keychain that the base fixture
 * installs afresh for each test. The captured log is checked beside the stored values: its lines
 * show whether an item was found, added or refused, and must not contain the saved values. Some
 * tests go to Keychain directly, either to plant data that KeychainAccess would refuse or to pin
 * the key an item is stored under.
 */
#include <gtest/gtest.h>

#include "network/KeychainAccess.h"
#include "network/SessionTokens.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Uuid.h"
#include "platform/security/Keychain.h"
#include "tests/network/NetworkTestSupport.h"

namespace yumbora::testing {
namespace keychain_access_tests {

using platform::security::Keychain;

class KeychainAccessTest : public NetworkTest {};

TEST_F(KeychainAccessTest, DeviceIdentifierIsMadeOnceAndKept) {
  auto first = KeychainAccess::deviceIdentifier();
  ASSERT_TRUE(first);
  EXPECT_TRUE(platform::foundation::Uuid::parse(*first));
  // Parsing and printing again must give the same text, so the stored identifier is already in the
  // form that Uuid writes.
  EXPECT_EQ(*first, platform::foundation::Uuid::parse(*first)->text());
  EXPECT_EQ(log_->lines(),
            (std::vector<std::string>{"Keychain: unable to load data - -25300", "Keychain: value added successfully"}));
  log_->clear();
  // The silent log shows that the second call found the stored item, as a new one would log a
  // failed load and an add.
  EXPECT_EQ(KeychainAccess::deviceIdentifier(), first);
  EXPECT_TRUE(log_->lines().empty());
  EXPECT_EQ(KeychainAccess::load(platform::foundation::Bundle::main().identifier()), first);
}

TEST_F(KeychainAccessTest, UnreadableDeviceIdentifierIsReplaced) {
  const std::string key = platform::foundation::Bundle::main().identifier();
  const platform::security::Bytes notText{0xFF, 0xFE};
  // Added directly because KeychainAccess::save refuses bytes that are not UTF-8. The load itself
  // succeeds, which is why the logged status is 0.
  Keychain::shared().add({"", key}, notText);
  auto identifier = KeychainAccess::deviceIdentifier();
  ASSERT_TRUE(identifier);
  EXPECT_TRUE(log_->contains("Keychain: error parsing keychain result - 0"));
  EXPECT_EQ(KeychainAccess::deviceIdentifier(), identifier);
}

TEST_F(KeychainAccessTest, SaveReplacesAnExistingItem) {
  KeychainAccess::save("Password", "first");
  KeychainAccess::save("Password", "second");
  EXPECT_EQ(KeychainAccess::load("Password"), "second");
  EXPECT_FALSE(log_->contains("first"));
  EXPECT_FALSE(log_->contains("second"));
  // A lone 0xFF is never valid UTF-8. The save is refused without touching the item, so the
  // earlier value remains.
  KeychainAccess::save("Password", std::string("\xFF", 1));
  EXPECT_TRUE(log_->contains("Keychain: Unable to store data, invalid input - key: Password"));
  EXPECT_EQ(KeychainAccess::load("Password"), "second");
}

TEST_F(KeychainAccessTest, SessionTokensSetReplaceAndRemove) {
  EXPECT_FALSE(SessionTokens::token());
  EXPECT_FALSE(SessionTokens::refreshToken());
  SessionTokens::setToken("one");
  SessionTokens::setToken("two");
  SessionTokens::setRefreshToken("refresh");
  EXPECT_EQ(SessionTokens::token(), "two");
  EXPECT_EQ(SessionTokens::refreshToken(), "refresh");
  EXPECT_EQ(platform::security::toText(Keychain::shared().load({"", "x_token"}).value), "two");
  SessionTokens::setToken(std::nullopt);
  // Removing a token that is already gone must be harmless, and the refresh token must outlive
  // both removals.
  SessionTokens::setToken(std::nullopt);
  EXPECT_FALSE(SessionTokens::token());
  EXPECT_EQ(SessionTokens::refreshToken(), "refresh");
  for (const auto& line : log_->lines()) {
    EXPECT_EQ(line.find("two"), std::string::npos) << line;
    EXPECT_EQ(line.find("refresh"), std::string::npos) << line;
  }
}

}  // namespace keychain_access_tests
}  // namespace yumbora::testing
