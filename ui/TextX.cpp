#include "ui/TextX.h"
#include "platform/ui/views/Text.h"

namespace yumbora {

using namespace platform::ui;

AnyView TextX::body() const {
  return Text(text).underline(showUnderLine).font(font).foregroundColor(textColor).multilineTextAlignment(alignment);
}

}  // namespace yumbora
