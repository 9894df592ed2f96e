#pragma once

#include <functional>
#include <memory>
#include <string>

#include "models/HelpRecords.h"
#include "platform/ui/core/AnyView.h"
#include "platform/ui/state/State.h"
#include "platform/ui/uikit/Representable.h"
#include "platform/ui/uikit/TextView.h"

namespace yumbora {

// Shows HTML text read-only in an imperative text view, every run in "Gilroy-Regular" 16 with its colours kept.
// The text is read once, when the text view is made.
struct TextView : platform::ui::uikit::ViewRepresentable<TextView> {
  std::string text;
  std::function<void(const std::string& url)> onInteractWithURL{};

  explicit TextView(std::string text, std::function<void(const std::string& url)> onInteractWithURL = {})
      : text(std::move(text)), onInteractWithURL(std::move(onInteractWithURL)) {}

  struct Coordinator : platform::ui::uikit::TextViewDelegate {
    explicit Coordinator(std::shared_ptr<const TextView> parent) : parent(std::move(parent)) {}
    std::shared_ptr<const TextView> parent;
    // A tapped link goes to the closure, never opened by the platform.
    bool shouldInteractWith(const std::string& url) const;
    bool shouldInteractWith(platform::ui::uikit::TextView&, const std::string& url) override {
      return shouldInteractWith(url);
    }
  };

  Coordinator makeCoordinator() const { return Coordinator{std::make_shared<const TextView>(*this)}; }
  std::shared_ptr<platform::ui::uikit::TextView> makeUIView(Context& context) const;
  void updateUIView(platform::ui::uikit::TextView&, Context&) const {}
};

// A help question that unfolds its answer below it on a tap. The question and the folded state are view state. The
// answer's text view gets no link closure, so a tapped link opens nothing.
struct ExplandebleButtonView : platform::ui::View<ExplandebleButtonView> {
  platform::ui::State<std::shared_ptr<QuestionModel>> questionModel;
  platform::ui::State<std::string> text;
  platform::ui::State<bool> isExpanded;

  ExplandebleButtonView(std::shared_ptr<QuestionModel> questionModel, std::string text, bool isExpanded)
      : questionModel(std::move(questionModel)), text(std::move(text)), isExpanded(isExpanded) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
