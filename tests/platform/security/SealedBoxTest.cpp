/*
 * Checks authenticated encryption by sealing a text, opening it again, and then changing one input
 * at a time to see it refused. The fixture supplies a key, a text and associated data that is not
 * part of the box but must match on opening.
 */
#include "platform/security/SealedBox.h"

#include <gtest/gtest.h>

namespace platform::security {
namespace sealed_box_test {

class SealedBoxTest : public ::testing::Test {
protected:
  Bytes key = Bytes(SealedBox::kKeySize, 0x42);
  Bytes associated = toBytes("header");
  Bytes plain = toBytes("a value that must stay hidden");
};

TEST_F(SealedBoxTest, OpensWhatItSealed) {
  // The empty text gives a box of just nonce and tag, and must open to an empty value rather than
  // to a refusal.
  for (const Bytes& text : {plain, Bytes{}}) {
    std::optional<Bytes> box = SealedBox::seal(key, text, associated);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->size(), SealedBox::kNonceSize + text.size() + SealedBox::kTagSize);
    EXPECT_EQ(SealedBox::open(key, *box, associated), text);
  }
}

TEST_F(SealedBoxTest, SealsTheSameTextDifferentlyEachTime) {
  // Two failed seals would compare equal, so this also fails when sealing returns nothing both
  // times.
  EXPECT_NE(SealedBox::seal(key, plain, associated), SealedBox::seal(key, plain, associated));
}

TEST_F(SealedBoxTest, RefusesEveryAlteration) {
  std::optional<Bytes> box = SealedBox::seal(key, plain, associated);
  ASSERT_TRUE(box.has_value());
  for (std::size_t i = 0; i < box->size(); ++i) {
    Bytes altered = *box;
    altered[i] ^= 0x01;
    EXPECT_FALSE(SealedBox::open(key, altered, associated)) << "byte " << i;
  }
  Bytes otherKey = key;
  otherKey[0] ^= 1;
  EXPECT_FALSE(SealedBox::open(otherKey, *box, associated));
  EXPECT_FALSE(SealedBox::open(key, *box, toBytes("other")));
  EXPECT_FALSE(SealedBox::open(key, ByteView(*box).first(box->size() - 1), associated));
  // Cut to the nonce alone, the box has no tag left to check.
  EXPECT_FALSE(SealedBox::open(key, ByteView(*box).first(SealedBox::kNonceSize), associated));
}

TEST_F(SealedBoxTest, RefusesAKeyOfAnotherSize) {
  EXPECT_FALSE(SealedBox::seal(Bytes(16, 1), plain, associated));
  // A box made with the right key, so that only the key's size can be the reason for the refusal.
  std::optional<Bytes> box = SealedBox::seal(key, plain, associated);
  ASSERT_TRUE(box.has_value());
  EXPECT_FALSE(SealedBox::open(Bytes(16, 1), *box, associated));
}

}  // namespace sealed_box_test
}  // namespace platform::security
