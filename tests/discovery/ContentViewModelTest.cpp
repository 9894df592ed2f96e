/*
 * Checks the list of recent searches that ContentViewModel keeps: its order, what counts as a
 * repeat, how it is stored and read back, and how its tags are split into rows. A test fills the
 * model's tag fields and calls addTag, then reads the list from the same model or from a second
 * one that loads it from storage. The fixture gives each test a defaults file of its own, so a new
 * model finds only what that test has stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "discovery/ContentViewModel.h"
#include "network/StoredKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace yumbora {
namespace content_view_model_test {

class RecentSearches : public ::testing::Test {
protected:
  void SetUp() override {
    platform::foundation::RunLoop::main().bindToCurrentThread();
    std::random_device random;
    folder = std::filesystem::temp_directory_path() / ("yumbora-recent-" + std::to_string(random()));
    std::filesystem::create_directories(folder);
    // Must come before a test makes its first model, because a model reads the stored list while
    // it is being constructed.
    platform::foundation::UserDefaults::setStandardPath(folder / "defaults.sqlite");
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Sets each input field on every call, since addTag clears them afterwards. Only a restaurant
  // carries a distance and a charge; a cuisine gets an empty string and zero.
  static void add(ContentViewModel& model, const std::string& name, std::int64_t id, TagKind kind) {
    model.tagText = name;
    model.tagId = id;
    model.tagDistance = kind == TagKind::restaurant ? std::string("1.50") : std::string();
    model.tagDeliveryCharge = kind == TagKind::restaurant ? 2.5 : 0.0;
    model.addTag(kind);
  }
  static std::vector<std::string> names(const ContentViewModel& model) {
    std::vector<std::string> out;
    for (const auto& tag : model.tags.get()) out.push_back(tag.name);
    return out;
  }

  std::filesystem::path folder;
};

TEST_F(RecentSearches, NewestFirstAndTheSameKindAndNameOnlyOnce) {
  ContentViewModel model;
  add(model, "Pizza Place", 3, TagKind::restaurant);
  add(model, "Thai", 4, TagKind::cuisine);
  add(model, "pizza place", 9, TagKind::restaurant);
  EXPECT_EQ(names(model), (std::vector<std::string>{"pizza place", "Thai", "Pizza Place"})) << "case counts";
  // The exact repeat is refused, so the count stays at 3, yet the input fields are still emptied
  // as after a successful add.
  add(model, "Pizza Place", 3, TagKind::restaurant);
  EXPECT_EQ(model.tags.get().size(), 3u) << "refused exactly";
  EXPECT_TRUE(model.tagText.get().empty());
  EXPECT_EQ(model.tagId.get(), 0);
  EXPECT_EQ(model.tagDeliveryCharge.get(), 0.0);
  add(model, "Thai", 77, TagKind::restaurant);
  EXPECT_EQ(model.tags.get().front().kind, TagKind::restaurant) << "a restaurant and a cuisine of one name both stay";
  EXPECT_EQ(model.tags.get().size(), 4u);
  model.tagText = std::string();
  model.addTag();
  EXPECT_EQ(model.tags.get().size(), 4u) << "an empty name adds nothing";
}

TEST_F(RecentSearches, TheStoredListComesBackWithItsKinds) {
  {
    ContentViewModel model;
    add(model, "Pizza Place", 3, TagKind::restaurant);
    add(model, "Thai", 4, TagKind::cuisine);
  }
  ContentViewModel again;
  ASSERT_EQ(again.tags.get().size(), 2u);
  // Newest first also holds after loading: Thai was added last, so it is at index 0.
  const Tag& cuisine = again.tags.get()[0];
  EXPECT_EQ(cuisine.name, "Thai");
  EXPECT_EQ(cuisine.kind, TagKind::cuisine);
  EXPECT_EQ(cuisine.id, 4);
  const Tag& restaurant = again.tags.get()[1];
  EXPECT_EQ(restaurant.kind, TagKind::restaurant);
  EXPECT_EQ(restaurant.distance, "1.50");
  EXPECT_EQ(restaurant.deliverCharge, 2.5);
  EXPECT_GT(restaurant.size, 0) << "measured again on loading";
  EXPECT_EQ(again.selectionTag.get(), 0);
}

TEST_F(RecentSearches, StoredFormsThatDoNotReadLoadNothing) {
  struct Case {
    const char* text;
    bool reads;
  };
  // A missing kind still reads, but a missing size does not. An id given as a string, a kind that
  // is not known, or an object where the array should be refuses the whole text.
  for (const auto& c :
       std::vector<Case>{{R"([{"id":1,"name":"A","distance":"","deliverCharge":0,"size":0}])", true},
                         {R"([{"id":1,"name":"A","distance":"","deliverCharge":0,"size":0,"kind":"cuisine"}])", true},
                         {R"([{"id":1,"name":"A","distance":"","deliverCharge":0}])", false},
                         {R"([{"id":"1","name":"A","distance":"","deliverCharge":0,"size":0}])", false},
                         {R"([{"id":1,"name":"A","distance":"","deliverCharge":0,"size":0,"kind":"menu"}])", false},
                         {R"({"id":1})", false},
                         {"not json", false}})
    EXPECT_EQ(ContentViewModel::decodeTags(c.text).has_value(), c.reads) << c.text;
  auto& defaults = platform::foundation::UserDefaults::standard();
  std::string broken = R"([{"id":1,"name":"A"}])";
  // The entry lacks distance, deliverCharge and size, so it does not decode and the model starts
  // empty.
  defaults.setBytes(StoredKey::recentSearchRestaurant, {broken.begin(), broken.end()});
  ContentViewModel model;
  EXPECT_TRUE(model.tags.get().empty());
  EXPECT_TRUE(defaults.bytes(StoredKey::recentSearchRestaurant)) << "left in place until the next save";
}

TEST_F(RecentSearches, RowsTakeWhatFitsInOrder) {
  auto tags = [](std::vector<double> widths) {
    std::vector<Tag> out;
    for (double w : widths) out.push_back(Tag{.size = w});
    return out;
  };
  auto shape = [](const std::vector<std::vector<Tag>>& rows) {
    std::vector<std::size_t> out;
    for (const auto& row : rows) out.push_back(row.size());
    return out;
  };
  struct Case {
    std::vector<double> widths;
    std::vector<std::size_t> rows;
  };
  // Three widths of 100 add up to only 300 of the 380, yet they give rows of 2 and 1, so a row
  // counts more than the bare widths. A tag too wide for any row still gets one: 400 closes the
  // empty first row and stands alone in the second, hence {0, 1}. No tags give no rows.
  for (const auto& c : std::vector<Case>{
           {{100, 100, 100}, {2, 1}}, {{400}, {0, 1}}, {{10, 400, 10}, {1, 1, 1}}, {{}, {}}, {{268, 0}, {2}}})
    EXPECT_EQ(shape(ContentViewModel::rowsFitting(tags(c.widths), 380)), c.rows);
  EXPECT_EQ(textWidth(""), 0);
  EXPECT_GT(textWidth("Pizza"), 20);
}

}  // namespace content_view_model_test
}  // namespace yumbora
