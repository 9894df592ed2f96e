/*
 * Declares the functions that present sheets, covers, alerts and action sheets from a binding, and
 * defines the templates built on them. The item forms turn an optional binding into a boolean one
 * plus a content builder, then go through the same flag-driven functions, so both forms share one
 * presentation path. The ViewModifiers members forward here as well, either with the view they are
 * called on or with one passed as the first argument. Their definitions are templates, so code
 * that instantiates them needs this header and not just their declarations.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/core/AnyView.h"
#include "platform/ui/presentation/Presentations.h"
#include "platform/ui/state/Binding.h"

namespace platform::ui {

namespace detail {
// Presented while the item has a value, built from it; closing clears it.
template <class T>
Binding<bool> itemPresence(Binding<std::optional<T>> item) {
  // Both directions work on the owner's item, with no flag stored beside it. An item holding 5
  // reads as true, and setting false empties it. Setting true does nothing, since there is no
  // value to invent.
  return Binding<bool>([item] { return item.get().has_value(); },
                       [item](bool shown) {
                         if (!shown) item.set(std::nullopt);
                       });
}
// The item is read when the content is built, not when the builder is made. If it goes from 5 to
// 7, the presence stays true, so the same presentation is refreshed and its next build gets 7
// without closing in between.
template <class T>
std::function<AnyView()> itemContent(Binding<std::optional<T>> item, std::function<AnyView(const T&)> content) {
  return [item, content] {
    // The local copy keeps the value alive while `content` uses its reference. The item may
    // already be empty when a build runs, and an empty view is returned then, as it is when no
    // builder was given.
    auto value = item.get();
    return value && content ? content(*value) : AnyView();
  };
}
}  // namespace detail

// Presents `content` on the window's stack while `isPresented` holds; the content is built at each
// presentation. Closing it from inside (dismiss) sets the flag back. Every view also has these as members:
// `view.sheet(isPresented, content, options)`, `view.alert(title, isPresented, buttons, message)`, ...
AnyView sheet(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
              SheetOptions options = {});
// A downward swipe does not close a cover; it goes when the flag is cleared, when it is dismissed
// through the stack, or when something beneath it closes.
AnyView fullScreenCover(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
                        CoverOptions options = {});
// There is no content builder here: an alert is described by its title, message and buttons, which
// are brought up to date from the owner while it is shown.
AnyView alert(const AnyView& view, std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
              std::string message = {});
// The action sheet form: a list of buttons at the bottom of the window.
AnyView confirmationDialog(const AnyView& view, std::string title, Binding<bool> isPresented,
                           std::vector<AlertButton> buttons, std::string message = {});

// The item form: presented while the item has a value, built from it; closing clears it.
template <class T>
AnyView sheet(const AnyView& view, Binding<std::optional<T>> item, std::function<AnyView(const T&)> content,
              SheetOptions options = {}) {
  // `item` is copied into both helpers rather than moved into one, because the order in which
  // arguments are evaluated is not fixed and a move could leave the other with an emptied binding.
  return sheet(view, detail::itemPresence(item), detail::itemContent(item, std::move(content)), std::move(options));
}

// Takes the same route as the item form of sheet, so replacing one value with another keeps the
// cover up and only clearing the item closes it from the owner's side.
template <class T>
AnyView fullScreenCover(const AnyView& view, Binding<std::optional<T>> item, std::function<AnyView(const T&)> content,
                        CoverOptions options = {}) {
  return fullScreenCover(view, detail::itemPresence(item), detail::itemContent(item, std::move(content)),
                         std::move(options));
}

// The presentation modifiers every view has (declared with the others in core/ViewModifiers.h).
template <class D>
AnyView ViewModifiers<D>::sheet(Binding<bool> isPresented, std::function<AnyView()> content,
                                SheetOptions options) const {
  // The qualified name is needed: inside the class a plain `sheet` finds the members first and
  // hides the namespace's functions.
  return ::platform::ui::sheet(self(), std::move(isPresented), std::move(content), std::move(options));
}
// type_identity_t keeps `content` out of template deduction, so T comes from the item alone and a
// lambda can convert to the std::function. Without it, passing a lambda would fail to deduce.
template <class D>
template <class T>
AnyView ViewModifiers<D>::sheet(Binding<std::optional<T>> item,
                                std::type_identity_t<std::function<AnyView(const T&)>> content,
                                SheetOptions options) const {
  // Unqualified on purpose of lookup: this picks the member overload below that takes the view
  // first, with T given explicitly, and that one builds the presence and content.
  return sheet<T>(self(), std::move(item), std::move(content), std::move(options));
}
template <class D>
AnyView ViewModifiers<D>::fullScreenCover(Binding<bool> isPresented, std::function<AnyView()> content,
                                          CoverOptions options) const {
  return ::platform::ui::fullScreenCover(self(), std::move(isPresented), std::move(content), std::move(options));
}
template <class D>
template <class T>
AnyView ViewModifiers<D>::fullScreenCover(Binding<std::optional<T>> item,
                                          std::type_identity_t<std::function<AnyView(const T&)>> content,
                                          CoverOptions options) const {
  // As with sheet, this goes to the member overload that takes the view first, not straight to the
  // namespace's function.
  return fullScreenCover<T>(self(), std::move(item), std::move(content), std::move(options));
}
template <class D>
AnyView ViewModifiers<D>::alert(std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
                                std::string message) const {
  return ::platform::ui::alert(self(), std::move(title), std::move(isPresented), std::move(buttons),
                               std::move(message));
}
template <class D>
AnyView ViewModifiers<D>::confirmationDialog(std::string title, Binding<bool> isPresented,
                                             std::vector<AlertButton> buttons, std::string message) const {
  return ::platform::ui::confirmationDialog(self(), std::move(title), std::move(isPresented), std::move(buttons),
                                            std::move(message));
}
// From here on the overloads take the view to wrap as an argument and do not use self().
template <class D>
AnyView ViewModifiers<D>::sheet(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
                                SheetOptions options) {
  return ::platform::ui::sheet(view, std::move(isPresented), std::move(content), std::move(options));
}
template <class D>
template <class T>
AnyView ViewModifiers<D>::sheet(const AnyView& view, Binding<std::optional<T>> item,
                                std::type_identity_t<std::function<AnyView(const T&)>> content, SheetOptions options) {
  // The helpers yield a Binding<bool> and a builder without parameters, so this call resolves to
  // the flag form; the item template cannot deduce T from a Binding<bool>.
  return ::platform::ui::sheet(view, detail::itemPresence(item), detail::itemContent(item, std::move(content)),
                               std::move(options));
}
template <class D>
AnyView ViewModifiers<D>::fullScreenCover(const AnyView& view, Binding<bool> isPresented,
                                          std::function<AnyView()> content, CoverOptions options) {
  return ::platform::ui::fullScreenCover(view, std::move(isPresented), std::move(content), std::move(options));
}
template <class D>
template <class T>
AnyView ViewModifiers<D>::fullScreenCover(const AnyView& view, Binding<std::optional<T>> item,
                                          std::type_identity_t<std::function<AnyView(const T&)>> content,
                                          CoverOptions options) {
  // Copies `item` for both helpers, so the presence and the content read and clear the same
  // owner's value.
  return ::platform::ui::fullScreenCover(view, detail::itemPresence(item),
                                         detail::itemContent(item, std::move(content)), std::move(options));
}
template <class D>
AnyView ViewModifiers<D>::alert(const AnyView& view, std::string title, Binding<bool> isPresented,
                                std::vector<AlertButton> buttons, std::string message) {
  return ::platform::ui::alert(view, std::move(title), std::move(isPresented), std::move(buttons), std::move(message));
}
template <class D>
AnyView ViewModifiers<D>::confirmationDialog(const AnyView& view, std::string title, Binding<bool> isPresented,
                                             std::vector<AlertButton> buttons, std::string message) {
  // The title comes before the binding here as in alert; the two calls differ only in the kind of
  // entry they lead to and in its interactive dismissal flag.
  return ::platform::ui::confirmationDialog(view, std::move(title), std::move(isPresented), std::move(buttons),
                                            std::move(message));
}

}  // namespace platform::ui
