/*
 * Drives the camera layer without hardware: pictures of QR codes go through an installed backend
 * into a capture session, and the strings read from them come back through a delegate. The
 * installed backend and the main run loop are shared by the whole process, so a test installs its
 * backend before asking for the default device, and the fixture puts both back afterwards. Results
 * are checked after the run loop has been turned, since frames and permission answers are
 * delivered on it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/PictureCameraBackend.h"
#include "platform/media/QRCodeReader.h"
#include "platform/media/ScriptedCameraBackend.h"
#include "tests/support/QRCodePictures.h"

namespace platform::media {
namespace camera_capture_test {

using yumbora::testing::qr_code_pictures::qrFrame;
using yumbora::testing::qr_code_pictures::writeQrPng;

// Puts the main run loop on a virtual clock bound to the test's thread, so runFor can pass whole
// frame intervals without waiting for them.
class CameraFixture : public ::testing::Test {
protected:
  CameraFixture() {
    foundation::RunLoop::main().bindToCurrentThread();
    foundation::RunLoop::main().useVirtualClock();
  }
  ~CameraFixture() override {
    // The backend goes first, then the loop is drained while the virtual clock still holds.
    // Switching the clock before draining would leave this test's queued work to run under the
    // next test's time.
    CameraBackend::install(nullptr);
    foundation::RunLoop::main().runUntilIdle();
    foundation::RunLoop::main().useSteadyClock();
  }

  // A session on the backend's first camera reading QR codes into `seen`.
  std::shared_ptr<CaptureSession> readingSession(std::vector<std::string>& seen) {
    auto session = std::make_shared<CaptureSession>();
    auto device = CaptureDevice::defaultDevice();
    // An ASSERT returns without a value and cannot be used in a function that returns a session,
    // so a missing device is recorded here and the next line guards the dereference.
    EXPECT_TRUE(device);
    if (device) session->setDevice(*device);
    auto output = std::make_shared<MetadataOutput>();
    // The delegate keeps a reference to `seen`, so the caller's vector has to outlive the session;
    // the tests declare it first for that reason.
    output->setDelegate([&seen](const std::vector<MachineReadableCode>& codes) {
      for (const auto& code : codes) seen.push_back(code.stringValue);
    });
    session->addOutput(output);
    return session;
  }
};

TEST(QRCodeReading, ReadsWhatARealEncoderWrote) {
  struct Case {
    std::string text;
    int scale;
    int side;
  };
  // Commas, spaces and non-ASCII letters would expose a reader that splits or re-encodes the text.
  // Comparing with a list of one also fails if the same code is reported twice.
  for (const Case& c : std::vector<Case>{{"R12,5", 6, 0},
                                         {"YB-SAFFRON,7", 3, 390},
                                         {"a text, with spaces, and commas", 4, 600},
                                         {"Ünïcode ☕", 5, 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readQRCodes(qrFrame(c.text, c.scale, c.side)), std::vector<std::string>{c.text});
  }
}

TEST(QRCodeReading, APictureWithoutACodeReadsNothing) {
  // The shared pointer owns the surface and releases it through cairo's own destroy call. Cairo
  // clears a new image surface, so the picture is uniformly transparent.
  auto blank = std::shared_ptr<cairo_surface_t>(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200),
                                                cairo_surface_destroy);
  EXPECT_TRUE(readQRCodes(CameraFrame(blank)).empty());
  // A frame without any surface must read as no codes too, not fail.
  EXPECT_TRUE(readQRCodes(CameraFrame()).empty());
}

TEST_F(CameraFixture, ThePictureCameraFilmsAFileAndItsCodeIsRead) {
  auto path = std::filesystem::temp_directory_path() / "camera-capture-test-table.png";
  ASSERT_TRUE(writeQrPng("R12,5", path));
  auto backend = std::make_shared<PictureCameraBackend>();
  CameraBackend::install(backend);
  std::vector<std::string> seen;
  auto session = readingSession(seen);
  // startRunning answers with the reason for a failure, so an empty optional means the session
  // started.
  ASSERT_FALSE(session->startRunning());
  foundation::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(seen.empty()) << "nothing is filmed before a picture is shown";

  ASSERT_TRUE(backend->show(path));
  // One turn until idle delivers a single frame. The next is due an interval later on the virtual
  // clock, which is why the list holds the code once.
  foundation::RunLoop::main().runUntilIdle();
  EXPECT_EQ(seen, std::vector<std::string>{"R12,5"});
  EXPECT_FALSE(session->latestFrame().isEmpty());

  // The camera keeps filming: the same code again in the next frame, until the session stops.
  foundation::RunLoop::main().runFor(PictureCameraBackend::kFrameInterval);
  EXPECT_EQ(seen.size(), 2u);
  session->stopRunning();
  // A stream that outlived the stop would film four more frames here and bring the count from 2 to
  // 6.
  foundation::RunLoop::main().runFor(PictureCameraBackend::kFrameInterval * 4);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_FALSE(backend->show(std::filesystem::temp_directory_path() / "camera-capture-test-missing.png"));
  std::filesystem::remove(path);
}

TEST_F(CameraFixture, SettingUpTwiceKeepsOneCameraAndOneReader) {
  auto backend = std::make_shared<ScriptedCameraBackend>();
  CameraBackend::install(backend);
  std::vector<std::string> seen;
  auto session = readingSession(seen);
  auto device = *CaptureDevice::defaultDevice();
  // The session already has this very device; setting it again is allowed, while an ID the backend
  // does not offer is refused.
  EXPECT_TRUE(session->canSetDevice(device));
  EXPECT_FALSE(session->canSetDevice(CameraDevice{.uniqueID = "other"}));
  ASSERT_FALSE(session->startRunning());
  // Starting a running session succeeds and changes nothing: the backend still counts one open,
  // and the frame below is read once instead of twice.
  ASSERT_FALSE(session->startRunning());
  EXPECT_EQ(backend->opens(), 1);
  backend->show(qrFrame("R3,1"));
  foundation::RunLoop::main().runUntilIdle();
  EXPECT_EQ(seen, std::vector<std::string>{"R3,1"});

  session->stopRunning();
  EXPECT_EQ(backend->runningStreams(), 0u);
  // The text differs from the first one, so a frame slipping through after the stop would add a
  // second entry.
  backend->show(qrFrame("R3,2"));
  foundation::RunLoop::main().runUntilIdle();
  EXPECT_EQ(seen.size(), 1u) << "a stopped camera films nothing";
  ASSERT_FALSE(session->startRunning());
  backend->show(qrFrame("R3,2"));
  foundation::RunLoop::main().runUntilIdle();
  EXPECT_EQ(seen.back(), "R3,2");
}

TEST_F(CameraFixture, PermissionAsTheScriptSaysAndAFailingCameraSaysWhy) {
  auto backend = std::make_shared<ScriptedCameraBackend>();
  CameraBackend::install(backend);
  struct Case {
    CameraAuthorizationStatus before;
    std::optional<bool> answer;
    bool granted;
    CameraAuthorizationStatus after;
  };
  using S = CameraAuthorizationStatus;
  // The scripted answer counts only while the status is notDetermined. The other rows script the
  // opposite of what is expected: denied with a yes stays refused, authorized with a no stays
  // granted.
  for (const Case& c : std::vector<Case>{{S::notDetermined, true, true, S::authorized},
                                         {S::notDetermined, false, false, S::denied},
                                         {S::denied, true, false, S::denied},
                                         {S::restricted, true, false, S::restricted},
                                         {S::authorized, false, true, S::authorized}}) {
    backend->setAuthorizationStatus(c.before);
    backend->setAnswerWhenAsked(c.answer);
    // Being optional, it tells "not answered yet" from "refused"; an answer that never came would
    // not compare equal to false below.
    std::optional<bool> granted;
    CaptureDevice::requestAccess([&granted](bool answer) { granted = answer; });
    EXPECT_FALSE(granted) << "the answer comes on the run loop";
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(granted, c.granted);
    EXPECT_EQ(CaptureDevice::authorizationStatus(), c.after);
  }

  // The last row left the status authorized, so the failure below comes from opening the camera
  // and not from a missing permission.
  backend->setOpenFailure("The camera is in use.");
  auto session = std::make_shared<CaptureSession>();
  session->setDevice(*CaptureDevice::defaultDevice());
  EXPECT_EQ(session->startRunning(), std::optional<std::string>("The camera is in use."));
  EXPECT_FALSE(session->isRunning());
}

TEST_F(CameraFixture, TheTorchOnlyWhereTheCameraHasOne) {
  auto backend = std::make_shared<ScriptedCameraBackend>();
  CameraBackend::install(backend);
  auto device = *CaptureDevice::defaultDevice();
  EXPECT_TRUE(backend->setTorch(device, true));
  EXPECT_TRUE(backend->isTorchOn());
  // A refused switch must report false and leave the torch as it was, here still on.
  backend->setTorchRefused(true);
  EXPECT_FALSE(backend->setTorch(device, false));
  EXPECT_TRUE(backend->isTorchOn());
  // This changes the local copy of the device alone. The refusal is lifted as well, so the missing
  // torch is the one reason left for the false below.
  device.hasTorch = false;
  backend->setTorchRefused(false);
  EXPECT_FALSE(backend->setTorch(device, false));
  CameraBackend::install(std::make_shared<PictureCameraBackend>());
  EXPECT_FALSE(CaptureDevice::defaultDevice()->hasTorch);
}

TEST_F(CameraFixture, AStillPictureIsTheNextFrame) {
  auto backend = std::make_shared<ScriptedCameraBackend>();
  CameraBackend::install(backend);
  auto session = std::make_shared<CaptureSession>();
  session->setDevice(*CaptureDevice::defaultDevice());
  ASSERT_FALSE(session->startRunning());
  std::vector<int> widths;
  // The request is made before any frame exists, and two frames are queued before the loop turns.
  // The photo takes the first, 300 wide, and is called back once, while latestFrame moves on to
  // the second, 400 wide.
  session->capturePhoto([&widths](const CameraFrame& frame) { widths.push_back(frame.width()); });
  backend->show(qrFrame("one", 4, 300));
  backend->show(qrFrame("two", 4, 400));
  foundation::RunLoop::main().runUntilIdle();
  EXPECT_EQ(widths, std::vector<int>{300});
  EXPECT_EQ(session->latestFrame().width(), 400);
  EXPECT_EQ(session->latestFrame().image().size.width, 400);
}

}  // namespace camera_capture_test
}  // namespace platform::media
