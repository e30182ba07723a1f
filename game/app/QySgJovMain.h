#pragma once
// The game's scene root.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/common/QyString.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"

class ZORApplicationPC;
class ZORApplicationParts;
class ZORPlatformPC;

/// The runtime node in which the whole game lives: `QyJovApp::GameInit`
/// makes one and puts it first under the engine's default scene. It brings
/// up the game's platform and application, adds the screen effects the game
/// drives (motion blur, save-game thumbnail, adaptive gamma, colour filter
/// with its 28 presets) and the ambient-device nodes with their documents
/// to the default scene, runs the application every frame, and offers a few
/// debug keys while the overlay's debug mode is on. Main thread only.
class QySgJovMain : public QySgNode {
 public:
  /// The number of colour-filter presets, and of ambient scripts.
  static constexpr std::int32_t kPresetCount = 28;
  static constexpr std::int32_t kAmbientScriptCount = 18;

  QySgJovMain();
  ~QySgJovMain() override;

  /// The application's update, then the debug keys.
  void Update() override;
  /// The debug text, then the application's render.
  void Render() override;
  /// Takes down the effect and ambient nodes, the application and the
  /// platform.
  void OnRelease() override;

  /// A new reference to the thumbnail node.
  QyNodePtr GetThumbnail() const { return m_ptrThumbnail; }

  QyNodeBase* GetMotionBlur() const { return m_ptrMotionBlur.Get(); }
  QyNodeBase* GetGammaCorrection() const { return m_ptrGammaCorrection.Get(); }
  QyNodeBase* GetAmbientNode() const { return m_ptrAmbientNode.Get(); }
  ZORApplicationPC* GetApplication() const { return m_pApplication.get(); }

  /// The parts the game application is made with (not owned; null: the
  /// program's default). Tests hand in recording parts before the scene
  /// root is made.
  static void SetApplicationParts(ZORApplicationParts* parts) { ms_pApplicationParts = parts; }

  /// The process-wide debug text and its remaining display time.
  static const QyString& GetOverlayText();
  static float GetDebugTextTime();
  /// The colour-filter cycle index.
  static std::int32_t GetFilterCycleIndex();

  /// The preset names of the cycle, by index.
  static const char* CyclePresetName(std::int32_t index);
  /// The start and retract documents of ambient script `index`, in the
  /// order the definitions are made.
  static std::string AmbientStartDocument(std::int32_t index);
  static std::string AmbientRetractDocument(std::int32_t index);

 private:
  static inline ZORApplicationParts* ms_pApplicationParts = nullptr;
  void SetDebugText(const char* format, const char* state);

  std::unique_ptr<ZORPlatformPC> m_pPlatform;
  std::unique_ptr<ZORApplicationPC> m_pApplication;
  QyNodePtr m_ptrMotionBlur;
  QyNodePtr m_ptrGammaCorrection;
  QyNodePtr m_ptrAmbientNode;
  QyNodePtr m_ptrThumbnail;
};
