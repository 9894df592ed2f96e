#pragma once

#include <optional>

#include "account/ProfileViewModels.h"
#include "models/HelpRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// One FAQ card: the question, and below it on a tap the answer as plain text (markup shows as written).
struct FQAExplandebleButtonView : platform::ui::View<FQAExplandebleButtonView> {
  platform::ui::State<std::optional<FQAQuestionModel>> data;
  platform::ui::State<bool> isExpanded;

  FQAExplandebleButtonView(std::optional<FQAQuestionModel> data, bool isExpanded)
      : data(std::move(data)), isExpanded(isExpanded) {}

  platform::ui::AnyView body() const;
};

// The FAQ screen "FQA": the service's frequently asked questions, requested on every appearance, as cards.
struct FQAView : platform::ui::View<FQAView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<ProfileViewModels> viewModel{[] { return std::make_shared<ProfileViewModels>(); }};

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
