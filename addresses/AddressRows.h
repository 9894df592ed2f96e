#pragma once

#include <functional>
#include <memory>
#include <string>

#include "models/AddressRecords.h"
#include "platform/ui/UI.h"
#include "ui/ImageResource.h"

namespace yumbora {

// The small "MainColor" pill with a title and a trailing icon (the address card's Edit and Delete).
struct ButtonWithRightIcon : platform::ui::View<ButtonWithRightIcon> {
  platform::ui::State<std::string> title;
  platform::ui::State<ImageResource> icon;
  platform::ui::State<std::function<void()>> onTapped;

  ButtonWithRightIcon(std::string title, ImageResource icon, std::function<void()> onTapped)
      : title(std::move(title)), icon(std::move(icon)), onTapped(std::move(onTapped)) {}

  platform::ui::AnyView body() const;
};

// One saved address as a card of the address book: icon disc, title, up to three lines of address and, in edit
// mode, Edit and Delete.
struct AddressRowView : platform::ui::View<AddressRowView> {
  platform::ui::State<std::shared_ptr<AddressModel>> address;
  platform::ui::State<std::string> addressIcon;
  bool isSelection = false;
  bool isEditBool = false;
  std::function<void()> onTapped;
  std::function<void()> editACtion;
  std::function<void()> deleteAction;

  AddressRowView(std::shared_ptr<AddressModel> address, std::string addressIcon, bool isSelection, bool isEditBool,
                 std::function<void()> onTapped, std::function<void()> editACtion = {},
                 std::function<void()> deleteAction = {})
      : address(std::move(address)),
        addressIcon(std::move(addressIcon)),
        isSelection(isSelection),
        isEditBool(isEditBool),
        onTapped(std::move(onTapped)),
        editACtion(std::move(editACtion)),
        deleteAction(std::move(deleteAction)) {}

  platform::ui::AnyView body() const;
};

// One address of the picker and the change-address sheet: title icon, title over the address, a check mark when
// selected.
struct AddressesSuggestionView : platform::ui::View<AddressesSuggestionView> {
  platform::ui::State<std::shared_ptr<AddressModel>> address;
  bool isSelected = false;
  std::function<void()> onTapped;

  AddressesSuggestionView(std::shared_ptr<AddressModel> address, bool isSelected, std::function<void()> onTapped)
      : address(std::move(address)), isSelected(isSelected), onTapped(std::move(onTapped)) {}

  platform::ui::AnyView body() const;
};

// The address book's icon for a title, compared exactly: "Home", "Work", anything else.
std::string addressBookIcon(const std::string& title);
// The picker's icon for a title, compared in lower case.
std::string suggestionIcon(const std::string& title);

}  // namespace yumbora
