/*
 * Answers each question about a JSON value from one of two sources: a Json tree, reached by
 * pointer, or a simdjson element, kept as raw bytes inside the view. The accessors branch on
 * source_ and fall back to an empty answer for an absent view or another kind. The walks pass each
 * child on as a new view of the same source, and toTree() uses them to rebuild a document's value
 * as a Json tree.
 */
#include "platform/foundation/JsonView.h"

#include <simdjson.h>

#include <cstring>
#include <type_traits>

namespace platform::foundation {
namespace {

using Element = simdjson::dom::element;
// The header keeps simdjson out by reserving 16 plain bytes for the element. This check fails the
// build if an element outgrows them or can no longer be copied with memcpy.
static_assert(sizeof(Element) <= 16 && std::is_trivially_copyable_v<Element>);

// The same text can give different integer kinds by source: nlohmann stores a parsed 5 as
// unsigned, while simdjson calls it INT64 and uses UINT64 only above the signed range. Code that
// tests kinds should accept both, as isNumber() does. Bytes and discarded values count as Null.
JsonKind treeKind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      return JsonKind::Boolean;
    case Json::value_t::number_integer:
      return JsonKind::Integer;
    case Json::value_t::number_unsigned:
      return JsonKind::Unsigned;
    case Json::value_t::number_float:
      return JsonKind::Float;
    case Json::value_t::string:
      return JsonKind::Text;
    case Json::value_t::array:
      return JsonKind::Array;
    case Json::value_t::object:
      return JsonKind::Object;
    default:
      return JsonKind::Null;
  }
}

JsonKind elementKind(const Element& element) {
  switch (element.type()) {
    case simdjson::dom::element_type::BOOL:
      return JsonKind::Boolean;
    case simdjson::dom::element_type::INT64:
      return JsonKind::Integer;
    case simdjson::dom::element_type::UINT64:
      return JsonKind::Unsigned;
    case simdjson::dom::element_type::DOUBLE:
      return JsonKind::Float;
    case simdjson::dom::element_type::STRING:
      return JsonKind::Text;
    case simdjson::dom::element_type::ARRAY:
      return JsonKind::Array;
    case simdjson::dom::element_type::OBJECT:
      return JsonKind::Object;
    default:
      return JsonKind::Null;
  }
}

// Copies the bytes into a real Element rather than casting the pointer, since no Element object
// lives in the view's byte array.
Element elementIn(const unsigned char* bytes) {
  Element element;
  std::memcpy(&element, bytes, sizeof element);
  return element;
}

}  // namespace

JsonKind JsonView::kind() const {
  switch (source_) {
    case Source::Tree:
      return treeKind(*tree_);
    case Source::Document:
      return elementKind(elementIn(element_));
    default:
      return JsonKind::Null;
  }
}

bool JsonView::boolean() const {
  if (source_ == Source::Tree) return tree_->is_boolean() && tree_->get<bool>();
  if (source_ == Source::Document) {
    auto value = elementIn(element_).get_bool();
    return !value.error() && value.value_unsafe();
  }
  return false;
}

// is_number_integer() holds for unsigned tree values as well, so a parsed 5 is read here although
// its kind is Unsigned. A floating-point value gives 0, even 5.0; number() reads those.
std::int64_t JsonView::integer() const {
  if (source_ == Source::Tree) return tree_->is_number_integer() ? tree_->get<std::int64_t>() : 0;
  if (source_ == Source::Document) {
    auto value = elementIn(element_).get_int64();
    return value.error() ? 0 : value.value_unsafe();
  }
  return 0;
}

std::uint64_t JsonView::unsignedInteger() const {
  if (source_ == Source::Tree) return tree_->is_number_unsigned() ? tree_->get<std::uint64_t>() : 0;
  if (source_ == Source::Document) {
    // get_uint64 also accepts a signed element that is not negative: a document's 5 gives 5, and
    // -1 gives 0.
    auto value = elementIn(element_).get_uint64();
    return value.error() ? 0 : value.value_unsafe();
  }
  return 0;
}

double JsonView::number() const {
  if (source_ == Source::Tree) return tree_->is_number() ? tree_->get<double>() : 0.0;
  if (source_ == Source::Document) {
    const Element element = elementIn(element_);
    // The type is settled before each unchecked read, so value_unsafe() is reached only where the
    // getter succeeds. Integers beyond 2^53 may be rounded to the nearest double.
    switch (element.type()) {
      case simdjson::dom::element_type::INT64:
        return static_cast<double>(element.get_int64().value_unsafe());
      case simdjson::dom::element_type::UINT64:
        return static_cast<double>(element.get_uint64().value_unsafe());
      case simdjson::dom::element_type::DOUBLE:
        return element.get_double().value_unsafe();
      default:
        return 0.0;
    }
  }
  return 0.0;
}

std::string_view JsonView::text() const {
  // get_ref yields the string inside the tree; get<std::string>() would make a temporary and leave
  // the returned view dangling.
  if (source_ == Source::Tree) return tree_->is_string() ? std::string_view(tree_->get_ref<const std::string&>()) : "";
  if (source_ == Source::Document) {
    auto value = elementIn(element_).get_string();
    return value.error() ? std::string_view() : value.value_unsafe();
  }
  return {};
}

std::size_t JsonView::size() const {
  if (source_ == Source::Tree) return tree_->is_array() || tree_->is_object() ? tree_->size() : 0;
  if (source_ == Source::Document) {
    const Element element = elementIn(element_);
    if (auto array = element.get_array(); !array.error()) return array.value_unsafe().size();
    if (auto object = element.get_object(); !object.error()) return object.value_unsafe().size();
  }
  return 0;
}

// A member that is present but null gives a view that tests true with kind Null; a missing one
// gives a view that tests false.
JsonView JsonView::member(std::string_view key) const {
  if (source_ == Source::Tree) {
    if (!tree_->is_object()) return {};
    auto found = tree_->find(key);
    return found == tree_->end() ? JsonView() : JsonView(*found);
  }
  JsonView found;
  // The walk runs to the end instead of stopping at the first match, because a document keeps
  // repeated keys: in {"a":1,"a":2} the later value must win.
  forEachMember([&](std::string_view name, JsonView value) {
    if (name == key) found = value;
  });
  return found;
}

// Takes a plain function pointer and a context so that the header's forEachElement template can
// pass any callable without seeing simdjson. The context is the caller's callable, used only
// during this call.
void JsonView::visitElements(void (*visit)(void*, JsonView), void* context) const {
  if (source_ == Source::Tree) {
    if (!tree_->is_array()) return;
    for (const auto& element : *tree_) visit(context, JsonView(element));
    return;
  }
  if (source_ != Source::Document) return;
  auto array = elementIn(element_).get_array();
  if (array.error()) return;
  // Pointing at the loop variable is fine, as fromParsed copies the element's bytes before the
  // next step.
  for (Element element : array.value_unsafe()) visit(context, fromParsed(&element));
}

void JsonView::visitMembers(void (*visit)(void*, std::string_view, JsonView), void* context) const {
  if (source_ == Source::Tree) {
    if (!tree_->is_object()) return;
    for (auto it = tree_->begin(); it != tree_->end(); ++it) visit(context, it.key(), JsonView(*it));
    return;
  }
  if (source_ != Source::Document) return;
  auto object = elementIn(element_).get_object();
  if (object.error()) return;
  for (auto field : object.value_unsafe()) visit(context, field.key, fromParsed(&field.value));
}

// Entries of found are written only on a match, so the caller must set them beforehand if it
// reuses the array. keys and found must both hold count entries.
void JsonView::findMembers(const std::string_view* keys, std::size_t count, JsonView* found) const {
  // A bit per key length; lengths of 63 bytes or more share the last one.
  const auto lengthBit = [](std::size_t length) { return std::uint64_t{1} << (length < 63 ? length : 63); };
  // Keys "id" and "name" set bits 2 and 4, giving 20. A member "title" has bit 5, 32, which shares
  // nothing with 20 and is skipped without comparing text; "type" passes this filter and is then
  // ruled out by comparison.
  std::uint64_t lengths = 0;
  for (std::size_t i = 0; i < count; ++i) lengths |= lengthBit(keys[i].size());
  const auto match = [&](std::string_view key, const auto& value) {
    if ((lengths & lengthBit(key.size())) == 0) return;
    // There is no early exit: a key listed twice fills both entries, and a later repeat in the
    // object overwrites an earlier one.
    for (std::size_t i = 0; i < count; ++i)
      if (keys[i] == key) found[i] = value();
  };
  if (source_ == Source::Tree) {
    if (!tree_->is_object()) return;
    for (auto it = tree_->begin(); it != tree_->end(); ++it) match(it.key(), [&] { return JsonView(*it); });
    return;
  }
  if (source_ != Source::Document) return;
  auto object = elementIn(element_).get_object();
  if (object.error()) return;
  for (auto field : object.value_unsafe()) match(field.key, [&] { return fromParsed(&field.value); });
}

Json JsonView::toTree() const {
  // A tree value is copied whole. An absent view passes on to the switch, where its kind, Null,
  // gives null.
  if (const Json* value = tree()) return *value;
  switch (kind()) {
    case JsonKind::Boolean:
      return boolean();
    case JsonKind::Integer:
      return integer();
    case JsonKind::Unsigned:
      return unsignedInteger();
    case JsonKind::Float:
      return number();
    case JsonKind::Text:
      return std::string(text());
    case JsonKind::Array: {
      Json out = Json::array();
      forEachElement([&](JsonView element) { out.push_back(element.toTree()); });
      return out;
    }
    case JsonKind::Object: {
      Json out = Json::object();
      // Assigning by key folds repeats together: {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}, the
      // last value in the first one's place. The recursion is bounded by the depth limit set in
      // JsonDocument::parse.
      forEachMember([&](std::string_view key, JsonView value) { out[std::string(key)] = value.toTree(); });
      return out;
    }
    default:
      return nullptr;
  }
}

// The pointer must lead to a live Element but is not kept; what the element refers to still
// belongs to the document.
JsonView JsonView::fromParsed(const void* element) {
  JsonView view;
  view.source_ = JsonView::Source::Document;
  std::memcpy(view.element_, element, sizeof(Element));
  return view;
}

}  // namespace platform::foundation
