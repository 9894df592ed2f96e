#pragma once

// The five picker sheets of the partner application. Each opens with the form's current answer as its pending
// choice, writes its binding only on Confirm and then closes; its close button, or dragging it away, writes
// nothing.

#include <set>
#include <string>

#include "help/PartnerAnswers.h"
#include "platform/ui/UI.h"

namespace yumbora {

struct CompanyTypeSheetView : platform::ui::View<CompanyTypeSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::string> selectionComp;
  platform::ui::Binding<std::string> selectionCompanyType;

  explicit CompanyTypeSheetView(platform::ui::Binding<std::string> selectionCompanyType)
      : selectionComp(partner::openingCompanyType(selectionCompanyType.get())),
        selectionCompanyType(std::move(selectionCompanyType)) {}

  platform::ui::AnyView body() const;
};

struct BusinessAddressSheetView : platform::ui::View<BusinessAddressSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::string> selectionAddress;
  platform::ui::Binding<std::string> selectionAddressBind;

  explicit BusinessAddressSheetView(platform::ui::Binding<std::string> selectionAddressBind)
      : selectionAddress(partner::openingAddress(selectionAddressBind.get())),
        selectionAddressBind(std::move(selectionAddressBind)) {}

  platform::ui::AnyView body() const;
};

// Tiles toggle on a tap, at most five chosen at once.
struct CusinessSelectionSheetView : platform::ui::View<CusinessSelectionSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<std::set<int>> selectionCusiness;
  platform::ui::Binding<std::set<int>> selectionCusinessBind;

  explicit CusinessSelectionSheetView(platform::ui::Binding<std::set<int>> selectionCusinessBind)
      : selectionCusiness(selectionCusinessBind.get()), selectionCusinessBind(std::move(selectionCusinessBind)) {}

  platform::ui::AnyView body() const;
};

// A count from 1 to 5, or "More than 5 locations", which freezes the count and is what Confirm then writes.
struct NumberOfLocationSheetView : platform::ui::View<NumberOfLocationSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<int> numberOflocation;
  platform::ui::Binding<int> numberOfLocationBind;
  platform::ui::State<bool> ismoreThen;

  explicit NumberOfLocationSheetView(platform::ui::Binding<int> numberOfLocationBind)
      : numberOflocation(partner::openingLocations(numberOfLocationBind.get()).count),
        numberOfLocationBind(std::move(numberOfLocationBind)),
        ismoreThen(partner::openingLocations(this->numberOfLocationBind.get()).moreThanFive) {}

  platform::ui::AnyView body() const;
};

struct DeliverProvideSheetView : platform::ui::View<DeliverProvideSheetView> {
  platform::ui::Environment<platform::ui::DismissAction> presentationMode{&platform::ui::EnvironmentValues::dismiss};
  platform::ui::State<DeliverProvideType> deliverProvideType;
  platform::ui::Binding<std::string> deliverProvideTypeBind;

  explicit DeliverProvideSheetView(platform::ui::Binding<std::string> deliverProvideTypeBind)
      : deliverProvideType(partner::deliverProvideType(deliverProvideTypeBind.get())),
        deliverProvideTypeBind(std::move(deliverProvideTypeBind)) {}

  platform::ui::AnyView body() const;
};

// One answer row of the delivery sheet.
struct deliverProvideRowView : platform::ui::View<deliverProvideRowView> {
  std::string title;
  bool isSelection = false;
  std::function<void()> onPress;

  deliverProvideRowView(std::string title, bool isSelection, std::function<void()> onPress)
      : title(std::move(title)), isSelection(isSelection), onPress(std::move(onPress)) {}

  platform::ui::AnyView body() const;
};

}  // namespace yumbora
