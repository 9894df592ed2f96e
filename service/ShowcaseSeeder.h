#pragma once

#include <filesystem>

#include "service/Store.h"

namespace standin {

// Adds the menu showcase restaurants from showcase_menus.json in the seed
// folder: an object of record kind -> array of records with an "id" (see
// service/tools/make-showcase-menus.py). Nothing when the file is absent;
// throws std::runtime_error naming the file when it is unreadable or names a
// kind the store does not keep. Runs inside the seeder's transaction.
void seedShowcaseMenus(Store& store, const std::filesystem::path& seedFolder);

}  // namespace standin
