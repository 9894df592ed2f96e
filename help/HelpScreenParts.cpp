/*
 * Lays out a header over content that can be veiled, and attaches the shared failure alert to a
 * finished screen.
 */
#include "help/HelpScreenParts.h"

#include "ui/Theme.h"

namespace yumbora::help_parts {

using namespace platform::ui;

AnyView withLoadingVeil(const AnyView& header, const AnyView& content, bool loading) {
  AnyView veil = ZStack({AnyView(colors::white.opacity(0.5)).ignoresSafeArea(),
                         ProgressView().tint(theme::mainColor()).scaleEffect(2)})
                     .accessibilityIdentifier("help.loading");
  // Later children of the inner stack lie on top, so the veil must follow the content.
  return VStack({.alignment = Center, .spacing = 0}, {header, ZStack({content, If(loading, veil)})});
}

AnyView withFailureAlert(const AnyView& screen, Binding<bool> isPresented, const std::string& message) {
  return screen.alert("Yumobra", std::move(isPresented), {AlertButton{.title = "OK"}}, message);
}

}  // namespace yumbora::help_parts
