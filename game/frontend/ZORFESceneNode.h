#pragma once
// The control that fades the front end's 3D scene.

#include "gui/Control.h"
#include "gui/ControlDef.h"

/// An invisible control that fades the front end's 3D scene and its flame
/// particles with its own alpha (halved while disabled): a screen file
/// fades the scene by fading the layer that holds it. Each update sets the
/// alpha of the colour multiplier of the first area node tagged "fe_scene"
/// and of each of the six flame particle systems that exist. Main thread
/// only.
class ZORFESceneNode : public Gui::Control {
 public:
  /// The particle systems of the scene's two flames.
  static constexpr const char* kFlameSystems[] = {"FEFlameParticle:0",      "FEFlameSmokeParticle:0",
                                                  "FEFlameSparkParticle:0", "FEFlameParticle:1",
                                                  "FEFlameSmokeParticle:1", "FEFlameSparkParticle:1"};

  explicit ZORFESceneNode(const Gui::ControlDef& definition);
  ~ZORFESceneNode() override;
  /// Reads nothing.
  void Init(const Gui::ControlDef& /*definition*/) override {}
  void Update(float seconds) override;
  /// Draws nothing.
  void Render() override {}
  bool IsInteractive() const override { return false; }
};
