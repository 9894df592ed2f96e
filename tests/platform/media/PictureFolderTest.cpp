/*
 * Tests the picture folder listing directly and then the picker on top of it, both against a real
 * folder tree built in the temp directory. The listing test compares names, order and flags for
 * several folders and limits. The window test shows a page whose button opens the picker in a
 * sheet, sends it mouse events by visible text and waits on the main run loop. The picker's result
 * travels back through a delegate and a binding into the page's text, where the test reads it.
 */
#include "platform/media/PictureFolder.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/media/FolderImagePickerBackend.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/UI.h"
#include "platform/ui/host/WindowHost.h"
#include "platform/ui/uikit/Representable.h"
#include "tests/platform/media/PickerTestImages.h"

namespace platform::media {
namespace picture_folder_test {

namespace fs = std::filesystem;
using namespace ui;

// A Pictures folder: a subfolder with a picture, pictures of three kinds of name, a hidden picture, a text file, a
// picture too large for the limits, a link out of the folder and one that stays in it.
struct PicturesFolder {
  // The process id and the clock's ticks keep two runs, or two fixtures in one run, out of each
  // other's folder. Members are initialised in the order declared, so `base` has to stay ahead of
  // the two paths built from it.
  fs::path base =
      fs::temp_directory_path() / ("pictures-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  fs::path root = base / "Pictures";
  fs::path outside = base / "Elsewhere";

  PicturesFolder() {
    // Creates `base` and `root` on the way, so nothing needs to exist before.
    fs::create_directories(root / "Holiday");
    fs::create_directories(outside);
    write(root / "Holiday" / "beach.png", 40, 20);
    write(root / "b.PNG", 20, 20);
    write(root / "a.jpeg.png", 30, 10);
    write(root / ".hidden.png", 10, 10);
    write(outside / "away.png", 10, 10);
    std::ofstream(root / "notes.txt") << "not a picture";
    // Named like a picture but holding no PNG data: the listing shows it, and the failure comes
    // when it is opened.
    std::ofstream(root / "broken.png") << "no picture inside";
    write(root / "large.png", 200, 200);
    // This link leads out of the root, so it must be missing from the root's listing and
    // unreadable when asked for by path; c.png below points inside and is listed.
    fs::create_symlink(outside, root / "Away");
    fs::create_symlink(root / "b.PNG", root / "c.png");
  }
  ~PicturesFolder() {
    std::error_code error;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    // Links are removed themselves, not followed.
    fs::remove_all(base, error);
  }
  static void write(const fs::path& path, int width, int height) {
    const auto picture = testing::halvesPicture(width, height);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(picture.source.bytes->data()),
               std::streamsize(picture.source.bytes->size()));
  }
};

// Folds the flags into the name, such as "Holiday/" or "large.png (large)", so that one vector
// comparison checks order, kind and size limit together.
std::vector<std::string> names(const PictureFolderListing& listing) {
  std::vector<std::string> out;
  for (const auto& e : listing.entries)
    out.push_back(e.name + (e.isFolder ? "/" : "") + (e.tooLarge ? " (large)" : ""));
  return out;
}

TEST(PictureFolder, ListsFoldersThenPicturesInsideTheRootWithinItsLimits) {
  PicturesFolder pictures;
  const auto largeBytes = fs::file_size(pictures.root / "large.png");
  // One byte under the size of large.png, which makes that picture too large by the smallest
  // possible step.
  const PictureFolderLimits small{.maximumPictureBytes = largeBytes - 1};
  struct Case {
    const char* name;
    fs::path folder;
    PictureFolderLimits limits;
    // Nothing where which entries come is the disk's order: only how many.
    std::optional<std::vector<std::string>> shown;
    // Set when a limit left entries out. The root holds nine entries and shows six, so both
    // showing two and reading three cut it.
    bool cut;
    // Expected for a folder outside the root or a path that is no folder; the listing is then
    // empty too.
    bool unreadable;
  };
  const Case cases[] = {
      {"the root", pictures.root, small,
       std::vector<std::string>{"Holiday/", "a.jpeg.png", "b.PNG", "broken.png", "c.png", "large.png (large)"}, false,
       false},
      {"a folder in it", pictures.root / "Holiday", small, std::vector<std::string>{"beach.png"}, false, false},
      {"a folder a link leads out to", pictures.root / "Away", small, std::vector<std::string>{}, false, true},
      {"above the root", pictures.root / "..", small, std::vector<std::string>{}, false, true},
      {"a file, not a folder", pictures.root / "b.PNG", small, std::vector<std::string>{}, false, true},
      {"only so many shown", pictures.root,
       PictureFolderLimits{.maximumEntriesShown = 2, .maximumPictureBytes = largeBytes - 1},
       std::vector<std::string>{"Holiday/", "a.jpeg.png"}, true, false},
      {"only so many read", pictures.root, PictureFolderLimits{.maximumEntriesRead = 3}, std::nullopt, true, false},
  };
  for (const auto& c : cases) {
    // The root stays the same in each case, so a folder counts as inside or outside by where it
    // really leads.
    const auto listing = listPictureFolder(pictures.root, c.folder, c.limits);
    if (c.shown)
      EXPECT_EQ(names(listing), *c.shown) << c.name;
    else
      EXPECT_LE(listing.entries.size(), 3u) << c.name;
    EXPECT_EQ(listing.cut, c.cut) << c.name;
    EXPECT_EQ(listing.unreadable, c.unreadable) << c.name;
  }
}

// Shows the system picker as a sheet's content and tells what came of it.
struct PickerBridge : uikit::ViewControllerRepresentable<PickerBridge> {
  Binding<std::string> outcome;
  // Receives the picker's callbacks and writes them through the binding, which reaches the page's
  // `outcome` state.
  struct Coordinator final : ImagePickerControllerDelegate {
    explicit Coordinator(Binding<std::string> outcome) : outcome(std::move(outcome)) {}
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                            const ImagePickerMediaInfo& info) override {
      const auto* edited = std::any_cast<uikit::Image>(&info.at(ImagePickerInfoKey::editedImage));
      // The edited picture's size is reported, not the file's: beach.png is 40 by 20 and the test
      // expects 20x20. The casts keep the text short, since to_string of a double would give
      // "20.000000".
      outcome.set("picked " + std::to_string(int(edited->size.width)) + "x" + std::to_string(int(edited->size.height)));
      picker.dismissSelf(true);
    }
    void imagePickerControllerDidCancel(ImagePickerController& picker) override {
      outcome.set("cancelled");
      picker.dismissSelf(true);
    }
    Binding<std::string> outcome;
  };
  std::shared_ptr<Coordinator> makeCoordinator() const { return std::make_shared<Coordinator>(outcome); }
  std::shared_ptr<ImagePickerController> makeUIViewController(Context& context) const {
    auto picker = std::make_shared<ImagePickerController>();
    // The pointer form of any_cast gives null for another type instead of throwing. The picker
    // gets a bare pointer, while the shared pointer that owns the coordinator stays in the
    // context.
    if (auto* coordinator = std::any_cast<std::shared_ptr<Coordinator>>(&context.coordinator))
      picker->setDelegate(coordinator->get());
    picker->setAllowsEditing(true);
    picker->setEnclosingDismiss(context.environment.dismiss);
    return picker;
  }
  // The picker is fully set up when made, so a later update has nothing to change.
  void updateUIViewController(ImagePickerController&, Context&) const {}
};

struct ProfilePage : View<ProfilePage> {
  State<bool> choosing{false};
  State<std::string> outcome{"nothing"};
  AnyView body() const {
    // The closures below hold copies of the state and binding, not `this`, so they don't depend on
    // this page value when they run later.
    auto shown = choosing;
    auto told = outcome.binding();
    return VStack({Button("Photo Library", [shown] { shown.set(true); }), Text("outcome [" + *outcome + "]")})
        .sheet(choosing.binding(), [told] { return AnyView(PickerBridge{.outcome = told}); });
  }
};

class PicturePickerWindow : public ::testing::Test {
protected:
  void SetUp() override {
    // Has to be set before a window opens, since SDL reads it when its video starts; the dummy
    // driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    foundation::RunLoop::main().bindToCurrentThread();
    // `pictures` is built before SetUp runs, so large.png is there to be measured.
    ImagePickerBackend::install(std::make_shared<FolderImagePickerBackend>(
        pictures.root, PictureFolderLimits{.maximumPictureBytes = fs::file_size(pictures.root / "large.png") - 1}));
  }
  // Runs before `pictures` is destroyed, while the backend's folder still exists.
  void TearDown() override { ImagePickerBackend::install(nullptr); }

  // A click at the centre of what shows `text`, through the window's own events; then the window settles.
  void click(WindowHost& window, const std::string& text) {
    Node* found = window.host().findText(text);
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(found, nullptr) << text << "\n" << window.host().dump();
    const Point at = found->drawnFrame().center();
    // Press and release land on the same point, which makes them one click.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = int(at.x);
      e.button.y = int(at.y);
      window.handle(e);
    }
    settle(window);
  }
  static void settle(WindowHost& window) {
    window.host().advance(std::chrono::seconds(1));
    window.step();
  }

  PicturesFolder pictures;
};

TEST_F(PicturePickerWindow, PhotoLibraryBrowsesThePicturesFolderAndPicksAPicture) {
  struct Case {
    const char* name;
    std::vector<std::string> clicks;
    const char* outcome;
    const char* stillShown;
  };
  const Case cases[] = {
      {"a picture in a folder", {"Holiday", "beach.png"}, "outcome [picked 20x20]", nullptr},
      {"back up and a picture at the top", {"Holiday", "Back", "b.PNG"}, "outcome [picked 20x20]", nullptr},
      {"cancel", {"Cancel"}, "outcome [cancelled]", nullptr},
      {"a broken picture keeps the browser open",
       {"broken.png"},
       "outcome [nothing]",
       "\u201cbroken.png\u201d can't be opened."},
      {"a picture past the limit is not opened", {"large.png"}, "outcome [nothing]", "Too large"},
  };
  for (const auto& c : cases) {
    // A new window and page for each case, so the outcome starts at "nothing" with the picker
    // closed.
    WindowHost window;
    ASSERT_TRUE(window.open()) << window.error();
    window.show(AnyView(ProfilePage{}));
    window.step();
    click(window, "Photo Library");
    ASSERT_NE(window.host().findIdentifier("PictureFolderBrowser"), nullptr) << c.name << "\n" << window.host().dump();
    EXPECT_EQ(window.host().findText(".hidden.png"), nullptr) << c.name;
    EXPECT_EQ(window.host().findText("notes.txt"), nullptr) << c.name;
    // A click settles the window before the next one, so "beach.png" is looked up after Holiday
    // has opened.
    for (const auto& step : c.clicks) click(window, step);
    // A picked picture is read off the main queue: the window goes on until what the case expects shows.
    foundation::RunLoop::main().runUntil([&] {
      settle(window);
      // In the last two cases the outcome reads "nothing" from the start, so the wait needs
      // `stillShown` as well.
      return window.host().findText(c.outcome) && (!c.stillShown || window.host().findText(c.stillShown));
    });
    EXPECT_NE(window.host().findText(c.outcome), nullptr) << c.name << "\n" << window.host().dump();
    // A case with no message to keep expects the browser to be gone after the pick or cancel.
    if (c.stillShown)
      EXPECT_NE(window.host().findText(c.stillShown), nullptr) << c.name << "\n" << window.host().dump();
    else
      EXPECT_EQ(window.host().findIdentifier("PictureFolderBrowser"), nullptr) << c.name;
  }
}

}  // namespace picture_folder_test
}  // namespace platform::media
