#pragma once

// The field-table machinery behind every record codec. A record is described
// once, as a list of rows (member, JSON key, decoder kind, nested rule,
// encoder position); the same rows decode, encode, fill sample values and
// compare records field by field for the round-trip check.
//
// Rows run in table order when decoding (this order decides which nested
// error is reported first) and in position order when encoding. A record's
// members are found in one walk over its object, whether the value is a Json
// tree or a document of the fast parser (JsonView reads both). Fields
// without a row are local state: they keep the value the record's
// constructor gives them. Plain fields decode to 0, "", 0.0 or false when
// the lenient decoder gives nothing, whatever the constructor's value.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "models/LazyRecordList.h"
#include "models/LenientDecoding.h"
#include "models/Record.h"
#include "models/TextEquality.h"

namespace yumbora {

// What a nested record or list does when it is present but fails: pass the
// error on (fail the enclosing record), drop it (take the default), or also
// fail when it is absent or null.
enum class Nested { Pass, Drop, Required };

// Distinct values for filling every coded field in the round-trip check.
class Sampler {
public:
  std::int64_t nextInt() { return ++counter_ * 7 + 1; }
  std::string nextText() { return "text " + std::to_string(++counter_); }
  double nextDouble() { return static_cast<double>(++counter_) + 0.25; }
  float nextFloat() { return static_cast<float>(++counter_) + 0.5f; }
  bool nextBool() { return ++counter_ % 2 == 1; }
  // Nesting depth of the record being filled; lists stay empty past a limit
  // so that self-nesting records end.
  int depth = 0;
  static constexpr int kMaxDepth = 6;

private:
  std::int64_t counter_ = 0;
};

template <class T>
T decodeView(JsonView value);
template <class T>
void checkView(JsonView value);

namespace detail {
// The members of the records being decoded on this thread: each record takes the slots above its parent's,
// and a slot holds a member of the record only when it carries the record's own mark, so no slot is
// cleared between records.
struct MemberSlots {
  std::vector<JsonView> views;
  std::vector<std::uint64_t> marks;
  std::size_t top = 0;
  std::uint64_t lastMark = 0;
};
inline MemberSlots& memberSlots() {
  thread_local MemberSlots slots;
  return slots;
}
}  // namespace detail

template <class R>
struct FieldRow {
  FieldRow(std::string key, int position) : key(std::move(key)), position(position) {}
  virtual ~FieldRow() = default;
  // `member` is the object's member under `key` (absent when it has none).
  virtual void decode(JsonView member, JsonView object, R& record) const = 0;
  virtual void encode(const R& record, Json& object) const = 0;
  virtual void fill(R& record, Sampler& sampler) const = 0;
  virtual bool equal(const R& a, const R& b) const = 0;
  // Whether decoding this row can fail the record; only such rows are checked.
  virtual bool canFail() const { return false; }
  // Throws the DecodingError decode would throw for `member`, building nothing.
  virtual void check(JsonView member) const { (void)member; }
  // Whether the row can only be checked by decoding the whole record (a row with its own behaviour).
  virtual bool checksByDecoding() const { return false; }

  std::string key;  // empty for a row that only derives state after decoding
  int position;     // encoder position; 0 for a row that writes nothing
};

template <class R>
using Row = std::shared_ptr<const FieldRow<R>>;

template <class R>
class FieldTable {
public:
  FieldTable(std::initializer_list<Row<R>> rows) : rows_(rows) {
    for (const auto& row : rows_) {
      if (row->position > 0) encodeOrder_.push_back(row.get());
      checksByDecoding_ = checksByDecoding_ || row->checksByDecoding();
      if (row->canFail() && !row->key.empty()) {
        checkedRows_.push_back(row.get());
        checkedKeys_.push_back(row->key);
      }
      if (row->key.empty()) {
        slotOfRow_.push_back(kNoSlot);
        continue;
      }
      auto [slot, added] = slotOfKey_.try_emplace(row->key, slotOfKey_.size());
      slotOfRow_.push_back(slot->second);
    }
    std::stable_sort(encodeOrder_.begin(), encodeOrder_.end(),
                     [](const FieldRow<R>* a, const FieldRow<R>* b) { return a->position < b->position; });
  }

  R decode(JsonView value) const {
    R record{};
    decodeInto(value, record);
    return record;
  }

  // Decodes into `record`, which must be freshly constructed: rows write every
  // coded field, and the local state keeps what the constructor gave it.
  void decodeInto(JsonView value, R& record) const {
    if (!value.isObject()) throw DecodingError("", "expected an object, found " + describeJsonKind(value));
    // Each key's member; a repeated key keeps its last value, as the Json parser does. Slots are addressed by
    // index, as a nested record may move them.
    auto& slots = detail::memberSlots();
    const std::size_t base = slots.top;
    const std::size_t count = slotOfKey_.size();
    if (slots.views.size() < base + count) {
      slots.views.resize(base + count);
      slots.marks.resize(base + count);
    }
    slots.top = base + count;
    struct Release {
      detail::MemberSlots& slots;
      std::size_t base;
      ~Release() { slots.top = base; }
    } release{slots, base};
    const std::uint64_t mark = ++slots.lastMark;
    value.forEachMember([&](std::string_view key, JsonView member) {
      if (auto found = slotOfKey_.find(key); found != slotOfKey_.end()) {
        slots.views[base + found->second] = member;
        slots.marks[base + found->second] = mark;
      }
    });
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const std::size_t slot = slotOfRow_[i] == kNoSlot ? kNoSlot : base + slotOfRow_[i];
      rows_[i]->decode(slot != kNoSlot && slots.marks[slot] == mark ? slots.views[slot] : JsonView(), value, record);
    }
  }

  // Throws the DecodingError decodeInto would throw for `value`, without building the record: only the
  // members of rows that can fail are looked at.
  void check(JsonView value) const {
    if (checksByDecoding_) {
      R scratch{};
      decodeInto(value, scratch);
      return;
    }
    if (!value.isObject()) throw DecodingError("", "expected an object, found " + describeJsonKind(value));
    if (checkedRows_.empty()) return;
    constexpr std::size_t kInPlace = 8;
    JsonView inPlace[kInPlace];
    std::vector<JsonView> spilled;
    JsonView* found = inPlace;
    if (checkedRows_.size() > kInPlace) {
      spilled.resize(checkedRows_.size());
      found = spilled.data();
    }
    value.findMembers(checkedKeys_.data(), checkedKeys_.size(), found);
    for (std::size_t i = 0; i < checkedRows_.size(); ++i) checkedRows_[i]->check(found[i]);
  }

  Json encode(const R& record) const {
    Json object = Json::object();
    object.get_ref<Json::object_t&>().reserve(encodeOrder_.size());
    for (const auto* row : encodeOrder_) row->encode(record, object);
    return object;
  }

  void fill(R& record, Sampler& sampler) const {
    ++sampler.depth;
    for (const auto& row : rows_) row->fill(record, sampler);
    --sampler.depth;
  }

  // Field-by-field equality of the coded fields.
  bool equal(const R& a, const R& b) const {
    return std::all_of(rows_.begin(), rows_.end(), [&](const Row<R>& row) { return row->equal(a, b); });
  }

  // The keys the encoder writes, in its order (optional fields included).
  std::vector<std::string> encoderKeys() const {
    std::vector<std::string> keys;
    for (const auto* row : encodeOrder_) keys.push_back(row->key);
    return keys;
  }

private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  std::vector<Row<R>> rows_;
  std::vector<const FieldRow<R>*> encodeOrder_;
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> slotOfKey_;
  std::vector<std::size_t> slotOfRow_;
  std::vector<const FieldRow<R>*> checkedRows_;  // in table order, which decides the error reported first
  std::vector<std::string_view> checkedKeys_;    // their keys, held by the rows
  bool checksByDecoding_ = false;
};

// Decodes a record of type T into `out`, freshly constructed, from a value of
// either kind.
template <class T>
void decodeViewInto(JsonView value, T& out) {
  if constexpr (requires { RecordCodec<T>::table(); }) {
    RecordCodec<T>::table().decodeInto(value, out);
  } else {
    out = decodeView<T>(value);
  }
}

// Decodes T (a record, a shared record, a list or an optional, as
// decodeRecord does) from a value of either kind. Records are decoded where
// they end up: in their list's storage, or in their shared instance.
template <class T>
T decodeView(JsonView value) {
  if constexpr (detail::IsVector<T>::value) {
    using Element = typename T::value_type;
    if (!value.isArray()) throw DecodingError("", "expected an array, found " + describeJsonKind(value));
    T list;
    list.reserve(value.size());
    std::size_t index = 0;
    value.forEachElement([&](JsonView element) {
      try {
        if constexpr (requires { RecordCodec<Element>::table(); }) {
          decodeViewInto(element, list.emplace_back());
        } else {
          list.push_back(decodeView<Element>(element));
        }
      } catch (const DecodingError& error) {
        throw error.under("[" + std::to_string(index) + "]");
      }
      ++index;
    });
    return list;
  } else if constexpr (detail::IsOptional<T>::value) {
    if (value.isNull()) return std::nullopt;
    return decodeView<typename T::value_type>(value);
  } else if constexpr (detail::IsShared<T>::value) {
    using Element = typename T::element_type;
    auto shared = std::make_shared<Element>();
    decodeViewInto(value, *shared);
    return shared;
  } else if constexpr (requires { RecordCodec<T>::table(); }) {
    return RecordCodec<T>::table().decode(value);
  } else {
    // A codec written by hand reads Json trees only.
    if (const Json* tree = value.tree()) return RecordCodec<T>::decode(*tree);
    return RecordCodec<T>::decode(value.toTree());
  }
}

// Throws the DecodingError decodeView<T> would throw for `value`, without building the records where their
// tables allow it.
template <class T>
void checkView(JsonView value) {
  if constexpr (detail::IsVector<T>::value) {
    if (!value.isArray()) throw DecodingError("", "expected an array, found " + describeJsonKind(value));
    std::size_t index = 0;
    value.forEachElement([&](JsonView element) {
      try {
        checkView<typename T::value_type>(element);
      } catch (const DecodingError& error) {
        throw error.under("[" + std::to_string(index) + "]");
      }
      ++index;
    });
  } else if constexpr (detail::IsOptional<T>::value) {
    if (!value.isNull()) checkView<typename T::value_type>(value);
  } else if constexpr (detail::IsShared<T>::value) {
    checkView<typename T::element_type>(value);
  } else if constexpr (requires { RecordCodec<T>::table(); }) {
    RecordCodec<T>::table().check(value);
  } else {
    (void)decodeView<T>(value);
  }
}

namespace fields {

inline bool isNullOrAbsent(JsonView value) { return !value || value.isNull(); }
// Where an object is expected, the service's PHP-style empty array [] stands
// for a missing member.
inline bool isMissingObject(JsonView value) { return isNullOrAbsent(value) || (value.isArray() && value.size() == 0); }

inline Json finiteNumber(double value, const std::string& key) {
  if (!std::isfinite(value)) throw EncodingError(key + ": not a finite number");
  return Json(value);
}

// A 32-bit value is written at its own precision: the shortest decimal that
// reads back as the same float.
inline Json floatNumber(float value, const std::string& key) {
  if (!std::isfinite(value)) throw EncodingError(key + ": not a finite number");
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double widened = 0;
  std::from_chars(buffer, result.ptr, widened);
  return Json(widened);
}

// Adds a key the object does not hold yet. Rows write distinct keys, so the
// ordered object's lookup on every insertion is skipped.
inline void appendMember(Json& object, const std::string& key, Json value) {
  object.get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}

// Coders: how one member value is read, written, sampled and compared.

struct IntCoder {
  using Value = std::int64_t;
  void decode(JsonView v, Value& out, const std::string&) const { out = v ? flexibleInt(v).value_or(0) : 0; }
  std::optional<Json> encode(const Value& v, const std::string&) const { return Json(v); }
  void fill(Value& v, Sampler& s) const { v = s.nextInt(); }
  bool equal(const Value& a, const Value& b) const { return a == b; }
};

// An integer read through decodeFlexibleDouble and truncated toward zero; a
// value the integer cannot hold gives 0.
struct IntFromDoubleCoder : IntCoder {
  void decode(JsonView v, Value& out, const std::string&) const {
    double d = v ? std::trunc(flexibleDouble(v).value_or(0.0)) : 0.0;
    out = d >= -9223372036854775808.0 && d < 9223372036854775808.0 ? static_cast<Value>(d) : 0;
  }
};

struct TextCoder {
  using Value = std::string;
  void decode(JsonView v, Value& out, const std::string&) const {
    if (!v || !assignFlexibleString(v, out)) out.clear();
  }
  std::optional<Json> encode(const Value& v, const std::string&) const { return Json(v); }
  void fill(Value& v, Sampler& s) const { v = s.nextText(); }
  bool equal(const Value& a, const Value& b) const { return textEquals(a, b); }
};

struct DoubleCoder {
  using Value = double;
  void decode(JsonView v, Value& out, const std::string&) const { out = v ? flexibleDouble(v).value_or(0.0) : 0.0; }
  std::optional<Json> encode(const Value& v, const std::string& key) const { return finiteNumber(v, key); }
  void fill(Value& v, Sampler& s) const { v = s.nextDouble(); }
  bool equal(const Value& a, const Value& b) const { return a == b; }
};

struct FloatCoder {
  using Value = float;
  void decode(JsonView v, Value& out, const std::string&) const { out = v ? flexibleFloat(v).value_or(0.0f) : 0.0f; }
  std::optional<Json> encode(const Value& v, const std::string& key) const { return floatNumber(v, key); }
  void fill(Value& v, Sampler& s) const { v = s.nextFloat(); }
  bool equal(const Value& a, const Value& b) const { return a == b; }
};

// A true/false flag read as JSON true or false only.
struct FlagCoder {
  using Value = bool;
  void decode(JsonView v, Value& out, const std::string&) const { out = v && v.isBoolean() && v.boolean(); }
  std::optional<Json> encode(const Value& v, const std::string&) const { return Json(v); }
  void fill(Value& v, Sampler& s) const { v = s.nextBool(); }
  bool equal(const Value& a, const Value& b) const { return a == b; }
};

// An optional plain field: no value when the lenient decoder gives nothing,
// and left out by the encoder.
template <class Inner, class Read>
struct OptionalCoder {
  using Value = std::optional<typename Inner::Value>;
  Read read;
  void decode(JsonView v, Value& out, const std::string&) const { out = read(v); }
  std::optional<Json> encode(const Value& v, const std::string& key) const {
    if (!v) return std::nullopt;
    return Inner{}.encode(*v, key);
  }
  void fill(Value& v, Sampler& s) const {
    typename Inner::Value inner{};
    Inner{}.fill(inner, s);
    v = inner;
  }
  bool equal(const Value& a, const Value& b) const {
    if (a.has_value() != b.has_value()) return false;
    return !a || Inner{}.equal(*a, *b);
  }
};

template <class T>
bool recordsEqual(const T& a, const T& b) {
  return RecordCodec<T>::table().equal(a, b);
}

template <class T>
void fillRecord(T& record, Sampler& sampler) {
  RecordCodec<T>::table().fill(record, sampler);
}

// The check of a nested record (or list, `missing` telling what stands for none) under `key`.
template <class T>
void checkNested(JsonView v, const std::string& key, Nested rule, bool (*missing)(JsonView) = isMissingObject) {
  if (missing(v)) {
    if (rule == Nested::Required) throw DecodingError(key, "required member is missing");
    return;
  }
  if (rule == Nested::Drop) return;
  try {
    checkView<T>(v);
  } catch (const DecodingError& error) {
    throw error.under(key);
  }
}

// A nested record held by value.
template <class T>
struct RecordCoder {
  using Value = T;
  Nested rule;
  // The enclosing record is freshly constructed, and nested record members are declared without an
  // initializer of their own: `out` is a default record, which a missing member leaves as it is.
  void decode(JsonView v, Value& out, const std::string& key) const {
    if (isMissingObject(v)) {
      if (rule == Nested::Required) throw DecodingError(key, "required member is missing");
      return;
    }
    try {
      decodeViewInto(v, out);
    } catch (const DecodingError& error) {
      if (rule == Nested::Drop) {
        out = T{};
        return;
      }
      throw error.under(key);
    }
  }
  bool canFail() const { return rule != Nested::Drop; }
  void check(JsonView v, const std::string& key) const { checkNested<T>(v, key, rule); }
  std::optional<Json> encode(const Value& v, const std::string&) const { return encodeRecord(v); }
  void fill(Value& v, Sampler& s) const { fillRecord(v, s); }
  bool equal(const Value& a, const Value& b) const { return recordsEqual(a, b); }
};

// A nested reference record. A missing one is a fresh default instance, or
// no instance at all when the field is optional.
template <class T>
struct ReferenceCoder {
  using Value = std::shared_ptr<T>;
  Nested rule;
  bool optional = false;
  Value missing() const { return optional ? nullptr : std::make_shared<T>(); }
  void decode(JsonView v, Value& out, const std::string& key) const {
    if (isMissingObject(v)) {
      if (rule == Nested::Required) throw DecodingError(key, "required member is missing");
      out = missing();
      return;
    }
    try {
      out = decodeView<Value>(v);
    } catch (const DecodingError& error) {
      if (rule == Nested::Drop) {
        out = missing();
        return;
      }
      throw error.under(key);
    }
  }
  bool canFail() const { return rule != Nested::Drop; }
  void check(JsonView v, const std::string& key) const { checkNested<T>(v, key, rule); }
  // A required instance that is missing is written as the default record.
  std::optional<Json> encode(const Value& v, const std::string&) const {
    if (!v) return optional ? std::nullopt : std::optional<Json>(encodeRecord(T{}));
    return encodeRecord(*v);
  }
  void fill(Value& v, Sampler& s) const {
    v = std::make_shared<T>();
    fillRecord(*v, s);
  }
  bool equal(const Value& a, const Value& b) const {
    if (!a || !b) return !a && !b;
    return recordsEqual(*a, *b);
  }
};

template <class E>
bool elementsEqual(const E& a, const E& b) {
  if constexpr (detail::IsShared<E>::value) {
    if (!a || !b) return !a && !b;
    return recordsEqual(*a, *b);
  } else {
    return recordsEqual(a, b);
  }
}

template <class E>
E sampleElement(Sampler& s) {
  if constexpr (detail::IsShared<E>::value) {
    auto element = std::make_shared<typename E::element_type>();
    fillRecord(*element, s);
    return element;
  } else {
    E element{};
    fillRecord(element, s);
    return element;
  }
}

template <class E>
std::vector<E> sampleList(Sampler& s) {
  std::vector<E> list;
  if (s.depth < Sampler::kMaxDepth)
    for (int i = 0; i < 2; ++i) list.push_back(sampleElement<E>(s));
  return list;
}

template <class List>
bool listsEqual(const List& a, const List& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!elementsEqual(a[i], b[i])) return false;
  return true;
}

// A large answer's list decoded from a document whose records may keep it (DocumentKeeping): every element is
// checked now and decoded when first read. Otherwise all are decoded now.
template <class E>
LazyRecordList<E> readLazyList(JsonView v) {
  const auto* kept = DocumentKeeping::current();
  if (!kept || v.tree()) return LazyRecordList<E>(decodeView<std::vector<E>>(v));
  if (!v.isArray()) throw DecodingError("", "expected an array, found " + describeJsonKind(v));
  auto source = std::make_shared<UndecodedElements<E>>();
  source->document = *kept;
  source->decode = [](JsonView element, E& record) { decodeViewInto(element, record); };
  source->elements.reserve(v.size());
  v.forEachElement([&](JsonView element) {
    try {
      checkView<E>(element);
    } catch (const DecodingError& error) {
      throw error.under("[" + std::to_string(source->elements.size()) + "]");
    }
    source->elements.push_back(element);
  });
  return LazyRecordList<E>(std::shared_ptr<const UndecodedElements<E>>(std::move(source)));
}

// A list of records (by value or shared), as a vector or as a list decoded as it is read (LazyRecordList).
template <class E, class List = std::vector<E>>
struct ListCoder {
  using Value = List;
  static constexpr bool kLazy = !std::is_same_v<List, std::vector<E>>;
  Nested rule;
  void decode(JsonView v, Value& out, const std::string& key) const {
    if (isNullOrAbsent(v)) {
      if (rule == Nested::Required) throw DecodingError(key, "required member is missing");
      out.clear();
      return;
    }
    try {
      if constexpr (kLazy)
        out = readLazyList<E>(v);
      else
        out = decodeView<Value>(v);
    } catch (const DecodingError& error) {
      if (rule == Nested::Drop) {
        out.clear();
        return;
      }
      throw error.under(key);
    }
  }
  bool canFail() const { return rule != Nested::Drop; }
  void check(JsonView v, const std::string& key) const { checkNested<std::vector<E>>(v, key, rule, isNullOrAbsent); }
  std::optional<Json> encode(const Value& v, const std::string&) const {
    Json array = Json::array();
    for (const auto& element : v) array.push_back(encodeRecord(element));
    return array;
  }
  void fill(Value& v, Sampler& s) const { v = sampleList<E>(s); }
  bool equal(const Value& a, const Value& b) const { return listsEqual(a, b); }
};

// A list that may be absent altogether (no list, unlike an empty one). Any
// failure gives no list.
template <class E>
struct OptionalListCoder {
  using Value = std::optional<std::vector<E>>;
  void decode(JsonView v, Value& out, const std::string&) const {
    out.reset();
    if (isNullOrAbsent(v)) return;
    try {
      out = decodeView<std::vector<E>>(v);
    } catch (const DecodingError&) {
      out.reset();
    }
  }
  std::optional<Json> encode(const Value& v, const std::string&) const {
    if (!v) return std::nullopt;
    return encodeRecord(*v);
  }
  void fill(Value& v, Sampler& s) const { v = sampleList<E>(s); }
  bool equal(const Value& a, const Value& b) const {
    if (a.has_value() != b.has_value()) return false;
    return !a || listsEqual(*a, *b);
  }
};

// A list of JSON texts, or of integral JSON numbers, taken without lenient
// conversion; an element of another kind fails the enclosing record.
template <class E>
struct PlainListCoder {
  using Value = std::vector<E>;
  static std::optional<E> element(JsonView value) {
    if constexpr (std::is_same_v<E, std::string>) {
      if (value.isText()) return std::string(value.text());
      return std::nullopt;
    } else {
      if (value.isNumber()) return integralValue(value);
      return std::nullopt;
    }
  }
  static const char* expected() {
    return std::is_same_v<E, std::string> ? "expected a text" : "expected a whole number";
  }
  // Calls take(element) for each element, or throws at the first of another kind.
  template <class Take>
  static void read(JsonView v, const std::string& key, Take&& take) {
    if (isNullOrAbsent(v)) return;
    if (!v.isArray()) throw DecodingError(key, "expected an array, found " + describeJsonKind(v));
    std::size_t i = 0;
    v.forEachElement([&](JsonView item) {
      auto value = element(item);
      if (!value)
        throw DecodingError(key + "[" + std::to_string(i) + "]",
                            std::string(expected()) + ", found " + describeJsonKind(item));
      take(std::move(*value));
      ++i;
    });
  }
  void decode(JsonView v, Value& out, const std::string& key) const {
    out.clear();
    if (v.isArray()) out.reserve(v.size());
    read(v, key, [&out](E value) { out.push_back(std::move(value)); });
  }
  bool canFail() const { return true; }
  void check(JsonView v, const std::string& key) const {
    if constexpr (std::is_same_v<E, std::string>) {
      // A text need not be copied to be told a text.
      if (isNullOrAbsent(v)) return;
      if (!v.isArray()) throw DecodingError(key, "expected an array, found " + describeJsonKind(v));
      std::size_t i = 0;
      v.forEachElement([&](JsonView item) {
        if (!item.isText())
          throw DecodingError(key + "[" + std::to_string(i) + "]",
                              std::string(expected()) + ", found " + describeJsonKind(item));
        ++i;
      });
    } else {
      read(v, key, [](E) {});
    }
  }
  std::optional<Json> encode(const Value& v, const std::string&) const {
    Json array = Json::array();
    for (const auto& element : v) array.push_back(element);
    return array;
  }
  void fill(Value& v, Sampler& s) const {
    v.clear();
    for (int i = 0; i < 2; ++i) {
      if constexpr (std::is_same_v<E, std::string>)
        v.push_back(s.nextText());
      else
        v.push_back(s.nextInt());
    }
  }
  bool equal(const Value& a, const Value& b) const {
    if constexpr (std::is_same_v<E, std::string>)
      return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), textEquals);
    else
      return a == b;
  }
};

template <class R, class Coder>
struct MemberRow final : FieldRow<R> {
  using Value = typename Coder::Value;
  MemberRow(std::string key, int position, Value R::*member, Coder coder)
      : FieldRow<R>(std::move(key), position), member(member), coder(std::move(coder)) {}
  void decode(JsonView value, JsonView, R& record) const override { coder.decode(value, record.*member, this->key); }
  void encode(const R& record, Json& object) const override {
    if (auto value = coder.encode(record.*member, this->key)) appendMember(object, this->key, std::move(*value));
  }
  void fill(R& record, Sampler& sampler) const override { coder.fill(record.*member, sampler); }
  bool equal(const R& a, const R& b) const override { return coder.equal(a.*member, b.*member); }
  bool canFail() const override {
    if constexpr (requires { coder.canFail(); })
      return coder.canFail();
    else
      return false;
  }
  void check(JsonView value) const override {
    if constexpr (requires { coder.check(value, this->key); }) coder.check(value, this->key);
  }

  Value R::*member;
  Coder coder;
};

// A row with its own behaviour, for the few fields no coder describes.
template <class R>
struct CustomRow final : FieldRow<R> {
  std::function<void(JsonView object, R&)> onDecode;
  std::function<void(const R&, Json&)> onEncode;
  std::function<void(R&, Sampler&)> onFill;
  std::function<bool(const R&, const R&)> onEqual;
  using FieldRow<R>::FieldRow;
  void decode(JsonView, JsonView object, R& record) const override {
    if (onDecode) onDecode(object, record);
  }
  void encode(const R& record, Json& object) const override {
    if (onEncode) onEncode(record, object);
  }
  void fill(R& record, Sampler& sampler) const override {
    if (onFill) onFill(record, sampler);
  }
  bool equal(const R& a, const R& b) const override { return !onEqual || onEqual(a, b); }
  bool checksByDecoding() const override { return static_cast<bool>(onDecode); }
};

template <class R, class Coder>
Row<R> makeRow(std::string key, typename Coder::Value R::*member, int position, Coder coder = {}) {
  return std::make_shared<MemberRow<R, Coder>>(std::move(key), position, member, std::move(coder));
}

// Row builders, one per decoder kind. `position` is the encoder position.

template <class R>
Row<R> integer(std::string key, std::int64_t R::*m, int position) {
  return makeRow<R, IntCoder>(std::move(key), m, position);
}
template <class R>
Row<R> integerFromDouble(std::string key, std::int64_t R::*m, int position) {
  return makeRow<R, IntFromDoubleCoder>(std::move(key), m, position);
}
template <class R>
Row<R> text(std::string key, std::string R::*m, int position) {
  return makeRow<R, TextCoder>(std::move(key), m, position);
}
template <class R>
Row<R> float64(std::string key, double R::*m, int position) {
  return makeRow<R, DoubleCoder>(std::move(key), m, position);
}
template <class R>
Row<R> float32(std::string key, float R::*m, int position) {
  return makeRow<R, FloatCoder>(std::move(key), m, position);
}
template <class R>
Row<R> flag(std::string key, bool R::*m, int position) {
  return makeRow<R, FlagCoder>(std::move(key), m, position);
}

struct ReadInt {
  std::optional<std::int64_t> operator()(JsonView v) const { return flexibleInt(v); }
};
struct ReadText {
  std::optional<std::string> operator()(JsonView v) const { return flexibleString(v); }
};
struct ReadDouble {
  std::optional<double> operator()(JsonView v) const { return flexibleDouble(v); }
};

template <class R>
Row<R> optionalInteger(std::string key, std::optional<std::int64_t> R::*m, int position) {
  return makeRow<R, OptionalCoder<IntCoder, ReadInt>>(std::move(key), m, position);
}
template <class R>
Row<R> optionalText(std::string key, std::optional<std::string> R::*m, int position) {
  return makeRow<R, OptionalCoder<TextCoder, ReadText>>(std::move(key), m, position);
}
template <class R>
Row<R> optionalFloat64(std::string key, std::optional<double> R::*m, int position) {
  return makeRow<R, OptionalCoder<DoubleCoder, ReadDouble>>(std::move(key), m, position);
}

template <class R, class T>
Row<R> record(std::string key, T R::*m, Nested rule, int position) {
  return makeRow<R, RecordCoder<T>>(std::move(key), m, position, RecordCoder<T>{rule});
}
template <class R, class T>
Row<R> reference(std::string key, std::shared_ptr<T> R::*m, Nested rule, int position) {
  return makeRow<R, ReferenceCoder<T>>(std::move(key), m, position, ReferenceCoder<T>{rule, false});
}
// A reference record that may be absent (no instance); any failure gives none.
template <class R, class T>
Row<R> optionalReference(std::string key, std::shared_ptr<T> R::*m, int position) {
  return makeRow<R, ReferenceCoder<T>>(std::move(key), m, position, ReferenceCoder<T>{Nested::Drop, true});
}
template <class R, class E>
Row<R> list(std::string key, std::vector<E> R::*m, Nested rule, int position) {
  return makeRow<R, ListCoder<E>>(std::move(key), m, position, ListCoder<E>{rule});
}
template <class R, class E>
Row<R> optionalList(std::string key, std::optional<std::vector<E>> R::*m, int position) {
  return makeRow<R, OptionalListCoder<E>>(std::move(key), m, position);
}
template <class R, class E>
Row<R> lazyList(std::string key, LazyRecordList<E> R::*m, Nested rule, int position) {
  return makeRow<R, ListCoder<E, LazyRecordList<E>>>(std::move(key), m, position,
                                                     ListCoder<E, LazyRecordList<E>>{rule});
}
template <class R>
Row<R> textList(std::string key, std::vector<std::string> R::*m, int position) {
  return makeRow<R, PlainListCoder<std::string>>(std::move(key), m, position);
}
template <class R>
Row<R> integerList(std::string key, std::vector<std::int64_t> R::*m, int position) {
  return makeRow<R, PlainListCoder<std::int64_t>>(std::move(key), m, position);
}

template <class R>
std::shared_ptr<CustomRow<R>> custom(std::string key, int position) {
  return std::make_shared<CustomRow<R>>(std::move(key), position);
}

}  // namespace fields
}  // namespace yumbora

// Defines the codec declared with YUMBORA_DECLARE_RECORD from its rows.
#define YUMBORA_DEFINE_RECORD(Type, ...)                                                         \
  const FieldTable<Type>& RecordCodec<Type>::table() {                                           \
    static const FieldTable<Type> rows{__VA_ARGS__};                                             \
    return rows;                                                                                 \
  }                                                                                              \
  Type RecordCodec<Type>::decode(const ::yumbora::Json& value) { return table().decode(value); } \
  ::yumbora::Json RecordCodec<Type>::encode(const Type& record) { return table().encode(record); }
