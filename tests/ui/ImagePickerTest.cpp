/*
 * Drives the image picker from a button tap to its end, with a scripted backend standing in for
 * the platform's picker. The fixture installs the backend, shows a screen that presents the picker
 * in a sheet, and then ends the picker through the backend by finishing or cancelling. Afterwards
 * the tests read the screen's photo and check that the sheet has gone. The screen must be open
 * before the backend is told to finish, and the host has to settle before the outcome is checked.
 */
#include "ui/ImagePicker.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/ScriptedImagePickerBackend.h"
#include "platform/ui/presentation/PresentationRoot.h"
#include "platform/ui/presentation/Presenting.h"
#include "tests/ui/UiTestSupport.h"

namespace yumbora {
namespace image_picker_test {

using namespace platform::ui;
namespace media = platform::media;
using uikit::Image;

// Gives the image a name that a test can read back through source.name, to tell which of several
// pictures reached the binding.
Image picture(const std::string& name, Size size) {
  Image image = Image::named(name);
  image.size = size;
  return image;
}

// The profile screen's use: the photo in the screen's state, the picker in a sheet while its flag is up.
struct PhotoScreen : View<PhotoScreen> {
  PhotoScreen(std::optional<Image> start, media::ImagePickerSourceType source)
      : photo(std::move(start)), source(source) {}
  // Copies of a State share one value. The window shows a copy of this screen, yet the tests can
  // read the picked image through the instance they hold.
  State<std::optional<Image>> photo;
  State<bool> showPicker{false};
  media::ImagePickerSourceType source;
  AnyView body() const {
    // The text repeats the flag so that closed() can see it from outside. The closures capture
    // copies of the states and not the screen itself, so they do not depend on this instance
    // staying alive.
    return sheet(VStack({Button("Choose photo", [s = showPicker] { s.set(true); }),
                         Text(showPicker.get() ? "picker flag on" : "picker flag off")}),
                 showPicker.binding(),
                 [photo = photo, source = source] { return AnyView(ImagePicker(photo.binding(), source)); });
  }
};

class ImagePickerSheet : public ::testing::Test {
protected:
  // The backend is installed process-wide, so it has to be in place before a screen presents the
  // picker.
  ImagePickerSheet() : backend(std::make_shared<media::ScriptedImagePickerBackend>()) {
    media::ImagePickerBackend::install(backend);
  }
  // Clears the process-wide slot, so that this test's backend does not stay installed for the
  // tests that follow.
  ~ImagePickerSheet() override { media::ImagePickerBackend::install(nullptr); }

  // Brings up the picker with the given starting photo. The assertions in here leave just this
  // helper when they fail, not the test that called it.
  void open(std::optional<Image> start, media::ImagePickerSourceType source = media::ImagePickerSourceType::camera) {
    // Showing a different view first makes the next screen count as new. Without it a second
    // open() in the same test could keep the view state of the first.
    w.show(Text("fresh identity"));
    screen = std::make_shared<PhotoScreen>(std::move(start), source);
    w.show(PresentationRoot(AnyView(*screen)));
    ASSERT_TRUE(w.host.tapText("Choose photo"));
    ASSERT_NE(backend->shownPicker(), nullptr);
  }
  // Needs both signs: the presentation has left the tree, and the screen's own flag is down. With
  // the flag still up the sheet would be due to appear again.
  bool closed() const {
    return w.host.findType("Presentation") == nullptr && w.host.findText("picker flag off") != nullptr;
  }

  testing_support::Window w;
  std::shared_ptr<media::ScriptedImagePickerBackend> backend;
  std::shared_ptr<PhotoScreen> screen;
};

TEST_F(ImagePickerSheet, MakesAnEditingPickerForTheSourceWithTheCoordinatorAsDelegate) {
  open(std::nullopt, media::ImagePickerSourceType::savedPhotosAlbum);
  auto picker = backend->shownPicker();
  EXPECT_EQ(picker->sourceType(), media::ImagePickerSourceType::savedPhotosAlbum);
  EXPECT_TRUE(picker->allowsEditing());
  EXPECT_NE(dynamic_cast<ImagePicker::Coordinator*>(picker->delegate()), nullptr);
}

TEST_F(ImagePickerSheet, PickedEditedImageGoesIntoTheBinding) {
  open(std::nullopt);
  // Both pictures are supplied, so the test shows which one is preferred and not merely that one
  // arrives.
  ASSERT_TRUE(backend->finish({{media::ImagePickerInfoKey::originalImage, picture("original", {40, 20})},
                               {media::ImagePickerInfoKey::editedImage, picture("edited", {20, 20})}}));
  w.host.settle();
  ASSERT_TRUE(screen->photo.get().has_value());
  EXPECT_EQ(screen->photo.get()->source.name, "edited") << "the cropped picture, not the original";
  EXPECT_TRUE(closed());
}

// However the person leaves the picker without an edited picture, the screen's photo stays and the sheet closes.
struct KeepCase {
  const char* name;
  // Returns what the backend reports, and the test asserts it, so a case whose ending did not take
  // effect cannot pass by leaving the photo untouched.
  std::function<bool(media::ScriptedImagePickerBackend&)> leave;
};

class ImagePickerKeeps : public ImagePickerSheet, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(ImagePickerKeeps, TheEarlierPhoto) {
  // Runs every ending twice: starting without a photo shows that none is made up, and starting
  // with one shows that it is not cleared.
  for (const std::optional<Image>& earlier :
       {std::optional<Image>(), std::optional<Image>(picture("earlier", {9, 9}))}) {
    open(earlier);
    ASSERT_TRUE(GetParam().leave(*backend));
    w.host.settle();
    EXPECT_EQ(screen->photo.get(), earlier);
    EXPECT_TRUE(closed());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ImagePickerKeeps,
    ::testing::Values(
        KeepCase{"Cancel", [](media::ScriptedImagePickerBackend& b) { return b.cancel(); }},
        KeepCase{"NoEditedImage",
                 [](media::ScriptedImagePickerBackend& b) {
                   return b.finish({{media::ImagePickerInfoKey::originalImage, picture("original", {4, 4})}});
                 }},
        KeepCase{"SomethingElseUnderTheEditedKey",
                 [](media::ScriptedImagePickerBackend& b) {
                   // The key is present but holds a string, so finding the key is not enough: the
                   // value's type has to be checked before it is used as an image.
                   return b.finish({{media::ImagePickerInfoKey::editedImage, std::string("not a picture")}});
                 }},
        KeepCase{"EmptyInfo", [](media::ScriptedImagePickerBackend& b) { return b.finish({}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Repeats the steps of open() by hand, because open() asserts that a picker is shown and here none
// can be. The camera has to be switched off before the tap that presents the sheet.
TEST_F(ImagePickerSheet, UnavailableCameraClosesTheSheetAndKeepsThePhoto) {
  backend->setAvailable(media::ImagePickerSourceType::camera, false);
  screen = std::make_shared<PhotoScreen>(std::nullopt, media::ImagePickerSourceType::camera);
  w.show(PresentationRoot(AnyView(*screen)));
  ASSERT_TRUE(w.host.tapText("Choose photo"));
  w.host.settle();
  EXPECT_TRUE(closed());
  EXPECT_FALSE(screen->photo.get().has_value());
}

}  // namespace image_picker_test
}  // namespace yumbora
