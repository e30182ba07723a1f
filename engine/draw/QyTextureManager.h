#pragma once
// The texture manager: the one object of the renderer's texture management.

#include <vector>

#include "engine/draw/QyTextureManagerBase.h"

class QyResTexture;

/// The static texture manager object, made by the engine's bootstrap. Its
/// class (tag "QETM", the tag the entity manager's class has too) is
/// registered with a prototype that is no manager (it is taken off the
/// manager list) and is listed by no manager; the object itself carries the
/// default identity ("QMUK"). Its constructor sets the texture priority
/// again.
///
/// So far it adds its class registration to the base. Main thread only.
class QyTextureManager : public QyTextureManagerBase {
 public:
  QyTextureManager();

  /// The texture manager, or null.
  static QyTextureManager* Find() { return dynamic_cast<QyTextureManager*>(QyTextureManagerBase::Find()); }

  QY_DECLARE_MANAGER_CLASS(QyTextureManager);

  /// The default-pool textures (render targets and dynamic textures), which
  /// lose their device textures at a device reset.
  void AddToDefaultPool(QyResTexture* texture);
  void RemoveFromDefaultPool(QyResTexture* texture);
  const std::vector<QyResTexture*>& GetDefaultPool() const { return m_aDefaultPool; }
  /// Releases every listed texture's device textures (before a reset).
  void ReleaseDefaultPool();
  /// Makes them again (after a reset); render targets come back opaque black.
  void RecreateDefaultPool();

 private:
  std::vector<QyResTexture*> m_aDefaultPool;
};
