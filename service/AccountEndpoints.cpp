#include <openssl/rand.h>

#include <cstdio>

#include "service/Endpoints.h"
#include "service/PasswordHash.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

constexpr std::int64_t kCodeLifetime = 10 * 60;
constexpr std::size_t kMinimumPassword = 6;
const char* const kCodeSent = "OTP has sent successfully.";

Json newUserRecord(const std::string& username) {
  return Json{{"id", 0},
              {"username", username},
              {"first_name", ""},
              {"last_name", ""},
              {"phone_number", ""},
              {"device_id", ""},
              {"image_url", ""},
              {"social_id", ""},
              {"phone_verify", 0},
              {"email_verify", 0},
              {"referral_code", ""},
              {"referred_by", ""},
              {"wallet_amount", 0.0},
              {"order_accept", 1},
              {"order_reject", 1},
              {"order_place", 1},
              {"order_delivered", 1},
              {"book_table", 1},
              {"book_status", 1},
              {"important_update", 1},
              {"total_earn_point", 0},
              {"contact_type", "email"}};
}

// What someone who is not signed in may learn of an account.
Json accountSummary(const Json& record) {
  return Json{{"id", record.value("id", 0)},
              {"username", record.value("username", "")},
              {"email_verify", record.value("email_verify", 0)},
              {"phone_verify", record.value("phone_verify", 0)}};
}

std::string text(const Call& call, const std::string& name) {
  const auto* value = call.param(name);
  return value ? *value : std::string();
}

std::string sixDigitCode() {
  unsigned int value = 0;
  RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value);
  char code[8];
  std::snprintf(code, sizeof code, "%06u", value % 1000000u);
  return code;
}

std::string codeHash(std::int64_t customerId, std::string_view channel, std::string_view code) {
  return sha256Hex(std::to_string(customerId) + ":" + std::string(channel) + ":" + std::string(code));
}

class Accounts {
public:
  explicit Accounts(ServiceContext& context) : context_(context) {}

  Answer login(Call& call) {
    auto customer = context_.store.customerByEmail(text(call, "username"));
    if (!customer || !PasswordHash::verify(text(call, "password"), customer->passwordHash))
      return Answer::failure(422, "These credentials do not match our records.");
    return signedIn(call, *customer);
  }

  Answer signup(Call& call) {
    if (call.param("social_type") && call.param("social_id")) return socialSignIn(call);
    auto username = text(call, "username");
    auto password = text(call, "password");
    if (username.find('@') == std::string::npos) return Answer::failure(422, "Please enter a valid e-mail address.");
    if (password.size() < kMinimumPassword) return Answer::failure(422, "The password must be at least 6 characters.");
    if (context_.store.customerByEmail(username)) return Answer::failure(422, "The username has already been taken.");
    Json record = newUserRecord(username);
    record["first_name"] = text(call, "first_name");
    record["phone_number"] = text(call, "phone_number");
    record["referred_by"] = text(call, "referred_by");
    record["device_id"] = text(call, "device_id");
    auto id = context_.store.addCustomer(username, PasswordHash::make(password, context_.passwordIterations), record);
    return signedIn(call, *context_.store.customer(id));
  }

  Answer me(Call& call) { return Answer::ok(context_.store.customer(*call.caller)->record); }

  Answer update(Call& call) {
    if (auto refusal = refuseForeignPathId(call, call.pathValues.at(0))) return *refusal;
    auto customer = *context_.store.customer(*call.caller);
    Json& record = customer.record;
    for (const char* key : {"first_name", "last_name", "device_id", "image_url"})
      if (const auto* value = call.param(key)) record[key] = *value;
    if (const auto* phone = call.param("phone_number")) {
      if (*phone != record.value("phone_number", "")) record["phone_verify"] = 0;
      record["phone_number"] = *phone;
    }
    for (const char* key : {"order_accept", "order_reject", "order_place", "order_delivered", "book_table",
                            "book_status", "important_update"}) {
      if (const auto* value = call.param(key)) {
        if (*value != "0" && *value != "1") return Answer::failure(422, std::string("The ") + key + " must be 0 or 1.");
        record[key] = *value == "1" ? 1 : 0;
      }
    }
    context_.store.saveCustomerRecord(customer.id, record);
    return Answer::ok(record);
  }

  Answer forgotPassword(Call& call) {
    auto customer = context_.store.customerByEmail(text(call, "email"));
    if (!customer) return Answer::failure(422, "We could not find an account with that e-mail address.");
    sendCode(customer->id, "email");
    Json answer = accountSummary(customer->record);
    answer["message"] = kCodeSent;
    return Answer::ok(answer);
  }

  Answer sendCodes(Call& call) {
    auto customer = accountInPath(call);
    if (!customer) return customer.error();
    auto type = text(call, "verify_type");
    if (type != "email" && type != "phone" && type != "both")
      return Answer::failure(422, "The verify type must be email, phone or both.");
    if (type != "phone") sendCode(customer->id, "email");
    if (type != "email") sendCode(customer->id, "phone");
    return Answer::ok(Json{{"message", kCodeSent}});
  }

  Answer verifyCodes(Call& call) {
    auto customer = accountInPath(call);
    if (!customer) return customer.error();
    auto type = text(call, "verify_type");
    if (type != "email" && type != "phone" && type != "both")
      return Answer::failure(422, "The verify type must be email, phone or both.");
    auto now = context_.clock();
    bool emailOk =
        type == "phone" ||
        context_.store.takeCode(customer->id, "email", codeHash(customer->id, "email", text(call, "email_otp")), now);
    bool phoneOk = type == "email" || context_.store.takeCode(customer->id, "phone",
                                                              codeHash(customer->id, "phone", text(call, "otp")), now);
    if (!emailOk || !phoneOk) return Answer::failure(422, "The code is not valid or has expired.");
    Json& record = customer->record;
    if (type != "phone") record["email_verify"] = 1;
    if (type != "email") record["phone_verify"] = 1;
    context_.store.saveCustomerRecord(customer->id, record);
    // A verified code lets the account set a new password without the old one.
    context_.store.putCode(customer->id, "reset", "granted", now + kCodeLifetime);
    return Answer::ok(call.caller ? record : accountSummary(record));
  }

  Answer changePassword(Call& call) {
    auto customer = accountInPath(call);
    if (!customer) return customer.error();
    auto password = text(call, "password");
    auto now = context_.clock();
    if (const auto* current = call.param("current_password")) {
      if (!call.caller) return Answer::failure(401, "Unauthenticated.");
      if (!PasswordHash::verify(*current, customer->passwordHash))
        return Answer::failure(422, "The current password is not correct.");
    } else if (!context_.store.takeCode(customer->id, "reset", "granted", now)) {
      return Answer::failure(403, "Please verify the code sent to you before choosing a new password.");
    }
    if (password.size() < kMinimumPassword) return Answer::failure(422, "The password must be at least 6 characters.");
    context_.store.setPasswordHash(customer->id, PasswordHash::make(password, context_.passwordIterations));
    context_.sessions.closeAll(customer->id);
    if (call.caller) call.issuedTokens = context_.sessions.open(customer->id);
    Json answer = call.caller ? customer->record : accountSummary(customer->record);
    answer["message"] = "Your password has been changed.";
    return Answer::ok(answer);
  }

private:
  // The account a path id names. Anyone may ask for codes for an account (the
  // codes go to the account's own address); a signed-in caller only for their own.
  struct Found {
    std::optional<Store::Customer> customer;
    Answer refusal;
    explicit operator bool() const { return customer.has_value(); }
    Store::Customer* operator->() { return &*customer; }
    Answer error() const { return refusal; }
  };

  Found accountInPath(const Call& call) {
    auto id = parseId(call.pathValues.at(0));
    if (call.caller && (!id || *id != *call.caller))
      return {std::nullopt, Answer::failure(403, "This account is not yours.")};
    auto customer = id ? context_.store.customer(*id) : std::nullopt;
    if (!customer) return {std::nullopt, Answer::failure(404, "No such account.")};
    return {customer, {}};
  }

  void sendCode(std::int64_t customerId, const std::string& channel) {
    auto code = sixDigitCode();
    context_.store.putCode(customerId, channel, codeHash(customerId, channel, code), context_.clock() + kCodeLifetime);
    context_.outbox.send({customerId, channel, "Your Yumbora code is " + code});
  }

  Answer signedIn(Call& call, Store::Customer customer) {
    if (const auto* device = call.param("device_id")) {
      customer.record["device_id"] = *device;
      context_.store.saveCustomerRecord(customer.id, customer.record);
    }
    call.issuedTokens = context_.sessions.open(customer.id);
    return Answer::ok(customer.record);
  }

  // Social sign-in: the account is found by its social type and id, never by
  // the e-mail address it claims, so it cannot take over a password account.
  Answer socialSignIn(Call& call) {
    auto type = text(call, "social_type");
    auto socialId = text(call, "social_id");
    if ((type != "gmail" && type != "apple") || socialId.empty())
      return Answer::failure(422, "The social sign-in could not be read.");
    auto key = type + ":" + socialId;
    if (auto existing = context_.store.customerByEmail(key)) return signedIn(call, *existing);
    Json record = newUserRecord(text(call, "username"));
    record["first_name"] = text(call, "first_name");
    record["social_id"] = socialId;
    record["contact_type"] = type;
    auto id = context_.store.addCustomer(key, PasswordHash::make(randomHex(32), context_.passwordIterations), record);
    return signedIn(call, *context_.store.customer(id));
  }

  ServiceContext& context_;
};

}  // namespace

void registerAccountEndpoints(Router& router, ServiceContext& context) {
  auto accounts = std::make_shared<Accounts>(context);
  auto bind = [accounts](Answer (Accounts::*member)(Call&)) {
    return [accounts, member](Call& call) { return ((*accounts).*member)(call); };
  };
  router.add("POST", api("users/login"), Access::Anyone, bind(&Accounts::login));
  router.add("POST", api("users/signup"), Access::Anyone, bind(&Accounts::signup));
  router.add("GET", api("users/me"), Access::Customer, bind(&Accounts::me));
  router.add("POST", api("users/forgot-password-direct"), Access::Anyone, bind(&Accounts::forgotPassword));
  router.add("POST", api("users/{}/send-otp-both"), Access::Anyone, bind(&Accounts::sendCodes));
  router.add("POST", api("users/{}/verify-otp-both"), Access::Anyone, bind(&Accounts::verifyCodes));
  router.add("POST", api("users/{}/change-password"), Access::Anyone, bind(&Accounts::changePassword));
  router.add("POST", api("users/{}"), Access::Customer, bind(&Accounts::update));
}

}  // namespace standin
