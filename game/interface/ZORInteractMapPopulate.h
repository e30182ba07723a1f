#pragma once
// The filling of an interact map's actions for each player logic mode.

#include <array>
#include <cstdint>

#include "game/interface/ZORButtonMapAction.h"
#include "game/interface/ZORInteractMapBase.h"

class XQTexture;

/// An interact map that decides, for each player logic mode, which actions
/// the current object offers: the player's movements where it stands and
/// the actions the object's scripts put into its variables. Holds the 26
/// action icons of the common UI components (not owned). Main thread only.
class ZORInteractMapPopulate : public ZORInteractMapBase {
 public:
  using ZORInteractMapBase::ZORInteractMapBase;

  void PopulateFreeRoaming(const char* const* objectName) override;
  void PopulateIndisposed(const char* const* objectName) override;
  void PopulateInScene(const char* const* objectName) override;
  void PopulateStatic(const char* const* objectName) override;
  void PopulateInventory(const char* const* objectName) override;
  void PopulateHeavyProp(const char* const* objectName) override;
  void PopulateSpeechMenu(const char* const* objectName) override;
  void PopulateScreen(const char* const* objectName) override;

  /// The icon name of the first action's image; an image id outside 0..25
  /// gives the action's own icon. Null with no actions.
  const char* GetFirstIcon() const override;
  /// The icon of an image id; an id outside 0..25 fails the assertion
  /// "imageID < ZOR_BM_IMAGE_NUMBER_OF" and gives null.
  XQTexture* GetIconForImage(std::int32_t imageID) const;
  /// The icon of an action's image; an image id outside 0..25 is reported as
  /// `GetIconForImage` does and gives the action's own icon.
  XQTexture* GetIconForAction(const ZORButtonMapAction& action) const;

  /// The movements the player can make where it stands.
  virtual void AddMovementActions() {}
  /// The actions of an indisposed player; 0 when none may be taken.
  virtual std::int32_t AddIndisposedActions(const char* const* /*objectName*/) { return 1; }

  /// The variables each holding one [action id, image id] of an object.
  static constexpr const char* kActionVariables[] = {"button_map_action", "button_map_special_1",
                                                     "button_map_special_2", "button_map_examine"};

 protected:
  /// Offers the actions of the object's four action variables.
  void ReadObjectActions(const char* objectName);

 private:
  /// The icons, copied from the common UI components on first use.
  const std::array<XQTexture*, ZOR_BM_IMAGE_NUMBER_OF>& Icons() const;

  mutable std::array<XQTexture*, ZOR_BM_IMAGE_NUMBER_OF> m_icons{};
  mutable bool m_iconsCopied = false;
};
