// The signed-in user holder: there only while signed in, and holding the diner who is stored.
#include <gtest/gtest.h>

#include "app/UserViewModel.h"
#include "network/StoredValues.h"
#include "tests/app/AppShellFixture.h"

namespace yumbora {
namespace user_view_model_test {

using testing::StoredValuesFile;

UserModel diner(std::int64_t id, std::string name) {
  UserModel user;
  user.id = id;
  user.firstName = std::move(name);
  user.deviceId = "token-" + std::to_string(id);
  return user;
}

TEST(UserViewModelTest, IsThereOnlyWhileSignedInAndReloadsWhenAnotherDinerSignedIn) {
  StoredValuesFile stored;
  auto& defaults = platform::foundation::UserDefaults::standard();
  defaults.set("is_login", false);
  EXPECT_EQ(UserViewModel::shared(), nullptr);

  StoredValues::setUserData(diner(11, "Ada"));
  defaults.set("is_login", true);
  auto holder = UserViewModel::shared();
  ASSERT_NE(holder, nullptr);
  ASSERT_TRUE(holder->userData());
  EXPECT_EQ(holder->userData()->id, 11);

  defaults.set("is_login", false);
  EXPECT_EQ(UserViewModel::shared(), nullptr);

  // Sign-out, then another diner signs in within the same run: the holder is the same one, with the new diner.
  StoredValues::setUserData(diner(12, "Grace"));
  defaults.set("is_login", true);
  auto again = UserViewModel::shared();
  EXPECT_EQ(again, holder);
  ASSERT_TRUE(again->userData());
  EXPECT_EQ(again->userData()->id, 12);
  EXPECT_EQ(again->userData()->firstName, "Grace");
}

}  // namespace user_view_model_test
}  // namespace yumbora
