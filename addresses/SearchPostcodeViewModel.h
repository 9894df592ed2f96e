#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "models/AddressRecords.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The state of the screens where a postcode is typed, and the handling of the typed postcode's lookup answer:
// a known postcode becomes the chosen delivery address ("selected_address"). Each screen makes its own.
class SearchPostcodeViewModel : public platform::ui::ObservableObject {
public:
  // The screen's completion: a message (none on success) and whether the postcode was found.
  using ScreenCompletion = std::function<void(std::optional<std::string> message, bool success)>;

  platform::ui::Published<std::string> searchtext{this, ""};
  platform::ui::Published<double> latitude{this, 0};
  platform::ui::Published<double> longlitude{this, 0};
  platform::ui::Published<std::string> errorMessage{this, ""};
  platform::ui::Published<bool> isLoader{this, false};
  platform::ui::Published<bool> showError{this, false};

  // The lookup's completion (any thread): moves to the main queue, stores a found postcode's address and runs
  // the screen's completion; otherwise raises the error alert.
  static void onPostcodeLookupResponse(std::string message, std::shared_ptr<PostCodeModel> record,
                                       std::shared_ptr<SearchPostcodeViewModel> viewModel, ScreenCompletion completion);

  // Sends the typed postcode's lookup with onPostcodeLookupResponse as its completion (the caller raises
  // isLoader first).
  static void lookUp(const std::string& typed, std::shared_ptr<SearchPostcodeViewModel> viewModel,
                     ScreenCompletion completion);
};

inline constexpr const char* kInvalidPostCode = "Invalid Post Code";

}  // namespace yumbora
