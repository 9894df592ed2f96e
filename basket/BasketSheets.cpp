/*
 * Presents a view tree or a one-button message over one of the basket's view controllers.
 */
#include "basket/BasketSheets.h"

#include "platform/ui/uikit/AlertController.h"

namespace yumbora {

namespace uikit = platform::ui::uikit;

std::shared_ptr<uikit::HostingController> presentBasketSheet(uikit::ViewController& presenter,
                                                             platform::ui::AnyView screen,
                                                             const platform::ui::EnvironmentValues& environment,
                                                             uikit::ModalPresentationStyle style) {
  auto sheet = std::make_shared<uikit::HostingController>(std::move(screen));
  // The environment is handed over before presenting, so the screen finds its shared objects when
  // it is first drawn.
  sheet->inheritEnvironment(environment);
  sheet->setModalPresentationStyle(style);
  presenter.present(sheet, true);
  return sheet;
}

void presentBasketAlert(uikit::ViewController& presenter, const std::string& title, const std::string& message) {
  auto alert = std::make_shared<uikit::AlertController>(title, message, uikit::AlertControllerStyle::Alert);
  // The handler is empty because the alert closes itself on a tap; the caller learns nothing about
  // it.
  alert->addAction({"OK", uikit::AlertActionStyle::Default, {}});
  presenter.present(alert, true);
}

}  // namespace yumbora
