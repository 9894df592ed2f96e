/*
 * Edits the page path on a copy and assigns it back, so each operation is one change of the
 * published value.
 */
#include "app/Coordinator.h"

#include <algorithm>

namespace yumbora {

// Captures the shared flag, not `this`, so the binding may outlive the coordinator.
platform::ui::Binding<bool> Coordinator::isSignInBinding() const {
  auto flag = isSignIn_;
  return platform::ui::Binding<bool>([flag] { return *flag; }, [flag](bool value) { *flag = value; });
}

void Coordinator::push(Page page) {
  auto next = path.get();
  next.push_back(std::move(page));
  path = std::move(next);
}

void Coordinator::removeLast() {
  auto next = path.get();
  if (next.empty()) return;
  next.pop_back();
  path = std::move(next);
}

void Coordinator::returnToTabShell() {
  auto next = path.get();
  auto shell =
      std::find_if(next.begin(), next.end(), [](const Page& page) { return page.kind() == PageCase::MainView; });
  // [A, MainView, B] becomes [A, MainView]; without a MainView the path is emptied.
  next.erase(shell == next.end() ? next.begin() : shell + 1, next.end());
  path = std::move(next);
}

// Captures `this`, so the coordinator must outlive the binding.
platform::ui::Binding<std::vector<Page>> Coordinator::pathBinding() {
  return platform::ui::Binding<std::vector<Page>>([this] { return path.get(); },
                                                  [this](std::vector<Page> next) { path = std::move(next); });
}

}  // namespace yumbora
