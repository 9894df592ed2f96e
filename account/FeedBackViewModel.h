#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// Sends the diner's feedback about the app ("app-feedback/"), made afresh by each feedback sheet.
class FeedBackViewModel : public platform::ui::ObservableObject,
                          public std::enable_shared_from_this<FeedBackViewModel> {
public:
  platform::ui::Published<std::string> erroMessage{this};
  platform::ui::Published<bool> showError{this, false};
  platform::ui::Published<bool> inProgress{this, false};

  // Sends the subject and message as typed, with the stored customer id when there is one. `completion` gets
  // true on the main queue after the service took it; a failure raises the alert instead.
  void sendFeedback(const std::string& subject, const std::string& message, std::function<void(bool)> completion);

  // The subjects the picker offers, in order.
  static const std::vector<std::string>& subjects();
};

}  // namespace yumbora
