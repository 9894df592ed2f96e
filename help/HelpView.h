#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/ProfileViewModels.h"
#include "app/Coordinator.h"
#include "models/HelpRecords.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The question page a help topic opens: "Payment help", "order help" and "Account Help", matched exactly (case
// and spaces count); nothing for any other name.
std::optional<Page> helpTopicPage(const HelpModel& topic);

// One row of the help screen: a topic's name, or the row's own title for a fixed row.
struct HelpRowView : platform::ui::View<HelpRowView> {
  platform::ui::State<std::shared_ptr<HelpModel>> helpList;
  platform::ui::State<std::string> title;
  platform::ui::State<bool> isLastLine;
  platform::ui::State<bool> addedRow;
  std::function<void()> ontapped;

  HelpRowView(std::shared_ptr<HelpModel> helpList, std::string title, bool isLastLine, bool addedRow,
              std::function<void()> ontapped = {})
      : helpList(std::move(helpList)),
        title(std::move(title)),
        isLastLine(isLastLine),
        addedRow(addedRow),
        ontapped(std::move(ontapped)) {}

  platform::ui::AnyView body() const;
};

// The help screen: the service's help topics, requested once, then "Chat" (the order-help chat list) and
// "Contact Yumbora" (the support chat). A topic with a question page of its own opens it with its questions.
struct HelpView : platform::ui::View<HelpView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::EnvironmentObject<Coordinator> coordinators;
  platform::ui::StateObject<ProfileViewModels> profileVM{[] { return std::make_shared<ProfileViewModels>(); }};
  platform::ui::State<bool> isOneTimeAPICall{true};

  platform::ui::AnyView body() const;
};

// The questions of one help topic as cards that unfold their answers, under the page's title.
struct AccountHelpVIew : platform::ui::View<AccountHelpVIew> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::vector<std::shared_ptr<QuestionModel>>> arrQuestion;
  explicit AccountHelpVIew(std::vector<std::shared_ptr<QuestionModel>> questions) : arrQuestion(std::move(questions)) {}
  platform::ui::AnyView body() const;
};

struct PaymentHelpView : platform::ui::View<PaymentHelpView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::vector<std::shared_ptr<QuestionModel>>> arrQuestion;
  explicit PaymentHelpView(std::vector<std::shared_ptr<QuestionModel>> questions) : arrQuestion(std::move(questions)) {}
  platform::ui::AnyView body() const;
};

// Its list starts right under the title bar.
struct OrderHelpView : platform::ui::View<OrderHelpView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::vector<std::shared_ptr<QuestionModel>>> arrQuestion;
  explicit OrderHelpView(std::vector<std::shared_ptr<QuestionModel>> questions) : arrQuestion(std::move(questions)) {}
  platform::ui::AnyView body() const;
};

}  // namespace yumbora
