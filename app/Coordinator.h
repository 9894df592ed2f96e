#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Page.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/ObservableObject.h"

namespace yumbora {

// The app's one navigation model: the path of pages pushed over the root page. Screens push by appending a
// page and go back by removing the last one, or go back to the tab shell.
//
// Only a change of `path` is announced; `tab`, `isBasket` and `isSignIn` are view state kept here.
class Coordinator : public platform::ui::ObservableObject {
public:
  platform::ui::Published<std::vector<Page>> path{this};

  std::string tab = "ic_addresshome1";
  bool isBasket = false;
  bool isSignIn() const { return *isSignIn_; }
  // The two-way binding the sign-up page is lent.
  platform::ui::Binding<bool> isSignInBinding() const;

  void push(Page page);
  // Removes the last page; nothing when the path is empty.
  void removeLast();
  // Goes back to the tab shell under the pages: to the first tab-shell page on the path, or, with none there,
  // to the root page (then the tab shell). The pages above it leave, so a finished order's road does not pile
  // up under a new shell.
  void returnToTabShell();
  // The path as a binding, for the navigation stack.
  platform::ui::Binding<std::vector<Page>> pathBinding();

  // The screen for `page` (the destination factory).
  platform::ui::AnyView destinationView(const Page& page) const;

private:
  std::shared_ptr<bool> isSignIn_ = std::make_shared<bool>(false);
};

// The name of the screen a page opens ("OrderTrakingView").
std::string destinationScreenName(PageCase kind);

}  // namespace yumbora
