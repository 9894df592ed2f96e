#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/uikit/Button.h"
#include "platform/ui/uikit/Label.h"
#include "platform/ui/uikit/ViewController.h"
#include "ui/AnimationView.h"

namespace yumbora {

// The offline gate: the "connection_lost" animation, looping, in a 300-point square of its container.
class NoInternetVC : public platform::ui::uikit::ViewController {
public:
  NoInternetVC();
  std::string className() const override { return "NoInternetVC"; }
  void viewDidLoad() override;

  std::weak_ptr<platform::ui::uikit::View> viewForAnimation;
  std::shared_ptr<AnimationView> animationview;
};

// The maintenance gate: the "maintenance" animation, looping, in a square as wide as the screen.
class UnderMaintenanceVC : public platform::ui::uikit::ViewController {
public:
  UnderMaintenanceVC();
  std::string className() const override { return "UnderMaintenanceVC"; }
  void viewDidLoad() override;

  std::weak_ptr<platform::ui::uikit::View> viewForAnimation;
  std::shared_ptr<AnimationView> animationview;
};

// The forced-update gate: no way past it, only to the store page.
class ForceFullyUpdateVC : public platform::ui::uikit::ViewController {
public:
  std::string className() const override { return "ForceFullyUpdateVC"; }
  // Opens the configured product page through the system; the screen stays.
  void btnUpdateNowAction();
};

// The store's product page shown inside the app.
class StoreProductViewController : public platform::ui::uikit::ViewController {
public:
  std::string className() const override { return "SKStoreProductViewController"; }
  long long productIdentifier = 0;
  std::function<void(StoreProductViewController&)> onFinish;
  void viewDidLoad() override;
  // The diner's "Done".
  void finish();
};

// The in-app-update prompt over the root page: update shows the store's product view, close runs
// `backAction`.
class UpdateAppAlertVC : public platform::ui::uikit::ViewController {
public:
  std::string className() const override { return "UpdateAppAlertVC"; }
  std::weak_ptr<platform::ui::uikit::Label> lblTitle;
  std::weak_ptr<platform::ui::uikit::Label> lblMessage;
  std::string strTitle;
  std::string message;
  std::function<void()> backAction;

  void btnUpdateAction();
  void btnCloseAction();
  void productViewControllerDidFinish(StoreProductViewController& controller);
};

// Registers the gate scenes of the storyboard "Cart" (once).
void registerGateScenes();

}  // namespace yumbora
