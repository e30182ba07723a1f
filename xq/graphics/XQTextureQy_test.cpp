/*
 * Checks the fallback size, the size taken from a resource, and the reference counts before and
 * after a texture's life.
 */
#include "xq/graphics/XQTextureQy.h"

#include <gtest/gtest.h>

#include "engine/draw/QyResTexture.h"

namespace {

TEST(XQTextureQyTest, WithoutAResourceItIs256By256) {
  XQTextureQy texture(nullptr);
  EXPECT_EQ(texture.GetWidth(), 256);
  EXPECT_EQ(texture.GetHeight(), 256);
  EXPECT_EQ(texture.GetSize(), 65536);
}

TEST(XQTextureQyTest, ItsSizeIsTheResourcesAndItReleasesWhatItHolds) {
  QyNodePtr resource(new QyResTexture);
  // Any counted node will do as the package, since its count is all that is checked.
  QyNodePtr package(new QyResTexture);
  auto& image = static_cast<QyResTexture&>(*resource);
  image.m_usWidth = 640;
  image.m_usHeight = 48;
  {
    XQTextureQy texture(resource.Get());
    texture.SetPackage(package.Get());
    EXPECT_EQ(texture.GetWidth(), 640);
    EXPECT_EQ(texture.GetHeight(), 48);
    EXPECT_EQ(texture.GetSize(), 640 * 48);
    EXPECT_EQ(texture.GetTextureResource(), resource.Get());
    // One reference is the test's own pointer, the other the texture's.
    EXPECT_EQ(resource->GetRefCount(), 2);
    EXPECT_EQ(package->GetRefCount(), 2);
  }
  // The texture has left its scope, so the test's reference alone remains.
  EXPECT_EQ(resource->GetRefCount(), 1);
  EXPECT_EQ(package->GetRefCount(), 1);
}

}  // namespace
