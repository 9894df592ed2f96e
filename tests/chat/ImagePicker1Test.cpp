// The chats' attachment picker on a real presenting screen: its sheet, the image picker and the PDF picker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "chat/ImagePicker1.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/ScriptedImagePickerBackend.h"
#include "platform/ui/host/TestHost.h"
#include "platform/ui/presentation/ControllerWindow.h"
#include "platform/ui/uikit/AlertController.h"
#include "platform/ui/uikit/Application.h"
#include "tests/support/PickedPicture.h"
#include "tests/support/ScreenBridge.h"

namespace yumbora::testing {
namespace image_picker1_test {

using platform::media::DocumentPickerController;
using platform::media::ImagePickerInfoKey;
using platform::media::ImagePickerSourceType;
using platform::ui::uikit::AlertController;
using platform::ui::uikit::Application;
using platform::ui::uikit::Image;

// One call to the delegate, with the picture reduced to whether there was one. The defaulted
// comparison lets a test check the whole list of calls at once, file bytes included.
struct Told {
  bool image = false;
  std::optional<std::vector<std::uint8_t>> file;
  bool operator==(const Told&) const = default;
};

// Keeps the calls in order, so an empty list shows that nothing was told and a repeated call shows
// up as an extra entry.
struct RecordingDelegate final : ImagePickerDelegate {
  std::vector<Told> told;
  void didSelect(std::optional<Image> image, std::optional<std::vector<std::uint8_t>> fileData) override {
    told.push_back({image.has_value(), std::move(fileData)});
  }
};

// Puts a real controller on the host for pickers to present from, with scripted camera and library
// answers. Tests read the result in two places: the controller on top, and what the delegate was
// told.
struct ImagePicker1Test : ::testing::Test {
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    platform::media::ImagePickerBackend::install(pickers);
    // Showing the root is what fills `screen`, through the pointer given to the bridge, so no
    // picker can be built before this point.
    host.show(controllers.root(platform::ui::AnyView(ScreenBridge(&screen))));
    ASSERT_NE(screen, nullptr);
    host.settle();
    // Taken before anything is presented, so finding this controller on top again later means that
    // the sheet and the pickers have closed.
    shownScreen = Application::topViewController();
    std::random_device random;
    // The random number keeps tests that run at the same time from sharing a folder, which
    // TearDown of one would delete under the other.
    folder = std::filesystem::temp_directory_path() / ("yumbora-picker1-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The installed backends outlive the fixture, so they are taken out here or the next test
    // would start with them. The loop is then drained while the host and the delegate still exist,
    // and the files go last.
    platform::media::ImagePickerBackend::install(nullptr);
    platform::media::DocumentPickerBackend::install(nullptr);
    platform::foundation::RunLoop::main().runUntilIdle();
    std::filesystem::remove_all(folder);
    std::filesystem::remove_all(DocumentPickerController::importFolder());
  }
  // Settles first, so a sheet that was just presented is found. Null means that something other
  // than an alert sheet is on top.
  AlertController* sheet() {
    host.settle();
    return dynamic_cast<AlertController*>(Application::topViewController());
  }
  std::vector<std::string> sheetTitles() {
    std::vector<std::string> titles;
    if (auto* shown = sheet())
      for (const auto& action : shown->actions()) titles.push_back(action.title);
    return titles;
  }
  // Chooses `title` on the sheet `picker` shows.
  void choose(ImagePicker1& picker, const std::string& title) {
    // A failed ASSERT leaves this helper but not the test that called it, which is why callers
    // wrap it in ASSERT_NO_FATAL_FAILURE.
    picker.present();
    auto* shown = sheet();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->chooseAction(title)) << title;
    host.settle();
  }
  std::filesystem::path file(const std::string& name, const std::string& contents) {
    const auto path = folder / name;
    // The unnamed stream closes at the end of this statement, so the contents are on disk before
    // the path is handed out.
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }

  std::shared_ptr<platform::media::ScriptedImagePickerBackend> pickers =
      std::make_shared<platform::media::ScriptedImagePickerBackend>();
  platform::ui::ControllerWindow controllers;
  // Declared after the window whose root it shows, so it is destroyed before that window.
  platform::ui::TestHost host;
  std::shared_ptr<platform::ui::uikit::ViewController> screen;
  // The controller on top while nothing is presented.
  platform::ui::uikit::ViewController* shownScreen = nullptr;
  std::filesystem::path folder;
  RecordingDelegate delegate;
};

// Compares whole title lists, so the order of the choices counts as well as their presence. With
// removal allowed and neither upload, camera nor library, just "Remove photo" and "Cancel" remain.
TEST_F(ImagePicker1Test, TheSheetOffersWhatTheFlagsAndTheMachineHave) {
  struct Case {
    bool canRemovePhoto, canUploadFile, camera, library;
    std::vector<std::string> titles;
  };
  const std::vector<Case> cases{
      {true, true, true, true, {"Remove photo", "Take photo", "Upload File", "Photo library", "Cancel"}},
      {false, false, false, true, {"Photo library", "Cancel"}},
      {false, false, true, true, {"Take photo", "Photo library", "Cancel"}},
      {true, false, false, false, {"Remove photo", "Cancel"}},
      {false, true, false, true, {"Upload File", "Photo library", "Cancel"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.canRemovePhoto << c.canUploadFile << c.camera << c.library);
    // Set before the picker is built, so the case holds whether the sources are looked up on
    // construction or on presenting.
    pickers->setAvailable(ImagePickerSourceType::camera, c.camera);
    pickers->setAvailable(ImagePickerSourceType::photoLibrary, c.library);
    ImagePicker1 picker(screen, delegate.pickerDelegateReference(), c.canUploadFile, c.canRemovePhoto);
    EXPECT_TRUE(picker.pickerController()->allowsEditing());
    picker.present();
    EXPECT_EQ(sheetTitles(), c.titles);
    // Closes the sheet, so the next case presents from the bare screen and not from under this
    // one.
    ASSERT_TRUE(sheet()->chooseAction("Cancel"));
    host.settle();
  }
  EXPECT_TRUE(delegate.told.empty()) << "Cancel tells nothing";
}

// A library pick hands back the edited picture; one without an edited picture, and "Remove photo", hand back
// neither; a cancelled pick tells nothing. Each pick closes the picker.
TEST_F(ImagePicker1Test, PicturesAndRemovalReachTheDelegate) {
  ImagePicker1 picker(screen, delegate.pickerDelegateReference(), false, true);
  ASSERT_NO_FATAL_FAILURE(choose(picker, "Photo library"));
  ASSERT_TRUE(pickers->pick(pickedPicture()));
  host.settle();
  EXPECT_EQ(Application::topViewController(), shownScreen) << "the picker closed";
  ASSERT_NO_FATAL_FAILURE(choose(picker, "Photo library"));
  // Passes the original picture without an edited one. The delegate is still told, but with no
  // picture: the original is not used in its place.
  ASSERT_TRUE(pickers->finish({{ImagePickerInfoKey::originalImage, pickedPicture()}}));
  host.settle();
  ASSERT_NO_FATAL_FAILURE(choose(picker, "Photo library"));
  ASSERT_TRUE(pickers->cancel());
  host.settle();
  ASSERT_NO_FATAL_FAILURE(choose(picker, "Remove photo"));
  // Four choices leave three entries: the edited picture, the pick without one, and the removal.
  // The cancelled pick adds none.
  EXPECT_EQ(delegate.told, (std::vector<Told>{{true, std::nullopt}, {false, std::nullopt}, {false, std::nullopt}}));
  EXPECT_EQ(Application::topViewController(), shownScreen);
}

// "Upload File" opens a PDF picker: a PDF's contents come back as file data; another kind of file, a file over the
// cap, or a cancel tell nothing.
TEST_F(ImagePicker1Test, UploadFileHandsBackAPdfsContents) {
  const std::string pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n%%EOF\n";
  auto oversized = folder / "huge.pdf";
  std::ofstream(oversized).put('%');
  // Starting from a one-byte file, this stretches it to one byte over the cap, the smallest size
  // that must be refused, without writing the contents out.
  std::filesystem::resize_file(oversized, ImagePicker1::kMaxFileBytes + 1);
  struct Case {
    const char* name;
    std::optional<std::filesystem::path> chosen;
    std::vector<Told> told;
  };
  // The capital letters in "receipt.PDF" check that the extension is matched whatever its case.
  const std::vector<Case> cases{
      {"a PDF", file("receipt.PDF", pdf), {{false, std::vector<std::uint8_t>(pdf.begin(), pdf.end())}}},
      {"a picture", file("photo.png", "not a pdf"), {}},
      {"a PDF over the cap", oversized, {}},
      {"no choice", std::nullopt, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The backend carries the file it will answer with, so a new one goes in for each case;
    // nullopt stands for closing without a choice.
    platform::media::DocumentPickerBackend::install(
        std::make_shared<platform::media::FileDocumentPickerBackend>(c.chosen));
    delegate.told.clear();
    ImagePicker1 picker(screen, delegate.pickerDelegateReference(), true, false);
    ASSERT_NO_FATAL_FAILURE(choose(picker, "Upload File"));
    auto* documents = dynamic_cast<DocumentPickerController*>(Application::topViewController());
    // The document picker is examined if it is still on top once choose() has settled. What the
    // delegate was told and which controller is left are checked either way.
    if (documents) {
      EXPECT_EQ(documents->documentTypes(), std::vector<std::string>{platform::media::kDocumentTypePDF});
      platform::foundation::RunLoop::main().runUntilIdle();
      host.settle();
    }
    EXPECT_EQ(delegate.told, c.told);
    EXPECT_EQ(Application::topViewController(), shownScreen) << "the document picker closed";
  }
}

// With the presenting screen gone nothing is presented; with the delegate gone nothing is told.
TEST_F(ImagePicker1Test, NeitherTheScreenNorTheDelegateIsKeptAlive) {
  std::shared_ptr<platform::ui::uikit::ViewController> gone = std::make_shared<platform::ui::uikit::ViewController>();
  ImagePicker1 orphan(gone, delegate.pickerDelegateReference(), false, true);
  // This gives up the test's own reference, so from here only one held by the picker could keep
  // the controller alive.
  gone.reset();
  orphan.present();
  EXPECT_EQ(sheet(), nullptr);

  auto shortLived = std::make_unique<RecordingDelegate>();
  ImagePicker1 picker(screen, shortLived->pickerDelegateReference(), false, true);
  picker.present();
  ASSERT_NE(sheet(), nullptr);
  // The delegate goes while the sheet is already up, so the picker has to notice at the moment of
  // the choice and not when it presents.
  shortLived.reset();
  ASSERT_TRUE(sheet()->chooseAction("Remove photo"));
  host.settle();
  EXPECT_EQ(Application::topViewController(), shownScreen);
}

}  // namespace image_picker1_test
}  // namespace yumbora::testing
