#pragma once
// The manager of projected shadows: the casters of the frame, the pool of
// shadow projectors and their shadow textures.

#include <array>
#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyRefArray.h"
#include "engine/draw/QyRenderParams.h"
#include "engine/scene/QyShadowSink.h"

class QyBounds;
class QyDeferredSection;
struct QyEntityDrawNode;
class QyMeshPart;
class QyNodeBase;
class QyResEntityBase;
class QyResNode;
class QySgEntityNode;
class QySgNode;
class QySgShadowProjectorNode;

/// The shadow manager ("QyShadowManager", tag "QSHM").
///
/// Each frame the entities whose mesh casts projected shadows join the
/// caster list; `SelectCasters` picks the one caster of the frame (the
/// nearest ahead of the active camera, a "Hollis" before any other) and
/// places one pool projector above it per shadow-casting light (at most
/// three). The entity draw path offers every section: a receiving mesh's
/// section is drawn again into layer 11 with each projector's shadow texture
/// thrown onto it; a casting mesh's section is drawn in flat grey into layer
/// 12 + t, which the frame driver draws into shadow texture t
/// (`BeginShadowTarget`/`EndShadowTarget`) before the main layers.
///
/// Settings (unsigned attributes): `m_uiShadowSmoothingPasses` (4) blur
/// passes per shadow texture, `m_uiMaxShadowCasters` (3) projectors drawn,
/// clamped to 3 whenever projectors are built, `m_uiShadowResolution` (512)
/// the side of each shadow texture.
///
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. The prototype its class registration makes is no
/// manager. Init makes the ten pool projectors. Main thread only.
class QyShadowManager : public QyManagerBase, public QyShadowSink {
 public:
  /// Projectors in the pool, and shadow textures.
  static constexpr std::uint32_t POOL_SIZE = 10;
  /// Most projectors set up for one caster.
  static constexpr std::uint32_t MAX_CASTER_LIGHTS = 3;
  /// Layers of the shadow receivers and of the first shadow texture pass.
  static constexpr std::uint32_t RECEIVER_LAYER = 11;
  static constexpr std::uint32_t FIRST_CASTER_LAYER = 12;
  /// The smallest squared height a shade is divided by.
  static constexpr float MIN_HEIGHT_SQUARED = 1.1920929e-7f;

  QyShadowManager();
  ~QyShadowManager() override;

  /// The shadow manager; a fatal error when none exists.
  static QyShadowManager& Get();
  /// The shadow manager, or null.
  static QyShadowManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyShadowManager);

  /// The three settings as unsigned attributes.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Names the manager, takes its class's identity, lists the shadow header
  /// class and makes the pool projectors at (0, 10, 0) (once); 1.
  int Init() override;
  /// Start of a frame: the caster list and the shadow materials of the last
  /// frame are released.
  void Update() override;
  /// `ReleaseTargets`, then the base shutdown.
  void Shutdown() override;

  /// Releases the caster list, empties the light records and releases all
  /// ten shadow textures (a pass may have made one beyond the current
  /// setting); they are made again, at the resolution then in force, when
  /// next needed.
  virtual void ReleaseTargets();

  /// Chooses the caster of the frame for the window being updated and builds
  /// its projectors. Without a caster ahead of the camera the previous
  /// projectors and light records stay. The ancestors' render hooks scope
  /// the light selection (root down to the parent before, parent up to the
  /// root after); the light manager's ray tests are off during it.
  virtual void SelectCasters();
  /// Rebuilds the light records from `caster`'s records that cast with fade
  /// above 0, and places projector i for record i: above the caster (light x,
  /// caster y + height + shadow radius, light z) looking down, or 50 back
  /// along a directional light's direction.
  virtual void BuildProjectors(QySgEntityNode* caster);

  /// Makes shadow texture `pass` when missing, makes it the render target and
  /// clears it to white; false when the texture could not be made, so
  /// nothing of the pass must be drawn.
  virtual bool BeginShadowTarget(std::uint32_t pass);
  /// Restores the render target `BeginShadowTarget` replaced (nothing for a
  /// texture that was not bound).
  virtual void EndShadowTarget(std::uint32_t pass);
  /// False for a receiver copy whose shadow pass did not draw when it last
  /// ran (its target could not be made or bound): its texture holds an old
  /// picture or none. True for any other section.
  bool MayDraw(const QyDeferredSection& section) const;
  /// The shadow texture of `pass` (a render-target texture definition), or
  /// null.
  virtual QyNodeBase* GetShadowTexture(std::uint32_t pass);

  /// An entity whose mesh casts projected shadows joins this frame's
  /// casters (counted).
  void AddCaster(QySgNode* entity) override;
  /// An entity whose mesh hands on its world matrix gives the address of its
  /// current-frame world matrix; nothing reads it here.
  void SetEntityWorldMatrix(QyMatrix44* /*world*/) override {}

  /// An entity's section, right after it went to its own bucket: its shadow
  /// receiver or caster copies go to the current window's buckets (none in a
  /// render-to-texture window).
  void SubmitShadowSections(const QyDeferredSection& section) override;

  /// The first light record whose light is `light`, or -1.
  std::int32_t FindLightRecord(const void* light) const;

  // --- State -------------------------------------------------------------------------

  QyRefArray& GetCasters() { return m_aCasters; }
  /// Projectors set up by the last `BuildProjectors`.
  std::uint32_t GetProjectorCount() const { return m_uiProjectorCount; }
  /// Pool projector `index`, or null (before Init, or beyond the pool).
  QySgShadowProjectorNode* GetProjector(std::uint32_t index) const;
  std::uint32_t GetLightRecordCount() const { return m_uiLightRecordCount; }
  const QyShadowLightRecord& GetLightRecord(std::uint32_t index) const { return m_aLightRecords[index]; }

  /// Blur passes over each shadow texture (`m_uiShadowSmoothingPasses`).
  std::uint32_t m_uiShadowSmoothingPasses = 4;
  /// Shadow projectors drawn, one render-to-texture pass each
  /// (`m_uiMaxShadowCasters`).
  std::uint32_t m_uiMaxShadowCasters = 3;
  /// Side of each shadow texture in texels (`m_uiShadowResolution`).
  std::uint32_t m_uiShadowResolution = 512;

 private:
  void SubmitReceiver(const QyDeferredSection& section, const QySgNode* source, const QyBounds* bounds);
  void SubmitCaster(const QyDeferredSection& section, QySgNode* entity, const QyBounds* bounds,
                    bool skipVolumeTest);

  // Drops this frame's shadow materials (the temporary-material pool takes
  // them back two frames later) and the resource last seen.
  void ForgetMaterials();
  // The height of `entity`'s world box (0 without bounds). The sections of
  // one caster share it: it is kept for the caster last asked about while
  // its local matrix stays as it was, until `ForgetCasterValues`.
  float CasterHeight(QySgNode* entity);
  // Whether `bounds`' world box may be seen by projector `t` (false without
  // bounds or camera). The answer for the last box tested against each
  // projector is kept until `ForgetCasterValues`.
  bool InProjectorVolume(const QyBounds* bounds, std::uint32_t t);
  // Drops the kept caster height and view-volume answers: at the start of a
  // frame, before each window's caster choice (its update may move or pose
  // casters), when projectors are built (their volumes move) and with the
  // targets.
  void ForgetCasterValues();
  // `resource` as an entity resource, or null.
  QyResEntityBase* EntityResource(QyResNode* resource);
  // What a section's node and mesh part say for shadows: the source node,
  // the flags of the part holding the section's draw node (none without an
  // entity resource) and that draw node.
  struct MeshDecision {
    bool valid = false;
    const QyNodeBase* renderNode = nullptr;
    const QyMeshPart* part = nullptr;
    std::uint32_t version = 0;
    QySgNode* source = nullptr;
    std::uint16_t flags = 0;
    const QyEntityDrawNode* node = nullptr;
  };
  MeshDecision DecideMesh(const QyDeferredSection& section);
  // The section's copies once the quick test let it through: the decision
  // made again when stale (`version` the definition version now), then the
  // receiver's or caster's copies.
  void SubmitPartSections(const QyDeferredSection& section, std::uint32_t version);
  // Whether the caster's name holds "Hollis"; the answer for the last caster
  // is kept within a frame while no name or definition changes.
  bool IsHollis(const QySgNode* entity);
  struct HollisAnswer {
    bool valid = false;
    bool hollis = false;
    const QySgNode* entity = nullptr;
    std::uint32_t naming = 0;
    std::uint32_t definitions = 0;
  };

  static QyShadowManager* ms_pInstance;
  QyRefArray m_aCasters;
  QyNodePtr m_apTextures[POOL_SIZE];
  QyNodePtr m_apProjectors[POOL_SIZE];
  bool m_abBound[POOL_SIZE] = {};
  // Whether each pass drew the last time it ran.
  bool m_abPassDrawn[POOL_SIZE] = {};
  std::uint32_t m_uiProjectorCount = 0;
  // The temporary materials of this frame's receiver copies (one per
  // projector) and caster copies; made on first use in the frame.
  QyNodePtr m_apReceiverMaterials[POOL_SIZE];
  QyNodePtr m_pCasterMaterial;
  QyNodePtr m_pSeenResource;
  QyResEntityBase* m_pSeenEntityResource = nullptr;
  // The decision for the last section's node and part, kept within a frame
  // while `QyManagerBase::GetSgDefinitionVersion` stays the same.
  MeshDecision m_LastMesh;
  HollisAnswer m_HollisAnswer;
  // The chosen caster's records that made projectors; record i belongs to
  // projector i (an entity holds at most three).
  QyShadowLightRecord m_aLightRecords[MAX_CASTER_LIGHTS];
  std::uint32_t m_uiLightRecordCount = 0;
  // The caster whose height is kept (held, so that its address names the
  // same node), the bits of the local matrix the height was measured with,
  // the height.
  QyNodePtr m_pHeightCaster;
  std::array<std::uint32_t, 16> m_auiHeightLocal = {};
  float m_fCasterHeight = 0.0f;
  // Per projector, the last world box tested (its six bit patterns) and the
  // answer.
  struct VolumeAnswer {
    bool m_bKept = false;
    bool m_bInside = false;
    std::array<std::uint32_t, 6> m_auiBox = {};
  };
  VolumeAnswer m_aVolumeAnswers[MAX_CASTER_LIGHTS];
};
