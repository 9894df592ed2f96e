/*
 * Builds and presents an alert from a closure posted to the main run loop, so callers need not be
 * on the main thread.
 */
#include "ui/SystemAlert.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/Application.h"

namespace yumbora {

namespace uikit = platform::ui::uikit;

void showAlert(std::shared_ptr<uikit::ViewController> presenter, std::string title, std::optional<std::string> message,
               std::vector<std::string> actionTitles, std::vector<AlertActionHandler> actions) {
  // The closure owns all its inputs, which keeps a given presenter alive until the alert has been
  // presented.
  platform::foundation::RunLoop::main().post([presenter = std::move(presenter), title = std::move(title),
                                              message = std::move(message), titles = std::move(actionTitles),
                                              actions = std::move(actions)] {
    auto alert = std::make_shared<uikit::AlertController>(title, message, uikit::AlertControllerStyle::Alert);
    for (std::size_t i = 0; i < titles.size(); ++i) {
      AlertActionHandler handler = i < actions.size() ? actions[i] : AlertActionHandler{};
      alert->addAction({.title = titles[i], .style = uikit::AlertActionStyle::Default, .handler = handler});
    }
    // The top controller is looked up when the closure runs, not when the caller asked, so it
    // reflects any screen change made in between.
    uikit::ViewController* shownBy = presenter ? presenter.get() : uikit::Application::topViewController();
    if (!shownBy) return;
    shownBy->present(alert, true);
  });
}

}  // namespace yumbora
