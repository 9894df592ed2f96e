/*
 * Builds a title bar above a list of web links and pushes the chosen page onto the coordinator's
 * path. rows() supplies pairs of title and address, body() turns them into tappable rows through
 * aboutUsRow, and a tap hands that row's address to the in-app web page. The header's close action
 * dismisses the screen instead of touching the path.
 */
#include "account/AboutUsView.h"

#include "network/ProductWebSite.h"
#include "ui/HeaderView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {

// A tappable row of the list: its title in a leading frame 50 points high, a line under all but the last.
AnyView aboutUsRow(const std::string& title, bool isLastLine, std::function<void()> tapped) {
  std::vector<AnyView> parts{AnyView(TextX{.text = title, .textColor = theme::textColor(), .font = theme::medium(16)})
                                 .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
                                 .frame({.height = 50})};
  if (!isLastLine) parts.push_back(Divider());
  return Button(VStack({.spacing = 0}, std::move(parts)).contentShape(Rectangle()), std::move(tapped))
      .accessibilityIdentifier("aboutUs.row." + title);
}

}  // namespace

std::vector<AboutUsView::Row> AboutUsView::rows() {
  const std::string site = ProductWebSite::url();
  const std::string privacy = site + "/privacy-policy";
  return {{"Visit Our Website", site},
          {"Privacy Policy", privacy},
          {"Terms & Conditions", privacy},
          {"Copyright", privacy}};
}

AnyView AboutUsView::body() const {
  auto close = [presentation = presentationMode.get()] { presentation.dismiss(); };
  auto path = coordinator.object();
  std::vector<AnyView> list;
  const auto all = rows();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Copied out of the local list, because the tap runs after body() has returned and the list is
    // gone.
    auto address = all[i].address;
    list.push_back(aboutUsRow(all[i].title, i + 1 == all.size(), [path, address] {
                     // Every page opens with its loading overlay up.
                     if (path) path->push(Page::webkitview(address, std::nullopt));
                   }).padding(2));
  }
  return VStack({.alignment = Leading, .spacing = 0},
                {AnyView(HeaderView(HeaderTypes::normal, "About Us", close)).padding(Horizontal, 10),
                 VStack({.alignment = Center, .spacing = 10}, std::move(list))
                     .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
                     .padding(10)
                     .background(AnyView(theme::backgroundColor()).ignoresSafeArea())})
      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::topLeading})
      .ignoresSafeArea(Bottom)
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("AboutUsView");
}

}  // namespace yumbora
