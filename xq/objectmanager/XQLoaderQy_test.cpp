#include "xq/objectmanager/XQLoaderQy.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XQLoaderQyTest, DirectoriesAreCopiedAtAnyLengthAndANullTextKeepsThem) {
  XQLoaderQy loader;
  const std::string longDirectory = std::string(2000, 'm') + "/";
  loader.SetModelDirectory(longDirectory.c_str());
  loader.SetTextureDirectory("textures/hall/");
  loader.SetModelDirectory(nullptr);
  loader.SetTextureDirectory(nullptr);
  EXPECT_EQ(loader.GetModelDirectory(), longDirectory);
  EXPECT_EQ(loader.GetTextureDirectory(), "textures/hall/");
  loader.SetModelDirectory("");
  EXPECT_EQ(loader.GetModelDirectory(), "");
}

}  // namespace
