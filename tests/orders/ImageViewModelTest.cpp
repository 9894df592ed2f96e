/*
 * Runs an image view model through short scripts of steps and checks which picture shows, which
 * names are still kept and how often a change was announced. Pictures are real decoded drawings,
 * made once per name, so that pointers can be compared. Each case builds a model with its own
 * capacity, counts announcements while the steps run, stops counting and only then looks into the
 * cache. The last test makes sure that the drawings decode.
 */
#include "orders/ImageViewModel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace yumbora {
namespace {

using Picture = ImageViewModel::Picture;

// A real decoded picture per name: a small vector drawing whose width tells them apart.
Picture picture(const std::string& name) {
  // Kept for the whole run, so asking twice for "red" gives the same pointer. The expectations
  // compare pointers, and a fresh decode each time would not be equal.
  static std::map<std::string, Picture> pictures;
  auto& kept = pictures[name];
  if (!kept) {
    // The width is 10 plus the length of the name: 13 for red, 14 for blue, 15 for green. Names of
    // equal length would give the same drawing.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(10 + name.size()) +
                            "\" height=\"10\"><rect width=\"10\" height=\"10\" fill=\"#f35b2f\"/></svg>";
    kept = platform::ui::ImageData::decode(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
  }
  return kept;
}

enum class Op { show, showCached, use, clear };

struct Step {
  Op op;
  std::string key;
  std::string picture;  // for show
};

struct Case {
  std::string name;
  std::size_t capacity;
  std::vector<Step> steps;
  std::string shown;  // the picture showing at the end; empty for none
  std::vector<std::string> kept;
  std::vector<std::string> gone;
  int announcements;
  // Read only when the last step is showCached; in other cases the default has no effect.
  bool lastShowCached = true;  // what a final showCached answered, when the last step is one
};

// Capacity decides what goes. With room for 2, showing a, b and c drops a; a use of a before c is
// shown makes b the oldest, and b goes instead.
TEST(ImageViewModel, ShowsKeepsAndForgetsPicturesByName) {
  const std::vector<Case> cases = {
      {"a shown picture is kept", 3, {{Op::show, "a", "red"}}, "red", {"a"}, {}, 1},
      {"a kept picture shows again",
       3,
       {{Op::show, "a", "red"}, {Op::show, "b", "blue"}, {Op::showCached, "a", ""}},
       "red",
       {"a", "b"},
       {},
       3},
      {"an unknown name changes nothing",
       3,
       {{Op::show, "a", "red"}, {Op::showCached, "zz", ""}},
       "red",
       {"a"},
       {"zz"},
       1,
       false},
      {"the least recently used goes first",
       2,
       {{Op::show, "a", "red"}, {Op::show, "b", "blue"}, {Op::show, "c", "green"}},
       "green",
       {"b", "c"},
       {"a"},
       3},
      {"a use keeps a picture longer",
       2,
       {{Op::show, "a", "red"}, {Op::show, "b", "blue"}, {Op::use, "a", ""}, {Op::show, "c", "green"}},
       "green",
       {"a", "c"},
       {"b"},
       3},
      {"the same name takes the new picture",
       2,
       {{Op::show, "a", "red"}, {Op::show, "a", "blue"}, {Op::show, "b", "green"}, {Op::showCached, "a", ""}},
       "blue",
       {"a", "b"},
       {},
       4},
      {"no cache still shows", 0, {{Op::show, "a", "red"}, {Op::showCached, "a", ""}}, "red", {}, {"a"}, 1, false},
      {"clear forgets all and shows none",
       3,
       {{Op::show, "a", "red"}, {Op::show, "b", "blue"}, {Op::clear, "", ""}},
       "",
       {},
       {"a", "b"},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageViewModel model(c.capacity);
    int announcements = 0;
    // Counts each change the model announces. A showCached that finds nothing must add none.
    auto watch = model.objectWillChange().connect([&announcements] { ++announcements; });
    bool answered = true;
    for (const auto& step : c.steps) {
      switch (step.op) {
        case Op::show:
          model.show(step.key, picture(step.picture));
          break;
        case Op::showCached:
          answered = model.showCached(step.key);
          break;
        case Op::use:
          // Called for its effect on the order of use; the returned picture is not needed.
          model.cached(step.key);
          break;
        case Op::clear:
          model.clear();
          break;
      }
    }
    watch.cancel();
    EXPECT_EQ(announcements, c.announcements);
    if (c.steps.back().op == Op::showCached) EXPECT_EQ(answered, c.lastShowCached);
    if (c.shown.empty())
      EXPECT_EQ(model.image.get(), nullptr);
    else
      EXPECT_EQ(model.image.get(), picture(c.shown));
    // The number is compared as well as the names, so an entry that no list mentions would be
    // noticed.
    EXPECT_EQ(model.cachedCount(), c.kept.size());
    for (const auto& key : c.kept) EXPECT_NE(model.cached(key), nullptr) << key;
    for (const auto& key : c.gone) EXPECT_EQ(model.cached(key), nullptr) << key;
  }
}

// Supports the table above: null pictures would compare equal to one another whatever the model
// showed.
TEST(ImageViewModel, TheDrawingsAreRealPictures) {
  for (const auto* name : {"red", "blue", "green"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(picture(name), nullptr);
    EXPECT_TRUE(picture(name)->isVector());
  }
}

}  // namespace
}  // namespace yumbora
