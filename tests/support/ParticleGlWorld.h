#pragma once
// Particles drawn on OpenGL: the device (skipped without a context), the
// renderer's managers on it through ShadowTestWorld's window and camera, the
// primitive manager, a particle system built by hand under the window's
// scene root, and the frame read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/particles/QyParticleContainerBase.h"
#include "engine/render/QyPrimManager.h"
#include "platform/gl/GlGpuDevice.h"
#include "tests/support/GlTestDevice.h"
#include "tests/support/ShadowTestWorld.h"

class QyDefStaticParticleNode;
class QyNodeBase;
class QySgNode;
class QySgParticleSystemNode;
class QySgStaticParticleNode;
struct QySgStaticParticle;

/// A 64 x 64 OpenGL device with the window looking from (0, 0, -10) along
/// +z at a particle system at the origin whose one particle type (static,
/// or basic with `basic`) draws with an opaque untextured material; the
/// frame cleared to black.
class ParticleGlWorld : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kSide = 64;

  void SetUp() override;
  void TearDown() override;

  /// Builds the system and its type (once per test); with `texture`, the
  /// material's one stage shows it.
  void Build(bool basic, QyNodeBase* texture = nullptr);
  /// As `Build`, with `definition` and `type` (held from here on) whose
  /// particles live in the pool at registry index `poolIndex`.
  void BuildType(QyDefStaticParticleNode* definition, QySgStaticParticleNode* type, std::uint32_t poolIndex,
                 QyNodeBase* texture = nullptr);
  /// Makes the prototype of `Container`, whose registry index is `index`,
  /// unless an engine made it (index -1 means none yet); kept to the end.
  /// Before `BuildType`.
  template <class Container>
  void Prototype(std::uint32_t index) {
    if (index == 0xFFFFFFFFu) m_prototypes.push_back(std::make_unique<Container>());
  }
  /// The scene root the system hangs under.
  QySgNode* Root() const;
  /// A live record of the type's pool, drawn, at `position` with half size
  /// `size` and colour `colour` (0xAARRGGBB, 128 full); its other fields at
  /// their spawn defaults.
  QySgStaticParticle& Add(const QyVector3& position, float size, std::uint32_t colour);

  /// One frame as the window manager runs it (update, record, draw);
  /// `beforeRender` runs between the update and the recording.
  void DrawFrame();
  template <class BeforeRender>
  void DrawFrame(BeforeRender&& beforeRender) {
    Update();
    beforeRender();
    RenderAndRead();
  }
  /// The picture's byte `channel` (0 blue, 1 green, 2 red) at the pixel where
  /// the world point `at` projects.
  std::uint8_t At(const QyVector3& at, std::uint32_t channel) const;
  /// The same at pixel (x, y), rows from the top.
  std::uint8_t Pixel(std::uint32_t x, std::uint32_t y, std::uint32_t channel) const;

  QySgParticleSystemNode* System() const;
  QySgStaticParticleNode* Type() const;
  QyDefStaticParticleNode* TypeDef() const;
  QyParticleContainerBase* Pool() const;

  GlTestDevice glDevice;
  platform::GlGpuDevice* gl = nullptr;
  QyShaderManager shaders;
  std::unique_ptr<ShadowTestWorld> world;
  std::unique_ptr<QyPrimManager> prims;
  platform::GpuPicture picture;

 private:
  void Update();
  void RenderAndRead();

  std::unique_ptr<QyParticleContainerBase> m_staticPrototype;
  std::unique_ptr<QyParticleContainerBase> m_basicPrototype;
  std::vector<std::unique_ptr<QyParticleContainerBase>> m_prototypes;
  std::uint32_t m_uiPoolIndex = 0xFFFFFFFFu;
  QyNodePtr m_root, m_typeDef, m_type, m_system;
};
