/*
 * Makes the native animation view and sets it above a caption, with spacers over and under the
 * pair to centre it vertically.
 */
#include "chat/NoMessageAnimation.h"

#include "platform/ui/UI.h"
#include "ui/Theme.h"

namespace yumbora {

using namespace platform::ui;

std::shared_ptr<AnimationView> NoMessageAnimation::makeUIView(Context&) const {
  auto animation = std::make_shared<AnimationView>("no_message");
  // The same 300 by 300 as the panel's frame, so view and layout agree.
  animation->setFrame(Rect{{0, 0}, {300, 300}});
  animation->setContentMode(uikit::ViewContentMode::ScaleAspectFit);
  // The loop mode is set before playing: the player takes it when it starts.
  animation->setLoopsForever(true);
  animation->play();
  return animation;
}

AnyView noMessagePanel(const std::string& line, const std::string& identifier) {
  // For the identifier "empty", the caption is "empty" and the animation "empty.animation".
  return VStack({Spacer(),
                 AnyView(NoMessageAnimation()).frame(300, 300).accessibilityIdentifier(identifier + ".animation"),
                 AnyView(Text(line).font(theme::medium(16)).foregroundColor(theme::subdarkTextColor()))
                     .accessibilityIdentifier(identifier),
                 Spacer()});
}

}  // namespace yumbora
