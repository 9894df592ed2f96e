#pragma once

#include <string>

#include "app/Coordinator.h"
#include "platform/ui/UI.h"
#include "ui/ImageResource.h"

namespace yumbora {

// One onboarding page: an illustration, a title and a line of text.
struct OnboardView : platform::ui::View<OnboardView> {
  ImageResource image;
  std::string title;
  std::string description;

  platform::ui::AnyView body() const;
};

// The first-run introduction: four pages paged by swipes or the forward button, with back and Skip. Leaving
// them stores "is_welecome" and pushes the postcode entry.
struct IntroView : platform::ui::View<IntroView> {
  platform::ui::EnvironmentObject<Coordinator> coordinator;
  platform::ui::State<std::string> buttonText{"Next"};
  platform::ui::State<int> selectedTab{0};
  platform::ui::State<bool> isLinkToSignInView{false};

  platform::ui::AnyView body() const;
  void leave() const;
};

}  // namespace yumbora
