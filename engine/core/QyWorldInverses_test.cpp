/*
 * Checks the kept inverses against ones worked out directly from the same matrix. Skewed supplies
 * the input and ExpectInverses does the comparison, while the tests vary which matrix is asked
 * about and which keeper is asked.
 */
#include "engine/core/QyWorldInverses.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/common/QyVector3.h"

namespace {

QyMatrix44 Skewed() {
  QyMatrix44 world;
  world.SetRotationAxisAngle(QyVector3(0.6f, 0.0f, 0.8f), 0.7f);
  // The scale and the shear leave the axes neither unit nor perpendicular, so the plain and the
  // orthonormalised inverse differ and a mix-up of the two would show.
  world.m[0][0] *= 2.0f;
  world.m[1][0] += 0.5f;
  world.m[3][0] = 10.0f;
  return world;
}

void ExpectInverses(QyWorldInverses& kept, const QyMatrix44& asked, const std::string& what) {
  QyMatrix44 inverse = asked;
  inverse.InverseAffine();
  QyMatrix44 inverseOrtho = asked;
  inverseOrtho.Orthonormalise();
  inverseOrtho.InverseAffine();
  QyMatrix44 gotInverse;
  QyMatrix44 gotOrtho;
  kept.Get(asked, gotInverse, gotOrtho);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Exact equality is right here, because both sides run the same operations on the same bits.
      EXPECT_EQ(gotInverse.m[row][column], inverse.m[row][column]) << what << " " << row << column;
      EXPECT_EQ(gotOrtho.m[row][column], inverseOrtho.m[row][column]) << what << " " << row << column;
    }
  }
}

TEST(QyWorldInversesTest, TheAnswerFollowsTheMatrixAskedAbout) {
  QyWorldInverses kept;
  const QyMatrix44 world = Skewed();
  ExpectInverses(kept, world, "first");
  ExpectInverses(kept, world, "again");
  // One element moved: the kept answer is not given for it.
  QyMatrix44 moved = world;
  moved.m[3][2] = -4.0f;
  ExpectInverses(kept, moved, "moved");
  moved.m[1][1] *= 3.0f;
  ExpectInverses(kept, moved, "scaled");
  // Only the last matrix is kept, so the first one is worked out anew here.
  ExpectInverses(kept, world, "back");
}

TEST(QyWorldInversesTest, EachKeeperAnswersForItsOwnMatrix) {
  // Two nodes asking about different matrices in turn never get each
  // other's answers.
  QyWorldInverses first;
  QyWorldInverses second;
  QyMatrix44 moved = Skewed();
  moved.m[3][2] = -4.0f;
  for (int round = 0; round < 3; ++round) {
    ExpectInverses(first, Skewed(), "first");
    ExpectInverses(second, moved, "second");
  }
}

}  // namespace
