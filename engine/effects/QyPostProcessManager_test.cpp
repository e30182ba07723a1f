/*
 * Exercises the post-process manager inside a started effects world with a controllable graphics
 * device. The cases cover its identity, size classes, sharing of targets, release, refused
 * requests and shutdown. The fixture obtains the manager through the base class's Get, so the
 * tests use the instance the world has set up. Faults are injected through the world's device and
 * are counted, which lets a test check the request that follows a failure.
 */
#include "engine/effects/QyPostProcessManager.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyPostProcessManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(world.Started()); }

  QyDefRenderTargetTextureNode* Target(std::uint32_t kind, std::uint32_t size, std::uint32_t height) {
    return dynamic_cast<QyDefRenderTargetTextureNode*>(post.GetTarget(kind, size, height));
  }

  // Member order matters: the reporter is in place before the world starts, and the world must
  // exist before Get binds the reference. Destruction runs in reverse, so the reporter outlasts
  // the world.
  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyPostProcessManagerBase& post = QyPostProcessManagerBase::Get();
};

TEST_F(QyPostProcessManagerTest, IsTheEnginesManagerWithItsNameAndPriority) {
  // The cast also checks that the registered instance is the derived class, which is the one that
  // sets the name.
  auto* manager = dynamic_cast<QyPostProcessManager*>(QyPostProcessManagerBase::Find());
  ASSERT_NE(manager, nullptr);
  EXPECT_STREQ(manager->GetName(), "QyPostProcessManager");
  EXPECT_EQ(manager->GetPriority(), -600);
}

TEST(QyPostProcessManagerSizeClassTest, IsTheIntegerLogarithm) {
  struct Case {
    std::uint32_t size;
    std::uint32_t sizeClass;
  };
  // 8192 and 32768 are the powers that single-precision logarithms put one
  // class low.
  for (const Case c :
       {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{64, 6}, Case{300, 8}, Case{500, 8}, Case{512, 9},
        Case{1000, 9}, Case{1024, 10}, Case{8192, 13}, Case{32768, 15}, Case{(1u << 20) - 1, 19}}) {
    EXPECT_EQ(QyPostProcessManagerBase::SizeClass(c.size), c.sizeClass) << c.size;
  }
}

TEST_F(QyPostProcessManagerTest, TheFirstRequestOfAClassDecidesItsTarget) {
  QyDefRenderTargetTextureNode* first = Target(1, 300, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetName(), "QyScreenSizeTarget[1](300x300)");
  EXPECT_EQ(first->GetWidth(), 300u);
  EXPECT_EQ(first->GetHeight(), 300u);
  // Both 300 and 500 lie in 256..511. The first request, 300, is expected to fix the dimensions
  // for that range.
  EXPECT_EQ(Target(1, 500, 0), first) << "500 falls in class 8 too";
  EXPECT_NE(Target(0, 300, 0), first) << "kinds keep users apart";
  EXPECT_NE(Target(1, 256, 0), nullptr);
  EXPECT_EQ(Target(1, 256, 0), first) << "256 is class 8";
  EXPECT_NE(Target(1, 512, 0), first);

  QyDefRenderTargetTextureNode* wide = Target(3, 320, 240);
  ASSERT_NE(wide, nullptr);
  EXPECT_STREQ(wide->GetName(), "QyScreenSizeTarget[3](320x240)");
  EXPECT_EQ(wide->GetHeight(), 240u);

  QyDefRenderTargetTextureNode* big = Target(2, 2048, 0);
  ASSERT_NE(big, nullptr);
  // 4095 is the last size before 2^12, so this checks the top edge of the class that begins at
  // 2048.
  EXPECT_EQ(Target(2, 4095, 0), big) << "class 11";
  EXPECT_NE(Target(2, 1024, 0), big);

  // The sampler bits the pool clears.
  auto* resource = dynamic_cast<QyResTextureBase*>(first->GetResource());
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->m_uiSamplerWord & 0xF00u, 0u);
}

TEST_F(QyPostProcessManagerTest, ReleasedTargetsAreMadeAgainClearedToOpaqueBlack) {
  QyDefRenderTargetTextureNode* target = Target(5, 64, 0);
  ASSERT_NE(target, nullptr);
  // The extra reference also keeps the address occupied, so the later check that the fresh target
  // differs cannot fail through reuse of the same memory.
  QyNodePtr hold(target);  // keep the object to see it leave the pool
  target->BeginRender();
  // A colour other than black is written and read back first, so the black texels found later
  // cannot be this target's old contents.
  target->Clear(1, 0xFF123456u);
  target->EndRender();
  EXPECT_EQ(world.Texel(target, 3, 3), 0xFF123456u);
  post.ReleaseTargets();
  EXPECT_EQ(target->GetParent(), nullptr);
  QyDefRenderTargetTextureNode* fresh = Target(5, 64, 0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, target);
  EXPECT_EQ(world.Texel(fresh, 3, 3), 0xFF000000u);
  EXPECT_EQ(world.Texel(fresh, 63, 63), 0xFF000000u);
}

TEST_F(QyPostProcessManagerTest, BadRequestsGiveNullAndLeaveTheSlotEmpty) {
  struct Case {
    std::uint32_t kind, size, height;
  };
  // Kind 8 is the first past the last valid kind, 7. Size 2^20 would be class 20, the first past
  // the last class, 19, and it is tried both as width and as height.
  for (const Case c : {Case{8, 64, 0}, Case{0xFFFFFFFFu, 64, 0}, Case{0, 0, 0}, Case{0, 1u << 20, 0},
                       Case{0, 0xFFFFFFFFu, 0}, Case{0, 64, 1u << 20}}) {
    EXPECT_EQ(post.GetTarget(c.kind, c.size, c.height), nullptr)
        << c.kind << " " << c.size << " " << c.height;
  }
  // A device that refuses the texture: null, and the next request tries again.
  world.Gpu().FailNext(platform::GpuFault::Texture, 1);
  // Just one failure is armed, so the first call uses it up and the second shows that the failure
  // was not remembered.
  EXPECT_EQ(post.GetTarget(6, 128, 0), nullptr);
  EXPECT_NE(post.GetTarget(6, 128, 0), nullptr);
  // The size-by-height target fails once: the square one is made instead.
  world.Gpu().FailNext(platform::GpuFault::Texture, 1);
  QyDefRenderTargetTextureNode* square = Target(6, 32, 16);
  ASSERT_NE(square, nullptr);
  EXPECT_STREQ(square->GetName(), "QyScreenSizeTarget[6](32x32)");
}

TEST_F(QyPostProcessManagerTest, PreShutdownReleasesTheTargets) {
  QyDefRenderTargetTextureNode* target = Target(0, 64, 0);
  ASSERT_NE(target, nullptr);
  // The count is taken after the target is made, so the release has at least that texture to
  // remove.
  const std::size_t before = world.Gpu().liveTextures();
  post.PreShutdown();
  EXPECT_LT(world.Gpu().liveTextures(), before);
}

}  // namespace
