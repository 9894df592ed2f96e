#include "service/ProfileEndpoints.h"

#include <cstdint>
#include <fstream>
#include <system_error>
#include <utility>

#include "service/AccountErasure.h"
#include "service/DurableFile.h"
#include "service/Endpoints.h"
#include "service/PasswordHash.h"
#include "service/PictureCheck.h"

namespace standin {

namespace {

constexpr std::size_t kMaxFeedbackText = 5000;
// The longest texts of a profile, in bytes: a long name in any script, a push token, a phone number.
constexpr std::pair<const char*, std::size_t> kProfileTextLimits[] = {
    {"first_name", 100}, {"last_name", 100}, {"device_id", 512}, {"phone_number", 32}};

std::string text(const Call& call, const std::string& name) {
  const auto* value = call.param(name);
  return value ? *value : std::string();
}

// As the app checks: spaces and tabs, not line breaks.
bool hasOnlyBlanks(const std::string& value) { return value.find_first_not_of(" \t") == std::string::npos; }

class Profiles {
public:
  Profiles(ServiceContext& context, std::filesystem::path photoDir, ChatUploads& chatUploads)
      : context_(context), photoDir_(std::move(photoDir)), chatUploads_(chatUploads) {
    std::filesystem::create_directories(photoDir_);
  }

  const std::filesystem::path& photoDir() const { return photoDir_; }

  // Text fields change what they name; a file part "image" replaces the photo. No client text sets the
  // photo's address.
  Answer update(Call& call) {
    if (auto refusal = refuseForeignPathId(call, call.pathValues.at(0))) return *refusal;
    for (const auto& [key, most] : kProfileTextLimits)
      if (const auto* value = call.param(key); value && value->size() > most)
        return Answer::failure(422, std::string("The ") + key + " is too long.");
    auto customer = *context_.store.customer(*call.caller);
    Json& record = customer.record;
    std::optional<std::string> oldPhoto;
    if (auto found = call.files.find("image"); found != call.files.end()) {
      auto stored = storePhoto(found->second.content);
      if (!stored) return Answer::failure(422, stored.error);
      oldPhoto = record.value("image_url", "");
      record["image_url"] = *stored.link;
    }
    for (const char* key : {"first_name", "last_name", "device_id"})
      if (const auto* value = call.param(key)) record[key] = *value;
    if (const auto* phone = call.param("phone_number")) {
      if (*phone != record.value("phone_number", "")) record["phone_verify"] = 0;
      record["phone_number"] = *phone;
    }
    for (const char* key : {"order_accept", "order_reject", "order_place", "order_delivered", "book_table",
                            "book_status", "important_update"}) {
      if (const auto* value = call.param(key)) {
        // A channel code: push 1, SMS 2 and e-mail 4, added.
        if (value->size() != 1 || (*value)[0] < '0' || (*value)[0] > '7')
          return Answer::failure(422, std::string("The ") + key + " must be a number from 0 to 7.");
        record[key] = (*value)[0] - '0';
      }
    }
    context_.store.saveCustomerRecord(customer.id, record);
    // The photo replaced goes once the record naming the new one is written.
    if (oldPhoto) call.outsideDataLock([&] { removePhotoFile(*oldPhoto); });
    return Answer::ok(record);
  }

  Answer removeImage(Call& call) {
    if (auto refusal = refuseForeignPathId(call, call.pathValues.at(0))) return *refusal;
    auto customer = *context_.store.customer(*call.caller);
    auto old = customer.record.value("image_url", "");
    customer.record["image_url"] = "";
    context_.store.saveCustomerRecord(customer.id, customer.record);
    call.outsideDataLock([&] { removePhotoFile(old); });
    return Answer::ok(customer.record);
  }

  // Only the caller's own account; every session of it ends, and whatever is stored of the diner goes or
  // names them no more. Their files go once that is written.
  Answer deleteAccount(Call& call) {
    if (auto refusal = refuseForeignPathId(call, call.pathValues.at(0))) return *refusal;
    auto customer = *context_.store.customer(*call.caller);
    context_.sessions.closeAll(customer.id);
    context_.store.removeCustomer(customer.id);
    auto files = eraseDinerRecords(context_.store, customer.id);
    call.outsideDataLock([&] {
      removePhotoFile(customer.record.value("image_url", ""));
      for (const auto& name : files) chatUploads_.remove(name);
    });
    call.sessionEnded = true;
    Json answer = customer.record;
    answer["message"] = "Your account has been deleted.";
    return Answer::ok(answer);
  }

  Answer feedback(Call& call) {
    if (auto refusal = refuseForeignCustomer(call)) return *refusal;
    auto subject = text(call, "subject"), message = text(call, "message");
    if (hasOnlyBlanks(subject)) return Answer::failure(422, "Please enter a subject");
    if (hasOnlyBlanks(message)) return Answer::failure(422, "Please enter description of your problem");
    if (subject.size() > kMaxFeedbackText || message.size() > kMaxFeedbackText)
      return Answer::failure(422, "The feedback is too long.");
    auto id = context_.store.highestId("app-feedback") + 1;
    Json entry{{"id", id}, {"subject", subject}, {"message", message}, {"created", context_.clock()}};
    if (call.caller) entry["customer_id"] = *call.caller;
    context_.store.putRecord("app-feedback", id, call.caller, entry);
    return Answer::ok(Json{{"code", 200}, {"message", "Thank you for your feedback."}});
  }

private:
  struct StoredPhoto {
    std::optional<std::string> link;
    std::string error;
    explicit operator bool() const { return link.has_value(); }
  };

  // The service names the file; the client's file name and type are not trusted.
  StoredPhoto storePhoto(const std::string& bytes) {
    if (bytes.size() > kMaxProfilePhotoBytes) return {std::nullopt, "The photo must be at most 768 KB."};
    auto kind = profilePhotoKind(bytes);
    if (!kind) return {std::nullopt, "The photo must be a JPEG or PNG picture."};
    auto name = randomHex(16) + "." + *kind;
    if (!writeFileDurably(photoDir_ / name, bytes)) return {std::nullopt, "The photo could not be kept."};
    return {std::string(kProfilePhotoLink) + name, {}};
  }

  // Only a file this service named in its own folder.
  void removePhotoFile(const std::string& link) {
    if (!link.starts_with(kProfilePhotoLink)) return;
    auto name = link.substr(std::string_view(kProfilePhotoLink).size());
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return;
    std::error_code ignored;
    std::filesystem::remove(photoDir_ / name, ignored);
  }

  ServiceContext& context_;
  std::filesystem::path photoDir_;
  ChatUploads& chatUploads_;
};

}  // namespace

std::optional<std::string> profilePhotoKind(std::string_view bytes) {
  auto picture = checkedPicture(bytes);
  if (!picture) return std::nullopt;
  return picture->extension;
}

void registerProfileEndpoints(Router& router, ServiceContext& context, const std::filesystem::path& photoDir,
                              ChatUploads& chatUploads) {
  auto profiles = std::make_shared<Profiles>(context, photoDir, chatUploads);
  auto bind = [profiles](Answer (Profiles::*member)(Call&)) {
    return [profiles, member](Call& call) { return ((*profiles).*member)(call); };
  };
  router.add("POST", api("users/{}/remove-image"), Access::Customer, bind(&Profiles::removeImage));
  router.add("POST", api("users/{}"), Access::Customer, bind(&Profiles::update), std::nullopt, kUploadBodyBytes);
  router.add("DELETE", api("users/{}"), Access::Customer, bind(&Profiles::deleteAccount));
  router.add("POST", api("app-feedback"), Access::Anyone, bind(&Profiles::feedback));
  router.limit("POST", api("users/{}"), {.perDiner = {{30, 10 * 60}}, .perClient = {{300, 10 * 60}}});
  // Feedback needs no session: the address it comes from is limited as well as the diner.
  router.limit("POST", api("app-feedback"), {.perDiner = {{5, 60 * 60}}, .perClient = {{20, 60 * 60}}});
}

}  // namespace standin
