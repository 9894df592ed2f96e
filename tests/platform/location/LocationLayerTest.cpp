// The device's location service as managers see it (status, prompt, fixes, refusals), and reverse geocoding
// through the stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/foundation/RunLoop.h"
#include "platform/location/Geocoder.h"
#include "platform/location/LocationDevice.h"
#include "platform/location/LocationManager.h"
#include "service/Service.h"

namespace platform::location {
namespace location_layer_test {

// Keeps what the manager reports, in order of arrival, so a test can compare whole histories.
// Managers are handed its address, so it has to outlive them; as a fixture member it does, because
// the managers are locals of the test body.
struct Recorder : LocationManagerDelegate {
  std::vector<AuthorizationStatus> statuses;
  std::vector<std::vector<Location>> fixes;
  std::vector<LocationError::Code> failures;
  void locationManagerDidChangeAuthorization(LocationManager&, AuthorizationStatus status) override {
    statuses.push_back(status);
  }
  void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Location>& locations) override {
    fixes.push_back(locations);
  }
  void locationManagerDidFail(LocationManager&, const LocationError& error) override { failures.push_back(error.code); }
};

// The device is one shared object, so its status, source and prompt count would leak from test to
// test without the reset on both sides.
struct LocationLayer : ::testing::Test {
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    LocationDevice::shared().reset();
  }
  void TearDown() override {
    // Callbacks still queued run here, while the recorder they may write to exists; the fixture's
    // members are destroyed only after TearDown.
    platform::foundation::RunLoop::main().runUntilIdle();
    LocationDevice::shared().reset();
  }
  // Delegate calls arrive through the main run loop, so a test settles before it reads the
  // recorder.
  static void settle() { platform::foundation::RunLoop::main().runUntilIdle(); }
  Recorder recorder;
};

TEST_F(LocationLayer, ANewDelegateHearsTheStatusOnceAndEachChangeAfter) {
  LocationManager manager;
  manager.setDelegate(&recorder);
  // Setting the same delegate again before the loop turns must not queue a second greeting: the
  // list below holds exactly one status.
  manager.setDelegate(&recorder);
  settle();
  EXPECT_EQ(recorder.statuses, (std::vector<AuthorizationStatus>{AuthorizationStatus::notDetermined}));
  // Without a ready answer the prompt stays up until answerPrompt, which lets the second request
  // arrive while the first is still open.
  LocationDevice::shared().promptAnswer = std::nullopt;
  manager.requestWhenInUseAuthorization();
  manager.requestWhenInUseAuthorization();
  EXPECT_EQ(LocationDevice::shared().promptCount(), 1) << "one prompt while it is up";
  LocationDevice::shared().answerPrompt(AuthorizationStatus::authorizedWhenInUse);
  settle();
  EXPECT_EQ(recorder.statuses.back(), AuthorizationStatus::authorizedWhenInUse);
  manager.requestWhenInUseAuthorization();
  EXPECT_EQ(LocationDevice::shared().promptCount(), 1) << "a decided status asks no more";
}

TEST_F(LocationLayer, FixesComeFromTheConfiguredSource) {
  LocationDevice::shared().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
  LocationManager manager;
  manager.setDelegate(&recorder);
  LocationDevice::shared().useFixedLocation({{53.8, -1.55}});
  manager.startUpdatingLocation();
  settle();
  // One start with a fixed location gives one fix, and both the manager and the device then
  // remember it.
  ASSERT_EQ(recorder.fixes.size(), 1u);
  EXPECT_EQ(manager.location(), (Location{{53.8, -1.55}}));
  EXPECT_EQ(LocationDevice::shared().lastKnownLocation(), (Location{{53.8, -1.55}}));

  manager.stopUpdatingLocation();
  // With scripted fixes nothing arrives until the test delivers it, so the fix below can only be
  // heard by a manager that is still updating.
  LocationDevice::shared().useScriptedFixes();
  LocationDevice::shared().deliverFix({Location{{1, 1}}});
  settle();
  EXPECT_EQ(recorder.fixes.size(), 1u) << "a stopped manager hears nothing";
  manager.startUpdatingLocation();
  // Two ways of getting no fix are tried in a row: a scripted failure, then a start with a source
  // that has none. Each reports locationUnknown, hence two equal entries in the expected list.
  LocationDevice::shared().failFix();
  LocationDevice::shared().useNoFix();
  manager.startUpdatingLocation();
  settle();
  EXPECT_EQ(recorder.failures, (std::vector<LocationError::Code>{LocationError::Code::locationUnknown,
                                                                 LocationError::Code::locationUnknown}));
}

TEST_F(LocationLayer, WithoutPermissionUpdatesFailAndARevokedPermissionStopsThem) {
  LocationManager manager;
  manager.setDelegate(&recorder);
  // Starting while denied is not ignored: the manager reports a single failure with the code
  // denied once the loop has run.
  LocationDevice::shared().setAuthorizationStatus(AuthorizationStatus::denied);
  manager.startUpdatingLocation();
  settle();
  EXPECT_EQ(recorder.failures, (std::vector<LocationError::Code>{LocationError::Code::denied}));
  LocationDevice::shared().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
  LocationDevice::shared().useScriptedFixes();
  manager.startUpdatingLocation();
  EXPECT_TRUE(LocationDevice::shared().isUpdating());
  // Revoking the permission ends the updates at once, so isUpdating is checked without settling
  // first.
  LocationDevice::shared().setAuthorizationStatus(AuthorizationStatus::restricted);
  EXPECT_FALSE(LocationDevice::shared().isUpdating());
}

TEST_F(LocationLayer, AGoneManagerHearsNothingOfWhatWasUnderWay) {
  LocationDevice::shared().setAuthorizationStatus(AuthorizationStatus::authorizedWhenInUse);
  LocationDevice::shared().useFixedLocation({{53.8, -1.55}});
  {
    // The manager dies at the end of this block, before the loop has run anything it started. The
    // recorder lives on, so a late delivery would show up in its fixes.
    LocationManager manager;
    manager.setDelegate(&recorder);
    manager.startUpdatingLocation();
  }
  settle();
  EXPECT_TRUE(recorder.fixes.empty());
}

TEST(PlacemarkAnswers, ReadsEveryPartAndRefusesOtherShapes) {
  // The second entry has a number where the postal code should be text. The entry is kept and only
  // that part is missing, so the size is still 2.
  auto read = Geocoder::readPlacemarks(
      R"({"placemarks":[{"postal_code":"YB1 2AB","locality":"Yumbridge","thoroughfare":"Market Street",
          "sub_thoroughfare":"12","country":"United Kingdom","name":"Market Street","latitude":53.8,"longitude":-1.5},
          {"postal_code":7}]})");
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].postalCode, "YB1 2AB");
  EXPECT_EQ((*read)[0].subThoroughfare, "12");
  EXPECT_EQ((*read)[0].location, (Location{{53.8, -1.5}}));
  EXPECT_FALSE((*read)[1].postalCode) << "a part that is not text is missing";
  // Here the answer as a whole is refused: empty text, a list at the root, placemarks that are no
  // list, an entry that is no object, and JSON that breaks off. A wrong entry is fatal, unlike the
  // wrong part above.
  for (const char* body : {"", "[]", R"({"placemarks":{}})", R"({"placemarks":[1]})", "{"})
    EXPECT_FALSE(Geocoder::readPlacemarks(body)) << body;
}

TEST(GeocoderService, APositionBecomesItsPlacemarksAndNowhereIsAnError) {
  // This test does not use the LocationLayer fixture, so it binds the run loop itself; the answers
  // are awaited on it.
  platform::foundation::RunLoop::main().bindToCurrentThread();
  std::random_device random;
  // The random suffix keeps runs at the same time from sharing a data folder.
  auto folder = std::filesystem::temp_directory_path() / ("yumbora-geocoder-test-" + std::to_string(random()));
  {
    standin::ServiceOptions options;
    options.dataDir = folder;
    options.passwordIterations = 1000;
    // The service lives in an inner block so that it is destroyed before remove_all deletes the
    // folder it keeps its data in.
    standin::Service service(options);
    service.start();
    Geocoder::setRoot(service.baseUrl());
    struct Answer {
      bool done = false;
      std::optional<std::vector<Placemark>> placemarks;
      std::optional<LocationError> error;
    };
    // Turns the callback into a plain return value by running the loop until the answer is in. The
    // callback shares ownership of the answer, so one that comes after the ten seconds still
    // writes to live memory.
    auto geocode = [](const Location& location) {
      auto answer = std::make_shared<Answer>();
      Geocoder().reverseGeocodeLocation(location, [answer](auto placemarks, auto error) {
        *answer = {true, std::move(placemarks), std::move(error)};
      });
      // A timeout is recorded as a failure but the lambda still returns, with neither placemarks
      // nor an error; the assertions after each call catch that.
      EXPECT_TRUE(
          platform::foundation::RunLoop::main().runUntil([&] { return answer->done; }, std::chrono::seconds(10)));
      return *answer;
    };
    auto near = geocode({{53.831, -1.593}});
    ASSERT_TRUE(near.placemarks);
    EXPECT_EQ(near.placemarks->front().postalCode, "YB7 4QT");
    EXPECT_EQ(near.placemarks->front().locality, "Yumbridge");
    // The service is reachable here but has nothing for this position, which must give a different
    // code from the unreachable service tried below.
    auto nowhere = geocode({{0, 0}});
    EXPECT_FALSE(nowhere.placemarks);
    ASSERT_TRUE(nowhere.error);
    EXPECT_EQ(nowhere.error->code, LocationError::Code::geocodeFoundNoResult);
    // Relies on nothing listening on that loopback port, so the request fails before any answer
    // can be read.
    Geocoder::setRoot("http://127.0.0.1:1");
    auto down = geocode({{53.831, -1.593}});
    ASSERT_TRUE(down.error);
    EXPECT_EQ(down.error->code, LocationError::Code::network);
    Geocoder::setRoot("");
  }
  std::filesystem::remove_all(folder);
}

}  // namespace location_layer_test
}  // namespace platform::location
