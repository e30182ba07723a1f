#pragma once
// The engine's light manager.

#include <cstdint>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyManagerBase.h"

/// Owns the light nodes and the stack of lights active while a node draws.
/// Made by its class registration, which writes it to the pointer `Find`
/// answers; the light classes registered after it take it as their manager,
/// and it lives until its class is torn down at its shutdown. Its Init names
/// it "QyLightManager" and lists its classes (itself among them).
///
/// So far it holds the word that each definition draw resets. Main thread only.
class QyLightManager : public QyManagerBase {
 public:
  /// The first light manager made is the one `Find` answers.
  QyLightManager();
  ~QyLightManager() override;

  /// The light manager, or null.
  static QyLightManager* Find() { return static_cast<QyLightManager*>(ms_pInstance); }

  QY_DECLARE_MANAGER_CLASS(QyLightManager);

  /// Names the manager, takes its class's identity and lists its classes; 1.
  int Init() override;

  /// A per-draw word of the light set-up; reset to 0 after each definition
  /// draws (`QySgNode::Render`). The word is the frame state's, which nodes
  /// reach without the light manager.
  std::uint32_t GetDrawField() const { return QyFrameState::GetLightDrawField(); }
  void SetDrawField(std::uint32_t value) { QyFrameState::SetLightDrawField(value); }

  /// Detail flags of the light debug drawing: bit 0 adds detail.
  std::uint32_t GetDetailFlags() const { return m_uiDetailFlags; }
  void SetDetailFlags(std::uint32_t flags) { m_uiDetailFlags = flags; }
  /// A switch word of the light set-up, 1 from construction; the debug keys
  /// switch it between 1 and 0.
  std::uint32_t GetSwitchWord() const { return m_uiSwitchWord; }
  void SetSwitchWord(std::uint32_t value) { m_uiSwitchWord = value; }

 private:
  /// The manager the class registration made (the pointer it fills).
  static QyManagerBase* ms_pInstance;
  std::uint32_t m_uiDetailFlags = 0;
  std::uint32_t m_uiSwitchWord = 1;
};
