/*
 * Lays out and runs the screens that stand in front of the app: offline, maintenance, forced
 * update and the optional update prompt. registerGateScenes gives the storyboard "Cart" a builder
 * for each, which creates the views in code and then fills the controller's weak references or
 * wires its buttons. The offline and maintenance controllers start their animation in viewDidLoad,
 * inside the container their builder made, so the builder has to run first. The update prompt
 * presents a store screen, whose Done button comes back through onFinish and gets that screen
 * dismissed.
 */
#include "app/GateControllers.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "app/AppStoreLinks.h"
#include "platform/ui/Color.h"
#include "platform/ui/render/AssetCatalog.h"
#include "platform/ui/uikit/Application.h"
#include "platform/ui/uikit/ImageView.h"
#include "platform/ui/uikit/Screen.h"
#include "platform/ui/uikit/Storyboard.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;
using namespace platform::ui::uikit;
// View, Button, Image and ImageView name both a declarative and an imperative type: these are the imperative ones.
namespace uikit = platform::ui::uikit;

namespace {

// The frame starts at the container's own origin, so the caller's size should match the
// container's. With a null container the animation is still set up and played but belongs to no
// view.
void startLooping(const std::shared_ptr<uikit::View>& container, const std::shared_ptr<AnimationView>& animation,
                  Size size) {
  animation->setFrame(Rect{{0, 0}, size});
  animation->setContentMode(ViewContentMode::ScaleAspectFit);
  if (container) container->addSubview(animation);
  // The loop mode is set before playing: the player takes it when it starts.
  animation->setLoopsForever(true);
  animation->play();
}

// Adds a centred text to the root. The frame is the room the text may use, not the label's final
// frame: the label is narrowed to its text and moved to the middle. The root keeps the label, so
// callers may drop the result or hold it weakly.
std::shared_ptr<Label> label(uikit::View& root, Rect frame, const std::string& text, Font font, Color color) {
  auto made = std::make_shared<Label>();
  made->setText(text);
  made->setFont(std::move(font));
  made->setTextColor(color);
  // Zero means no limit on lines, as in UIKit, so a long text wraps within the width.
  made->setNumberOfLines(0);
  made->setTextAlignment(TextAlignment::Center);
  // Labels draw their text from their leading edge, so a centred text gets a frame as wide as itself.
  const Size fits = made->sizeThatFits(ProposedSize{frame.width(), std::nullopt});
  // Rounding up keeps a fraction of a point from forcing an extra wrap, and the minimum keeps the
  // label inside its frame. In a frame at x 24 and 342 wide, a text measuring 200.4 gets width 201
  // and x 24 + 141 / 2 = 94.5.
  const double width = std::min(std::ceil(fits.width), frame.width());
  made->setFrame({{frame.minX() + (frame.width() - width) / 2, frame.minY()}, {width, frame.height()}});
  root.addSubview(made);
  return made;
}

// A button drawn as a filled or plain rounded box with its title centred; the tappable button lies on top.
std::shared_ptr<uikit::Button> button(uikit::View& root, Rect frame, const std::string& title, bool filled,
                                      const std::string& identifier) {
  auto box = std::make_shared<uikit::View>(frame);
  // A plain button gets no background and shows its title in the main colour; a filled one has a
  // white title on that colour.
  if (filled) box->setBackgroundColor(theme::mainColor());
  box->layer().cornerRadius = 12;
  root.addSubview(box);
  // The title lies inside the box, so its frame is in the box's coordinates and starts at zero.
  label(*box, {{0, 0}, frame.size}, title, theme::semiBold(17), filled ? colors::white : theme::mainColor());
  auto made = std::make_shared<uikit::Button>(frame);
  made->setAccessibilityIdentifier(identifier);
  // Added after the box and with the same frame, so it lies above the title and receives the
  // touches.
  root.addSubview(made);
  return made;
}

const Color kInk = Color::hex(0x1B1B1F);
const Color kMuted = Color::hex(0x6B6B73);

}  // namespace

// The animation exists from construction on, so viewDidLoad only has to place and start it.
NoInternetVC::NoInternetVC() : animationview(std::make_shared<AnimationView>("connection_lost")) {}

// The 300-point size repeats that of the container built in registerGateScenes; change both
// together.
void NoInternetVC::viewDidLoad() { startLooping(viewForAnimation.lock(), animationview, {300, 300}); }

UnderMaintenanceVC::UnderMaintenanceVC() : animationview(std::make_shared<AnimationView>("maintenance")) {}

void UnderMaintenanceVC::viewDidLoad() {
  const double width = Screen::main().bounds.width();
  startLooping(viewForAnimation.lock(), animationview, {width, width});
}

void ForceFullyUpdateVC::btnUpdateNowAction() { Application::shared().openURL(AppStoreLinks::productPage()); }

// This screen has no storyboard scene and builds its whole view here. The item number is written
// into a label once, so productIdentifier has to be set before the view loads.
void StoreProductViewController::viewDidLoad() {
  const double width = Screen::main().bounds.width();
  uikit::View& root = view();
  root.setBackgroundColor(colors::white);
  label(root, {{24, 120}, {width - 48, 30}}, "Yumbora", theme::bold(26), kInk);
  label(root, {{24, 160}, {width - 48, 24}}, "App Store item " + std::to_string(productIdentifier), theme::medium(15),
        kMuted);
  // On a screen 390 wide the button runs from x 290 to 374, which leaves 16 points to the right
  // edge.
  auto done = button(root, {{width - 100, 56}, {84, 40}}, "Done", false, "btnStoreDone");
  done->addTarget(
      this, "done:", [this](Control&) { finish(); }, ControlEvent::TouchUpInside);
}

// Leaves the dismissal to whoever set onFinish; without a callback, Done does nothing.
void StoreProductViewController::finish() {
  if (onFinish) onFinish(*this);
}

void UpdateAppAlertVC::btnUpdateAction() {
  auto store = std::make_shared<StoreProductViewController>();
  store->productIdentifier = AppStoreLinks::storeIdentifier();
  // The store screen keeps the callback, so the callback holds the prompt weakly and does not
  // prolong its life.
  std::weak_ptr<ViewController> prompt = weak_from_this();
  store->onFinish = [prompt](StoreProductViewController& finished) {
    // weak_from_this yields the base controller type, hence the cast. If the prompt is gone by the
    // time Done is tapped, nothing happens.
    if (auto alive = std::dynamic_pointer_cast<UpdateAppAlertVC>(prompt.lock()))
      alive->productViewControllerDidFinish(finished);
  };
  present(store, true);
}

// The prompt does not dismiss itself: backAction has to take it away. InAppUpdateView sets it to
// clear the flag isInAppUpdate.
void UpdateAppAlertVC::btnCloseAction() {
  if (backAction) backAction();
}

// Dismisses the store screen it is given and does not run backAction, so the prompt's own flag
// stays as it was.
void UpdateAppAlertVC::productViewControllerDidFinish(StoreProductViewController& controller) {
  controller.dismiss(true);
}

void registerGateScenes() {
  static std::once_flag once;
  // Callers may ask for registration before each use: the first call does the work, and one
  // arriving meanwhile on another thread waits until it is done.
  std::call_once(once, [] {
    // Read once and copied into the builders, so the scenes are laid out for the screen width at
    // the first registration.
    const double width = Screen::main().bounds.width();
    Storyboard::registerScene<NoInternetVC>("Cart", "NoInternetVC", [width](NoInternetVC& screen, uikit::View& root) {
      root.setBackgroundColor(colors::white);
      auto container = std::make_shared<uikit::View>(Rect{{(width - 300) / 2, 170}, {300, 300}});
      root.addSubview(container);
      // The controller's reference is weak; the root view is what keeps the container alive until
      // viewDidLoad locks it.
      screen.viewForAnimation = container;
      label(root, {{24, 500}, {width - 48, 30}}, "No Internet Connection", theme::bold(24), kInk);
      label(root, {{32, 540}, {width - 64, 66}},
            "Please check your connection. Yumbora carries on as soon as you are back online.", theme::medium(16),
            kMuted);
    });
    Storyboard::registerScene<UnderMaintenanceVC>(
        "Cart", "UnderMaintenanceVC", [width](UnderMaintenanceVC& screen, uikit::View& root) {
          root.setBackgroundColor(colors::white);
          auto container = std::make_shared<uikit::View>(Rect{{0, 120}, {width, width}});
          root.addSubview(container);
          screen.viewForAnimation = container;
          // The texts move down with the square, whose height is the screen's width: at 390 it
          // ends at 510 and this heading starts at 530.
          label(root, {{24, 140 + width}, {width - 48, 30}}, "Under Maintenance", theme::bold(24), kInk);
          label(root, {{32, 180 + width}, {width - 64, 66}},
                "We are making Yumbora better. Please come back in a little while.", theme::medium(16), kMuted);
        });
    Storyboard::registerScene<ForceFullyUpdateVC>(
        "Cart", "ForceFullyUpdateVC", [width](ForceFullyUpdateVC& screen, uikit::View& root) {
          root.setBackgroundColor(colors::white);
          auto logo = std::make_shared<uikit::ImageView>(uikit::Image::named("ic_logo"));
          logo->setFrame({{(width - 200) / 2, 200}, {200, 100}});
          logo->setContentMode(ViewContentMode::ScaleAspectFit);
          root.addSubview(logo);
          label(root, {{24, 340}, {width - 48, 30}}, "Update Required", theme::bold(24), kInk);
          label(root, {{32, 380}, {width - 64, 66}},
                "This version of Yumbora is no longer supported. Please update the app to carry on.", theme::medium(16),
                kMuted);
          auto update = button(root, {{24, 700}, {width - 48, 52}}, "Update Now", true, "btnUpdateNow");
          // The handler keeps a plain pointer, so it does not own the controller whose view holds
          // the button. The cast back is valid because the pointer was taken from a controller of
          // that very type.
          ViewController* target = &screen;
          update->addTarget(
              target, "btnUpdateNowAction:",
              [target](Control&) { static_cast<ForceFullyUpdateVC*>(target)->btnUpdateNowAction(); },
              ControlEvent::TouchUpInside);
        });
    Storyboard::registerScene<UpdateAppAlertVC>(
        "Cart", "UpdateAppAlertVC", [width](UpdateAppAlertVC& screen, uikit::View& root) {
          root.setBackgroundColor(Color::rgb(0, 0, 0, 0.45));
          auto card = std::make_shared<uikit::View>(Rect{{24, 290}, {width - 48, 250}});
          card->setBackgroundColor(colors::white);
          card->layer().cornerRadius = 20;
          root.addSubview(card);
          // The card's width. Frames below are relative to the card: on a 390-point screen it is
          // 342 wide and its title 310.
          const double inner = width - 48;
          screen.lblTitle = label(*card, {{16, 28}, {inner - 32, 30}}, "New Version Available", theme::bold(22), kInk);
          screen.lblMessage = label(*card, {{20, 66}, {inner - 40, 60}},
                                    "A newer version of Yumbora is in the App Store. Update now for the latest.",
                                    theme::medium(15), kMuted);
          auto update = button(*card, {{20, 140}, {inner - 40, 48}}, "Update", true, "btnUpdate");
          // Starts 4 points below the update button, which ends at 188, and ends at 236 inside the
          // card's 250.
          auto close = button(*card, {{20, 192}, {inner - 40, 44}}, "Not Now", false, "btnClose");
          ViewController* target = &screen;
          update->addTarget(
              target,
              "btnUpdateAction:", [target](Control&) { static_cast<UpdateAppAlertVC*>(target)->btnUpdateAction(); },
              ControlEvent::TouchUpInside);
          close->addTarget(
              target,
              "btnCloseAction:", [target](Control&) { static_cast<UpdateAppAlertVC*>(target)->btnCloseAction(); },
              ControlEvent::TouchUpInside);
        });
  });
}

}  // namespace yumbora
