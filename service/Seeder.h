#pragma once

#include <filesystem>

#include "service/Store.h"

namespace standin {

// Fills an empty store from the seed folder's JSON files, in one transaction:
//   settings.json     an object: setting key -> document
//   customers.json    [{"password": ..., "record": {user record}}]
//   <kind>.json       an array of records with an "id", for every record kind
//                     the service keeps (restaurant, category, menu, ...)
class Seeder {
public:
  Seeder(Store& store, std::filesystem::path folder, int passwordIterations);

  // Throws std::runtime_error naming the file when a seed file is unreadable.
  void seed();

private:
  Json read(const std::string& name) const;

  Store& store_;
  std::filesystem::path folder_;
  int passwordIterations_;
};

}  // namespace standin
