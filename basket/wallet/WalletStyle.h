#pragma once

// What the wallet, credit, rewards and referral screens draw alike: their texts and the loading overlay.

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/text/Font.h"

namespace yumbora::wallet_style {

platform::ui::Font gilroy(const char* face, double size);
platform::ui::Color named(const char* colorName);

// A `TextX` in one of the app's faces.
platform::ui::AnyView text(std::string text, const platform::ui::Color& color, const char* face, double size,
                           platform::ui::TextAlignment alignment = platform::ui::TextAlignment::Leading);

// White at half opacity over the whole screen with a large spinner in "MainColor"; `identifier` names it.
platform::ui::AnyView loadingOverlay(const std::string& identifier);

}  // namespace yumbora::wallet_style
