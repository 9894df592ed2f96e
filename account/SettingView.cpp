/*
 * Builds the settings page as a header above four tappable rows. Two rows push a page through the
 * coordinator; the other two set a state flag, and the sheet attached to that same row opens from
 * the flag's binding. Nothing here sends a request: the feedback and deletion sheets are views of
 * their own.
 */
#include "account/SettingView.h"

#include "account/FeedBackBottomSheetView.h"
#include "account/ProfileScreenParts.h"
#include "account/UserAccountDeleteBottomSheetView.h"
#include "ui/HeaderView.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

AnyView SettingRowView::body() const {
  // The 20-point icon with 10 points of padding on each side makes the 40-point badge (10 + 20 +
  // 10). Template rendering discards the picture's own colours, so it takes the foreground colour.
  auto label =
      HStack({.alignment = Center, .spacing = 16},
             {AnyView(Image(imgIcon).resizable().renderingMode(RenderingMode::Template).foregroundColor(colors::black))
                  .frame(20, 20)
                  .padding(10)
                  .background(backgroundColor)
                  // Corners of 25 on a 40-point badge meet in a circle.
                  .clipShape(Circle()),
              profile_parts::text(title, theme::textColor(), theme::medium(18)), Spacer()})
          .frame({.maxWidth = kInfinity, .maxHeight = kInfinity, .alignment = alignment::leading});
  return AnyView(Button(label, onTapped)).frame({.height = 50, .alignment = alignment::leading});
}

AnyView SettingView::body() const {
  // Each tap runs after body() has returned, so the closures below hold copies of these handles
  // instead of referring to this view or to locals.
  auto navigation = coordinators.object();
  auto dismiss = presentationMode.get();
  auto feedback = isFeedBackPopup;
  auto deletion = presentPopupView;
  const Color badge = colors::secondary.opacity(0.2);
  // Captures by reference, which holds because it is called only while body() runs. The identifier
  // gets a prefix, so "delete" becomes "settings.delete".
  auto row = [&](std::string title, std::string icon, bool last, std::function<void()> tap, std::string identifier) {
    return AnyView(SettingRowView{std::move(title), std::move(icon), last, badge, std::move(tap)})
        .accessibilityIdentifier("settings." + identifier);
  };
  AnyView rows =
      VStack({.alignment = Center, .spacing = 10},
             {row(
                  "Notification", "ic_notificationfill", false,
                  [navigation] { navigation->push(Page::plain(PageCase::notificationSettingView)); }, "notification"),
              row(
                  "About Us", "ic_aboutusnew", false,
                  [navigation] { navigation->push(Page::plain(PageCase::aboutus)); }, "aboutUs"),
              AnyView(row(
                          "Feedback", "ic_feedbacknew", false, [feedback] { feedback.set(true); }, "feedback"))
                  .sheet(
                      isFeedBackPopup.binding(), [] { return AnyView(FeedBackBottomSheetView()); },
                      SheetOptions{.detents = {Detent::height(450)}, .cornerRadius = 24}),
              AnyView(row(
                          "Delete Account", "ic_userdeletednew", true, [deletion] { deletion.set(true); }, "delete"))
                  .sheet(
                      presentPopupView.binding(), [] { return AnyView(UserAccountDeleteBottomSheetView()); },
                      SheetOptions{.detents = {Detent::height(470)}, .cornerRadius = 24}),
              Spacer()})
          .padding(Top, 12)
          .padding(Edge::Horizontal, 10)
          .background(AnyView(theme::backgroundColor().ignoresSafeArea()));
  // The header's closure dismisses the page, in place of the system back button hidden below.
  return VStack({AnyView(HeaderView(HeaderTypes::normal, "Settings", [dismiss] { dismiss(); }))
                     .padding(Edge::Horizontal, 10),
                 rows})
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("SettingView");
}

}  // namespace yumbora
