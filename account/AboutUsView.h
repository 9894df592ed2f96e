#pragma once

#include <string>
#include <vector>

#include "app/Coordinator.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The about-us screen: a title bar and four rows, each opening a page of the product web site inside the app.
struct AboutUsView : platform::ui::View<AboutUsView> {
  platform::ui::Environment<platform::ui::PresentationMode> presentationMode{
      &platform::ui::EnvironmentValues::presentationMode};
  platform::ui::EnvironmentObject<Coordinator> coordinator;

  struct Row {
    std::string title;
    std::string address;
  };
  // The rows top to bottom with the page each opens: the site's home page, then its privacy policy, which
  // "Terms & Conditions" and "Copyright" open too.
  static std::vector<Row> rows();

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
