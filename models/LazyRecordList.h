#pragma once

// A list of records that a large answer's array decodes one element at a time, when it is first read. Such a
// list keeps the parsed document it was read from (the answer's text may go) and checks every element at
// arrival, so a malformed element still fails the answer; a record is decoded only when the app reads it,
// once, and then kept. A list built from records holds them as a vector does. Reading a list from several
// threads is safe; changing it is not, as with a vector.

#include <atomic>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/foundation/JsonDocument.h"
#include "platform/foundation/JsonView.h"

namespace yumbora {

// The elements of a checked array, with the document that holds them and how one element is decoded.
template <class R>
struct UndecodedElements {
  std::shared_ptr<const platform::foundation::JsonDocument> document;
  std::vector<platform::foundation::JsonView> elements;
  // Decodes one element, already checked, into a fresh record.
  void (*decode)(platform::foundation::JsonView element, R& record) = nullptr;
};

// While one lives, the records decoded on this thread from values of `document` may keep that document, so
// their large lists wait in it undecoded. Only a reader that decodes from that very document opens one.
class DocumentKeeping {
public:
  explicit DocumentKeeping(std::shared_ptr<const platform::foundation::JsonDocument> document)
      : document_(std::move(document)), enclosing_(current_) {
    current_ = &document_;
  }
  ~DocumentKeeping() { current_ = enclosing_; }
  DocumentKeeping(const DocumentKeeping&) = delete;
  DocumentKeeping& operator=(const DocumentKeeping&) = delete;

  // The document kept by the innermost keeping on this thread, or nullptr.
  static const std::shared_ptr<const platform::foundation::JsonDocument>* current() { return current_; }

private:
  std::shared_ptr<const platform::foundation::JsonDocument> document_;
  const std::shared_ptr<const platform::foundation::JsonDocument>* enclosing_;
  static inline thread_local const std::shared_ptr<const platform::foundation::JsonDocument>* current_ = nullptr;
};

template <class R>
class LazyRecordList {
  template <bool Constant>
  class Iterator;

public:
  using value_type = R;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = R&;
  using const_reference = const R&;
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  LazyRecordList() = default;
  LazyRecordList(std::vector<R> records) {  // NOLINT: a vector of records is such a list
    slots_.reserve(records.size());
    for (auto& record : records) slots_.emplace_back(kPlaced, new R(std::move(record)));
  }
  LazyRecordList(std::initializer_list<R> records) : LazyRecordList(std::vector<R>(records)) {}
  explicit LazyRecordList(std::shared_ptr<const UndecodedElements<R>> source)
      : source_(std::move(source)), arena_(source_->elements.size()) {
    slots_.reserve(source_->elements.size());
    for (std::size_t i = 0; i < source_->elements.size(); ++i) slots_.emplace_back(i, nullptr);
  }

  // A copy shares the undecoded elements and copies the records already decoded.
  LazyRecordList(const LazyRecordList& other) : source_(other.source_), arena_(other.arena_.capacity) {
    slots_.reserve(other.slots_.size());
    for (const auto& slot : other.slots_) {
      const R* record = slot.record.load(std::memory_order_acquire);
      if (!record) {
        slots_.emplace_back(slot.element, nullptr);
      } else if (slot.element == kPlaced) {
        slots_.emplace_back(kPlaced, new R(*record));
      } else {
        slots_.emplace_back(slot.element, new (arena_.place(slot.element)) R(*record));
      }
    }
  }
  LazyRecordList& operator=(const LazyRecordList& other) {
    if (this != &other) *this = LazyRecordList(other);
    return *this;
  }
  LazyRecordList(LazyRecordList&& other) noexcept = default;
  // The records go before the arena that holds some of them.
  LazyRecordList& operator=(LazyRecordList&& other) noexcept {
    if (this != &other) {
      slots_ = std::move(other.slots_);
      arena_ = std::move(other.arena_);
      source_ = std::move(other.source_);
    }
    return *this;
  }
  ~LazyRecordList() = default;

  std::size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }

  const R& operator[](std::size_t index) const { return read(index); }
  R& operator[](std::size_t index) { return read(index); }
  const R& at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("LazyRecordList::at");
    return read(index);
  }
  R& at(std::size_t index) {
    if (index >= size()) throw std::out_of_range("LazyRecordList::at");
    return read(index);
  }
  const R& front() const { return read(0); }
  R& front() { return read(0); }
  const R& back() const { return read(size() - 1); }
  R& back() { return read(size() - 1); }

  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size()}; }

  void push_back(R record) { slots_.emplace_back(kPlaced, new R(std::move(record))); }
  template <class... Arguments>
  R& emplace_back(Arguments&&... arguments) {
    return *slots_.emplace_back(kPlaced, new R(std::forward<Arguments>(arguments)...)).record.load();
  }
  void clear() {
    slots_.clear();
    arena_ = Arena();
    source_.reset();
  }

  // Every record as a vector: those not read yet are decoded, and from a list about to go, the read ones
  // are moved out and the rest decoded straight into the vector.
  std::vector<R> toVector() const& { return std::vector<R>(begin(), end()); }
  std::vector<R> toVector() && {
    std::vector<R> records;
    records.reserve(size());
    for (auto& slot : slots_) {
      if (R* record = slot.record.load(std::memory_order_acquire)) {
        records.push_back(std::move(*record));
      } else {
        source_->decode(source_->elements[slot.element], records.emplace_back());
      }
    }
    clear();
    return records;
  }

  // How many records have been decoded or placed so far (the rest wait in the document).
  std::size_t decodedCount() const {
    std::size_t count = 0;
    for (const auto& slot : slots_) count += slot.record.load(std::memory_order_acquire) != nullptr;
    return count;
  }

private:
  static constexpr std::size_t kPlaced = static_cast<std::size_t>(-1);

  // Room for the records of the source's elements, each decoded into its own place when first read: one
  // allocation for them all, touched only where a record is decoded.
  struct Arena {
    Arena() = default;
    explicit Arena(std::size_t capacity)
        : capacity(capacity),
          storage(capacity ? static_cast<R*>(::operator new(capacity * sizeof(R), std::align_val_t(alignof(R))))
                           : nullptr) {}
    Arena(Arena&& other) noexcept
        : capacity(std::exchange(other.capacity, 0)), storage(std::exchange(other.storage, nullptr)) {}
    Arena& operator=(Arena&& other) noexcept {
      if (this != &other) {
        release();
        capacity = std::exchange(other.capacity, 0);
        storage = std::exchange(other.storage, nullptr);
      }
      return *this;
    }
    ~Arena() { release(); }
    void release() {
      if (storage) ::operator delete(storage, std::align_val_t(alignof(R)));
      storage = nullptr;
    }
    void* place(std::size_t element) const { return storage + element; }

    std::size_t capacity = 0;
    R* storage = nullptr;
  };

  // One element: where it waits in the source, and its record once decoded, in the arena; or a record put
  // in the list (kPlaced), on its own.
  struct Slot {
    Slot(std::size_t element, R* record) : element(element), record(record) {}
    Slot(Slot&& other) noexcept
        : element(other.element), record(other.record.exchange(nullptr)), state(other.state.load()) {}
    Slot& operator=(Slot&& other) noexcept {
      if (this != &other) {
        destroy();
        element = other.element;
        record.store(other.record.exchange(nullptr));
        state.store(other.state.load());
      }
      return *this;
    }
    ~Slot() { destroy(); }
    // Only while no one reads the list.
    void destroy() {
      R* held = record.load(std::memory_order_relaxed);
      if (!held) return;
      record.store(nullptr, std::memory_order_relaxed);
      if (element == kPlaced)
        delete held;
      else
        held->~R();
    }

    static constexpr std::uint8_t kWaiting = 0, kDecoding = 1, kDecoded = 2;
    std::size_t element;
    mutable std::atomic<R*> record;
    mutable std::atomic<std::uint8_t> state{kWaiting};  // of a record from the source
  };

  R& read(std::size_t index) const {
    const Slot& slot = slots_[index];
    if (R* record = slot.record.load(std::memory_order_acquire)) return *record;
    // The first reader decodes into the element's place; another one at the same moment waits for it, and
    // takes over should that decode fail.
    for (;;) {
      auto state = Slot::kWaiting;
      if (slot.state.compare_exchange_strong(state, Slot::kDecoding, std::memory_order_acq_rel)) break;
      if (state == Slot::kDecoding) slot.state.wait(Slot::kDecoding, std::memory_order_acquire);
      if (R* record = slot.record.load(std::memory_order_acquire)) return *record;
    }
    R* record = new (arena_.place(slot.element)) R();
    try {
      source_->decode(source_->elements[slot.element], *record);
    } catch (...) {
      record->~R();
      slot.state.store(Slot::kWaiting, std::memory_order_release);
      slot.state.notify_all();
      throw;
    }
    slot.record.store(record, std::memory_order_release);
    slot.state.store(Slot::kDecoded, std::memory_order_release);
    slot.state.notify_all();
    return *record;
  }

  template <bool Constant>
  class Iterator {
  public:
    using List = std::conditional_t<Constant, const LazyRecordList, LazyRecordList>;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = R;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Constant, const R&, R&>;
    using pointer = std::conditional_t<Constant, const R*, R*>;

    Iterator() = default;
    Iterator(List* list, std::size_t index) : list_(list), index_(index) {}
    operator Iterator<true>() const { return {list_, index_}; }  // NOLINT: as a vector's iterators convert

    reference operator*() const { return (*list_)[index_]; }
    pointer operator->() const { return &(*list_)[index_]; }
    reference operator[](difference_type offset) const { return *(*this + offset); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) { return {list_, index_++}; }
    Iterator& operator--() {
      --index_;
      return *this;
    }
    Iterator operator--(int) { return {list_, index_--}; }
    Iterator& operator+=(difference_type offset) {
      index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + offset);
      return *this;
    }
    Iterator& operator-=(difference_type offset) { return *this += -offset; }
    Iterator operator+(difference_type offset) const {
      Iterator moved = *this;
      return moved += offset;
    }
    friend Iterator operator+(difference_type offset, const Iterator& it) { return it + offset; }
    Iterator operator-(difference_type offset) const { return *this + -offset; }
    difference_type operator-(const Iterator& other) const {
      return static_cast<difference_type>(index_) - static_cast<difference_type>(other.index_);
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }
    auto operator<=>(const Iterator& other) const { return index_ <=> other.index_; }

  private:
    List* list_ = nullptr;
    std::size_t index_ = 0;
  };

  // Declared in this order so that the records go before their arena and the elements they were read from.
  std::shared_ptr<const UndecodedElements<R>> source_;
  Arena arena_;
  std::vector<Slot> slots_;
};

}  // namespace yumbora
