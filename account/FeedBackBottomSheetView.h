#pragma once

#include <string>
#include <vector>

#include "account/FeedBackViewModel.h"
#include "platform/ui/UI.h"

namespace yumbora {

// The app feedback sheet: a subject chosen from a fixed list and a description, checked and sent; a send the
// service took closes the sheet.
struct FeedBackBottomSheetView : platform::ui::View<FeedBackBottomSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::StateObject<FeedBackViewModel> viewModel{[] { return std::make_shared<FeedBackViewModel>(); }};
  platform::ui::State<std::string> txtTextView{std::string()};
  platform::ui::State<std::string> txtsubject{std::string()};
  platform::ui::State<bool> isSubjectSelection{false};

  platform::ui::AnyView body() const;
  bool validateFeedback() const;
  void submitFeedback() const;
};

// The subject picker: the list with the highlighted subject marked, and "Confirm" writing it to the form.
struct SubjectBottomSheetView : platform::ui::View<SubjectBottomSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::Binding<std::string> selectSubject;
  platform::ui::State<std::string> selectedSubJect{std::string("App Bug/Issue")};
  platform::ui::State<std::vector<std::string>> arrSubject{FeedBackViewModel::subjects()};

  explicit SubjectBottomSheetView(platform::ui::Binding<std::string> selectSubject)
      : selectSubject(std::move(selectSubject)) {}

  platform::ui::AnyView body() const;
  void confirmSubject() const;
};

}  // namespace yumbora
