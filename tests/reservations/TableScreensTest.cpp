// The table screens against the stand-in: the booking form through every step, the scanner reading a table's
// code from a real QR picture into the dine-in sheets, and the reservations list with a cancellation.
#include <cairo.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "network/StoredValues.h"
#include "platform/foundation/Date.h"
#include "platform/media/ScriptedCameraBackend.h"
#include "platform/ui/remote/RemoteImage.h"
#include "reservations/ReservationRestaurantView.h"
#include "reservations/ScanerViews.h"
#include "reservations/TableReservationSubView.h"
#include "service/Database.h"
#include "tests/support/QRCodePictures.h"
#include "tests/support/ScreenTest.h"

namespace yumbora {
namespace table_screens_test {

using platform::foundation::Json;
using platform::ui::AnyView;
using yumbora::testing::qr_code_pictures::qrFrame;

// Drives the table screens as a diner would: a test shows a view, taps or types through the host
// and waits for identifiers or texts to appear. Behind the screens stand a service run for the
// tests, whose replies can be scripted and whose requests are recorded, and a scripted camera that
// films whatever picture a test hands it. SetUp installs a new camera before any view is shown and
// TearDown takes it out again. While the service is configured its data folder is noted, so that a
// test can read the stored bookings straight from the database and compare them with what the
// screen says. Alerts have to be closed with their button before a test goes on to the controls
// beneath them.
class TableScreensTest : public testing::ScreenTest {
protected:
  TableScreensTest() : ScreenTest("yumbora-tables") {}

  // The base class prepares the service and the host first. A fatal failure there ends just that
  // function, so it is checked here before going on.
  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    camera = std::make_shared<platform::media::ScriptedCameraBackend>();
    platform::media::CameraBackend::install(camera);
  }
  // The backend is installed for the whole process, so it is removed here, before the base class
  // tears down, and cannot reach the next test.
  void TearDown() override {
    platform::media::CameraBackend::install(nullptr);
    ScreenTest::TearDown();
  }

  // Notes where the service keeps its files; storedBookings depends on this having run.
  void configureService(standin::ServiceOptions& options) override { serviceData = options.dataDir; }
  bool tap(const std::string& identifier) { return tapShown(identifier); }
  // Signs in and keeps the diner's profile too, as the profile screen does once it has loaded it.
  // The bookings the stand-in holds for the demo diner, newest last.
  std::vector<Json> storedBookings() {
    std::vector<Json> bookings;
    // Opened anew on each call, so the rows are those stored at that moment, including what a
    // screen has just sent.
    standin::Database database(serviceData / "service.sqlite");
    // The order by id is what lets a test take the last element as the newest booking. A body that
    // is not valid JSON becomes a discarded value instead of throwing.
    auto rows = database.prepare("SELECT body FROM records WHERE kind = 'booking' AND parent = 1 ORDER BY id");
    while (rows.step()) bookings.push_back(Json::parse(rows.text(0), nullptr, false));
    return bookings;
  }

  // Shared with the installed backend, so a test can feed it frames and ask about its streams and
  // torch.
  std::shared_ptr<platform::media::ScriptedCameraBackend> camera;
  std::filesystem::path serviceData;
};

TEST_F(TableScreensTest, TheBookingFormGoesThroughEveryStepToReservationSent) {
  // The stored profile fills in the name, email and mobile number, which is why the first Continue
  // below passes with nothing typed.
  signInWithProfile();
  // Tomorrow, so the restaurant's whole day is on offer whenever the test runs.
  platform::foundation::ScopedNow tomorrow(platform::foundation::Date::now().addingTimeInterval(24 * 3600));
  show(AnyView(TableReservationSubView(0, 2, "Saffron Lane", OTPType::both)));
  ASSERT_TRUE(waitFor("booking.step0"));
  EXPECT_TRUE(showsText("Reserve a table"));

  // A control to tap and the identifier that must be on the screen afterwards.
  struct Step {
    const char* tap;
    const char* expect;
  };
  ASSERT_TRUE(tap("booking.continue"));
  ASSERT_TRUE(waitFor("booking.step1"));
  ASSERT_TRUE(waitFor("booking.section.Dinner"));
  // Tapped too early on purpose: without a slot the form must refuse and stay on the time step.
  ASSERT_TRUE(tap("booking.continue"));
  ASSERT_TRUE(waitForText("Please select Time")) << "no slot chosen yet";
  ASSERT_TRUE(host->tapText("Ok"));
  settle();
  ASSERT_TRUE(tap("booking.slot.07:30 PM"));
  // The plus button does not leave the guests step, so it expects step 2 again. The single tap on
  // it goes with the guest count of 2 checked in the stored booking.
  for (const auto& step : {Step{"booking.continue", "booking.step2"}, Step{"booking.guests.plus", "booking.step2"},
                           Step{"booking.continue", "booking.step3"}}) {
    ASSERT_TRUE(tap(step.tap)) << step.tap;
    ASSERT_TRUE(waitFor(step.expect)) << step.expect;
  }
  EXPECT_TRUE(waitForText("Preview"));
  // The section's name comes from the slot: 07:30 PM lies between 5:00 PM and 7:45 PM, so Evening.
  EXPECT_TRUE(showsText("Evening | 07:30 PM"));
  EXPECT_TRUE(showsText("No!")) << "no instructions";
  EXPECT_TRUE(showsText("Saffron Lane"));
  EXPECT_TRUE(showsText("Demo Diner")) << "the details from the stored diner";

  // Back to the details and straight back to the review, checked on the way.
  ASSERT_TRUE(tap("review.edit.details"));
  ASSERT_TRUE(waitFor("booking.step0"));
  // The review's title must not stay behind when the details are opened from it.
  EXPECT_TRUE(showsText("Reserve a table"));
  ASSERT_TRUE(tap("booking.continue"));
  // One Continue is enough: after an edit the form returns to the review without passing the time
  // and guests steps again.
  ASSERT_TRUE(waitFor("booking.step3"));

  // Counted before confirming, because the diner may already have bookings; the check below then
  // asks for exactly one more.
  const auto before = storedBookings().size();
  ASSERT_TRUE(tap("booking.continue"));
  ASSERT_TRUE(waitFor("ConfirmedReservationView"));
  EXPECT_TRUE(waitForText("Reservation Sent"));
  auto bookings = storedBookings();
  ASSERT_EQ(bookings.size(), before + 1);
  // The stored row shows that the choices reached the service, which the confirmation screen alone
  // does not. The types count too: the guest count is stored as a number, the restaurant's id as
  // text.
  EXPECT_EQ(bookings.back()["booking_time"], "07:30 PM");
  EXPECT_EQ(bookings.back()["guest_count"], 2);
  EXPECT_EQ(bookings.back()["status"], "Pending");
  EXPECT_EQ(bookings.back()["restaurant_id"], "2");
}

TEST_F(TableScreensTest, ARestaurantThatTakesNoBookingsSaysSoAndTheReviewStays) {
  signIn();
  platform::foundation::ScopedNow tomorrow(platform::foundation::Date::now().addingTimeInterval(24 * 3600));
  show(AnyView(TableReservationSubView(0, 1, "Trattoria Lumo", OTPType::both)));
  // The message comes up without a tap on Continue, as soon as the form has learnt that the
  // restaurant takes no bookings.
  ASSERT_TRUE(waitForText("Restaurant is not accpeting reservation at the moment."));
  ASSERT_TRUE(host->tapText("Ok"));
  settle();
  // Closing the alert leaves the diner on the first step of the form rather than closing it.
  EXPECT_TRUE(shows("booking.step0"));
}

TEST_F(TableScreensTest, TheScannerReadsATableCodeFromAPictureIntoTheDineInSheets) {
  signIn();
  show(AnyView(ScanerViews()));
  ASSERT_TRUE(waitFor("QRScannerBottomSheet"));
  // One running stream is the sign that the scanner is filming; the checks below follow this
  // number.
  ASSERT_EQ(camera->runningStreams(), 1u);

  // A code that names no table is refused, and scanning starts again once the alert is read.
  camera->show(qrFrame("https://example.com/menu"));
  ASSERT_TRUE(waitForText("This QR code is not a table code. Please scan the code on your table."));
  // The camera rests while the alert is up, so no further code can be read behind it.
  EXPECT_EQ(camera->runningStreams(), 0u);
  ASSERT_TRUE(host->tapText("Ok"));
  settle();
  EXPECT_EQ(camera->runningStreams(), 1u);

  camera->show(qrFrame("forno-rosso,12", 5, 390));
  ASSERT_TRUE(waitFor("RestaurantTableSelectionView"));
  EXPECT_EQ(camera->runningStreams(), 0u) << "the camera stops once a table is read";
  EXPECT_TRUE(waitForText("Forno Rosso"));
  // The floor is chosen from the scanned number, as table 12 is on this one. That is why the test
  // can go on to select without tapping a floor or a table.
  EXPECT_TRUE(showsText("2st Floor"));
  ASSERT_TRUE(tap("dinein.selectTable"));
  ASSERT_TRUE(waitFor("PersonSelectionView"));
  EXPECT_TRUE(showsText("12")) << "the scanned table, without a 0 in front";
  ASSERT_TRUE(tap("dinein.persons.plus"));
  ASSERT_TRUE(tap("dinein.confirm"));
  ASSERT_TRUE(waitFor("ConfirmedReservationView"));
  // The dine-in way ends on the same confirmation screen as the booking form.
  EXPECT_TRUE(waitForText("Reservation Sent"));
  EXPECT_TRUE(showsText("Forno Rosso"));
}

// What the camera films when it looks away from every code.
platform::media::CameraFrame codelessFrame() {
  // The shared pointer owns the surface and releases it through cairo's own destroy function once
  // the last frame using it is gone.
  std::shared_ptr<cairo_surface_t> white(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 240, 240),
                                         cairo_surface_destroy);
  cairo_t* cr = cairo_create(white.get());
  // A new image surface starts out black, so it is painted white.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Cairo may hold back drawing; flushing makes sure the pixels are in the image before anyone
  // reads them directly.
  cairo_surface_flush(white.get());
  return platform::media::CameraFrame(white);
}

// The camera goes on filming a code after it was refused, so reading each frame would bring the
// alert back straight after "Ok". The scanner has to remember the refused code until the picture
// changes.
TEST_F(TableScreensTest, ARefusedCodeIsReadOnceWhileTheCameraKeepsSeeingIt) {
  signIn();
  show(AnyView(ScanerViews()));
  ASSERT_TRUE(waitFor("QRScannerBottomSheet"));
  struct Case {
    const char* name;
    const char* code;
    const char* refusal;
    // How many requests one reading costs. Text that is not a table code is refused without asking
    // the service; a well-formed but unknown one takes one request.
    std::size_t lookups;
  };
  for (const auto& c :
       {Case{"a code that names no table", "https://example.com/menu",
             "This QR code is not a table code. Please scan the code on your table.", 0},
        Case{"a table the service does not know", "nowhere-cafe,3", "We do not know that table code.", 1}}) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so the counts below cover this code alone.
    service->heard().clear();
    const auto refused = qrFrame(c.code);
    // Frames come faster than a code is handled: two are on their way when the first is read.
    camera->show(refused);
    // The second frame arrives before the first has been dealt with and must not bring a second
    // alert.
    camera->show(refused);
    ASSERT_TRUE(waitForText(c.refusal));
    ASSERT_TRUE(host->tapText("Ok"));
    settle();
    EXPECT_FALSE(showsText(c.refusal)) << "the frame already on its way is not read again";
    EXPECT_EQ(camera->runningStreams(), 1u);
    // The code stays in view after "Ok": it is not read again.
    for (int frame = 0; frame < 3; ++frame) camera->show(refused);
    settle();
    EXPECT_FALSE(showsText(c.refusal));
    // Five frames of the same code have been shown by now, and still there was just one reading.
    EXPECT_EQ(service->heard().under("dine-in/tables").size(), c.lookups);
    // Once the camera has seen something else, the code is read again.
    camera->show(codelessFrame());
    // The empty picture before this frame makes the scanner forget the refused code, so the same
    // code counts as new.
    camera->show(refused);
    ASSERT_TRUE(waitForText(c.refusal));
    ASSERT_TRUE(host->tapText("Ok"));
    settle();
    // Two readings in all: 2 x 0 = 0 requests for the first case and 2 x 1 = 2 for the second.
    EXPECT_EQ(service->heard().under("dine-in/tables").size(), 2 * c.lookups);
  }
  // A table's code after a single "Ok" opens the table selection.
  camera->show(qrFrame("forno-rosso,12", 5, 390));
  // No empty picture was needed in between: a code that differs from the refused one is read at
  // once.
  ASSERT_TRUE(waitFor("RestaurantTableSelectionView"));
  EXPECT_TRUE(waitForText("Forno Rosso"));
}

TEST_F(TableScreensTest, TheScannersButtonsStayOnTheScreenAndTheTorchFollowsItsButton) {
  show(AnyView(ScanerViews()));
  ASSERT_TRUE(waitFor("QRScannerBottomSheet"));
  // The square preview is wider than the screen: the target is on the screen's middle, the buttons on it.
  struct Placed {
    // A negative middleX means that the middle is not checked, just that the control lies within
    // the screen's width.
    const char* identifier;
    double middleX;
  };
  // The screen is 390 wide, so its middle is at 195.
  for (const auto& placed : {Placed{"scanner.target", 195}, Placed{"scanner.close", -1}, Placed{"scanner.torch", -1}}) {
    const auto* node = host->findIdentifier(placed.identifier);
    // Asserted before use, because the host returns null for an identifier that is not there.
    ASSERT_NE(node, nullptr) << placed.identifier;
    const auto frame = node->drawnFrame();
    EXPECT_GE(frame.minX(), 0) << placed.identifier;
    EXPECT_LE(frame.maxX(), 390) << placed.identifier;
    if (placed.middleX >= 0) EXPECT_NEAR((frame.minX() + frame.maxX()) / 2, placed.middleX, 1) << placed.identifier;
  }
  // One tap switches the torch on and the next switches it off again; the camera itself is asked,
  // not the button.
  for (bool on : {true, false}) {
    ASSERT_TRUE(host->tapIdentifier("scanner.torch"));
    settle();
    EXPECT_EQ(camera->isTorchOn(), on);
  }
  // From here the camera refuses the torch, so a tap has to leave it off.
  camera->setTorchRefused(true);
  ASSERT_TRUE(host->tapIdentifier("scanner.torch"));
  settle();
  EXPECT_FALSE(camera->isTorchOn()) << "a camera without a torch leaves it off";
}

TEST_F(TableScreensTest, WithoutCameraPermissionTheScannerOffersTheSettings) {
  // Set before the view is shown: the scanner then has to ask for permission, and the next line
  // makes the answer a no.
  camera->setAuthorizationStatus(platform::media::CameraAuthorizationStatus::notDetermined);
  camera->setAnswerWhenAsked(false);
  // Shared, because the action copied into the view's environment needs the list as well as the
  // test does.
  auto opened = std::make_shared<std::vector<std::string>>();
  show(AnyView(ScanerViews()).environment([opened](platform::ui::EnvironmentValues& values) {
    values.openURL = platform::ui::OpenURLAction{[opened](const std::string& url) { opened->push_back(url); }};
  }));
  ASSERT_TRUE(waitForText("Please Provide Access to Camera for scanning codes"));
  EXPECT_TRUE(showsText("Cancel"));
  // Without permission the camera must not even be opened.
  EXPECT_EQ(camera->opens(), 0);
  ASSERT_TRUE(host->tapText("Settings"));
  settle();
  EXPECT_EQ(*opened, std::vector<std::string>{"app-settings:"}) << "the app's page of the device's settings";
  EXPECT_FALSE(showsText("Please Provide Access to Camera for scanning codes")) << "the alert closed";
}

TEST_F(TableScreensTest, ACancelledBookingShowsItsCancellationInItsRow) {
  signIn();
  show(AnyView(ReservationRestaurantView()));
  ASSERT_TRUE(waitFor("reservation.row.701"));
  EXPECT_TRUE(waitForText("Please wait for the restaurant to confirm your booking."));
  // Counted first, so that the end of the test can tell that one button went and the others
  // stayed.
  const auto cancels = countWithPrefix("row.cancel.");
  ASSERT_TRUE(tap("row.cancel.701"));
  ASSERT_TRUE(waitFor("CancelletionReaderSheetView"));
  // Submitted with no reason: the sheet must refuse with an alert and stay open for a second try.
  ASSERT_TRUE(host->tapIdentifier("cancel.submit"));
  settle();
  ASSERT_TRUE(waitForText("Please enter cancellation reason."));
  ASSERT_TRUE(host->tapText("Ok"));
  settle();
  // The reason box's field is the last one drawn: the sheet is on top.
  const auto fields = host->findAllType("TextField");
  ASSERT_FALSE(fields.empty());
  // The tap gives the field the focus, without which the typed text would have nowhere to go.
  ASSERT_TRUE(host->tap(fields.back()));
  ASSERT_TRUE(host->type("Plans changed"));
  ASSERT_TRUE(host->tapIdentifier("cancel.submit"));
  settle();
  // The sheet closes after the service has answered, so this is waited for rather than checked at
  // once.
  ASSERT_TRUE(waitUntil([&] { return !shows("CancelletionReaderSheetView"); }));
  ASSERT_TRUE(waitForText("Your reservation has been cancelled"));
  EXPECT_FALSE(shows("row.cancel.701")) << "no second Cancel";
  EXPECT_EQ(countWithPrefix("row.cancel."), cancels - 1);
  // The row on the screen could change by itself; the stored booking shows that the reason reached
  // the service too.
  for (const auto& booking : storedBookings())
    if (booking["id"] == 701) EXPECT_EQ(booking["cancel_reason"], "Plans changed");
}

// Bookings that cannot load say why, on the tab that asked; a tab that then loads says it has none.
TEST_F(TableScreensTest, BookingsThatCannotLoadSayWhyRatherThanThatThereAreNone) {
  signIn();
  // Scripted before the view is shown, so that the very first load fails.
  script("bookings/", 500, R"({"message": "The bookings are resting."})");
  show(AnyView(ReservationRestaurantView()));
  ASSERT_TRUE(waitFor("reservations.empty"));
  EXPECT_TRUE(waitForText("The bookings are resting."));
  // A failed load must not look like an empty list, or the diner would think the bookings were
  // gone.
  EXPECT_FALSE(showsText("Seems like you don't have any Active bookings."));
  // Replaced before the tab is changed, so that the load for Completed succeeds with nothing in
  // it.
  script("bookings/", 200, R"({"data": [], "total": 0})");
  ASSERT_TRUE(host->tapText("Completed"));
  EXPECT_TRUE(waitForText("Seems like you don't have any Completed bookings."));
  // The failure belongs to the Active tab and must not follow the diner to this one.
  EXPECT_FALSE(showsText("The bookings are resting."));
}

TEST_F(TableScreensTest, ClosingTheCancellationSheetLeavesTheRowAsItWas) {
  signIn();
  show(AnyView(ReservationRestaurantView()));
  ASSERT_TRUE(waitFor("reservation.row.701"));
  ASSERT_TRUE(tap("row.cancel.701"));
  ASSERT_TRUE(waitFor("CancelletionReaderSheetView"));
  // Closes the sheet without submitting, so neither the screen nor the stored booking may change.
  ASSERT_TRUE(host->tapIdentifier("cancel.close"));
  settle();
  ASSERT_TRUE(waitUntil([&] { return !shows("CancelletionReaderSheetView"); }));
  EXPECT_FALSE(showsText("Yumobra")) << "no alert";
  EXPECT_TRUE(shows("row.cancel.701")) << "still on offer";
  // The status in the database shows that no cancellation was sent behind the closed sheet.
  for (const auto& booking : storedBookings())
    if (booking["id"] == 701) EXPECT_EQ(booking["status"], "Pending");
}

TEST_F(TableScreensTest, ACompletedBookingsDetailsOpenOnTheirButtonWithTheReasonAndBookAgain) {
  signIn();
  show(AnyView(ReservationRestaurantView()));
  ASSERT_TRUE(waitFor("reservation.row.701"));
  // Booking 706 is on the other tab, so its row appears after the switch.
  ASSERT_TRUE(host->tapText("Completed"));
  settle();
  ASSERT_TRUE(waitFor("reservation.row.706"));
  // Folded means that the result shows while the details, the Book again button among them, are
  // not drawn.
  EXPECT_TRUE(shows("row.result")) << "a completed row opens folded";
  EXPECT_FALSE(shows("row.bookAgain.706"));
  // The tap lands on the button, not on the outline drawn over it.
  ASSERT_TRUE(tapShown("row.details.706"));
  EXPECT_TRUE(waitForText("Hide"));
  EXPECT_TRUE(showsText("Reason: Plans changed, sorry."));
  EXPECT_TRUE(shows("row.bookAgain.706"));
  EXPECT_TRUE(shows("row.guests"));
  ASSERT_TRUE(tapShown("row.details.706"));
  EXPECT_TRUE(waitUntil([&] { return !shows("row.bookAgain.706"); })) << "a second tap folds it again";
}

TEST_F(TableScreensTest, TheCompletedListStartsAtItsTopWhateverTheActiveListWasScrolledTo) {
  signIn();
  show(AnyView(ReservationRestaurantView()));
  ASSERT_TRUE(waitFor("reservation.row.701"));
  // Scrolled far down first, since the fault looked for is a scroll position carried from one list
  // to the other.
  ASSERT_TRUE(host->scroll(host->findIdentifier("reservation.row.701"), {0, 2000}));
  settle();
  // Makes sure the scroll took effect; otherwise the check at the end would pass without testing
  // anything.
  EXPECT_FALSE(shownWholeInList("reservation.row.701")) << "the active list was scrolled";
  ASSERT_TRUE(host->tapText("Completed"));
  settle();
  // Both conditions are needed: rows must be there, and the active list's row must be gone, or the
  // old list could be measured.
  ASSERT_TRUE(waitUntil([&] { return countWithPrefix("reservation.row.") > 0 && !shows("reservation.row.701"); }));
  const auto rows = testing::identifiedWithPrefix(*host, "reservation.row.");
  ASSERT_FALSE(rows.empty());
  const auto list = host->findType("ScrollView")->drawnFrame();
  // Measured against the list's own top edge, with 3 points allowed for spacing.
  EXPECT_NEAR(rows.front()->drawnFrame().minY(), list.minY(), 3) << "the first completed booking is at the top";
}

TEST_F(TableScreensTest, RowsShowTheirRestaurantsPictureAndLongInstructionsOnAClearCover) {
  signIn();
  show(AnyView(ReservationRestaurantView()));
  ASSERT_TRUE(waitFor("reservation.row.701"));
  // The picture comes through the remote picture loader; the placeholder stands in until it arrives.
  ASSERT_TRUE(shows("row.picture"));
  // Waits until at least one picture has really been loaded; the identifier checked above is there
  // with the placeholder too.
  ASSERT_TRUE(waitUntil([&] {
    for (const auto* picture : host->findAllType("RemoteImage"))
      if (platform::ui::remote::shownRemoteImage(*picture)) return true;
    return false;
  }));

  ASSERT_TRUE(tapShown("row.more"));
  ASSERT_TRUE(waitForText("It's a birthday, a cake would be lovely."));
  ASSERT_TRUE(waitForText("Okay"));
  // The cover lets the list show through: nothing paints the whole window white under the alert.
  const platform::ui::Rect window{{0, 0}, {platform::ui::kDeviceWidth, platform::ui::kDeviceHeight}};
  bool opaqueCover = false;
  // Looks through what is drawn for a plain white fill of exactly the window's size. Fills with
  // another kind of paint, or covering less, do not count.
  for (const auto& command : host->displayList().commands)
    if (const auto* fill = std::get_if<platform::ui::draw::Fill>(&command))
      if (const auto* color = std::get_if<platform::ui::Color>(&fill->paint))
        opaqueCover = opaqueCover || (*color == platform::ui::colors::white && fill->shape.rect == window);
  EXPECT_FALSE(opaqueCover);
  ASSERT_TRUE(host->tapText("Okay"));
  settle();
  EXPECT_FALSE(showsText("Okay"));
}

TEST_F(TableScreensTest, TheLoadingPlaceholderHasEveryPartOfItsCards) {
  struct Case {
    bool isNotCompleted;
    // Thirteen placeholder parts in each active card and three in each completed one, so 39 and 9
    // in all.
    std::size_t placeholders;  // three cards
  } cases[] = {{true, 3 * 13}, {false, 3 * 3}};
  for (const auto& c : cases) {
    // The two cases get different ids, so the second is built as a new view and not taken for the
    // first one changed.
    show(AnyView(TableReservationShimmerView(c.isNotCompleted)).id(c.isNotCompleted ? "active" : "completed"));
    settle();
    EXPECT_EQ(host->findAllType("ShimmerView").size(), c.placeholders) << c.isNotCompleted;
  }
}

}  // namespace table_screens_test
}  // namespace yumbora
