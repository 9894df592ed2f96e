#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/Geometry.h"
#include "platform/ui/core/InputTraits.h"
#include "platform/ui/core/LayoutDefaults.h"
#include "platform/ui/core/PresentationOptions.h"
#include "platform/ui/state/Animation.h"
#include "platform/ui/state/Binding.h"
#include "platform/ui/state/CancellationToken.h"
#include "platform/ui/state/Transaction.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/TextEnums.h"

namespace platform::ui {

// What ignoresSafeArea reaches into: the window's own insets (status bar, home indicator), the keyboard, or both.
enum class SafeAreaRegions : std::uint8_t { Container = 1, Keyboard = 2, All = 3 };

class AnyView;
struct Color;
struct EnvironmentValues;
struct FocusBinding;
struct FrameOptions;
struct GestureSpec;
struct ShadowOptions;
struct ShapeSpec;

enum class ContentModeOption { Fit, Fill };

// The modifiers every view has. They return new views and never change the one they are called on.
template <class Derived>
class ViewModifiers {
public:
  // Layout
  AnyView padding(double length = kStandardPadding) const;
  AnyView padding(Edge edges, double length = kStandardPadding) const;
  AnyView padding(EdgeInsets insets) const;
  AnyView frame(std::optional<double> width, std::optional<double> height,
                Alignment alignment = alignment::center) const;
  AnyView frame(const FrameOptions& options) const;
  AnyView fixedSize(bool horizontal = true, bool vertical = true) const;
  AnyView layoutPriority(double priority) const;
  AnyView aspectRatio(std::optional<double> ratio, ContentModeOption mode = ContentModeOption::Fit) const;
  AnyView offset(double x, double y = 0) const;
  AnyView overlay(const AnyView& content, Alignment alignment = alignment::center) const;
  AnyView background(const AnyView& content, Alignment alignment = alignment::center) const;
  AnyView ignoresSafeArea(Edge edges = AllEdges) const;
  AnyView ignoresSafeArea(SafeAreaRegions regions, Edge edges = AllEdges) const;
  AnyView hidden() const;

  // Drawing
  AnyView opacity(double value) const;
  AnyView rotationEffect(double degrees, UnitPoint anchor = unit_point::center) const;
  AnyView scaleEffect(double scale, UnitPoint anchor = unit_point::center) const;
  AnyView scaleEffect(double x, double y, UnitPoint anchor = unit_point::center) const;
  AnyView shadow(const ShadowOptions& options) const;
  AnyView shadow(const Color& color, double radius, double x = 0, double y = 0) const;
  // Colour filters on everything the view draws: inverts each colour channel (keeping alpha), or multiplies
  // each channel by the colour's and alpha by its alpha.
  AnyView colorInvert() const;
  AnyView colorMultiply(const Color& color) const;
  AnyView clipShape(const ShapeSpec& shape) const;
  AnyView clipped() const;
  AnyView cornerRadius(double radius) const;
  AnyView mask(const AnyView& mask) const;
  AnyView contentShape(const ShapeSpec& shape) const;
  AnyView allowsHitTesting(bool enabled) const;

  // Environment
  AnyView font(const Font& font) const;
  AnyView fontWeight(FontWeight weight) const;
  AnyView foregroundColor(const Color& color) const;
  AnyView foregroundStyle(const Color& color) const;
  AnyView tint(const Color& color) const;
  AnyView multilineTextAlignment(TextAlignment alignment) const;
  AnyView lineLimit(std::optional<int> lines, bool reservesSpace = false) const;
  AnyView minimumScaleFactor(double factor) const;
  AnyView truncationMode(TruncationMode mode) const;
  AnyView lineSpacing(double spacing) const;
  AnyView underline(bool active = true) const;
  AnyView strikethrough(bool active = true) const;
  AnyView disabled(bool disabled) const;
  AnyView scrollDisabled(bool disabled) const;
  AnyView keyboardType(KeyboardType type) const;
  AnyView submitLabel(SubmitLabel label) const;
  AnyView textContentType(std::string type) const;
  AnyView textInputAutocapitalization(TextInputAutocapitalization mode) const;
  AnyView autocorrectionDisabled(bool disabled = true) const;
  AnyView onSubmit(std::function<void()> action) const;
  // The buttons inside are pressed by the key from a physical keyboard.
  AnyView keyboardShortcut(KeyboardShortcut shortcut) const;
  AnyView refreshable(std::function<void()> action) const;
  AnyView environment(std::function<void(EnvironmentValues&)> change) const;
  template <class T>
  AnyView environmentObject(std::shared_ptr<T> object) const;

  // Identity, lifecycle and events
  AnyView id(const std::string& identity) const;
  AnyView id(long long identity) const;
  AnyView accessibilityIdentifier(std::string identifier) const;
  AnyView accessibilityLabel(std::string label) const;
  AnyView onAppear(std::function<void()> action) const;
  AnyView onDisappear(std::function<void()> action) const;
  AnyView task(std::function<void(const CancellationToken&)> action) const;
  AnyView task(const std::string& id, std::function<void(const CancellationToken&)> action) const;
  template <class T>
  AnyView onChange(const T& value, std::function<void(const T&)> action) const;
  template <class Publisher, class F>
  AnyView onReceive(const Publisher& publisher, F action) const;
  AnyView focused(const FocusBinding& binding) const;

  // Gestures
  AnyView onTapGesture(std::function<void()> action) const;
  AnyView onTapGesture(int count, std::function<void()> action) const;
  AnyView gesture(const GestureSpec& gesture) const;
  AnyView simultaneousGesture(const GestureSpec& gesture) const;
  AnyView highPriorityGesture(const GestureSpec& gesture) const;

  // Animations land at their end state at once; these exist so screens read as written.
  AnyView animation(const Animation& animation) const;
  template <class T>
  AnyView animation(const Animation& animation, const T& value) const;
  AnyView transition() const;
  // Rewrites the transaction of every change that passes through this view on its way to the views below.
  AnyView transaction(std::function<void(Transaction&)> rule) const;

  // Presentations on the window's stack and the enclosing navigation stack's page settings. They are built
  // above this layer and defined there: a file using them includes presentation/Presenting.h or
  // navigation/Navigation.h (UI.h has both), or it fails to link.
  AnyView sheet(Binding<bool> isPresented, std::function<AnyView()> content, SheetOptions options = {}) const;
  template <class T>
  AnyView sheet(Binding<std::optional<T>> item, std::type_identity_t<std::function<AnyView(const T&)>> content,
                SheetOptions options = {}) const;
  AnyView fullScreenCover(Binding<bool> isPresented, std::function<AnyView()> content, CoverOptions options = {}) const;
  template <class T>
  AnyView fullScreenCover(Binding<std::optional<T>> item,
                          std::type_identity_t<std::function<AnyView(const T&)>> content,
                          CoverOptions options = {}) const;
  AnyView alert(std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
                std::string message = {}) const;
  AnyView confirmationDialog(std::string title, Binding<bool> isPresented, std::vector<AlertButton> buttons,
                             std::string message = {}) const;
  AnyView navigationTitle(std::string title) const;
  AnyView navigationBarHidden(bool hidden) const;
  AnyView navigationBarBackButtonHidden(bool hidden) const;
  // The free forms taking the view first, so they keep their plain names inside a view's own members.
  static AnyView sheet(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
                       SheetOptions options = {});
  template <class T>
  static AnyView sheet(const AnyView& view, Binding<std::optional<T>> item,
                       std::type_identity_t<std::function<AnyView(const T&)>> content, SheetOptions options = {});
  static AnyView fullScreenCover(const AnyView& view, Binding<bool> isPresented, std::function<AnyView()> content,
                                 CoverOptions options = {});
  template <class T>
  static AnyView fullScreenCover(const AnyView& view, Binding<std::optional<T>> item,
                                 std::type_identity_t<std::function<AnyView(const T&)>> content,
                                 CoverOptions options = {});
  static AnyView alert(const AnyView& view, std::string title, Binding<bool> isPresented,
                       std::vector<AlertButton> buttons, std::string message = {});
  static AnyView confirmationDialog(const AnyView& view, std::string title, Binding<bool> isPresented,
                                    std::vector<AlertButton> buttons, std::string message = {});
  static AnyView navigationTitle(const AnyView& page, std::string title);
  static AnyView navigationBarHidden(const AnyView& page, bool hidden);
  static AnyView navigationBarBackButtonHidden(const AnyView& page, bool hidden);

private:
  AnyView self() const;
};

}  // namespace platform::ui
