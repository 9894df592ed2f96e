#include "notifications/NotificationView.h"

#include "notifications/NotificationPushRowView.h"
#include "platform/ui/navigation/ScrollViewReader.h"
#include "ui/HeaderView.h"
#include "ui/NotFoundView.h"
#include "ui/TextX.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

namespace {
// How far the section strip reaches past its tabs above and below: a 35-point tab (and its 1-point margin)
// answers taps over 44 points.
constexpr double kTabTapRoom = 4;
// The content's margin on either side.
constexpr double kContentMargin = 10;
}  // namespace

void NotificationView::handleAppear() const {
  if (isFristTimeReload.get()) {
    notificationVM->fetchNotifications();
    isFristTimeReload.set(false);
  }
  applySectionFilter();
}

void NotificationView::applySectionFilter() const {
  auto vm = notificationVM.object();
  if (auto shown = notificationsInSection(vm->notificationList.get(), selectionNotificationSection.get()))
    vm->filterNotification = std::move(*shown);
}

void NotificationView::selectSection(const std::string& section) const {
  selectionNotificationSection.set(section);
  applySectionFilter();
}

AnyView NotificationView::sectionTab(const std::string& section) const {
  const NotificationView self = *this;
  const bool selected = selectionNotificationSection.get() == section;
  AnyView label = AnyView(TextX{.text = section,
                                .textColor = selected ? theme::mainColor() : colors::secondary,
                                .font = theme::regular(16)})
                      .frame({.maxWidth = kInfinity, .maxHeight = kInfinity})
                      .padding(Horizontal);
  return Button(label, [self, section] { self.selectSection(section); })
      .frame({.minWidth = 90, .maxWidth = 130, .minHeight = 35, .maxHeight = 35})
      .background(selected ? theme::darkRed() : colors::secondary.opacity(0.4))
      .clipShape(Capsule())
      .overlay(AnyView(RoundedRectangle(25, CornerStyle::Continuous).stroke(theme::mainColor(), selected ? 1 : 0))
                   .allowsHitTesting(false))
      .padding(1)
      .accessibilityIdentifier("notifications.section." + section);
}

// A list that never loaded is not an empty one: the screen says it could not load and offers another try.
AnyView NotificationView::loadFailure() const {
  auto vm = notificationVM.object();
  AnyView retry = Button(AnyView(TextX{.text = "Try Again", .textColor = colors::white, .font = theme::medium(16)})
                             .frame(160, 45)
                             .background(theme::mainColor())
                             .clipShape(Capsule()),
                         [vm] { vm->fetchNotifications(); })
                      .accessibilityIdentifier("notifications.retry");
  return AnyView(VStack({.alignment = Center, .spacing = 16},
                        {AnyView(NotFoundView({"ic_foundblank"}, kLoadFailedText, theme::regular(16), "")), retry}))
      .frame({.maxWidth = kInfinity})
      .padding(EdgeInsets{50, 30, 50, 30})
      .accessibilityIdentifier("notifications.loadFailed");
}

AnyView NotificationView::list() const {
  auto vm = notificationVM.object();
  const auto& shown = vm->filterNotification.get();
  std::vector<AnyView> column;
  if (!shown.empty()) {
    column.push_back(TextX{.text = "Recent", .textColor = theme::textColor(), .font = theme::medium(20)});
    for (const auto& notification : shown)
      column.push_back(AnyView(NotificationPushRowView(notification)).id(notification.id));
  } else if (!vm->inProgress.get() && vm->loadFailed.get() && vm->notificationList.get().empty()) {
    column.push_back(loadFailure());
  } else if (!vm->inProgress.get()) {
    column.push_back(AnyView(NotFoundView({"ic_foundblank"}, kEmptyText, theme::regular(16), ""))
                         .padding(EdgeInsets{50, 30, 50, 30})
                         .accessibilityIdentifier("notifications.empty"));
  }
  return ScrollView({.showsIndicators = false},
                    LazyVStack({.alignment = Leading, .spacing = 20}, column).padding(Vertical, 24))
      .accessibilityIdentifier("notifications.list");
}

AnyView NotificationView::body() const {
  const NotificationView self = *this;
  auto vm = notificationVM.object();
  std::vector<AnyView> tabs;
  const auto& sections = arrNotificationSection.get();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    AnyView tab = sectionTab(sections[i]);
    // The strip's leading margin is the first chip's, so choosing that chip brings the strip back to its start.
    if (i == 0) tab = tab.padding(Leading, kContentMargin);
    tabs.push_back(tab.id(sections[i]));
  }
  // The strip spans the window, its chips kept off its edges by the content's margin while it rests: the chosen
  // chip is scrolled just far enough to show whole, which leaves every other chip's middle inside the strip.
  AnyView strip = ScrollViewReader(
      [tabs = std::move(tabs), chosen = selectionNotificationSection.get()](const ScrollViewProxy& proxy) {
        // The room is taken back outside the strip, which keeps its place.
        return AnyView(ScrollView({.axes = ScrollAxes::Horizontal, .showsIndicators = false},
                                  HStack(tabs).padding(Trailing, kContentMargin).padding(Vertical, kTabTapRoom)))
            .padding(Vertical, -kTabTapRoom)
            .onChange<std::string>(chosen, [proxy](const std::string& section) { proxy.scrollTo(section); });
      });
  AnyView content = VStack({strip, AnyView(list()).padding(Horizontal, kContentMargin)}).padding(Top);
  std::vector<AnyView> layers{content};
  if (vm->inProgress.get())
    layers.push_back(ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                             AnyView(ProgressView()).tint(theme::mainColor()).scaleEffect(2)})
                         .accessibilityIdentifier("notifications.loading"));
  auto mode = presentationMode.get();
  return VStack({AnyView(HeaderView(HeaderTypes::normal, "Notifications", [mode] { mode.dismiss(); }))
                     .padding(Horizontal, 10),
                 AnyView(ZStack(layers)).frame({.maxWidth = kInfinity, .maxHeight = kInfinity})})
      .background(AnyView(theme::backgroundColor()).ignoresSafeArea())
      .onAppear([self] { self.handleAppear(); })
      .alert("Yumobra",
             Binding<bool>([vm] { return vm->showError.get(); }, [vm](bool shown) { vm->showError = shown; }),
             {AlertButton{.title = "Ok"}}, vm->errorMessage.get())
      .navigationBarBackButtonHidden(true)
      .accessibilityIdentifier("NotificationView");
}

}  // namespace yumbora
