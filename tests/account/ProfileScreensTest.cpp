// The diner's own account against the stand-in: the profile form's name split and saves, the photo road, the
// account tab, settings with feedback and account deletion, and what sign-out and deletion leave stored.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <httplib.h>
#include "account/AccountDetilsView.h"
#include "account/EditProfileView.h"
#include "account/EditProfileViewModel.h"
#include "account/FeedBackBottomSheetView.h"
#include "account/ProfileScreenParts.h"
#include "account/ProfileViewNew.h"
#include "account/SessionEnding.h"
#include "account/SettingView.h"
#include "account/UserAccountDeleteBottomSheetView.h"
#include "app/RememberedSignIn.h"
#include "app/UserViewModel.h"
#include "chat/SettingViewModel.h"

#include "config/BuildConfig.h"
#include "network/KeychainAccess.h"
#include "network/NotificationNames.h"
#include "network/SessionHooks.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/ScriptedImagePickerBackend.h"
#include "tests/account/AccountFixture.h"
#include "tests/support/PickedPicture.h"

namespace yumbora {
namespace profile_screens_test {

using platform::foundation::Json;
using platform::foundation::UserDefaults;
using platform::ui::uikit::Image;
using testing::pickedPicture;

// Acts on a view model or a mounted screen and compares up to three places afterwards: what the
// service heard, what it keeps and what the device has stored. The service's side is read back
// over the app's own session, so serviceRecord needs a token that is still good. Saves are
// answered later, so a test waits for inProgress, or for the screen's loading mark, to clear
// before it checks anything. Several tables run on one service and one signed-in diner, and there
// a row builds on what the rows above it left behind.
struct ProfileScreensTest : testing::AccountTest {
  void SetUp() override {
    AccountTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is asked for here
    // before going on.
    if (HasFatalFailure()) return;
    picker = std::make_shared<platform::media::ScriptedImagePickerBackend>();
    // The backend is installed for the whole process, so it has to be in place before a screen
    // opens a picker.
    platform::media::ImagePickerBackend::install(picker);
  }
  void TearDown() override {
    // Taken out before the base class tears down, so that the next test does not meet this test's
    // picker.
    platform::media::ImagePickerBackend::install(nullptr);
    AccountTest::TearDown();
  }

  // The signed-in diner's record as the service keeps it, asked with the app's session.
  std::optional<UserModel> serviceRecord() {
    // The callbacks write to these locals by reference, which holds as long as the wait below
    // outlasts them.
    bool done = false;
    std::optional<UserModel> user;
    APIManager().requestBuilder<UserModel>(Json{{"role_id", 5}}, std::nullopt, {}, AppConstants::userMeURL(),
                                           HTTPMethod::GET, BodyType::formURLEncoded, false,
                                           [&](std::string, std::optional<UserModel> record, std::optional<Json>) {
                                             // The record is copied into the block, and both
                                             // locals are written on the main queue. The flag is
                                             // set last, so whoever sees it set also sees the
                                             // record.
                                             platform::foundation::DispatchQueue::main().async([&, record] {
                                               user = record;
                                               done = true;
                                             });
                                           });
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. A request the service refuses also ends here, with an empty result, which the
    // sign-out test relies on.
    EXPECT_TRUE(runUntil([&] { return done; }));
    return user;
  }

  // Runs until the view model's save has been answered.
  void waitForSave(const std::shared_ptr<EditProfileViewModel>& vm) {
    // Settles before looking, so that a save which has not yet marked itself as in progress is not
    // taken for a finished one. The second settle lets the changes that follow the answer arrive.
    settle();
    ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
    settle();
  }

  // As a sign-in (or the service ending one) tells the screens.
  void postProfileFetched() {
    // The notification is posted without a record, so the stored diner has to be written before
    // this is called.
    platform::foundation::NotificationCenter::defaultCenter().post(NotificationName::fetchUserProfileData);
    settle();
  }

  std::shared_ptr<platform::media::ScriptedImagePickerBackend> picker;
};

// The typed name is trimmed and cut at its first blank, and the rest is kept as typed: "  Mary Ann
// Smith " gives "Mary" and "Ann  Smith", with both inner blanks. A single word leaves the last
// name empty.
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
  signInWithProfile();
  auto vm = std::make_shared<EditProfileViewModel>();
  // The view model fills its form from the stored diner when it is made, so the sign-in has to
  // come first.
  EXPECT_EQ(vm->txtName.get(), "Demo Diner");
  // The rows share one view model and one account. The first two stop at the check; the next two
  // save the same values twice, where a name growing a blank would show; the last changes the
  // number from 07700900123 to 07700900999, which the check after the loop looks at.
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
    // A row that fails the check ends here without a save, so it must be a row that names a
    // message.
    if (!vm->validateProfile()) {
      ASSERT_TRUE(c.message);
      EXPECT_EQ(vm->errorMessage.get(), c.message);
      continue;
    }
    ASSERT_FALSE(c.message);
    vm->updateProfile(false);
    waitForSave(vm);
    // Success is reported through errorMessage too, so the text is what tells a save from a
    // failure.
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
  signInWithProfile();
  auto vm = std::make_shared<EditProfileViewModel>();
  auto jpeg = platform::media::jpegData(pickedPicture(), 0.1);
  auto png = platform::media::pngData(pickedPicture());
  ASSERT_TRUE(jpeg && png);
  // The extension follows the bytes and the number is the id passed in: id 7 gives image7.png for
  // PNG data and image7.jpeg for JPEG data.
  EXPECT_EQ(EditProfileViewModel::photoFileName(7, *png), "image7.png");
  EXPECT_EQ(EditProfileViewModel::photoFileName(7, *jpeg), "image7.jpeg");
  // Each removal follows a row that set a photo, so there is something to remove, and both ways of
  // sending are tried with a photo and without one.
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
    // Missing bytes are not "nothing to do": a save without them removes the photo.
    vm->imgProfileData = c.bytes;
    vm->showError = false;
    if (c.throughUpload)
      vm->updateProfileImage();
    else
      vm->updateProfile(true);
    waitForSave(vm);
    auto kept = serviceRecord();
    ASSERT_TRUE(kept);
    // The service's record, the view model and the stored diner must name the same image, or all
    // three must be empty.
    EXPECT_EQ(!kept->image.empty(), c.photoAfter) << kept->image;
    EXPECT_EQ(vm->userPfiled.get(), kept->image);
    EXPECT_EQ(StoredValues::userData()->image, kept->image);
  }

  // An answer that does not decode is a failure, never a save.
  script("users/1/", 200, "[1, 2]");
  // The scripted answer has status 200 and is valid JSON, but an array is no diner's record, so
  // the status alone must not count as a save.
  vm->imgProfileData = jpeg;
  vm->updateProfileImage();
  waitForSave(vm);
  EXPECT_TRUE(vm->showError.get());
  EXPECT_NE(vm->errorMessage.get(), "SUCCESS");
  EXPECT_FALSE(vm->errorMessage.get().empty());
}

TEST_F(ProfileScreensTest, APhotoAnswerThatIsNoRecordOfTheDinerIsAFailure) {
  signInWithProfile();
  using Kind = standin::ScriptedAnswer::BodyKind;
  // All of these come with no error status set, so what is wrong has to be found in the body. The
  // last two parse well and are refused for their id: 99 is not the signed-in diner's, and the
  // other has none.
  struct Case {
    const char* answer;
    Kind kind;
    const char* body;
  } cases[] = {
      {"not an object", Kind::Json, "[1, 2]"},
      {"cut off, so it does not parse", Kind::Malformed, R"({"id": 1, "first_name": "Ann")"},
      {"not sealed, so it does not decrypt", Kind::Plain, R"({"id": 1, "first_name": "Ann"})"},
      {"another diner's record", Kind::Json, R"({"id": 99, "first_name": "Eve"})"},
      {"a record of nobody", Kind::Json, R"({"first_name": "Eve"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    standin::ScriptedAnswer scripted;
    scripted.kind = c.kind;
    scripted.body = c.body;
    service->testScript().set("users/1*", scripted);
    // A new view model for each row, so that the error of the row before cannot pass for this
    // one's.
    auto vm = std::make_shared<EditProfileViewModel>();
    vm->imgProfileData = platform::media::pngData(pickedPicture());
    vm->updateProfileImage();
    waitForSave(vm);
    EXPECT_TRUE(vm->showError.get());
    EXPECT_FALSE(vm->errorMessage.get().empty());
    EXPECT_NE(vm->errorMessage.get(), "SUCCESS");
    // The bodies that carry a name say Ann or Eve, so a stored "Demo" shows that nothing was taken
    // over from them.
    EXPECT_EQ(StoredValues::userData()->firstName, "Demo") << "the stored diner stays";
  }
}

TEST_F(ProfileScreensTest, PickingOnTheEditProfilePageSavesAndCancellingSendsNothing) {
  signInWithProfile();
  show(EditProfileView());
  // Opens the photo menu, chooses the camera and then answers the scripted picker. The picker must
  // be on screen before it can be answered, and the loading mark must be gone before the result is
  // read. A cancel brings no alert, so there is none to close.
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
  // What the service keeps after the pick is the measure for the rest of the test: neither the
  // cancel nor the failed encoding may change it.
  auto first = serviceRecord()->image;
  EXPECT_FALSE(first.empty()) << "the picked photo is kept";
  pick(false);
  EXPECT_EQ(serviceRecord()->image, first) << "a cancel sends nothing, not even the photo picked before";

  // A picture that cannot be encoded is reported and asks for nothing, so the photo kept is not removed.
  auto vm = std::make_shared<EditProfileViewModel>();
  bool sent = false;
  // Eight bytes that claim to be a picture of 1 by 1 cannot be encoded. The last argument is the
  // step that sends, and it must not run: with no bytes in the view model it would be a removal.
  profile_parts::savePickedPhoto(vm, Image::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(8, 7), {1, 1}),
                                 profile_parts::PhotoEncoding::png, [&] { sent = true; });
  EXPECT_FALSE(sent);
  EXPECT_FALSE(vm->imgProfileData.get());
  EXPECT_TRUE(vm->showError.get());
  EXPECT_EQ(vm->errorMessage.get(), profile_parts::kPhotoNotEncoded);
  EXPECT_EQ(serviceRecord()->image, first);
}

// What the routes heard of the profile requests since the last look, and forgets them.
std::vector<standin::HeardRequest> profileRequestsSince(standin::Service& service) {
  // Takes the requests out before clearing the log, so each call returns just what came since the
  // last one. Paths below users/1, such as users/1/remove-image, are found as well.
  auto heard = service.heard().under("users/1");
  service.heard().clear();
  return heard;
}

TEST_F(ProfileScreensTest, ASaveSendsTheSplitNameAndUnverifiesOnlyAChangedNumber) {
  signInWithProfile();
  auto vm = std::make_shared<EditProfileViewModel>();
  // The rows build on each other. "Cher" changes the number to 07700900999, so phone_verify is
  // sent; "Cher " repeats that number, which is by then the stored one, so it is not.
  struct Case {
    const char* name;
    const char* phone;
    const char* first;
    const char* last;
    bool unverifies;  // "phone_verify" "0" is sent
  } cases[] = {
      {"Demo Diner", "07700900123", "Demo", "Diner", false},  // as loaded, with nothing changed
      {"  Mary Ann  Smith ", "07700900123", "Mary", "Ann  Smith", false},
      {"Cher", "07700900999", "Cher", "", true},
      {"Cher ", "07700900999", "Cher", "", false},  // loaded again with its blank: no blank grows on
  };
  // Drops what the sign-in sent, so that the first row counts its own request only.
  service->heard().clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vm->txtName = std::string(c.name);
    vm->txtmobileNo = std::string(c.phone);
    ASSERT_TRUE(vm->validateProfile());
    vm->updateProfile(false);
    waitForSave(vm);
    EXPECT_EQ(vm->errorMessage.get(), "Successfully Update");
    auto heard = profileRequestsSince(*service);
    // One save is one request, even when nothing in the form changed.
    ASSERT_EQ(heard.size(), 1u);
    const auto& sent = heard.front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "users/1");
    EXPECT_NE(sent.contentType.find("application/x-www-form-urlencoded"), std::string::npos) << sent.contentType;
    EXPECT_TRUE(sent.files.empty());
    // The whole set of fields is compared, so a field too many fails just as a missing one does.
    standin::Params expected{{"first_name", c.first},
                             {"last_name", c.last},
                             {"phone_number", c.phone},
                             {"username", "diner@yumbora.test"},
                             {"role_id", "5"}};
    // For an unchanged number the field is left out altogether, not sent with another value.
    if (c.unverifies) expected["phone_verify"] = "0";
    EXPECT_EQ(sent.params, expected);
  }
}

TEST_F(ProfileScreensTest, ThePhotoRoadSendsARequestOnlyForAPickOrARemoval) {
  signInWithProfile();
  // The screen's name is the prefix of its identifiers: "details" gives details.photo.edit and
  // details.loading, so one helper serves both pages.
  auto pickOn = [&](const std::string& screen, bool choose) {
    ASSERT_TRUE(tapShown(screen + ".photo.edit"));
    ASSERT_TRUE(host->tapText("Camera"));
    settle();
    ASSERT_TRUE(choose ? picker->pick(pickedPicture()) : picker->cancel());
    settle();
    ASSERT_TRUE(runUntil([&] { return !shows(screen + ".loading"); }));
    settle();
    // The alert appears after a save but not after a cancel. It is closed when there, so that the
    // next row can reach the page.
    if (host->findText("Successfully Update")) ASSERT_TRUE(host->tapText("Ok"));
    settle();
  };
  auto removeOnDetails = [&] {
    ASSERT_TRUE(tapShown("details.photo.edit"));
    ASSERT_TRUE(host->tapText("Remove photo"));
    settle();
    ASSERT_TRUE(runUntil([&] { return !shows("details.loading"); }));
    settle();
  };
  // Here the sending step is a real upload, so a request in the service's log would give away that
  // it ran in spite of the failed encoding.
  auto failedEncoding = [&] {
    auto vm = std::make_shared<EditProfileViewModel>();
    profile_parts::savePickedPhoto(vm,
                                   Image::fromBytes(std::make_shared<const std::vector<std::uint8_t>>(8, 7), {1, 1}),
                                   profile_parts::PhotoEncoding::jpegLowQuality, [vm] { vm->updateProfileImage(); });
    settle();
    EXPECT_EQ(vm->errorMessage.get(), profile_parts::kPhotoNotEncoded);
  };
  using Fields = std::set<std::string>;
  // The upload from the account details carries the text fields along with the picture, while the
  // one from the edit page sends role_id alone.
  const Fields storedFields{"first_name", "last_name", "phone_number", "username", "role_id"};
  // The order of the rows matters: a cancel works on the page that an earlier row mounted, and the
  // removal needs the photo picked on the details page before it.
  struct Case {
    const char* step;
    std::function<void()> act;
    const char* path;       // nothing: no request goes out
    const char* fileType;   // the file part's content type; nothing: no file
    const char* extension;  // how the file part's name ends
    Fields fields;
  } cases[] = {
      {"edit profile: picked",
       [&] {
         show(EditProfileView());
         pickOn("editprofile", true);
       },
       "users/1",
       "image/png",
       ".png",
       {"role_id"}},
      {"edit profile: cancelled", [&] { pickOn("editprofile", false); }, nullptr, nullptr, nullptr, {}},
      {"account details: opened, with nothing to remove yet",
       [&] {
         // Opens the photo menu before a photo was picked on this page and leaves it with Cancel.
         // Remove photo is not offered yet; the removal row taps it after a pick.
         show(AccountDetilsView());
         ASSERT_TRUE(tapShown("details.photo.edit"));
         ASSERT_TRUE(waitForText("Select Image"));
         EXPECT_FALSE(showsText("Remove photo"));
         ASSERT_TRUE(host->tapText("Cancel"));
         settle();
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"account details: picked", [&] { pickOn("details", true); }, "users/1", "image/jpeg", ".jpeg", storedFields},
      {"account details: cancelled after a pick", [&] { pickOn("details", false); }, nullptr, nullptr, nullptr, {}},
      {"account details: removed", removeOnDetails, "users/1/remove-image", nullptr, nullptr, {"role_id"}},
      {"a picture that cannot be encoded", failedEncoding, nullptr, nullptr, nullptr, {}},
  };
  service->heard().clear();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // A fatal assertion inside the step returns only from its lambda, so this macro is needed to
    // stop the test as well.
    ASSERT_NO_FATAL_FAILURE(c.act());
    auto heard = profileRequestsSince(*service);
    if (!c.path) {
      // The streamed part is evaluated only when the check fails, and then the list is not empty,
      // so front() has an element to give.
      EXPECT_TRUE(heard.empty()) << heard.front().path;
      continue;
    }
    ASSERT_EQ(heard.size(), 1u);
    const auto& sent = heard.front();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, c.path);
    // Only the names of the fields are compared here; the values a save sends are checked in the
    // test of the split name.
    Fields fields;
    for (const auto& [name, value] : sent.params) fields.insert(name);
    EXPECT_EQ(fields, c.fields);
    if (!c.fileType) {
      EXPECT_TRUE(sent.files.empty());
      continue;
    }
    ASSERT_EQ(sent.files.count("image"), 1u);
    const auto& file = sent.files.at("image");
    EXPECT_EQ(file.contentType, c.fileType);
    // The middle of the name is left open, as it depends on the diner's id.
    EXPECT_TRUE(file.filename.starts_with("image") && file.filename.ends_with(c.extension)) << file.filename;
    EXPECT_GT(file.size, 0u);
  }
  EXPECT_TRUE(serviceRecord()->image.empty()) << "the removal was the last request";
}

// The field is emptied, not filled with blanks. The alert could also follow a request, so the
// service's own record is asked whether the name is still "Demo".
TEST_F(ProfileScreensTest, SaveDetailsChecksTheNameFirst) {
  signInWithProfile();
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

TEST_F(ProfileScreensTest, SaveDetailsSavesTheNameOfADinerWithoutAPhoneNumber) {
  signInWithProfile();
  // The page shows no phone number to fill in, so a diner without one is not asked for it.
  auto user = StoredValues::userData();
  ASSERT_TRUE(user);
  user->phoneNumber = "";
  // Only the copy on the device loses its number; the service keeps its own. It has to be written
  // before the page is mounted, because the page loads the stored diner.
  StoredValues::setUserData(user);
  show(EditProfileView());
  auto* field = fieldIn("editprofile.name");
  ASSERT_TRUE(field);
  ASSERT_TRUE(host->tap(field));
  ASSERT_TRUE(host->clearText());
  ASSERT_TRUE(host->type("Ann Smith"));
  host->tap(platform::ui::Point{4, 60});
  ASSERT_TRUE(tapShown("editprofile.save"));
  EXPECT_TRUE(waitForText("Successfully Update"));
  EXPECT_FALSE(showsText("Please enter your phone number"));
  EXPECT_EQ(serviceRecord()->firstName, "Ann");
}

// No save button is tapped here: leaving the row is what saves it.
TEST_F(ProfileScreensTest, AccountDetailsSaveAnEditedRowWhenItLetsGoOfTheKeyboard) {
  signInWithProfile();
  show(AccountDetilsView());
  // All rows work on one mounted page, so the expected values add up: "Ann" from the second row
  // stays to the end, and the refused empty number leaves 07700900777 from the row before.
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
    // Three cases in one pointer: null leaves the text alone, an empty string clears it and types
    // nothing, and any other text replaces it.
    if (c.typed) {
      ASSERT_TRUE(host->clearText());
      if (*c.typed) ASSERT_TRUE(host->type(c.typed));
    }
    // A tap low on the screen, outside the row, takes the keyboard away from it and so starts the
    // save, if there is anything to save.
    host->tap(platform::ui::Point{195, 800});
    settle();
    ASSERT_TRUE(runUntil([&] { return !shows("details.loading"); }));
    settle();
    if (c.alert) {
      EXPECT_TRUE(waitForText(c.alert));
      ASSERT_TRUE(host->tapText("Ok"));
      settle();
    } else {
      // Looks for the alert's title and not for a message, so an alert of whatever wording would
      // be noticed.
      EXPECT_FALSE(showsText("Yumobra")) << "nothing was sent";
    }
    auto kept = serviceRecord();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->firstName, c.first);
    EXPECT_EQ(kept->phoneNumber, c.phone);
  }
}

// Both channels are tried for both diners. A verified channel has to ignore the tap, so those rows
// check that no sheet appeared.
TEST_F(ProfileScreensTest, AccountDetailsOfferVerificationOnlyForAnUnverifiedChannel) {
  struct Case {
    const char* diner;
    const char* password;
    const char* status;
    const char* opens;  // the verification sheet's title; nothing: no sheet
  } cases[] = {
      {"unverified@yumbora.test", "demo-diner-2", "details.emailStatus", "Verify Email Address"},
      {"unverified@yumbora.test", "demo-diner-2", "details.mobileStatus", "Verify Phone Number"},
      {"diner@yumbora.test", "demo-diner-1", "details.emailStatus", nullptr},
      {"diner@yumbora.test", "demo-diner-1", "details.mobileStatus", nullptr},
  };
  int screen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.diner) + " " + c.status);
    signInWithProfile(c.diner, c.password);
    // A new id makes the page be built afresh for the diner just signed in; under the same one it
    // could keep the state of the row before.
    show(platform::ui::AnyView(AccountDetilsView()).id(++screen));
    ASSERT_TRUE(tapShown(c.status));
    settle();
    if (!c.opens) {
      EXPECT_FALSE(shows("VerifyEmailAddressAndMobileView"));
      continue;
    }
    ASSERT_TRUE(waitFor("VerifyEmailAddressAndMobileView"));
    EXPECT_TRUE(showsText(c.opens));
  }
}

// The page is mounted first with nobody stored and then again under a new id after the sign-in, so
// the placeholder has to give way to the diner's own address.
TEST_F(ProfileScreensTest, WithoutAStoredDinerTheDetailsShowTheConfiguredPlaceholderAddress) {
  show(AccountDetilsView());
  EXPECT_TRUE(showsText(std::string(config::placeholderEmail())));
  signInWithProfile();
  show(platform::ui::AnyView(AccountDetilsView()).id(1));
  EXPECT_TRUE(showsText("diner@yumbora.test"));
  EXPECT_FALSE(showsText(std::string(config::placeholderEmail())));
}

TEST_F(ProfileScreensTest, APasswordRowOnlyForADinerWhoSignedInWithAPassword) {
  signInWithProfile();
  int screen = 0;
  for (bool social : {false, true}) {
    SCOPED_TRACE(social ? "social sign-in" : "password sign-in");
    // The flag alone decides about the row: the session underneath stays the one from the password
    // sign-in.
    UserDefaults::standard().set(StoredKey::isSocialLogin, social);
    show(platform::ui::AnyView(AccountDetilsView()).id(++screen));
    EXPECT_EQ(shows("details.password"), !social);
    // This row stays in both cases, which shows that the page is there and that only the password
    // row is missing.
    EXPECT_TRUE(shows("details.mobileField.edit"));
  }
}

TEST_F(ProfileScreensTest, TheAccountTabShowsTheDinerAndEveryRowOpensItsScreen) {
  signInWithProfile();
  show(ProfileViewNew());
  EXPECT_TRUE(showsText("Demo Diner"));
  EXPECT_TRUE(showsText("diner@yumbora.test"));
  EXPECT_TRUE(showsText("£15.00"));
  EXPECT_TRUE(showsText("120"));
  struct Case {
    const char* row;
    PageCase page;
  } cases[] = {
      {"account.editProfile", PageCase::editprofile},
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
    // Emptied before every tap, so a path of exactly one page is what this row pushed.
    coordinator->path = std::vector<Page>{};
    ASSERT_TRUE(tapShown(c.row)) << c.row;
    ASSERT_EQ(coordinator->path.get().size(), 1u) << c.row;
    const Page& pushed = coordinator->path.get().back();
    EXPECT_EQ(pushed.kind(), c.page) << c.row;
    // The kind is the same for every list of orders, so the page's own data has to be looked at to
    // tell which list it opens.
    if (c.page == PageCase::myorder) {
      const auto* orders = pushed.as<page::MyOrder>();
      ASSERT_TRUE(orders);
      EXPECT_EQ(orders->orderhistryType, OrderHistoryType::orderhistory) << "the order history, not dine-in";
    }
  }
}

// The points the checkout promised are the service's to credit once the order is delivered; the tab shows the
// diner's total as the service holds it when the diner comes back to it.
TEST_F(ProfileScreensTest, TheTabShowsThePointsADeliveredOrderEarned) {
  signInWithProfile();
  show(platform::ui::AnyView(ProfileViewNew()).id(1LL));
  ASSERT_TRUE(waitForText("120"));
  httplib::Client door(service->baseUrl());
  auto moved = door.Post("/test-mode/order-status", httplib::Params{{"order_id", "5046"}, {"status", "Delivered"}});
  // Without an answer there is no response to read, so this has to be checked before the status.
  ASSERT_TRUE(moved);
  ASSERT_EQ(moved->status, 200) << moved->body;
  // The new id makes the tab appear anew, and that is when it asks the service for the total. 120
  // and the 18 points of the order make 138.
  show(platform::ui::AnyView(ProfileViewNew()).id(2LL));
  EXPECT_TRUE(waitForText("138")) << "120 and the 18 points of the order";
  EXPECT_EQ(StoredValues::userData()->totalEarnPoint, 138);
}

TEST_F(ProfileScreensTest, TheTabHeaderFollowsTheStoredDiner) {
  // Mounted once, with nobody stored, and not mounted again in this test, so each new name has to
  // reach a header that is already on screen.
  show(ProfileViewNew());
  EXPECT_TRUE(showsText("0")) << "no stored diner: no points";
  EXPECT_TRUE(showsText("£0.00"));
  signInWithProfile();
  // The account details opened from the tab, with `name` typed into the name field.
  auto typeNameInDetails = [&](const char* name) {
    ASSERT_TRUE(tapShown("account.row.details"));
    ASSERT_TRUE(waitFor("AccountDetilsView"));
    ASSERT_TRUE(tapShown("details.nameField.edit"));
    ASSERT_TRUE(host->clearText());
    ASSERT_TRUE(host->type(name));
  };
  // Settles on each look, so that the closing of the sheet moves on between two looks.
  auto detailsLeft = [&] {
    return runUntil([&] {
      settle();
      return !shows("AccountDetilsView");
    });
  };
  // Each row starts from the diner the row before left. The first three names come from the
  // service's answers, the last from a record written straight into storage.
  struct Case {
    const char* step;
    std::function<void()> act;
    const char* name;
  } cases[] = {
      {"a sign-in is told", [&] { postProfileFetched(); }, "Demo Diner"},
      {"edited in the account details sheet",
       [&] {
         ASSERT_NO_FATAL_FAILURE(typeNameInDetails("Ann Smith"));
         // The tap outside saves the name first, and its answer is awaited. Save is then tapped
         // with nothing left to send and just closes the sheet.
         host->tap(platform::ui::Point{195, 800});
         settle();
         ASSERT_TRUE(runUntil([&] { return !shows("details.loading"); }));
         ASSERT_TRUE(waitForText("Successfully Update"));
         ASSERT_TRUE(host->tapText("Ok"));
         settle();
         ASSERT_TRUE(tapShown("details.save"));
         ASSERT_TRUE(detailsLeft());
       },
       "Ann Smith"},
      {"typed and left by a click on Save while its answer is still on its way",
       [&] {
         ASSERT_NO_FATAL_FAILURE(typeNameInDetails("Bea Baker"));
         // Holds the answer back, so the sheet is certain to be gone before the name is stored.
         service->testScript().hold("users/*");
         const auto* save = host->findIdentifier("details.save");
         ASSERT_TRUE(save);
         // No tap elsewhere comes first: this one click both ends the editing of the name and
         // presses Save.
         ASSERT_TRUE(host->click(save->drawnFrame().center()));
         ASSERT_TRUE(detailsLeft());
         EXPECT_TRUE(showsText("Ann Smith")) << "nothing stored yet";
         service->testScript().release("users/*");
         // The save must outlive the sheet that started it. Once the answer is released, the
         // header changes though the view that sent the name is closed.
         ASSERT_TRUE(runUntil([&] {
           settle();
           return showsText("Bea Baker");
         }));
       },
       "Bea Baker"},
      {"another diner's sign-in is told",
       [&] {
         // Works on a copy, so nothing changes until the record is written back, and the tab hears
         // of it through the notification.
         auto other = *StoredValues::userData();
         other.firstName = "Nova";
         other.lastName = "Newcomer";
         StoredValues::setUserData(other);
         postProfileFetched();
       },
       "Nova Newcomer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    ASSERT_NO_FATAL_FAILURE(c.act());
    settle();
    EXPECT_TRUE(showsText(c.name));
  }
}

TEST_F(ProfileScreensTest, LogOutAsksFirstThenEndsTheSessionAndOpensSignIn) {
  signInWithProfile();
  show(ProfileViewNew());
  // Forgets the requests made so far, so that the count at the end is about this logout alone.
  service->heard().clear();
  ASSERT_TRUE(tapShown("account.logout"));
  ASSERT_TRUE(waitForText("Are you sure you want to logout?"));
  ASSERT_TRUE(host->tapText("Cancel"));
  settle();
  EXPECT_FALSE(showsText("Are you sure you want to logout?"));
  EXPECT_TRUE(UserDefaults::standard().flag(StoredKey::isLogin)) << "a cancel changes nothing";
  EXPECT_TRUE(coordinator->path.get().empty());

  ASSERT_TRUE(tapShown("account.logout"));
  ASSERT_TRUE(waitForText("Yes,Logout"));
  ASSERT_TRUE(host->tapText("Yes,Logout"));
  settle();
  // The device's side is checked before the request is waited for: the session ends and sign-in
  // opens without depending on the service's answer.
  EXPECT_FALSE(UserDefaults::standard().flag(StoredKey::isLogin));
  EXPECT_FALSE(StoredValues::userData());
  ASSERT_FALSE(coordinator->path.get().empty());
  EXPECT_EQ(coordinator->path.get().back().kind(), PageCase::signin);
  ASSERT_TRUE(runUntil([&] { return !service->heard().under("users/logout").empty(); }))
      << "the service is told the session ended";
  // The cancelled attempt sent nothing, so both attempts together make one request.
  EXPECT_EQ(service->heard().under("users/logout").size(), 1u);
}

TEST_F(ProfileScreensTest, AFailedSaveEndsItsOverlayAndSaysWhy) {
  auto offline = [&] { reportNetwork(platform::net::PathStatus::unsatisfied); };
  auto answer = [&](int status, const char* body) {
    // Status and body are captured by value, because the step runs later, after this lambda has
    // returned.
    return [this, status, body] { script("users/1*", status, body); };
  };
  // A refusal without a message gets a general sentence, one with a message is shown in its own
  // words. Of these failures only the 401 takes the stored diner away, for a photo as well as for
  // a text save.
  struct Case {
    const char* failure;
    bool photo;  // the photo upload, or the text save
    std::function<void()> arrange;
    const char* message;
    bool endsSession;
  } cases[] = {
      {"offline", false, offline, "No Internet", false},
      {"refused without a message", false, answer(500, "{}"), "The service could not complete the request.", false},
      {"refused without a message", true, answer(500, "{}"), "The service could not complete the request.", false},
      {"refused with a message", false, answer(422, R"({"message":"Not today."})"), "Not today.", false},
      {"refused with a message", true, answer(422, R"({"message":"Not today."})"), "Not today.", false},
      {"session ended", false, answer(401, R"({"message":"Your token has expired."})"), "Your token has expired.",
       true},
      {"session ended", true, answer(401, R"({"message":"Your token has expired."})"), "Your token has expired.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.failure) + (c.photo ? ", photo" : ", text"));
    // Signs in again for each row, since a row with a 401 leaves no diner stored. The failure is
    // arranged afterwards, or it would hit the sign-in too.
    signInWithProfile();
    ASSERT_NO_FATAL_FAILURE(c.arrange());
    auto vm = std::make_shared<EditProfileViewModel>();
    if (c.photo) {
      vm->imgProfileData = platform::media::pngData(pickedPicture());
      vm->updateProfileImage();
    } else {
      vm->txtName = std::string("Ann Smith");
      vm->updateProfile(false);
    }
    waitForSave(vm);
    EXPECT_FALSE(vm->inProgress.get());
    EXPECT_TRUE(vm->showError.get());
    EXPECT_EQ(vm->errorMessage.get(), c.message);
    if (c.endsSession)
      EXPECT_FALSE(StoredValues::userData());
    else
      EXPECT_EQ(StoredValues::userData()->firstName, "Demo") << "the stored diner stays";
    // The next row signs in over the same service and network, so both are put right first.
    service->testScript().clearAll();
    reportNetwork(platform::net::PathStatus::satisfied);
  }
}

TEST_F(ProfileScreensTest, SigningOutAndDeletingLeaveNothingOfTheSessionStored) {
  // The deletion is for the second account and comes last, because that account is gone
  // afterwards.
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
    signInWithProfile(c.username, c.password);
    auto& defaults = UserDefaults::standard();
    // The values below are stored first so that their absence later means something: a key that
    // was not set would pass the check without having been cleared.
    defaults.set(StoredKey::isSocialLogin, true);
    defaults.set(StoredKey::selectedCard, Json{{"id", 1}});
    defaults.set(StoredKey::selectedPaymentMode, "card");
    storeAddress();
    defaults.set(StoredKey::restaurantWithCart, Json{{"id", 1}});
    defaults.set(StoredKey::previousCart, Json::array({Json{{"id", 1}}}));
    RememberedSignIn::remember(c.username, c.password);
    SessionHooks::setApplicationIconBadgeNumber(4);
    // Kept aside, because ending the session wipes the stored token and the check further down
    // needs it.
    const auto token = SessionTokens::token();
    ASSERT_TRUE(token);

    if (c.deletes) {
      auto vm = std::make_shared<SettingViewModel>();
      int completions = 0;
      // Three taps in a row, of which only the first may send. Each success adds one, so a second
      // deletion would make the count 2, and a refused one would raise an error.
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
    // The keys that belong to the diner or the session have to be gone. The previous basket is
    // left out of this list and is expected to stay.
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
    // The old token was put back by hand, so an empty record means that the service refused it,
    // not that none was sent.
    EXPECT_FALSE(serviceRecord());
    // Takes the old token away again, so that the next sign-in starts without it.
    SessionTokens::setToken(std::nullopt);
    SessionTokens::setRefreshToken(std::nullopt);
  }
  // For the deletion, a dead token alone would not show that the account is gone, so a sign-in
  // with its right password is tried too.
  EXPECT_FALSE(
      sendSignIn(Json{{"username", "unverified@yumbora.test"}, {"password", "demo-diner-2"}, {"role_id", "5"}}))
      << "the deleted account is gone";
}

// Goes through the sheet and not the view model. The login flag, the record and the path are
// checked together, because a deletion that clears the device before the service agrees would lose
// them here.
TEST_F(ProfileScreensTest, ARefusedDeletionKeepsEverythingAndSaysWhy) {
  signInWithProfile();
  script("users/1/", 500, R"({"message":"The account could not be deleted."})");
  show(UserAccountDeleteBottomSheetView());
  ASSERT_TRUE(tapShown("delete.confirm"));
  EXPECT_TRUE(waitForText("The account could not be deleted."));
  EXPECT_TRUE(UserDefaults::standard().flag(StoredKey::isLogin));
  EXPECT_TRUE(StoredValues::userData());
  EXPECT_TRUE(coordinator->path.get().empty());
}

TEST_F(ProfileScreensTest, SettingsRowsOpenTheirPagesAndSheets) {
  signInWithProfile();
  show(SettingView());
  // A row opens either a page or a sheet: with a page set, the sheet is null and is not looked at.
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
    // Lets the screen take in the emptied path before the next row is tapped.
    settle();
    ASSERT_TRUE(tapShown(c.row)) << c.row;
    if (c.page) {
      ASSERT_FALSE(coordinator->path.get().empty()) << c.row;
      EXPECT_EQ(coordinator->path.get().back().kind(), *c.page);
      continue;
    }
    EXPECT_TRUE(waitFor(c.sheet)) << c.row;
    // One side is made a std::string so that the text is compared; two plain character pointers
    // would compare addresses. Each sheet is closed by its own button, or it would cover the next
    // row.
    ASSERT_TRUE(
        host->tapIdentifier(c.sheet == std::string("FeedBackBottomSheetView") ? "feedback.close" : "delete.close"));
    settle();
    EXPECT_FALSE(shows(c.sheet));
  }
}

// The form is checked in order, the subject before the description, so the empty form first
// complains about the subject and then, with one chosen, about the description.
TEST_F(ProfileScreensTest, FeedbackIsCheckedThenSentWithTheChosenSubject) {
  signInWithProfile();
  show(FeedBackBottomSheetView());
  ASSERT_TRUE(tapShown("feedback.submit"));
  EXPECT_TRUE(waitForText("Please enter a subject"));
  ASSERT_TRUE(host->tapText("OK"));
  settle();
  ASSERT_TRUE(tapShown("feedback.subjectBlock"));
  ASSERT_TRUE(waitFor("SubjectBottomSheetView"));
  // Choosing a subject only marks it; the confirm button is what brings it into the form.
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
  // The alert's title would be on screen after a failure as well as after a failed check, so its
  // absence stands for success.
  EXPECT_FALSE(showsText("Yumobra")) << "the service took it";
}

TEST_F(ProfileScreensTest, TheOrderPickerLoadsTheOrdersAndKeepsThemOnAFailure) {
  signInWithProfile();
  auto vm = std::make_shared<SettingViewModel>();
  vm->fetchOrders();
  ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
  settle();
  // A copy of the loaded orders, taken before the second fetch, so there is something to compare
  // with when that one fails.
  const auto loaded = vm->arrOrder.get();
  ASSERT_FALSE(loaded.empty());

  script("orders/", 500, R"({"message":"Orders are resting."})");
  vm->fetchOrders();
  ASSERT_TRUE(runUntil([&] { return !vm->inProgress.get(); }));
  settle();
  // The failed fetch must leave the earlier list in place and report the service's message beside
  // it, not show an empty list.
  EXPECT_EQ(vm->arrOrder.get().size(), loaded.size());
  EXPECT_TRUE(vm->showError.get());
  EXPECT_EQ(vm->errorMessage.get(), "Orders are resting.");
}

}  // namespace profile_screens_test
}  // namespace yumbora
