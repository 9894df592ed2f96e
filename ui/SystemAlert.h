#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uikit/AlertController.h"

namespace yumbora {

using AlertActionHandler = std::function<void(const platform::ui::uikit::AlertAction&)>;

// Shows a system alert with one default-style button per title, on the main queue's next turn (also when
// called on the main thread), presented by `presenter` or, without one, by the top-most controller of the
// key window; with neither nothing shows. Titles and actions pair by position: a title without an action
// gives a button that only closes the alert, and actions beyond the titles are not used.
void showAlert(std::shared_ptr<platform::ui::uikit::ViewController> presenter, std::string title,
               std::optional<std::string> message, std::vector<std::string> actionTitles,
               std::vector<AlertActionHandler> actions);

}  // namespace yumbora
