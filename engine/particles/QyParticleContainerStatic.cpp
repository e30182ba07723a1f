#include "engine/particles/QyParticleContainerStatic.h"

#include "engine/particles/QyDefStaticParticleNode.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "engine/render/QyPrimManager.h"

std::uint32_t QyParticleContainerStatic::ms_uiStaticIndex = 0xFFFFFFFFu;

QyParticleContainerStatic::QyParticleContainerStatic() {
  ms_uiStaticIndex = GetContainerIndex();
}

QyParticleContainerStatic::~QyParticleContainerStatic() {
  if (GetRegistry() && ms_uiStaticIndex == GetContainerIndex() &&
      ms_uiStaticIndex < GetRegistry()->GetCount() && (*GetRegistry())[ms_uiStaticIndex] == this) {
    ms_uiStaticIndex = 0xFFFFFFFFu;
  }
}

void QyParticleContainerStatic::UpdateAll(QySgParticleSystemNode* system) {
  if (!system) return;
  UpdateFrame([system](QySgStaticParticle& record) { QyUpdateStaticParticleAlive(record, *system); },
              [system](QySgStaticParticle& record) { QyUpdateStaticParticleDying(record, *system); });
}

namespace {

// The byte of a channel byte b through the owner's multiplier and addend.
std::uint32_t Through(std::uint32_t b, float mul, float add) {
  return QyParticleByte((static_cast<float>(b) / 128.0f * mul + add) * 128.0f);
}

}  // namespace

void QyParticleContainerStatic::Render() {
  QyPrimManager* prims = QyPrimManager::Find();
  if (!prims || QyIsRenderToTextureWindow()) return;
  const QyMatrix44 camera = QyParticleCameraMatrix();
  const QyVector3 cameraX(camera.m[0][0], camera.m[0][1], camera.m[0][2]);
  const QyVector3 cameraY(camera.m[1][0], camera.m[1][1], camera.m[1][2]);
  // What every particle of one owner shares, taken when the owner changes
  // (a pool's particles come in runs of one owner).
  struct OwnerState {
    const QySgParticleNodeBase* owner = nullptr;
    QyNodePtr material;
    std::uint32_t lockAxis = 0;
    QyVector3 translation;
    QyfRGBA mul;
    QyfRGBA add;
    bool identityColour = false;
    std::uint32_t lastIn = 0;
    std::uint32_t lastOut = 0;
  } state;
  const std::uint32_t count = GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const QySgStaticParticle& p = *GetLive(i);
    if (p.GetState() == QY_PARTICLE_REMOVE || !p.GetDrawFlag() || !p.m_pOwner) continue;
    if (p.m_pOwner != state.owner) {
      auto* owner = static_cast<QySgStaticParticleNode*>(p.m_pOwner);
      QyDefStaticParticleNode* definition = owner->GetStaticDef();
      if (!definition) continue;
      state.owner = owner;
      state.material = definition->GetMaterial();
      if (!state.material) state.material.Reset(QyParticleFallbackMaterial());
      state.lockAxis = definition->m_uiRenderLockAxis;
      state.translation = QyTranslationOf(owner->GetLocalMatrix());
      state.mul = owner->GetColourMul();
      state.add = owner->GetColourAdd();
      // A byte through 1 x b + 0 comes back unchanged.
      state.identityColour = state.mul.r == 1.0f && state.mul.g == 1.0f && state.mul.b == 1.0f &&
                             state.mul.a == 1.0f && state.add.r == 0.0f && state.add.g == 0.0f &&
                             state.add.b == 0.0f && state.add.a == 0.0f;
      state.lastIn = 0;
      state.lastOut = 0;
      if (!state.identityColour) {
        state.lastOut = (Through(0, state.mul.a, state.add.a) << 24) |
                        (Through(0, state.mul.r, state.add.r) << 16) |
                        (Through(0, state.mul.g, state.add.g) << 8) | Through(0, state.mul.b, state.add.b);
      }
    }
    const QyVector3 m = p.m_vPosition + state.translation;
    QyPrimReservation reservation;
    if (!prims->AddPrimitives(state.material.Get(), QY_PRIMITIVE_TRIANGLESTRIP, 4, 4, reservation, 3))
      continue;

    const std::uint32_t c = p.m_uiColour;
    if (!state.identityColour && c != state.lastIn) {
      state.lastIn = c;
      state.lastOut = (Through(c >> 24, state.mul.a, state.add.a) << 24) |
                      (Through((c >> 16) & 0xFF, state.mul.r, state.add.r) << 16) |
                      (Through((c >> 8) & 0xFF, state.mul.g, state.add.g) << 8) |
                      Through(c & 0xFF, state.mul.b, state.add.b);
    }
    const std::uint32_t colour = state.identityColour ? c : state.lastOut;

    const float sx = p.m_vSize.x;
    const float sy = p.m_vSize.y;
    QyVector3 r(sx * cameraX.x, sx * cameraX.y, sx * cameraX.z);
    QyVector3 u(sy * cameraY.x, sy * cameraY.y, sy * cameraY.z);
    switch (state.lockAxis) {
      case 1:
        r = QyVector3(sx, 0.0f, 0.0f);
        break;
      case 2:
        u = QyVector3(0.0f, sy, 0.0f);
        break;
      case 3:
        r = QyVector3(0.0f, 0.0f, sx);
        u = QyVector3(0.0f, sy, 0.0f);
        break;
      case 4:
        r = QyVector3(sx, 0.0f, 0.0f);
        u = QyVector3(0.0f, 0.0f, sy);
        break;
      case 5:
        r = QyVector3(-sx, 0.0f, 0.0f);
        u = QyVector3(0.0f, sy, 0.0f);
        break;
      default:  // 0, 6 and other values face the camera
        break;
    }
    const float* t = p.m_afTexRect;
    const QyVector3 v0 = m + r + u;
    const QyVector3 v1 = m - r + u;
    const QyVector3 v2 = m + r - u;
    const QyVector3 v3 = m - r - u;
    reservation.SetVertex(0, QyPrimVertex{v0.x, v0.y, v0.z, colour, t[0], t[3]});
    reservation.SetVertex(1, QyPrimVertex{v1.x, v1.y, v1.z, colour, t[2], t[3]});
    reservation.SetVertex(2, QyPrimVertex{v2.x, v2.y, v2.z, colour, t[0], t[1]});
    reservation.SetVertex(3, QyPrimVertex{v3.x, v3.y, v3.z, colour, t[2], t[1]});
    for (std::uint32_t k = 0; k < 4; ++k) reservation.SetIndex(k, k);
    prims->CommitPrimitives(reservation, 4, 2, -1);
  }
}

void QyParticleContainerStatic::DebugDraw() {
  const std::uint32_t count = GetCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    QyDrawParticleGlyph(QY_PARTICLE_GLYPH, QY_PARTICLE_RECORD_GLYPH_COLOUR, GetLive(i)->m_vPosition);
  }
}
