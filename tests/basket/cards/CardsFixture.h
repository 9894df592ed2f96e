#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "models/AccountRecords.h"
#include "network/APIManager.h"
#include "network/AppConstants.h"
#include "network/StoredValues.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/uikit/KeyboardManager.h"
#include "platform/ui/views/TextField.h"
#include "tests/support/PaymentStandIn.h"
#include "tests/support/ScreenTest.h"

namespace yumbora::testing {

using platform::foundation::Json;

// A fresh device signed in as the demo diner against a running stand-in (see StandInTest), the payment client
// on the stand-in's payment service and the console captured.
class CardsTest : public ScreenTest {
protected:
  CardsTest() : ScreenTest("yumbora-cards-test", std::chrono::seconds(20)) {}

  void SetUp() override {
    log = std::make_unique<platform::foundation::LogCapture>();
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    usePaymentStandIn(service->baseUrl());
    ASSERT_NO_FATAL_FAILURE(signIn());
    platform::ui::uikit::KeyboardManager::shared().setResignOnTouchOutside(true);
  }

  void TearDown() override {
    host.reset();
    controllers.reset();
    settle();
    releasePaymentStandIn();
    if (service) service->stop();
    ScreenTest::TearDown();
    log.reset();
  }

  void signIn() {
    auto user = sendSignIn(Json{{"username", "diner@yumbora.test"},
                                {"password", "demo-diner-1"},
                                {"device_name", "iOS"},
                                {"device_id", ""},
                                {"role_id", 5}});
    ASSERT_TRUE(user);
    storeSignedIn(*user);
    StoredValues::setUserData(*user);
  }

  // The diner's saved cards as the service lists them now.
  std::vector<CardModel> savedCards() {
    std::optional<std::vector<CardModel>> cards;
    bool done = false;
    APIManager().requestBuilder<std::vector<CardModel>>(
        Json::object(), std::nullopt, {}, AppConstants::apiBase() + "cards/", HTTPMethod::GET, BodyType::formURLEncoded,
        false, [&](std::string, std::optional<std::vector<CardModel>> record, auto) {
          platform::foundation::DispatchQueue::main().async([&, record] {
            cards = record;
            done = true;
          });
        });
    EXPECT_TRUE(runUntil([&] { return done; }));
    return cards.value_or(std::vector<CardModel>{});
  }

  // Every byte the device and the service keep on disk, and the console, for looking for a card's secrets.
  std::string everythingKept() {
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    for (const auto& line : log->lines()) all += line + "\n";
    return all;
  }

  // The first text field at or below the element with `identifier`.
  platform::ui::Node* fieldIn(const std::string& identifier) const { return textFieldAt(*host, identifier); }
  // The text of that field, or nothing without one.
  std::optional<std::string> fieldText(const std::string& identifier) const {
    auto* node = fieldIn(identifier);
    if (!node) return std::nullopt;
    return static_cast<const platform::ui::TextFieldView*>(node->primitive())->text();
  }
  // Focuses that field and types `text` into it.
  bool typeInto(const std::string& identifier, const std::string& text) {
    auto* field = fieldIn(identifier);
    if (!field || !host->tap(field)) return false;
    const bool typed = host->type(text);
    host->settle();
    return typed;
  }
  // Types a whole card into the card form of the sheet on top.
  void typeCard(const std::string& holder, const std::string& number, const std::string& expiry,
                const std::string& cvv) {
    ASSERT_TRUE(typeInto("card.holder", holder));
    ASSERT_TRUE(typeInto("card.number", number));
    ASSERT_TRUE(typeInto("card.expiry", expiry));
    ASSERT_TRUE(typeInto("card.cvv", cvv));
  }

  std::unique_ptr<platform::foundation::LogCapture> log;
};

}  // namespace yumbora::testing
