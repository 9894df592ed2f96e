/*
 * Runs simdjson over a text and hands the top-level value out as a JsonView. The parser, its
 * buffers and the root element sit together behind one pointer, so moving the document leaves
 * views into it valid. Call root() only after a parse that returned true.
 */
#include "platform/foundation/JsonDocument.h"

#include <simdjson.h>

#include <algorithm>

namespace platform::foundation {
namespace {
// As parseJson: deeper nesting is refused so that walking a value never exhausts the stack.
constexpr std::size_t kDocumentMaximumDepth = 512;
static_assert(JsonDocument::kPadding >= simdjson::SIMDJSON_PADDING);
}  // namespace

struct JsonDocument::Impl {
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  std::string error;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::parse(std::string_view text, std::size_t capacity) {
  impl_->error.clear();
  auto& parser = impl_->parser;
  if (parser.capacity() < text.size() || parser.max_depth() != kDocumentMaximumDepth) {
    // Asking for the larger of the two sizes keeps a call that only sets the depth from shrinking
    // buffers already grown.
    if (auto error = parser.allocate(std::max(text.size(), parser.capacity()), kDocumentMaximumDepth)) {
      impl_->error = simdjson::error_message(error);
      return false;
    }
  }
  // A 100-byte text is read in place once the capacity reaches 164; the default capacity of 0
  // means a copy.
  const bool inPlace = capacity >= text.size() + kPadding;
  auto parsed = parser.parse(text.data(), text.size(), !inPlace);
  if (parsed.error()) {
    impl_->error = simdjson::error_message(parsed.error());
    return false;
  }
  impl_->root = parsed.value_unsafe();
  return true;
}

JsonView JsonDocument::root() const { return JsonView::fromParsed(&impl_->root); }

const std::string& JsonDocument::error() const { return impl_->error; }

bool isValidUTF8Quickly(std::string_view text) { return simdjson::validate_utf8(text.data(), text.size()); }

}  // namespace platform::foundation
