/*
 * Gives the endpoints their shared checks on ids and accounts, and completes the links in their
 * answers. Ids arrive as text and pass through parseId(); the two refusal functions then compare
 * them with the caller, where an empty result means the request may go on. resolveMediaLinks()
 * works on finished JSON and changes it in place.
 */
#include "service/Endpoints.h"

#include <vector>

namespace standin {

std::optional<std::int64_t> parseId(std::string_view text) {
  // Eighteen digits always fit a signed 64-bit integer, so the sum below cannot overflow. Leading
  // zeros are accepted: "007" is 7.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::int64_t wholeMember(const Json& record, const char* key) {
  auto found = record.find(key);
  if (found == record.end()) return 0;
  if (found->is_number_integer()) return found->get<std::int64_t>();
  // Text goes through parseId(), so "12" gives 12 but "-12" gives 0, while a negative number
  // stored as a number is returned as it is.
  if (found->is_string()) return parseId(found->get<std::string>()).value_or(0);
  return 0;
}

namespace {

bool isPictureField(std::string_view key) {
  return key == "image_url" || key == "banner_image" || key.ends_with("_image");
}

std::optional<Answer> refuseUnlessCaller(const Call& call, std::int64_t named) {
  if (!call.caller) return Answer::failure(401, "Unauthenticated.");
  if (*call.caller != named) return Answer::failure(403, "This account is not yours.");
  return std::nullopt;
}

}  // namespace

std::optional<Answer> refuseForeignCustomer(const Call& call) {
  const auto* named = call.param("customer_id");
  if (!named || named->empty() || *named == "0") return std::nullopt;
  auto id = parseId(*named);
  // An id that is no number cannot be the caller's, so it is refused with 403 before the session
  // is looked at.
  if (!id) return Answer::failure(403, "This account is not yours.");
  return refuseUnlessCaller(call, *id);
}

std::optional<Answer> refuseForeignPathId(const Call& call, std::string_view pathId) {
  auto id = parseId(pathId);
  if (!id) return Answer::failure(404, "No such account.");
  return refuseUnlessCaller(call, *id);
}

void resolveMediaLinks(Json& json, const std::string& baseUrl) {
  static constexpr std::string_view prefix = "{media}";
  // A stack of pointers takes the place of recursion, so deep nesting does not use up the call
  // stack. The pointers stay valid because only string values are replaced, and no array or object
  // grows or shrinks.
  std::vector<Json*> pending{&json};
  while (!pending.empty()) {
    Json* value = pending.back();
    pending.pop_back();
    if (value->is_array()) {
      for (auto& member : *value) pending.push_back(&member);
    } else if (value->is_object()) {
      // Only strings directly under a known key are rewritten; strings that are themselves array
      // elements stay as they are.
      for (auto& [key, member] : value->items()) {
        if (member.is_structured()) {
          pending.push_back(&member);
        } else if (member.is_string() && key == "food_rating") {
          // The hygiene badge is a page of the product site the service serves.
          static constexpr std::string_view site = "{site}";
          const auto& text = member.get_ref<const std::string&>();
          if (!text.starts_with(site)) continue;
          auto path = text.substr(site.size());
          bool leaves = path.find("..") != std::string::npos || path.find('%') != std::string::npos;
          member = leaves ? std::string() : baseUrl + "/site" + path;
        } else if (member.is_string() && isPictureField(key)) {
          const auto& text = member.get_ref<const std::string&>();
          if (!text.starts_with(prefix)) continue;
          // With a base address B, "{media}/a.png" becomes B + "/media/a.png". The path is a copy,
          // since assigning to the member ends the string that text refers to. A "%" is refused
          // because it could spell dots or slashes in encoded form.
          auto path = text.substr(prefix.size());
          // A link only ever into the media folder: a way out of it (or a hidden one) is no picture.
          bool leaves = path.find("..") != std::string::npos || path.find('%') != std::string::npos ||
                        path.find('\\') != std::string::npos;
          member = leaves ? std::string() : baseUrl + "/media" + path;
        }
      }
    }
  }
}

}  // namespace standin
