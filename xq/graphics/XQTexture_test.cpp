#include "xq/graphics/XQTexture.h"

#include <gtest/gtest.h>

#include <string>

#include "xq/graphics/XQTextureDictionaryRW.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

TEST(XQTextureTest, NamesOfTexturesAndDictionaries) {
  XQTextureQy texture(nullptr);
  XQTextureDictionaryRW dictionary;
  EXPECT_EQ(texture.GetName(), nullptr);
  EXPECT_EQ(dictionary.GetName(), nullptr);

  std::string name = "door";
  texture.SetName(name.c_str());
  dictionary.SetName(name.c_str());
  name[0] = 'm';  // copies are kept
  EXPECT_STREQ(texture.GetName(), "door");
  EXPECT_STREQ(dictionary.GetName(), "door");

  // An empty text leaves a texture without a name, a dictionary with an
  // empty one; null leaves both without.
  texture.SetName("");
  dictionary.SetName("");
  EXPECT_EQ(texture.GetName(), nullptr);
  ASSERT_NE(dictionary.GetName(), nullptr);
  EXPECT_STREQ(dictionary.GetName(), "");
  texture.SetName("x");
  texture.SetName(nullptr);
  dictionary.SetName(nullptr);
  EXPECT_EQ(texture.GetName(), nullptr);
  EXPECT_EQ(dictionary.GetName(), nullptr);
}

}  // namespace
