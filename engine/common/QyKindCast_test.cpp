/*
 * Checks that the remembering cast returns the same pointers as dynamic_cast when the dynamic type
 * repeats, changes or the pointer is null. The small hierarchies place one base at different
 * offsets. The remembered entry outlives a single call, so the order of casts decides which path
 * each later cast takes.
 */
#include "engine/common/QyKindCast.h"

#include <gtest/gtest.h>

namespace {

struct Base {
  virtual ~Base() = default;
  int base = 0;
};
struct Left : Base {};
struct Right : Base {};
// The cast-to class as a second base: its subobject lies away from the
// object's start, so a remembered adjustment is not zero.
struct Mixin {
  virtual ~Mixin() = default;
  int mixin = 7;
};
struct Both : Left, Mixin {};
// The padding moves Mixin further from the start in Other than in Both, so an offset kept from the
// wrong kind would give a wrong pointer.
struct WideRight : Right {
  double padding[3] = {};
};
struct Other : WideRight, Mixin {};

TEST(QyKindCastTest, AgreesWithDynamicCastWhileTheKindsCastChange) {
  Left left;
  Right right;
  Both both;
  Other other;
  // Repeats use the remembered answer and changes force a new search; null returns before the memo
  // is touched.
  const Base* sequence[] = {&left,  &left,  &right, &both,   &both, &left,
                            &other, &other, &both,  nullptr, &right};
  for (const Base* from : sequence) {
    EXPECT_EQ(QyKindCast<const Left>(from), dynamic_cast<const Left*>(from));
    EXPECT_EQ(QyKindCast<const Mixin>(from), dynamic_cast<const Mixin*>(from));
  }
  // The second base's place differs between the two kinds that have it.
  EXPECT_NE(reinterpret_cast<const char*>(QyKindCast<const Mixin>(static_cast<const Base*>(&both))) -
                reinterpret_cast<const char*>(static_cast<const Base*>(&both)),
            reinterpret_cast<const char*>(
                QyKindCast<const Mixin>(static_cast<const Base*>(static_cast<Right*>(&other)))) -
                reinterpret_cast<const char*>(static_cast<const Base*>(static_cast<Right*>(&other))));
}

TEST(QyKindCastTest, ARefusedKindStaysRefusedAndAnotherObjectOfAFoundKindIsFound) {
  Right first;
  Right second;
  Base* right = &first;
  EXPECT_EQ(QyKindCast<Left>(right), nullptr);
  // The second call answers from the remembered refusal.
  EXPECT_EQ(QyKindCast<Left>(right), nullptr);
  Both a;
  Both b;
  Base* fromA = static_cast<Left*>(&a);
  Base* fromB = static_cast<Left*>(&b);
  Mixin* mixinA = QyKindCast<Mixin>(fromA);
  Mixin* mixinB = QyKindCast<Mixin>(fromB);
  EXPECT_EQ(mixinA, static_cast<Mixin*>(&a));
  EXPECT_EQ(mixinB, static_cast<Mixin*>(&b));
  EXPECT_EQ(mixinB->mixin, 7);
  // Right is still the last type seen for this pair, because the Mixin casts keep a separate memo.
  EXPECT_EQ(QyKindCast<Left>(static_cast<Base*>(&second)), nullptr);
}

}  // namespace
