/*
 * Draws a notification as a banner with its title, text and first usable picture, describes a
 * shown notification as JSON, and renders the banner to a PNG file. The card and the description
 * read attachments through the same helper, so a picture the card cannot load is also reported
 * with zero bytes.
 */
#include "app/NotificationBanner.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "config/InputCaps.h"
#include "platform/ui/UI.h"
#include "platform/ui/host/TestHost.h"

namespace yumbora {

using namespace platform::ui;

namespace {

constexpr std::string_view kBannerFileScheme = "file://";
constexpr std::size_t kMostBannerPictureBytes = yumbora::config::kStillPictureCaps.maximumAttachmentBytes;

// Returns null for an address without the file scheme, a file that does not open, an empty file or
// one above the size limit, so callers need a single check. The path is what follows the scheme,
// taken as it stands: percent escapes are not decoded.
std::shared_ptr<const std::vector<std::uint8_t>> attachedBytes(const std::string& url) {
  if (!url.starts_with(kBannerFileScheme)) return nullptr;
  std::ifstream file(url.substr(kBannerFileScheme.size()), std::ios::binary);
  if (!file) return nullptr;
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(file),
                                                           std::istreambuf_iterator<char>());
  if (bytes->empty() || bytes->size() > kMostBannerPictureBytes) return nullptr;
  return bytes;
}

}  // namespace

AnyView notificationBannerCard(const platform::notifications::NotificationContent& content) {
  std::vector<AnyView> column{
      AnyView(Text("YUMBORA").font(Font::system(12, FontWeight::Semibold))).foregroundColor(colors::secondary),
      AnyView(Text(content.title).font(Font::system(16, FontWeight::Semibold))).foregroundColor(colors::black),
      AnyView(Text(content.body).font(Font::system(15))).foregroundColor(colors::black)};
  // Unusable attachments are passed over, so the second is shown when the first cannot be read.
  // Without a usable one the card has text only.
  for (const auto& attachment : content.attachments)
    if (auto bytes = attachedBytes(attachment.fileURL)) {
      // The picture fills a fixed height of 200 points, and the rounded clip cuts off what scaling
      // pushes past the frame.
      column.push_back(AnyView(platform::ui::Image::bytes(bytes).resizable().scaledToFill())
                           .frame({.maxWidth = kInfinity, .minHeight = 200, .maxHeight = 200})
                           .clipShape(RoundedRectangle(10, CornerStyle::Continuous))
                           .accessibilityIdentifier("notification.picture"));
      break;
    }
  return VStack({.alignment = Leading, .spacing = 4}, column)
      .frame({.maxWidth = kInfinity, .alignment = alignment::leading})
      .padding(14)
      .background(colors::white)
      .clipShape(RoundedRectangle(18, CornerStyle::Continuous))
      .shadow(Color::rgb(0, 0, 0, 0.25), 10, 0, 3)
      .padding(EdgeInsets{55, 10, 0, 10});
}

// Sets the card at the top of a plain grey backdrop that reaches under the safe areas.
AnyView notificationBanner(const platform::notifications::NotificationContent& content) {
  return ZStack({.alignment = alignment::top},
                {AnyView(Color::rgb(0.78, 0.80, 0.84)).ignoresSafeArea(), notificationBannerCard(content)})
      .accessibilityIdentifier("notification.banner");
}

platform::foundation::Json describeShownNotification(const platform::notifications::Notification& notification) {
  using platform::foundation::Json;
  const auto& content = notification.request.content;
  Json attachments = Json::array();
  for (const auto& attachment : content.attachments) {
    // Unlike the card, this goes through all attachments and lists the unreadable ones too.
    auto bytes = attachedBytes(attachment.fileURL);
    attachments.push_back(Json{{"identifier", attachment.identifier},
                               {"url", attachment.fileURL},
                               {"type", attachment.typeHint},
                               {"bytes", bytes ? bytes->size() : 0}});
  }
  return Json{{"title", content.title}, {"body", content.body}, {"attachments", attachments}};
}

// Renders without a real screen, in a test host that lives only for this call. The result is that
// of writing the file.
bool writeNotificationPng(const platform::notifications::Notification& notification, const std::string& path,
                          double scale) {
  TestHost host;
  host.show(notificationBanner(notification.request.content));
  // Lets the host finish its pending work before the picture is taken.
  host.settle();
  return host.writePng(path, scale);
}

}  // namespace yumbora
