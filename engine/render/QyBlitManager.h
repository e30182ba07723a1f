#pragma once
// The blit manager.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"

/// Copies render targets to one another. One static object, made by the engine's bootstrap; the first one
/// made is the one `Find` answers. Its Init names it "QyBlitManager".
///
/// So far it carries its place in the manager order; the rest comes with the renderer. Main thread only.
class QyBlitManager : public QyManagerBase {
 public:
  QyBlitManager();
  ~QyBlitManager() override;

  /// The BlitManager, or null.
  static QyBlitManager* Find() { return ms_pInstance; }

  /// Names the manager; 1.
  int Init() override;

  /// Blurs `texture` `passes` times through `scratch` (a target of a
  /// quarter its width).
  virtual void PingPongPasses(QyNodeBase* /*texture*/, QyNodeBase* /*scratch*/, std::uint32_t /*passes*/) {}
  /// Clears depth and stencil of the bound target.
  virtual void ClearDepthStencil() {}
  /// Copies the picture drawn so far into `target`.
  virtual void GrabScreen(QyNodeBase* /*target*/) {}
  /// Fills `target` with `colour` through colour write mask `mask`.
  virtual void BlitToTarget(QyNodeBase* /*target*/, std::uint32_t /*mask*/, std::uint32_t /*colour*/) {}
  /// Fills the bound target with `colour` through colour write mask `mask`.
  virtual void FillTarget(std::uint32_t /*mask*/, std::uint32_t /*colour*/) {}

 private:
  static QyBlitManager* ms_pInstance;
};
