#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/foundation/Json.h"

namespace platform::foundation {

enum class JsonKind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, Text, Array, Object };

// A read-only look at one JSON value, held either in a Json tree or in a
// document of the fast parser (JsonDocument). Record decoders read through it,
// so one decoder serves both. A default view stands for an absent member.
// A view lives no longer than the tree or document it looks into.
class JsonView {
public:
  JsonView() = default;
  JsonView(const Json& value) : source_(Source::Tree), tree_(&value) {}  // NOLINT: a tree value is a view
  explicit JsonView(const Json* value) : source_(value ? Source::Tree : Source::None), tree_(value) {}

  // False for an absent member.
  explicit operator bool() const { return source_ != Source::None; }
  JsonKind kind() const;
  bool isNull() const { return kind() == JsonKind::Null; }
  bool isBoolean() const { return kind() == JsonKind::Boolean; }
  bool isText() const { return kind() == JsonKind::Text; }
  bool isArray() const { return kind() == JsonKind::Array; }
  bool isObject() const { return kind() == JsonKind::Object; }
  bool isNumber() const {
    auto k = kind();
    return k == JsonKind::Integer || k == JsonKind::Unsigned || k == JsonKind::Float;
  }

  // Values of the matching kind (false, 0 or "" for another kind).
  bool boolean() const;
  std::int64_t integer() const;
  std::uint64_t unsignedInteger() const;
  double number() const;  // any number, as a double
  std::string_view text() const;

  // Elements of an array, members of an object; 0 for other kinds.
  std::size_t size() const;
  // The member `key` of an object (the last one, should the key repeat), or an absent view.
  JsonView member(std::string_view key) const;

  // Looks up several keys of an object in one walk: found[i] becomes the member under keys[i] (the last one,
  // should the key repeat), and stays as it was for a key the object lacks. Cheaper than member() per key
  // and than forEachMember when few keys are wanted: most members are passed over by their key's length.
  void findMembers(const std::string_view* keys, std::size_t count, JsonView* found) const;

  // Calls f(JsonView) for each element of an array, in order.
  template <class F>
  void forEachElement(F&& f) const {
    visitElements([](void* context, JsonView element) { (*static_cast<F*>(context))(element); }, &f);
  }
  // Calls f(std::string_view key, JsonView value) for each member of an object, in order.
  template <class F>
  void forEachMember(F&& f) const {
    visitMembers([](void* context, std::string_view key, JsonView value) { (*static_cast<F*>(context))(key, value); },
                 &f);
  }

  // The tree value looked at, or nullptr for a document's value.
  const Json* tree() const { return source_ == Source::Tree ? tree_ : nullptr; }
  // A Json tree copy of the value (null for an absent view).
  Json toTree() const;

private:
  friend class JsonDocument;
  enum class Source : std::uint8_t { None, Tree, Document };
  // A view of the fast parser's element at `element` (a simdjson::dom::element).
  static JsonView fromParsed(const void* element);

  void visitElements(void (*visit)(void*, JsonView), void* context) const;
  void visitMembers(void (*visit)(void*, std::string_view, JsonView), void* context) const;

  Source source_ = Source::None;
  const Json* tree_ = nullptr;
  // The fast parser's element (a document pointer and a position in its tape).
  alignas(8) unsigned char element_[16] = {};
};

}  // namespace platform::foundation
