#pragma once
// The manager of shadow projectors and their render targets.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyManagerBase.h"

class QyDeferredSection;
class QySgNode;

/// The shadow manager: the list of shadow casters and the shadow render
/// targets, created on demand with the settings in force.
///
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. The prototype its class registration makes is no
/// manager (it is taken off the manager list). Its Init names it
/// "QyShadowManager", gives it its class's identity and lists the shadow
/// header class.
///
/// Until the renderer exists it holds no casters and no targets. Main thread
/// only.
class QyShadowManager : public QyManagerBase {
 public:
  QyShadowManager();
  ~QyShadowManager() override;

  /// The shadow manager; a fatal error when none exists.
  static QyShadowManager& Get();
  /// The shadow manager, or null.
  static QyShadowManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyShadowManager);

  /// Names the manager, takes its class's identity and lists its classes; 1.
  int Init() override;

  /// Clears the list of shadow casters and releases the shadow render
  /// targets; they are made again when next needed.
  virtual void ReleaseTargets() {}

  /// Chooses the shadow casters of the window being updated (before it
  /// records).
  virtual void SelectCasters() {}
  /// Binds and clears the shadow texture of pass `pass` / unbinds it.
  virtual void BeginShadowTarget(std::uint32_t /*pass*/) {}
  virtual void EndShadowTarget(std::uint32_t /*pass*/) {}
  /// The shadow texture of pass `pass` (a render-target texture
  /// definition), or null.
  virtual QyNodeBase* GetShadowTexture(std::uint32_t /*pass*/) { return nullptr; }

  /// An entity whose mesh casts projected shadows joins this frame's
  /// casters.
  virtual void AddCaster(QySgNode* /*entity*/) {}
  /// An entity whose mesh hands on its world matrix gives the address of its
  /// current-frame world matrix.
  virtual void SetEntityWorldMatrix(QyMatrix44* /*world*/) {}

  /// An entity's section, right after it went to its own bucket: its shadow
  /// receiver or caster copies go to the current window's buckets. Until the
  /// shadow projectors exist there are no copies to make.
  virtual void SubmitShadowSections(const QyDeferredSection& /*section*/) {}

  /// Most shadow casters, one render-to-texture pass each
  /// (`m_uiMaxShadowCasters`).
  std::uint32_t m_uiMaxShadowCasters = 0;
  /// Blur passes over each shadow texture (`m_uiShadowSmoothingPasses`).
  std::uint32_t m_uiShadowSmoothingPasses = 0;

 private:
  static QyShadowManager* ms_pInstance;
};
