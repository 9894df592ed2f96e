#pragma once

#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The roots the app could stand on.
enum class eAppRoots { splash, login, home, location, intro };

// An app-wide holder of the current root. It stays inert: nothing creates, provides or switches it, and the root
// view alone chooses the first screen (RootPageChoice.h).
class AppRootManager : public platform::ui::ObservableObject {
public:
  platform::ui::Published<eAppRoots> currentRoot{this, eAppRoots::splash};
};

}  // namespace yumbora
