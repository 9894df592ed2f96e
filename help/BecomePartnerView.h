#pragma once

#include <string>

#include "platform/ui/UI.h"

namespace yumbora {

// One benefit page of the become-a-partner introduction: a picture, a title and a description on the brand
// colour. An empty picture name shows no picture.
struct BecomeIntroView : platform::ui::View<BecomeIntroView> {
  platform::ui::State<std::string> imgIcon;
  platform::ui::State<std::string> title;
  platform::ui::State<std::string> description;

  BecomeIntroView(std::string imgIcon, std::string title, std::string description)
      : imgIcon(std::move(imgIcon)), title(std::move(title)), description(std::move(description)) {}

  platform::ui::AnyView body() const;
};

// The become-a-partner introduction: a welcome page and four benefit pages walked through by one button, which on
// the last page opens the application form on top. Back returns to the welcome page, and from there closes.
struct BecomePartnerView : platform::ui::View<BecomePartnerView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<int> currentTab{0};
  platform::ui::State<bool> isNavigationBusiness{false};

  platform::ui::AnyView body() const;

  void advance() const;
  void goBack() const;

private:
  platform::ui::AnyView welcomePage() const;
};

}  // namespace yumbora
