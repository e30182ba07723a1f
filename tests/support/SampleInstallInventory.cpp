// The sample's inventory item: a card in the set the player picks up, the
// inventory's strip, and the chapter's script around the item.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyClassId.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScreenFileWriter.h"
#include "tests/support/ScriptAssembler.h"

namespace {

constexpr float kItemHalfWidth = 0.3f;
constexpr float kItemHeight = 0.6f;
constexpr std::uint32_t kItemColour = 0xFFD020u;
// The player's inventory is named after his alias.
constexpr const char* kInventoryName = "nico";

// "a_set_integer_variable" on a global.
void SetItemGlobal(ScriptAssembler& code, const char* name, float value) {
  code.Op(106).String("global").Op(106).String(name).Op(101).F32(value).Call(0x101B, 3);
}

}  // namespace

SampleInstallBuilder& SampleInstallBuilder::AddInventory() {
  m_inventory = true;
  PlacedObject item;
  item.name = kInventoryItem;
  item.model = kInventoryItem;
  item.x = kInventoryItemAt[0];
  item.z = kInventoryItemAt[2];
  m_placed.push_back(item);
  // The hot spot writes the section's logic and the set with the item in
  // them (the crate made pickable last, over the set's plain crate).
  AddHotSpot();
  AddGui();
  AddPackage(ObjectModelPath(kInventoryItem),
             PickableCardModel(kInventoryItem, kItemHalfWidth, kItemHeight, kItemColour));
  // The item's picture in the strip, found by its name in the GUI's
  // folder.
  DataPackageBuilder picture;
  picture.Add(TextureChunk(std::string("Tex|") + kInventoryItem, std::nullopt,
                           TextureImage(16, 16, 1, 1, 16 * 16 * 4)));
  const std::vector<std::uint8_t> image = picture.Build();
  AddPackage(std::string(kGuiFolder) + kInventoryItem, image);
  // The same picture flashes when the item comes into the inventory.
  AddPackage(std::string("data/global/ui/script_icons/") + kInventoryItem, image);

  // Each turn of the chapter's event manager ends in a restart.
  ScriptAssembler code;
  // Once: the item declared in the player's inventory.
  code.Op(103).VarRef("global", "item_declared").Branch(136, "declared");
  code.Op(106)
      .String(kInventoryName)
      .Op(106)
      .String(kInventoryItem)
      .Call(0x4007, 2);  // a_inventory_restore_item
  SetItemGlobal(code, "item_declared", 1.0f);
  code.Label("declared");
  // The card used: the item into the inventory, the card parked.
  code.Op(106)
      .String("player")
      .Op(106)
      .String(kInventoryItem)
      .Call(0x400E, 2)
      .Op(107)
      .Branch(137, "not_taken");
  code.Op(106).String(kInventoryName).Op(106).String(kInventoryItem).Call(0x4003, 2);  // a_inventory_add_item
  code.Op(106).String(kInventoryItem).Call(0x1016, 1);                                 // a_park_object
  SetItemGlobal(code, "item_taken", 1.0f);
  code.Op(142).Label("not_taken");
  // The item examined in the inventory: the examine action with the item
  // in use ("a_is_action", then "a_is_item_used", which takes the event).
  code.Op(101).I32(1).Call(0x400C, 1).Op(107).Branch(137, "not_examined");
  code.Op(106).String(kInventoryItem).Call(0x4017, 1).Op(107).Branch(137, "not_examined");
  SetItemGlobal(code, "item_examined", 1.0f);
  code.Op(142).Label("not_examined");
  // The item used on the crate: an interaction with the item
  // ("a_is_interaction_with_item"), with the crate ("a_is_interaction",
  // which takes it).
  code.Op(106).String(kInventoryItem).Call(0x4008, 1).Op(107).Branch(137, "end");
  code.Op(106).String("player").Op(106).String(kHotSpot).Call(0x400E, 2).Op(107).Branch(137, "end");
  SetItemGlobal(code, "item_used", 1.0f);
  code.Label("end").Op(142);
  SetChapterScript(code.Finish());
  return *this;
}

void SampleInstallBuilder::AddInventoryLayer(ScreenFileWriter& screen) {
  // The strip across the top of the screen: a click on an item sends its
  // index to the inventory's owner.
  screen.OpenLayer("INV_Root_Layer").Leaf("LayerVisible", "0");
  screen.OpenControl(kInventoryStrip, "JOVLinearMenu", 0, 0, 1024, 96);
  screen.Values("Data", {kGuiPanelImage})
      .Open("Slots")
      .Link("OnHighlight", "INV.Highlight")
      .Link("OnLeftSelect", "INV.LeftSelect")
      .Link("OnRightSelect", "INV.RightSelect")
      .Close()
      .Close();
  screen.Close();
}

void SampleInstallBuilder::AddInventoryEvents(ScreenFileWriter& screen) {
  for (const auto& [signal, slot] :
       {std::pair{"ItemsMessage", "OnMessage"}, std::pair{"SetSelected", "SetSelect"},
        std::pair{"GetMiddleArrayId", "GetMiddleArrayId"}, std::pair{"ChangeExamine", "AllowInteract"}}) {
    screen.Open("Event").Leaf("SignalOwner", "INV").Leaf("SignalName", signal);
    screen.Leaf("SlotOwner", kInventoryStrip).Leaf("SlotName", slot).Close();
  }
}
