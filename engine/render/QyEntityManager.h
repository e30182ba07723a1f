#pragma once
// The entity manager.

#include <cstdint>

#include "engine/common/QyArray.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyEntityOwner.h"

/// Priority of the entity manager.
inline constexpr std::int32_t QY_ENTITY_MANAGER_PRIORITY = -930;

/// Owns the entities (drawn models), the render-to-texture nodes, reflectors, cube maps and locators. One
/// static object, made by the engine's bootstrap; the first one made is the one `Find` answers. The prototype
/// its class registration makes is no manager (it is taken off the manager list). Its Init names it
/// "QyEntityManager", gives it the class identity of `QyEntityManager` and lists its classes.
///
/// It also makes the runtime entity definitions (`CreateRuntimeEntityDef`). Main thread only.
class QyEntityManager : public QyManagerBase, public QyEntityOwner {
 public:
  QyEntityManager();
  ~QyEntityManager() override;

  /// The entity manager, or null.
  static QyEntityManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyEntityManager);

  /// Its settings "m_uiEnableProjector", "m_uiEnableReflectors" and
  /// "m_uiReflectorUpdateFreq" (unsigned 32-bit), and the editor menu's one
  /// entry, "Add Locater" (a locator definition).
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Names the manager, lists its classes and switches projectors,
  /// reflectors and the reflector update frequency to 1; 1.
  int Init() override;

  /// Texture projectors are drawn (0 after construction, 1 after Init).
  std::uint32_t GetEnableProjector() const { return m_uiEnableProjector; }
  /// Planar reflectors are drawn.
  std::uint32_t GetEnableReflectors() const { return m_uiEnableReflectors; }
  /// How often reflectors are updated.
  std::uint32_t GetReflectorUpdateFreq() const { return m_uiReflectorUpdateFreq; }
  void SetEnableProjector(std::uint32_t value) { m_uiEnableProjector = value; }
  void SetEnableReflectors(std::uint32_t value) { m_uiEnableReflectors = value; }
  void SetReflectorUpdateFreq(std::uint32_t value) { m_uiReflectorUpdateFreq = value; }

  /// A new `QyDefRuntimeEntityNode`. With `withResource` it gets a new
  /// `QyResEntity` marked runtime-built (dynamic buffers, flag 0x800); with
  /// `registerIt` it goes to the head of this manager's definition list.
  QyNodePtr CreateRuntimeEntityDef(bool registerIt, bool withResource);

  // --- The entity manager's static array -------------------------------------------------

  /// Initial capacity of the static array.
  static constexpr std::uint32_t STATIC_ARRAY_CAPACITY = 16;
  /// The process's one static array of the entity manager: blocks (taken
  /// with `std::malloc`) that the array owns.
  static QyArray<void*>& GetStaticArray();
  /// Reserves the static array to its initial capacity, new slots zeroed
  /// (the engine's bootstrap, when it builds the static objects).
  static void ReserveStaticArray();
  /// Frees the static array's entries and releases its storage (at exit).
  static void ReleaseStaticArray();

 private:
  static QyEntityManager* ms_pInstance;
  std::uint32_t m_uiEnableProjector = 0;
  std::uint32_t m_uiEnableReflectors = 0;
  std::uint32_t m_uiReflectorUpdateFreq = 0;
};
