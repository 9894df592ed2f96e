#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/uikit/ViewController.h"

namespace platform::ui::uikit {

enum class AlertActionStyle { Default, Cancel, Destructive };
enum class AlertControllerStyle { Alert, ActionSheet };

struct AlertAction {
  std::string title;
  AlertActionStyle style = AlertActionStyle::Default;
  std::function<void(const AlertAction&)> handler;
};

// An alert or action sheet as data: title, message and the actions in the order they were added. Choosing an
// action closes the alert and then runs the action's handler.
class AlertController : public ViewController {
public:
  AlertController(std::optional<std::string> title, std::optional<std::string> message,
                  AlertControllerStyle style = AlertControllerStyle::Alert);
  std::string className() const override { return "UIAlertController"; }

  const std::optional<std::string>& alertTitle() const { return title_; }
  const std::optional<std::string>& message() const { return message_; }
  AlertControllerStyle preferredStyle() const { return style_; }
  void addAction(AlertAction action) { actions_.push_back(std::move(action)); }
  const std::vector<AlertAction>& actions() const { return actions_; }

  // What a tap on a button does; false for an index or title the alert does not have.
  bool chooseAction(std::size_t index);
  bool chooseAction(const std::string& title);

  void loadView() override;

private:
  std::optional<std::string> title_;
  std::optional<std::string> message_;
  AlertControllerStyle style_;
  std::vector<AlertAction> actions_;
};

}  // namespace platform::ui::uikit
