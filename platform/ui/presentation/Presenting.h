#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/presentation/Presentations.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

// Presents `content` on the window's stack while `isPresented` holds; the content is built at each
// presentation. Closing it from inside (dismiss) sets the flag back. Every view also has these as members:
// `view.sheet(isPresented, content, options)`, `view.alert(title, isPresented, buttons, message)`, ...
AnyView sheet(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
              SheetOptions options = {});
AnyView fullScreenCover(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
                        CoverOptions options = {});
AnyView alert(const AnyView& view, std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
              std::string message = {});
// The action sheet form: a list of buttons at the bottom of the window.
AnyView confirmationDialog(const AnyView& view, std::string title, Binding<bool> isPresented,
                           std::vector<AlertButton> buttons, std::string message = {});

// The item form: presented while the item has a value, built from it; closing clears it.
template <class T>
AnyView sheet(const AnyView& view, Binding<std::optional<T>> item, std::function<AnyView(const T&)> content,
              SheetOptions options = {}) {
  return sheet(view, detail::itemPresence(item), detail::itemContent(item, std::move(content)), std::move(options));
}

template <class T>
AnyView fullScreenCover(const AnyView& view, Binding<std::optional<T>> item, std::function<AnyView(const T&)> content,
                        CoverOptions options = {}) {
  return fullScreenCover(view, detail::itemPresence(item), detail::itemContent(item, std::move(content)),
                         std::move(options));
}

}  // namespace platform::ui
