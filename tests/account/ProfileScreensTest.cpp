// The diner's own account against the stand-in: the profile form's name split and saves, the photo road, the
// account tab, settings with feedback and account deletion, and what sign-out and deletion leave stored.
#include <gtest/gtest.h>

#include "account/AccountDetilsView.h"
#include "account/EditProfileView.h"
#include "account/EditProfileViewModel.h"
#include "account/FeedBackBottomSheetView.h"
#include "account/ProfileScreenParts.h"
#include "account/ProfileViewNew.h"
#include "app/RememberedSignIn.h"
#include "account/SessionEnding.h"
#include "account/SettingView.h"
#include "app/SettingViewModel.h"
#include "account/UserAccountDeleteBottomSheetView.h"
#include "app/UserViewModel.h"
#include "network/KeychainAccess.h"
#include "network/SessionHooks.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/ScriptedImagePickerBackend.h"
#include "tests/account/AccountFixture.h"

namespace yumbora {
namespace profile_screens_test {

using platform::foundation::Json;
using platform::foundation::UserDefaults;
using platform::ui::uikit::Image;

// A small picture as the picker hands it over: PNG bytes drawn by the renderer.
Image pickedPicture() {
  static const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
      0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0xf8, 0x5f, 0x0f, 0x00, 0x02, 0x87, 0x01, 0x80,
      0xeb, 0x47, 0xba, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  return Image::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(std::begin(png), std::end(png)), {1, 1});
}

struct ProfileScreensTest : testing::AccountTest {
  void SetUp() override {
    AccountTest::SetUp();
    if (HasFatalFailure()) return;
    picker = std::make_shared<platform::media::ScriptedImagePickerBackend>();
    platform::media::ImagePickerBackend::install(picker);
  }
  void TearDown() override {
    platform::media::ImagePickerBackend::install(nullptr);
    AccountTest::TearDown();
  }

  // Signs in through the app's transport and stores what sign-in stores, the user included.
  void signInAs(const std::string& username = "diner@yumbora.test", const std::string& password = "demo-diner-1") {
    auto user =
        sendSignIn(Json{{"username", username}, {"password", password}, {"device_name", "iOS"}, {"role_id", "5"}});
    ASSERT_TRUE(user) << username;
    storeSignedIn(*user);
    StoredValues::setUserData(*user);
  }

  // The signed-in diner's record as the service keeps it, asked with the app's session.
  std::optional<UserModel> serviceRecord() {
    bool done = false;
    std::optional<UserModel> user;
    APIManager().requestBuilder<UserModel>(Json{{"role_id", 5}}, std::nullopt, {}, AppConstants::userMeURL(),
                                           HTTPMethod::GET, BodyType::formURLEncoded, false,
                                           [&](std::string, std::optional<UserModel> record, std::optional<Json>) {
                                             platform::foundation::DispatchQueue::main().async([&, record] {
                                               user = record;
                                               done = true;
                                             });
                                           });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return user;
  }

  // Runs until the view model's save has been answered.
  void waitForSave(const std::shared_ptr<EditProfileViewModel>& vm) {
    settle();
    ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
    settle();
  }

  std::shared_ptr<platform::media::ScriptedImagePickerBackend> picker;
};

TEST_F(ProfileScreensTest, AFullNameIsSplitIntoFirstAndLast) {
  UserModel ann;
  ann.firstName = "Ann";
  ann.lastName = "";
  UserModel vanDyke;
  vanDyke.firstName = "Ann";
  vanDyke.lastName = "Van Dyke";
  struct Case {
    const char* typed;
    std::optional<UserModel> stored;
    const char* first;
    const char* last;
  } cases[] = {
      {"Ann Smith", std::nullopt, "Ann", "Smith"},
      {"  Mary Ann  Smith ", std::nullopt, "Mary", "Ann  Smith"},
      {"Cher", std::nullopt, "Cher", ""},
      {"Ann ", ann, "Ann", ""},                      // loaded with its trailing blank, saved without one
      {"Ann Van Dyke", vanDyke, "Ann", "Van Dyke"},  // unchanged: the stored parts stay as they are
      {"Ann Vandyke", vanDyke, "Ann", "Vandyke"},
  };
  for (const auto& c : cases) {
    auto [first, last] = EditProfileViewModel::splitName(c.typed, c.stored);
    EXPECT_EQ(first, c.first) << c.typed;
    EXPECT_EQ(last, c.last) << c.typed;
  }
}

TEST_F(ProfileScreensTest, TheFormIsCheckedBeforeASaveAndANameNeverGrowsABlank) {
  signInAs();
  auto vm = std::make_shared<EditProfileViewModel>();
  EXPECT_EQ(vm->txtName.get(), "Demo Diner");
  struct Case {
    const char* name;
    const char* phone;
    const char* message;  // nothing: the save goes out
  } cases[] = {
      {"  \t", "07700900123", "Please enter your name"},
      {"Demo Diner", " ", "Please enter your phone number"},
      {"Ann Smith", "07700900123", nullptr},
      {"Ann Smith", "07700900123", nullptr},  // saved again unchanged
      {"Ann Smith", "07700900999", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vm->txtName = std::string(c.name);
    vm->txtmobileNo = std::string(c.phone);
    vm->showError = false;
    if (!vm->validateProfile()) {
      ASSERT_TRUE(c.message);
      EXPECT_EQ(vm->errorMessage.get(), c.message);
      continue;
    }
    ASSERT_FALSE(c.message);
    vm->updateProfile(false);
    waitForSave(vm);
    EXPECT_EQ(vm->errorMessage.get(), "Successfully Update");
    auto kept = serviceRecord();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->firstName, "Ann");
    EXPECT_EQ(kept->lastName, "Smith");
    EXPECT_EQ(kept->phoneNumber, c.phone);
    EXPECT_EQ(vm->txtName.get(), "Ann Smith") << "the form shows the stored name again";
  }
  auto kept = serviceRecord();
  EXPECT_EQ(kept->phoneVerify, 0) << "a changed number is no longer verified";
}

TEST_F(ProfileScreensTest, ThePhotoRoadSendsOnlyWhatWasPicked) {
  signInAs();
  auto vm = std::make_shared<EditProfileViewModel>();
  auto jpeg = platform::media::jpegData(pickedPicture(), 0.1);
  auto png = platform::media::pngData(pickedPicture());
  ASSERT_TRUE(jpeg && png);
  EXPECT_EQ(EditProfileViewModel::photoFileName(7, *png), "image7.png");
  EXPECT_EQ(EditProfileViewModel::photoFileName(7, *jpeg), "image7.jpeg");
  struct Case {
    const char* step;
    std::optional<std::vector<std::uint8_t>> bytes;
    bool throughUpload;  // the multipart upload, or the request routine
    bool photoAfter;
  } cases[] = {
      {"a JPEG through the upload", jpeg, true, true},
      {"removed through the upload", std::nullopt, true, false},
      {"a PNG through the request routine", png, false, true},
      {"removed through the request routine", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    vm->imgProfileData = c.bytes;
    vm->showError = false;
    if (c.throughUpload)
      vm->updateProfileImage();
    else
      vm->updateProfile(true);
    waitForSave(vm);
    auto kept = serviceRecord();
    ASSERT_TRUE(kept);
    EXPECT_EQ(!kept->image.empty(), c.photoAfter) << kept->image;
    EXPECT_EQ(vm->userPfiled.get(), kept->image);
    EXPECT_EQ(StoredValues::userData()->image, kept->image);
  }

  // An answer that does not decode is a failure, never a save.
  script("users/1/", 200, "[1, 2]");
  vm->imgProfileData = jpeg;
  vm->updateProfileImage();
  waitForSave(vm);
  EXPECT_TRUE(vm->showError.get());
  EXPECT_NE(vm->errorMessage.get(), "SUCCESS");
  EXPECT_FALSE(vm->errorMessage.get().empty());
}

TEST_F(ProfileScreensTest, PickingOnTheEditProfilePageSavesAndCancellingSendsNothing) {
  signInAs();
  show(EditProfileView());
  auto pick = [&](bool choose) {
    ASSERT_TRUE(tapShown("editprofile.photo.edit"));
    ASSERT_TRUE(host->tapText("Camera"));
    settle();
    ASSERT_TRUE(picker->shownPicker()) << "the picker is on screen";
    if (choose)
      ASSERT_TRUE(picker->pick(pickedPicture()));
    else
      ASSERT_TRUE(picker->cancel());
    settle();
    ASSERT_TRUE(runUntil([&] { return !shows("editprofile.loading"); }));
    settle();
    if (choose) {
      EXPECT_TRUE(waitForText("Successfully Update"));
      ASSERT_TRUE(host->tapText("Ok"));
      settle();
    }
  };
  pick(true);
  auto first = serviceRecord()->image;
  EXPECT_FALSE(first.empty()) << "the picked photo is kept";
  pick(false);
  EXPECT_EQ(serviceRecord()->image, first) << "a cancel sends nothing, not even the photo picked before";

  // A picture that cannot be encoded is reported and asks for nothing, so the photo kept is not removed.
  auto vm = std::make_shared<EditProfileViewModel>();
  bool sent = false;
  profile_parts::savePickedPhoto(vm, Image::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(8, 7), {1, 1}),
                                 profile_parts::PhotoEncoding::png, [&] { sent = true; });
  EXPECT_FALSE(sent);
  EXPECT_FALSE(vm->imgProfileData.get());
  EXPECT_TRUE(vm->showError.get());
  EXPECT_EQ(vm->errorMessage.get(), profile_parts::kPhotoNotEncoded);
  EXPECT_EQ(serviceRecord()->image, first);
}

TEST_F(ProfileScreensTest, SaveDetailsChecksTheNameFirst) {
  signInAs();
  show(EditProfileView());
  auto* field = fieldIn("editprofile.name");
  ASSERT_TRUE(field);
  ASSERT_TRUE(host->tap(field));
  ASSERT_TRUE(host->clearText());
  host->tap(platform::ui::Point{4, 60});
  ASSERT_TRUE(tapShown("editprofile.save"));
  EXPECT_TRUE(waitForText("Please enter your name"));
  EXPECT_EQ(serviceRecord()->firstName, "Demo") << "nothing was sent";
}

TEST_F(ProfileScreensTest, AccountDetailsSaveAnEditedRowWhenItLetsGoOfTheKeyboard) {
  signInAs();
  show(AccountDetilsView());
  struct Case {
    const char* row;
    const char* typed;  // nothing: the row is left unchanged
    const char* alert;  // nothing: no alert
    const char* first;
    const char* phone;
  } cases[] = {
      {"details.nameField", nullptr, nullptr, "Demo", "07700900123"},
      {"details.nameField", "Ann Smith", "Successfully Update", "Ann", "07700900123"},
      {"details.mobileField", nullptr, nullptr, "Ann", "07700900123"},
      {"details.mobileField", "07700900777", "Successfully Update", "Ann", "07700900777"},
      {"details.mobileField", "", "Please enter your phone number", "Ann", "07700900777"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + (c.typed ? c.typed : "-"));
    ASSERT_TRUE(tapShown(std::string(c.row) + ".edit"));
    if (c.typed) {
      ASSERT_TRUE(host->clearText());
      if (*c.typed) ASSERT_TRUE(host->type(c.typed));
    }
    host->tap(platform::ui::Point{195, 800});
    settle();
    ASSERT_TRUE(runUntil([&] { return !shows("details.loading"); }));
    settle();
    if (c.alert) {
      EXPECT_TRUE(waitForText(c.alert));
      ASSERT_TRUE(host->tapText("Ok"));
      settle();
    } else {
      EXPECT_FALSE(showsText("Yumobra")) << "nothing was sent";
    }
    auto kept = serviceRecord();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->firstName, c.first);
    EXPECT_EQ(kept->phoneNumber, c.phone);
  }
}

TEST_F(ProfileScreensTest, TheAccountTabShowsTheDinerAndEveryRowOpensItsScreen) {
  signInAs();
  show(ProfileViewNew());
  EXPECT_TRUE(showsText("Demo Diner"));
  EXPECT_TRUE(showsText("diner@yumbora.test"));
  EXPECT_TRUE(showsText("£15.00"));
  EXPECT_TRUE(showsText("120"));
  struct Case {
    const char* row;
    PageCase page;
  } cases[] = {
      {"account.points", PageCase::rewards},
      {"account.credit", PageCase::mycredit},
      {"account.row.orders", PageCase::myorder},
      {"account.row.wallet", PageCase::mywallet},
      {"account.row.addresses", PageCase::myaddressbook},
      {"account.row.favourites", PageCase::favourites},
      {"account.row.reservations", PageCase::reservationrestaurantview},
      {"account.row.help", PageCase::help},
      {"account.row.settings", PageCase::settingview},
      {"account.row.faq", PageCase::FQAView},
  };
  for (const auto& c : cases) {
    coordinator->path = std::vector<Page>{};
    ASSERT_TRUE(tapShown(c.row)) << c.row;
    ASSERT_EQ(coordinator->path.get().size(), 1u) << c.row;
    const Page& pushed = coordinator->path.get().back();
    EXPECT_EQ(pushed.kind(), c.page) << c.row;
    if (c.page == PageCase::myorder) {
      const auto* orders = pushed.as<page::MyOrder>();
      ASSERT_TRUE(orders);
      EXPECT_EQ(orders->orderhistryType, OrderHistoryType::orderhistory) << "the order history, not dine-in";
    }
  }
}

TEST_F(ProfileScreensTest, SigningOutAndDeletingLeaveNothingOfTheSessionStored) {
  struct Case {
    const char* name;
    std::string username;
    std::string password;
    bool deletes;
  } cases[] = {
      {"sign-out", "diner@yumbora.test", "demo-diner-1", false},
      {"deletion", "unverified@yumbora.test", "demo-diner-2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signInAs(c.username, c.password);
    auto& defaults = UserDefaults::standard();
    defaults.set(StoredKey::isSocialLogin, true);
    defaults.set(StoredKey::selectedCard, Json{{"id", 1}});
    defaults.set(StoredKey::selectedPaymentMode, "card");
    storeAddress();
    defaults.set(StoredKey::restaurantWithCart, Json{{"id", 1}});
    defaults.set(StoredKey::previousCart, Json::array({Json{{"id", 1}}}));
    RememberedSignIn::remember(c.username, c.password);
    SessionHooks::setApplicationIconBadgeNumber(4);
    const auto token = SessionTokens::token();
    ASSERT_TRUE(token);

    if (c.deletes) {
      auto vm = std::make_shared<SettingViewModel>();
      int completions = 0;
      for (int tap = 0; tap < 3; ++tap) vm->deleteAccount([&](bool ok) { completions += ok; });
      ASSERT_TRUE(runUntil([&] { return completions > 0 && !vm->inProgress.get(); }));
      settle();
      EXPECT_EQ(completions, 1);
      EXPECT_FALSE(vm->showError.get()) << vm->errorMessage.get() << ": one deletion went out";
    } else {
      bool answered = false;
      signOut([&] { answered = true; });
      ASSERT_TRUE(runUntil([&] { return answered; }));
    }
    for (auto key :
         {StoredKey::customerId, StoredKey::userData, StoredKey::selectedCard, StoredKey::selectedPaymentMode,
          StoredKey::selectedAddress, StoredKey::restaurantWithCart, StoredKey::userName})
      EXPECT_FALSE(defaults.value(key)) << key;
    EXPECT_FALSE(defaults.flag(StoredKey::isLogin));
    EXPECT_FALSE(defaults.flag(StoredKey::isSocialLogin));
    EXPECT_FALSE(defaults.flag(StoredKey::remember));
    EXPECT_TRUE(defaults.value(StoredKey::previousCart)) << "the basket on the device stays";
    EXPECT_FALSE(SessionTokens::token());
    EXPECT_FALSE(SessionTokens::refreshToken());
    EXPECT_FALSE(KeychainAccess::load(StoredKey::password));
    EXPECT_EQ(SessionHooks::applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(UserViewModel::shared());

    // The old token no longer opens the session on the service.
    SessionTokens::setToken(token);
    EXPECT_FALSE(serviceRecord());
    SessionTokens::setToken(std::nullopt);
    SessionTokens::setRefreshToken(std::nullopt);
  }
  EXPECT_FALSE(
      sendSignIn(Json{{"username", "unverified@yumbora.test"}, {"password", "demo-diner-2"}, {"role_id", "5"}}))
      << "the deleted account is gone";
}

TEST_F(ProfileScreensTest, ARefusedDeletionKeepsEverythingAndSaysWhy) {
  signInAs();
  script("users/1/", 500, R"({"message":"The account could not be deleted."})");
  show(UserAccountDeleteBottomSheetView());
  ASSERT_TRUE(tapShown("delete.confirm"));
  EXPECT_TRUE(waitForText("The account could not be deleted."));
  EXPECT_TRUE(UserDefaults::standard().flag(StoredKey::isLogin));
  EXPECT_TRUE(StoredValues::userData());
  EXPECT_TRUE(coordinator->path.get().empty());
}

TEST_F(ProfileScreensTest, SettingsRowsOpenTheirPagesAndSheets) {
  signInAs();
  show(SettingView());
  struct Case {
    const char* row;
    std::optional<PageCase> page;
    const char* sheet;
  } cases[] = {
      {"settings.notification", PageCase::notificationSettingView, nullptr},
      {"settings.aboutUs", PageCase::aboutus, nullptr},
      {"settings.feedback", std::nullopt, "FeedBackBottomSheetView"},
      {"settings.delete", std::nullopt, "UserAccountDeleteBottomSheetView"},
  };
  for (const auto& c : cases) {
    coordinator->path = std::vector<Page>{};
    settle();
    ASSERT_TRUE(tapShown(c.row)) << c.row;
    if (c.page) {
      ASSERT_FALSE(coordinator->path.get().empty()) << c.row;
      EXPECT_EQ(coordinator->path.get().back().kind(), *c.page);
      continue;
    }
    EXPECT_TRUE(waitFor(c.sheet)) << c.row;
    ASSERT_TRUE(
        host->tapIdentifier(c.sheet == std::string("FeedBackBottomSheetView") ? "feedback.close" : "delete.close"));
    settle();
    EXPECT_FALSE(shows(c.sheet));
  }
}

TEST_F(ProfileScreensTest, FeedbackIsCheckedThenSentWithTheChosenSubject) {
  signInAs();
  show(FeedBackBottomSheetView());
  ASSERT_TRUE(tapShown("feedback.submit"));
  EXPECT_TRUE(waitForText("Please enter a subject"));
  ASSERT_TRUE(host->tapText("OK"));
  settle();
  ASSERT_TRUE(tapShown("feedback.subjectBlock"));
  ASSERT_TRUE(waitFor("SubjectBottomSheetView"));
  ASSERT_TRUE(tapShown("subject.Dining In"));
  ASSERT_TRUE(tapShown("subject.confirm"));
  EXPECT_TRUE(waitForText("Dining In"));
  ASSERT_TRUE(tapShown("feedback.submit"));
  EXPECT_TRUE(waitForText("Please enter description of your problem"));
  ASSERT_TRUE(host->tapText("OK"));
  settle();
  ASSERT_TRUE(typeInto("feedback.description", "The map is slow"));
  ASSERT_TRUE(tapShown("feedback.submit"));
  settle();
  EXPECT_TRUE(runUntil([&] { return !shows("feedback.loading"); }));
  settle();
  EXPECT_FALSE(showsText("Yumobra")) << "the service took it";
}

TEST_F(ProfileScreensTest, TheOrderPickerLoadsTheOrdersAndKeepsThemOnAFailure) {
  signInAs();
  auto vm = std::make_shared<SettingViewModel>();
  vm->fetchOrders();
  ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
  settle();
  const auto loaded = vm->arrOrder.get();
  ASSERT_FALSE(loaded.empty());

  script("orders/", 500, R"({"message":"Orders are resting."})");
  vm->fetchOrders();
  ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
  settle();
  EXPECT_EQ(vm->arrOrder.get().size(), loaded.size());
  EXPECT_TRUE(vm->showError.get());
  EXPECT_EQ(vm->errorMessage.get(), "Orders are resting.");
}

}  // namespace profile_screens_test
}  // namespace yumbora
