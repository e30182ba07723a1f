/*
 * Checks the fixed answers of the player that plays nothing: even after the failed Open, Update
 * answers 1, so the movie does not count as ended.
 */
#include "engine/scene/PcWmvMovie.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PcWmvMovieTest, OpensNothingNeverEndsAndHasNoTexture) {
  PcWmvMovie movie;
  const QyMovieSettings settings;
  EXPECT_EQ(movie.Open(settings, "Intro"), 0);
  EXPECT_EQ(movie.Update(settings), 1);
  EXPECT_EQ(movie.Rewind(), 0);
  EXPECT_EQ(movie.Pause(), 0);
  EXPECT_EQ(movie.Resume(), 0);
  float rect[4] = {};
  movie.GetUVRect(rect);
  EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{0, 0, 1, 1}));
  EXPECT_FALSE(movie.GetTexture());
  QyMovieStats stats;
  EXPECT_FALSE(movie.GetStats(stats));
}

}  // namespace
