/*
 * Follows the image picker from its appearance to the delegate call, over a scripted backend, a
 * picture file and the camera layer, and checks the cropping behind the edited picture. A test
 * installs its backends, shows a picker and turns the main run loop until the recording delegate
 * has counted a finish or a cancel. The installed backends and the run loop are shared by the
 * whole process, so the fixtures are layered: each one adds its own setup to the one beneath, and
 * the destructors undo it from the top down.
 */
#include "platform/media/ImagePickerController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/FileImagePickerBackend.h"
#include "platform/media/ImageCropping.h"
#include "platform/media/ImageEncoding.h"
#include "platform/media/PickerCamera.h"
#include "platform/media/PictureCameraBackend.h"
#include "platform/media/ScriptedCameraBackend.h"
#include "platform/media/ScriptedImagePickerBackend.h"
#include "platform/ui/render/ImageData.h"
#include "tests/platform/media/PickerTestImages.h"
#include "tests/support/CallCost.h"
#include "tests/support/GrowingFile.h"

namespace platform::media {
namespace image_picker_controller_test {

using testing::halvesPicture;
using testing::pixel;
using testing::Rgb;
using ui::Rect;
using ui::uikit::Image;

// The test pictures are red on the left and blue on the right, so one sampled pixel tells which
// half a crop has kept.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// Records how the person left the picker.
struct RecordingDelegate : ImagePickerControllerDelegate {
  void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController&,
                                                          const ImagePickerMediaInfo& media) override {
    // Takes a copy, because the tests look at the info after the picker has been left and the
    // reference belongs to the call.
    info = media;
    ++finishes;
  }
  void imagePickerControllerDidCancel(ImagePickerController&) override { ++cancels; }
  // Stays empty when the picker is cancelled, so tests check it before dereferencing.
  std::optional<ImagePickerMediaInfo> info;
  // Counted rather than flagged, so that a picker reporting twice is noticed.
  int finishes = 0;
  int cancels = 0;
};

// Finds a typed entry of the picker's info. The result is null both when the key is absent and
// when the value has another type, since any_cast on a pointer does not throw. It points into the
// map and lasts only as long as `info` does.
template <class T>
const T* entry(const ImagePickerMediaInfo& info, ImagePickerInfoKey key) {
  auto found = info.find(key);
  return found == info.end() ? nullptr : std::any_cast<T>(&found->second);
}

// Base of the picker tests. It leaves the run loop's clock alone, and fixtures that need virtual
// time switch it themselves.
class PickerFixture : public ::testing::Test {
protected:
  PickerFixture() { foundation::RunLoop::main().bindToCurrentThread(); }
  ~PickerFixture() override { ImagePickerBackend::install(nullptr); }

  // The file pickers read off the main queue: their answer comes once the read is done.
  bool waitUntilLeft() {
    // Either outcome ends the wait, so a test that expects a pick but gets a cancel goes on to
    // fail on its counts.
    return foundation::RunLoop::main().runUntil([&] { return delegate.finishes + delegate.cancels > 0; });
  }

  // Configures a picker and takes it through the appearance calls a screen would make. Source,
  // editing and delegate are set first because the backend is asked once the picker appears. The
  // loop is then drained, so an answer that needs no background work has arrived on return; a file
  // read may still be under way, which is what waitUntilLeft is for.
  std::shared_ptr<ImagePickerController> show(ImagePickerSourceType source, bool editing) {
    auto picker = std::make_shared<ImagePickerController>();
    picker->setSourceType(source);
    picker->setAllowsEditing(editing);
    picker->setDelegate(&delegate);
    picker->beginAppearanceTransition(true, false);
    picker->endAppearanceTransition();
    foundation::RunLoop::main().runUntilIdle();
    return picker;
  }

  // Pickers get a plain pointer to this. As a fixture member it outlives the pickers held by the
  // test bodies.
  RecordingDelegate delegate;
};

TEST(ImageCropping, KeepsThePixelsInsideTheCropAndRefusesWhatItCannotCrop) {
  const Image picture = halvesPicture(40, 20);
  // Columns 20 to 39 of a picture 40 wide are its blue half, so both opposite corners of the crop
  // must be blue.
  auto right = croppedImage(picture, Rect{{20, 0}, {20, 20}});
  ASSERT_TRUE(right.has_value());
  EXPECT_EQ(right->size, (ui::Size{20, 20}));
  EXPECT_EQ(pixel(*right, 0, 0), kBlue);
  EXPECT_EQ(pixel(*right, 19, 19), kBlue);

  // The crop spans x from -10 to 10 and y from -10 to 90. Cut to the 40 by 20 picture, that leaves
  // x 0 to 10 and y 0 to 20, a red piece of 10 by 20.
  auto clamped = croppedImage(picture, Rect{{-10, -10}, {20, 100}});
  ASSERT_TRUE(clamped.has_value());
  EXPECT_EQ(clamped->size, (ui::Size{10, 20}));
  EXPECT_EQ(pixel(*clamped, 5, 5), kRed);

  EXPECT_FALSE(croppedImage(picture, Rect{{50, 0}, {10, 10}}).has_value()) << "outside the picture";
  EXPECT_FALSE(croppedImage(Image::named("ic_close"), Rect{{0, 0}, {5, 5}}).has_value()) << "not decoded bytes";
  EXPECT_FALSE(
      croppedImage(Image::fromBytes(std::make_shared<std::vector<std::uint8_t>>(3, 7), {3, 3}), Rect{{0, 0}, {1, 1}})
          .has_value())
      << "bytes that are no picture";
  // The shorter side gives the square and the rest is split evenly: (40 - 20) / 2 = 10 from the
  // left, and for the tall picture (50 - 20) / 2 = 15 from the top.
  EXPECT_EQ(centredSquare({40, 20}), (Rect{{10, 0}, {20, 20}}));
  EXPECT_EQ(centredSquare({20, 50}), (Rect{{0, 15}, {20, 20}}));
}

TEST_F(PickerFixture, ScriptedPickReportsTheOriginalTheCropAndTheEditedPicture) {
  auto backend = std::make_shared<ScriptedImagePickerBackend>();
  ImagePickerBackend::install(backend);
  auto picker = show(ImagePickerSourceType::photoLibrary, true);
  ASSERT_EQ(backend->shownPicker(), picker);
  const Image picture = halvesPicture(40, 20);
  // The crop is the left half, so the edited picture has to be red throughout, while the original
  // is reported uncropped.
  ASSERT_TRUE(backend->pick(picture, Rect{{0, 0}, {20, 20}}));
  ASSERT_TRUE(delegate.info.has_value());
  EXPECT_EQ(*entry<Image>(*delegate.info, ImagePickerInfoKey::originalImage), picture);
  EXPECT_EQ(*entry<Rect>(*delegate.info, ImagePickerInfoKey::cropRect), (Rect{{0, 0}, {20, 20}}));
  const Image* edited = entry<Image>(*delegate.info, ImagePickerInfoKey::editedImage);
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(pixel(*edited, 10, 10), kRed);
  EXPECT_EQ(backend->shownPicker(), nullptr) << "the person has left the picker";
  // The backend lets go of its picker with the first pick, so a later one returns false and the
  // delegate is not called again.
  EXPECT_FALSE(backend->pick(picture)) << "a second pick has no picker";
  EXPECT_EQ(delegate.finishes, 1);
}

TEST_F(PickerFixture, WithoutEditingOnlyTheOriginalIsReported) {
  auto backend = std::make_shared<ScriptedImagePickerBackend>();
  ImagePickerBackend::install(backend);
  auto picker = show(ImagePickerSourceType::savedPhotosAlbum, false);
  // A crop is passed although editing is off. It has to be dropped: the info holds one entry, with
  // neither a crop nor an edited picture.
  ASSERT_TRUE(backend->pick(halvesPicture(8, 8), Rect{{0, 0}, {4, 4}}));
  ASSERT_TRUE(delegate.info.has_value());
  EXPECT_EQ(delegate.info->size(), 1u);
  EXPECT_NE(entry<Image>(*delegate.info, ImagePickerInfoKey::originalImage), nullptr);
}

TEST_F(PickerFixture, UnavailableSourceReportsACancelOnceShown) {
  auto backend = std::make_shared<ScriptedImagePickerBackend>();
  backend->setAvailable(ImagePickerSourceType::camera, false);
  ImagePickerBackend::install(backend);
  EXPECT_FALSE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));
  // show already turns the loop, so the cancel has been delivered by the time it returns.
  auto picker = show(ImagePickerSourceType::camera, true);
  EXPECT_EQ(delegate.cancels, 1);
  EXPECT_EQ(backend->shownPicker(), nullptr) << "the backend never saw it";
  EXPECT_TRUE(picker->isFinished());
}

// Writes a byte picture's bytes as a file.
void writePicture(const std::filesystem::path& path, const Image& picture) {
  std::ofstream out(path, std::ios::binary);
  // The picture must carry encoded bytes, as those from halvesPicture do; they are written as they
  // are, without encoding them again.
  out.write(reinterpret_cast<const char*>(picture.source.bytes->data()),
            static_cast<std::streamsize>(picture.source.bytes->size()));
}

// The machine's picker over a picture file; the machine has no camera until a test installs one.
class FilePicker : public PickerFixture {
protected:
  FilePicker() {
    auto cameraless = std::make_shared<ScriptedCameraBackend>();
    // An empty device list makes this a machine without a camera, whatever hardware the test runs
    // on.
    cameraless->setDevices({});
    CameraBackend::install(cameraless);
    // The fixture's own address goes into the name, which keeps the files of fixtures alive
    // together in one process apart.
    path = std::filesystem::temp_directory_path() /
           ("yumbora-picker-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".png");
    writePicture(path, halvesPicture(60, 20));
  }
  ~FilePicker() override {
    CameraBackend::install(nullptr);
    // Removing a file that is already gone is no error, which the case that deletes it beforehand
    // depends on.
    std::filesystem::remove(path);
  }
  std::filesystem::path path;
};

TEST_F(FilePicker, PicksTheConfiguredFileEditedToItsCentredSquare) {
  ImagePickerBackend::install(std::make_shared<FileImagePickerBackend>(path));
  auto picker = show(ImagePickerSourceType::photoLibrary, true);
  ASSERT_TRUE(waitUntilLeft());
  ASSERT_EQ(delegate.finishes, 1);
  // The square of a 60 by 20 picture starts at (60 - 20) / 2 = 20. The colours meet at x = 30,
  // which is 10 inside the crop, so x = 2 is red and x = 17 is blue.
  EXPECT_EQ(*entry<Rect>(*delegate.info, ImagePickerInfoKey::cropRect), (Rect{{20, 0}, {20, 20}}));
  const Image* edited = entry<Image>(*delegate.info, ImagePickerInfoKey::editedImage);
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->size, (ui::Size{20, 20}));
  EXPECT_EQ(pixel(*edited, 2, 10), kRed);
  EXPECT_EQ(pixel(*edited, 17, 10), kBlue);
  EXPECT_EQ(entry<Image>(*delegate.info, ImagePickerInfoKey::originalImage)->size, (ui::Size{60, 20}));
}

// Describes one way to have nothing to pick; the two flags say what becomes of the fixture's good
// file before the picker is shown.
struct CancelCase {
  const char* name;
  ImagePickerSourceType source;
  bool fileExists;
  bool fileIsPicture;
};

class FilePickerCancels : public FilePicker, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(FilePickerCancels, WhenThereIsNothingToPick) {
  const CancelCase& c = GetParam();
  // The order matters if both flags are false, since the second step would create the file again.
  // No row of the table combines them.
  if (!c.fileExists) std::filesystem::remove(path);
  if (!c.fileIsPicture) std::ofstream(path) << "not a picture";
  ImagePickerBackend::install(std::make_shared<FileImagePickerBackend>(path));
  auto picker = show(c.source, true);
  ASSERT_TRUE(waitUntilLeft());
  EXPECT_EQ(delegate.cancels, 1);
  EXPECT_EQ(delegate.finishes, 0);
}

// A library picture that grows while it is read: the picker reads it off the main queue and never past the cap,
// then cancels. It was read on the main queue to its end, however far the file grew.
TEST_F(FilePicker, APictureThatGrowsWhileItIsReadIsRefusedWithinItsCapOffTheMainQueue) {
  // The first half of a picture and 8 MB of what a copy under way has not yet written: whenever the read stops,
  // it holds no whole picture, and reading what is there gives the writer time to keep ahead of the reader.
  const auto whole = halvesPicture(60, 20);
  // Refers to bytes owned by `whole`, which has to stay alive until the first half has been
  // copied.
  const auto& picture = *whole.source.bytes;
  std::string start(picture.begin(), picture.begin() + picture.size() / 2);
  start.resize(8u << 20, '\0');
  // Lies above the 80 MB allowed for peak growth below, so holding the fully grown file in memory
  // would break that limit.
  constexpr std::uintmax_t kGrowsTo = 96u << 20;
  yumbora::testing::GrowingFile growing(path.string() + ".growing.png", start, kGrowsTo);
  ImagePickerBackend::install(std::make_shared<FileImagePickerBackend>(growing.path()));
  bool answeredAtOnce = false;
  std::shared_ptr<ImagePickerController> picker;
  // The wait belongs inside the measurement: the file is read after show returns, and its memory
  // would otherwise not count towards the peak.
  const auto cost = yumbora::testing::measureCall([&] {
    picker = show(ImagePickerSourceType::photoLibrary, true);
    // Taken right after show has drained the loop. A read on the main queue would have delivered
    // its answer by now.
    answeredAtOnce = delegate.cancels + delegate.finishes == 0;
    // Inside the lambda a failed ASSERT leaves only the lambda, so the checks after the
    // measurement still run.
    ASSERT_TRUE(waitUntilLeft());
  });
  EXPECT_TRUE(answeredAtOnce) << "the read held the main queue";
  EXPECT_EQ(delegate.cancels, 1);
  EXPECT_EQ(delegate.finishes, 0) << "a picture past its cap was picked";
  EXPECT_LT(cost.peakGrowthBytes, 80 << 20) << "more than the cap was held: " << cost.text();
  std::cout << "[ cost ] a picture growing while it is read: " << cost.text() << ", the file grew by "
            << growing.grownBy() / (1024 * 1024) << " MB" << std::endl;
}

// Each row breaks one thing. The camera row keeps a good file, so its cancel also shows that the
// picker does not fall back on the library picture.
INSTANTIATE_TEST_SUITE_P(
    Sources, FilePickerCancels,
    ::testing::Values(CancelCase{"NoCameraOnThisMachine", ImagePickerSourceType::camera, true, true},
                      CancelCase{"MissingFile", ImagePickerSourceType::photoLibrary, false, true},
                      CancelCase{"FileIsNoPicture", ImagePickerSourceType::photoLibrary, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The machine picker's camera source takes its picture from the camera layer, on the run loop's virtual clock.
class PickerCameraSource : public FilePicker {
protected:
  // Virtual time lets the tests reach the camera's first-frame deadline without waiting for it.
  PickerCameraSource() { foundation::RunLoop::main().useVirtualClock(); }
  ~PickerCameraSource() override {
    // Both backends are taken out before the loop is drained, and it is drained before the clock
    // changes. The base destructors do not turn the loop, so work left here would reach the next
    // test.
    ImagePickerBackend::install(nullptr);
    CameraBackend::install(nullptr);
    foundation::RunLoop::main().runUntilIdle();
    foundation::RunLoop::main().useSteadyClock();
  }
  void useMachinePicker() { ImagePickerBackend::install(std::make_shared<FileImagePickerBackend>(path)); }
};

TEST_F(PickerCameraSource, TakesThePictureTheCameraFilmsAndThatPictureEncodes) {
  auto camera = std::make_shared<PictureCameraBackend>();
  // The library's file is the other half of the picture, so a pick from it would show.
  std::filesystem::path filmed = path;
  filmed += ".filmed.png";
  writePicture(filmed, halvesPicture(20, 60));
  ASSERT_TRUE(camera->show(filmed));
  // The backend has taken in the picture by the time show returns, so the file can go before the
  // camera is even installed.
  std::filesystem::remove(filmed);
  CameraBackend::install(camera);
  useMachinePicker();
  ASSERT_TRUE(ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType::camera));

  auto picker = show(ImagePickerSourceType::camera, true);
  foundation::RunLoop::main().runUntilIdle();
  ASSERT_EQ(delegate.finishes, 1);
  // This crop moves down instead of across: (60 - 20) / 2 = 20 from the top of the filmed 20 by 60
  // picture. The library's 60 by 20 file would have given an x of 20.
  EXPECT_EQ(*entry<Rect>(*delegate.info, ImagePickerInfoKey::cropRect), (Rect{{0, 20}, {20, 20}}));
  const Image* edited = entry<Image>(*delegate.info, ImagePickerInfoKey::editedImage);
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(pixel(*edited, 2, 10), kRed);
  EXPECT_EQ(pixel(*edited, 17, 10), kBlue);

  // The camera's own picture carries pixels, not file bytes; the encoders take it all the same.
  const Image* original = entry<Image>(*delegate.info, ImagePickerInfoKey::originalImage);
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(original->size, (ui::Size{20, 60}));
  // JPEG is lossy, so only the size is compared after decoding; the exact colours are left to the
  // PNG below.
  auto jpeg = jpegData(*original, 0.1);
  ASSERT_TRUE(jpeg.has_value());
  auto decoded = ui::ImageData::decode(*jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), (ui::Size{20, 60}));
  auto png = pngData(*original);
  ASSERT_TRUE(png.has_value());
  const Image reread = Image::fromBytes(std::make_shared<std::vector<std::uint8_t>>(*png), {20, 60});
  // The colours meet at x = 10 in a picture 20 wide, and 3 and 16 lie on either side.
  EXPECT_EQ(pixel(reread, 3, 30), kRed);
  EXPECT_EQ(pixel(reread, 16, 30), kBlue);
}

// All fields but the last set up the scripted camera; `picks` is the expected outcome, a finish if
// true and a cancel if false.
struct CameraCase {
  const char* name;
  CameraAuthorizationStatus status;
  std::optional<bool> answerWhenAsked;
  bool opens;
  bool films;
  bool picks;
};

class PickerCameraCases : public PickerCameraSource, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(PickerCameraCases, PickOnlyWhatAnAllowedCameraFilmsAndLeaveNoCameraRunning) {
  const CameraCase& c = GetParam();
  auto camera = std::make_shared<ScriptedCameraBackend>();
  camera->setAuthorizationStatus(c.status);
  camera->setAnswerWhenAsked(c.answerWhenAsked);
  if (!c.opens) camera->setOpenFailure("The camera is busy.");
  CameraBackend::install(camera);
  useMachinePicker();
  auto picker = show(ImagePickerSourceType::camera, true);
  auto frame = cameraFrameFromFile(path);
  ASSERT_TRUE(frame);
  if (c.films) camera->show(*frame);
  foundation::RunLoop::main().runUntilIdle();
  // Passes the whole deadline in each row. FilmsNothing gets its cancel from it, and in the rows
  // that pick it shows that the deadline adds no late cancel to the finish.
  foundation::RunLoop::main().runFor(PickerCamera::kFirstFrameDeadline);
  EXPECT_EQ(delegate.finishes, c.picks ? 1 : 0);
  EXPECT_EQ(delegate.cancels, c.picks ? 0 : 1);
  // Holds for picks and cancels alike, so a picker that gives up must stop its camera too.
  EXPECT_EQ(camera->runningStreams(), 0u);
  // The counts above do not stop the test when they fail, so the info may still be empty here.
  if (c.picks && delegate.info)
    EXPECT_EQ(entry<Image>(*delegate.info, ImagePickerInfoKey::originalImage)->size, (ui::Size{60, 20}));
}

using Status = CameraAuthorizationStatus;
// Denied and Restricted script a yes that must not help, as nobody is asked again. WillNotOpen and
// FilmsNothing have permission, so their cancels come from the camera itself.
INSTANTIATE_TEST_SUITE_P(Permissions, PickerCameraCases,
                         ::testing::Values(CameraCase{"Allowed", Status::authorized, true, true, true, true},
                                           CameraCase{"AskedAndAllowed", Status::notDetermined, true, true, true, true},
                                           CameraCase{"AskedAndRefused", Status::notDetermined, false, true, true,
                                                      false},
                                           CameraCase{"Denied", Status::denied, true, true, true, false},
                                           CameraCase{"Restricted", Status::restricted, true, true, true, false},
                                           CameraCase{"WillNotOpen", Status::authorized, true, false, true, false},
                                           CameraCase{"FilmsNothing", Status::authorized, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickerFixture, WithoutADelegateACancelClosesThePickerItself) {
  auto backend = std::make_shared<ScriptedImagePickerBackend>();
  ImagePickerBackend::install(backend);
  int closed = 0;
  // Built by hand because show would set the delegate, and this test is about having none.
  auto picker = std::make_shared<ImagePickerController>();
  picker->setEnclosingDismiss(ui::DismissAction{[&closed] { ++closed; }});
  picker->beginAppearanceTransition(true, false);
  picker->endAppearanceTransition();
  // The loop is not turned between the cancel and the check, so the dismissal has to happen within
  // the cancel itself, exactly once.
  ASSERT_TRUE(backend->cancel());
  EXPECT_EQ(closed, 1);
}

}  // namespace image_picker_controller_test
}  // namespace platform::media
