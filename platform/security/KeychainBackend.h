#pragma once

#include <compare>
#include <string>

#include "platform/security/Bytes.h"

namespace platform::security {

// Outcome of a keychain call. The numbers are the ones the phone platform's
// keychain reports for the same outcomes, so logged status codes read alike.
enum class KeychainStatus : int {
  Success = 0,
  ItemNotFound = -25300,
  DuplicateItem = -25299,
  NotAvailable = -25291,  // the store cannot be reached or read
  IoError = -36,          // the store could not be written
};

inline int statusCode(KeychainStatus status) { return static_cast<int>(status); }

// A generic-password item is found by its service and account alone.
struct KeychainItemKey {
  std::string service;
  std::string account;
  auto operator<=>(const KeychainItemKey&) const = default;
};

struct KeychainLoadResult {
  KeychainStatus status = KeychainStatus::ItemNotFound;
  Bytes value;  // the stored bytes when status is Success
  bool found() const { return status == KeychainStatus::Success; }
};

// A store of generic-password items. Values are bytes, stored as given.
// Every call reads the store anew; backends are safe to call from any thread.
class KeychainBackend {
public:
  virtual ~KeychainBackend() = default;

  // Adds an item; DuplicateItem (and no change) when the key already has one.
  virtual KeychainStatus add(const KeychainItemKey& key, ByteView value) = 0;
  // Adds the item or replaces the value of the existing one.
  virtual KeychainStatus save(const KeychainItemKey& key, ByteView value) = 0;
  virtual KeychainLoadResult load(const KeychainItemKey& key) = 0;
  // ItemNotFound when there was no item.
  virtual KeychainStatus remove(const KeychainItemKey& key) = 0;
};

}  // namespace platform::security
