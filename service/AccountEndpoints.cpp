#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <semaphore>
#include <thread>

#include "service/AnswerCipher.h"
#include "service/Endpoints.h"
#include "service/PasswordHash.h"
#include "service/ServiceContext.h"

namespace standin {

namespace {

constexpr std::int64_t kCodeLifetime = 10 * 60;
constexpr std::int64_t kResetLifetime = 10 * 60;
constexpr std::size_t kMinimumPassword = 6;
const char* const kCodeSent = "OTP has sent successfully.";
const char* const kWrongCredentials = "These credentials do not match our records.";
const char* const kWrongCode = "The code is not valid or has expired.";

// Wrong passwords, code requests and wrong codes are limited per account and client address together, so a
// stranger elsewhere cannot lock the owner out, and per client.
//
// Wrong passwords also have a slower limit per account, whatever the address. Past it a right password is
// answered as a wrong one is, and nothing a client may write lifts that (a device id is no secret): only what
// the service itself gave the owner does, a session of the account, or the pass for the next sign-in that a
// password reset answers with. The way to that reset stays the owner's: a code is sent with a ticket, a
// random token answered in the token headers to whoever asked for the code (the app keeps them and sends
// them with its next requests), and the code is taken only with its ticket. Wrong codes end the codes of the
// ticket they came with, never another's, so a stranger's guesses neither spend the owner's code nor reach a
// limit of the account's; each guess needs a code mailed to the owner, and each address gets few. Code
// requests have no limit of the account's either, so the owner can always ask for a code.
constexpr AttemptRule kWrongPasswordsPerName{5, 15 * 60};
constexpr AttemptRule kWrongPasswordsPerClient{20, 15 * 60};
constexpr AttemptRule kWrongPasswordsPerAccount{50, 60 * 60};
constexpr AttemptRule kCodeRequests{5, 15 * 60};
constexpr AttemptRule kCodeRequestsPerClient{30, 15 * 60};
constexpr AttemptRule kWrongCodes{10, 60 * 60};
constexpr AttemptRule kWrongCodesPerClient{50, 60 * 60};
constexpr AttemptRule kSignUpsPerClient{30, 60 * 60};
constexpr std::int64_t kSignInPassLifetime = 10 * 60;

Answer tooMany(std::int64_t waitSeconds) {
  auto minutes = std::max<std::int64_t>(1, (waitSeconds + 59) / 60);
  return Answer::failure(429, "Too many attempts. Please try again in " + std::to_string(minutes) +
                                  (minutes == 1 ? " minute." : " minutes."));
}

std::string lowerCase(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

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
  char code[8];
  std::snprintf(code, sizeof code, "%06u", static_cast<unsigned>(randomNumber() % 1000000u));
  return code;
}

// A stored hash in PasswordHash's form (a 16-byte salt, a 32-byte digest) whose digest is random rather
// than derived from a password: checking a password against it runs the same PBKDF2 work as against a real
// one, yet it costs nothing to make, so no start pays for a hash. No password matches it.
std::string unmatchableHash(int iterations) {
  return "pbkdf2-sha256$" + std::to_string(iterations) + "$" + base64Encode(randomHex(8)) + "$" +
         base64Encode(randomHex(16));
}

class Accounts {
public:
  explicit Accounts(ServiceContext& context)
      : context_(context), standInHash_(unmatchableHash(context.passwordIterations)) {}

  // An unknown name costs the same hash as a known one, and both count
  // towards the limits, so neither the answer nor its time tells them apart.
  Answer login(Call& call) {
    auto username = text(call, "username");
    auto accountKey = "password-name:" + lowerCase(username);
    auto nameKey = accountKey + "|" + call.client;
    auto clientKey = "password-client:" + call.client;
    if (auto wait =
            context_.attempts.waitFor({{nameKey, kWrongPasswordsPerName}, {clientKey, kWrongPasswordsPerClient}}))
      return tooMany(wait);
    auto customer = context_.store.customerByEmail(username);
    auto accountWait = context_.attempts.waitFor(accountKey, kWrongPasswordsPerAccount);
    if (accountWait && customer && (call.caller == customer->id || holdsSignInPass(call, customer->id)))
      accountWait = 0;
    bool matches = false;
    hashOutsideLock(call, [&] {
      matches = PasswordHash::verify(text(call, "password"), customer ? customer->passwordHash : standInHash_);
    });
    if (!customer || !matches) {
      context_.attempts.count(nameKey, kWrongPasswordsPerName);
      context_.attempts.count(clientKey, kWrongPasswordsPerClient);
      context_.attempts.count(accountKey, kWrongPasswordsPerAccount);
      if (accountWait) return tooMany(accountWait);
      return Answer::failure(422, kWrongCredentials);
    }
    if (accountWait) return tooMany(accountWait);
    context_.attempts.clear(nameKey);
    customer = context_.store.customer(customer->id);  // as it is now, after the wait
    if (!customer) return Answer::failure(422, kWrongCredentials);
    for (const auto& sent : call.sentTokens)
      context_.store.takeResetToken(customer->id, passHash(sent), context_.clock());
    return signedIn(call, *customer);
  }

  // The pass a password reset gave for the account's next sign-in, sent back in the token headers.
  bool holdsSignInPass(const Call& call, std::int64_t customerId) {
    return std::any_of(call.sentTokens.begin(), call.sentTokens.end(), [&](const std::string& sent) {
      return context_.store.hasResetToken(customerId, passHash(sent), context_.clock());
    });
  }

  Answer logout(Call& call) {
    for (const auto& sent : call.sentTokens) context_.sessions.close(sent);
    // A refresh token alone was rotated on its way in: the session it names now has the new pair.
    if (call.rotatedTokens) context_.sessions.close(call.rotatedTokens->token);
    call.sessionEnded = true;
    return Answer::ok(Json{{"message", "You have been signed out."}});
  }

  Answer signup(Call& call) {
    if (call.param("social_type") && call.param("social_id")) return socialSignIn(call);
    auto username = text(call, "username");
    auto password = text(call, "password");
    if (username.find('@') == std::string::npos) return Answer::failure(422, "Please enter a valid e-mail address.");
    if (password.size() < kMinimumPassword) return Answer::failure(422, "The password must be at least 6 characters.");
    if (username.find('\0') != std::string::npos) return Answer::failure(422, "Please enter a valid e-mail address.");
    if (context_.store.customerByEmail(username)) return Answer::failure(422, "The username has already been taken.");
    auto signUpKey = "signup-client:" + call.client;
    if (auto wait = context_.attempts.waitFor(signUpKey, kSignUpsPerClient)) return tooMany(wait);
    context_.attempts.count(signUpKey, kSignUpsPerClient);
    std::string hash;
    hashOutsideLock(call, [&] { hash = PasswordHash::make(password, context_.passwordIterations); });
    if (context_.store.customerByEmail(username)) return Answer::failure(422, "The username has already been taken.");
    Json record = newUserRecord(username);
    record["first_name"] = text(call, "first_name");
    record["phone_number"] = text(call, "phone_number");
    record["referred_by"] = text(call, "referred_by");
    record["device_id"] = text(call, "device_id");
    auto id = context_.store.addCustomer(username, hash, record);
    return signedIn(call, *context_.store.customer(id));
  }

  Answer me(Call& call) { return Answer::ok(context_.store.customer(*call.caller)->record); }

  // Answers an unknown address as a known one, with an id that stands in for
  // the account and the same work done, so the answer tells nobody whether
  // the address has an account. Only the address's owner learns the code.
  Answer forgotPassword(Call& call) {
    auto email = text(call, "email");
    auto customer = context_.store.customerByEmail(email);
    auto id = customer ? customer->id : standInAccountId(email);
    if (auto wait = codeRequestWait(call, id)) return tooMany(wait);
    sendCode(call, id, "email", codeTicket(call, id), customer.has_value());
    return Answer::ok(Json{{"id", id}, {"username", email}, {"message", kCodeSent}});
  }

  Answer sendCodes(Call& call) {
    auto customer = accountInPath(call);
    // An id of the range forgot-password gives for an address without an account is answered as a real one.
    auto pathId = parseId(call.pathValues.at(0));
    bool standIn =
        !customer && !call.caller && pathId && *pathId >= kFirstRandomAccountId && *pathId <= kLastRandomAccountId;
    if (!customer && !standIn) return customer.error();
    auto type = text(call, "verify_type");
    if (type != "email" && type != "phone" && type != "both")
      return Answer::failure(422, "The verify type must be email, phone or both.");
    auto id = standIn ? *pathId : customer->id;
    if (auto wait = codeRequestWait(call, id)) return tooMany(wait);
    auto ticket = codeTicket(call, id);
    if (type != "phone") sendCode(call, id, "email", ticket, !standIn);
    if (type != "email") sendCode(call, id, "phone", ticket, !standIn);
    return Answer::ok(Json{{"message", kCodeSent}});
  }

  // Both codes are checked before either is used up, each with the tickets the caller holds. Someone who
  // is not signed in gets, for a right code, a single-use reset token in the token headers: the proof
  // change-password asks for.
  Answer verifyCodes(Call& call) {
    auto id = parseId(call.pathValues.at(0));
    if (call.caller && (!id || *id != *call.caller)) return Answer::failure(403, "This account is not yours.");
    if (!id) return Answer::failure(422, kWrongCode);
    auto type = text(call, "verify_type");
    if (type != "email" && type != "phone" && type != "both")
      return Answer::failure(422, "The verify type must be email, phone or both.");
    auto accountKey = "code-wrong:" + std::to_string(*id) + "|" + call.client;
    auto clientKey = "code-wrong-client:" + call.client;
    if (auto wait = context_.attempts.waitFor({{accountKey, kWrongCodes}, {clientKey, kWrongCodesPerClient}}))
      return tooMany(wait);
    auto now = context_.clock();
    auto tickets = ticketsHeld(call, *id);
    auto matches = [&](const char* channel, const char* param) {
      auto code = codeHash(*id, channel, text(call, param));
      return std::any_of(tickets.begin(), tickets.end(),
                         [&](const auto& ticket) { return context_.store.hasCode(*id, channel, ticket, code, now); });
    };
    bool emailOk = type == "phone" || matches("email", "email_otp");
    bool phoneOk = type == "email" || matches("phone", "otp");
    auto customer = context_.store.customer(*id);
    if (!emailOk || !phoneOk || !customer) {
      context_.attempts.count(accountKey, kWrongCodes);
      context_.attempts.count(clientKey, kWrongCodesPerClient);
      for (const auto& ticket : tickets) {
        if (!emailOk) context_.store.countWrongCode(*id, "email", ticket);
        if (!phoneOk) context_.store.countWrongCode(*id, "phone", ticket);
      }
      return Answer::failure(422, kWrongCode);
    }
    if (type != "phone") context_.store.dropCodes(*id, "email");
    if (type != "email") context_.store.dropCodes(*id, "phone");
    context_.attempts.clear(accountKey);
    Json& record = customer->record;
    if (type != "phone") record["email_verify"] = 1;
    if (type != "email") record["phone_verify"] = 1;
    context_.store.saveCustomerRecord(customer->id, record);
    if (call.caller) return Answer::ok(record);
    auto resetToken = randomHex(32);
    context_.store.putResetToken(customer->id, context_.keyedHash("reset:" + resetToken), now + kResetLifetime);
    call.issuedTokens = TokenPair{resetToken, resetToken};
    return Answer::ok(accountSummary(record));
  }

  // Signed in: the current password proves the caller. Otherwise only the
  // reset token that verifying this account's code gave does.
  Answer changePassword(Call& call) {
    auto password = text(call, "password");
    auto now = context_.clock();
    const auto* current = call.param("current_password");
    if (current && !call.caller) return Answer::failure(401, "Unauthenticated.");
    if (!current && !call.caller) {
      auto id = parseId(call.pathValues.at(0));
      bool proven = false;
      if (id && password.size() >= kMinimumPassword)
        for (const auto& sent : call.sentTokens)
          if (!proven) proven = context_.store.takeResetToken(*id, context_.keyedHash("reset:" + sent), now);
      if (!proven) {
        if (id && password.size() < kMinimumPassword)
          return Answer::failure(422, "The password must be at least 6 characters.");
        return Answer::failure(403, "Please verify the code sent to you before choosing a new password.");
      }
    }
    auto customer = accountInPath(call);
    if (!customer) return customer.error();
    if (current) {
      auto nameKey = "password-name:" + lowerCase(customer->record.value("username", "")) + "|" + call.client;
      if (auto wait = context_.attempts.waitFor(nameKey, kWrongPasswordsPerName)) return tooMany(wait);
      bool matches = false;
      auto stored = customer->passwordHash;
      hashOutsideLock(call, [&] { matches = PasswordHash::verify(*current, stored); });
      if (!matches) {
        context_.attempts.count(nameKey, kWrongPasswordsPerName);
        return Answer::failure(422, "The current password is not correct.");
      }
    } else if (call.caller) {
      return Answer::failure(422, "Please enter your current password.");
    }
    if (password.size() < kMinimumPassword) return Answer::failure(422, "The password must be at least 6 characters.");
    std::string hash;
    hashOutsideLock(call, [&] { hash = PasswordHash::make(password, context_.passwordIterations); });
    context_.store.setPasswordHash(customer->id, hash);
    // The owner proved the account through its mailbox: the wrong passwords others tried hold it no more.
    context_.attempts.clear("password-name:" + lowerCase(customer->record.value("username", "")));
    context_.sessions.closeAll(customer->id);
    if (call.caller) {
      call.issuedTokens = context_.sessions.open(customer->id);
    } else {
      // The owner proved the account through its mailbox: the next sign-in goes past the account's limit.
      auto pass = randomHex(32);
      context_.store.putResetToken(customer->id, passHash(pass), now + kSignInPassLifetime);
      call.issuedTokens = TokenPair{pass, pass};
    }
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

  // Password hashes run outside the data lock, a few at a time, so a flood
  // of sign-ins leaves processors for every other request.
  void hashOutsideLock(Call& call, const std::function<void()>& work) {
    call.outsideDataLock([&] {
      hashSlots_.acquire();
      try {
        work();
      } catch (...) {
        hashSlots_.release();
        throw;
      }
      hashSlots_.release();
    });
  }

  std::string codeHash(std::int64_t customerId, std::string_view channel, std::string_view code) const {
    return context_.keyedHash("code:" + std::to_string(customerId) + ":" + std::string(channel) + ":" +
                              std::string(code));
  }

  // Code requests: for an account from one client address, and from one client address in all.
  std::int64_t codeRequestWait(const Call& call, std::int64_t customerId) {
    return context_.attempts.waitFor(
        {{codeRequestKey(call, customerId), kCodeRequests}, {"code-client:" + call.client, kCodeRequestsPerClient}});
  }
  static std::string codeRequestKey(const Call& call, std::int64_t customerId) {
    return "code-account:" + std::to_string(customerId) + "|" + call.client;
  }

  // The same steps whether or not the account exists; only a real one is sent the code.
  void sendCode(const Call& call, std::int64_t customerId, const std::string& channel, const std::string& ticket,
                bool exists) {
    auto code = sixDigitCode();
    context_.attempts.count(codeRequestKey(call, customerId), kCodeRequests);
    context_.attempts.count("code-client:" + call.client, kCodeRequestsPerClient);
    auto now = context_.clock();
    context_.store.putCode(customerId, channel, ticket, codeHash(customerId, channel, code), now + kCodeLifetime, now);
    if (exists) context_.outbox.send({customerId, channel, "Your Yumbora code is " + code});
  }

  // The ticket a code request's codes are taken with, hashed. Signed in, the codes go with the session.
  // Otherwise a ticket the caller sent and still live for the account is kept, so a code asked for again does
  // not spoil the one on its way, or a new one is made; either is answered in the token headers.
  std::string codeTicket(Call& call, std::int64_t accountId) {
    if (call.caller) return sessionTicket(*call.caller);
    auto now = context_.clock();
    auto kept = std::find_if(call.sentTokens.begin(), call.sentTokens.end(), [&](const std::string& sent) {
      return context_.store.hasTicket(accountId, ticketHash(sent), now);
    });
    auto ticket = kept != call.sentTokens.end() ? *kept : randomHex(16);
    call.issuedTokens = TokenPair{ticket, ticket};
    return ticketHash(ticket);
  }

  // The tickets whose codes a caller's guess is taken with: the session's when signed in as the account,
  // else those it sent.
  std::vector<std::string> ticketsHeld(const Call& call, std::int64_t accountId) const {
    if (call.caller == accountId) return {sessionTicket(accountId)};
    std::vector<std::string> tickets;
    for (const auto& sent : call.sentTokens)
      if (auto hash = ticketHash(sent); std::find(tickets.begin(), tickets.end(), hash) == tickets.end())
        tickets.push_back(hash);
    return tickets;
  }

  std::string ticketHash(std::string_view ticket) const {
    return context_.keyedHash("code-ticket:" + std::string(ticket));
  }
  std::string sessionTicket(std::int64_t customerId) const {
    return context_.keyedHash("code-ticket-session:" + std::to_string(customerId));
  }
  std::string passHash(std::string_view pass) const { return context_.keyedHash("sign-in-pass:" + std::string(pass)); }

  // A stable id in the range of real ones for an address without an account.
  std::int64_t standInAccountId(const std::string& email) const {
    auto digest = context_.keyedHash("stand-in-account:" + lowerCase(email));
    std::uint64_t value = std::stoull(digest.substr(0, 15), nullptr, 16);
    for (std::int64_t id =
             kFirstRandomAccountId + static_cast<std::int64_t>(value % (kLastRandomAccountId - kFirstRandomAccountId));
         ; ++id)
      if (!context_.store.customer(id)) return id;
  }

  Answer signedIn(Call& call, Store::Customer customer) {
    if (const auto* device = call.param("device_id")) {
      customer.record["device_id"] = *device;
      context_.store.saveCustomerRecord(customer.id, customer.record);
      // The diner's device keeps its place among the push registrations while the session may last.
      context_.pushes.holdForSession(*device, std::chrono::seconds(context_.sessions.lifetimes().refreshToken));
    }
    call.issuedTokens = context_.sessions.open(customer.id);
    return Answer::ok(customer.record);
  }

  // Social sign-in: the account is found by its provider and exact social
  // id, never by the e-mail address it claims, so it reaches only an account
  // that this provider's sign-in made. With a token check in place the
  // provider's token must prove the id; until the app sends one, the id
  // alone is taken.
  Answer socialSignIn(Call& call) {
    auto type = text(call, "social_type");
    auto socialId = text(call, "social_id");
    if ((type != "gmail" && type != "apple") || socialId.empty())
      return Answer::failure(422, "The social sign-in could not be read.");
    const auto* token = call.param("id_token");
    if (context_.socialTokenCheck || token) {
      auto proven = context_.socialTokenCheck && token ? context_.socialTokenCheck(type, *token) : std::nullopt;
      if (!proven || *proven != socialId) return Answer::failure(422, "The social sign-in could not be verified.");
    }
    if (auto existing = context_.store.socialAccount(type, socialId)) {
      if (auto customer = context_.store.customer(*existing)) return signedIn(call, *customer);
    }
    Json record = newUserRecord(text(call, "username"));
    record["first_name"] = text(call, "first_name");
    record["social_id"] = socialId;
    record["contact_type"] = type;
    // A sign-in name nobody can type or guess: the account has no password.
    auto key = "social-" + randomHex(16) + "@" + type + ".invalid";
    std::string hash;
    hashOutsideLock(call, [&] { hash = PasswordHash::make(randomHex(32), context_.passwordIterations); });
    if (auto existing = context_.store.socialAccount(type, socialId)) {
      if (auto customer = context_.store.customer(*existing)) return signedIn(call, *customer);
    }
    auto id = context_.store.addCustomer(key, hash, record);
    context_.store.addSocialAccount(type, socialId, id);
    return signedIn(call, *context_.store.customer(id));
  }

  ServiceContext& context_;
  std::string standInHash_;  // checked for unknown names, so they cost as much as known ones
  std::counting_semaphore<> hashSlots_{
      static_cast<std::ptrdiff_t>(std::max(2u, std::thread::hardware_concurrency() / 4))};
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
  router.add("POST", api("users/logout"), Access::Customer, bind(&Accounts::logout));
  router.add("POST", api("users/forgot-password-direct"), Access::Anyone, bind(&Accounts::forgotPassword));
  router.add("POST", api("users/{}/send-otp-both"), Access::Anyone, bind(&Accounts::sendCodes));
  router.add("POST", api("users/{}/verify-otp-both"), Access::Anyone, bind(&Accounts::verifyCodes));
  router.add("POST", api("users/{}/change-password"), Access::Anyone, bind(&Accounts::changePassword));
}

}  // namespace standin
