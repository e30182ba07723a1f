// The sample's additions for the tests of the game's wiring: a pickable
// crate and a chapter whose camera follows it.

#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyClassId.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/GuiScriptWriter.h"
#include "tests/support/InteractableModelBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScreenFileWriter.h"
#include "tests/support/ScriptAssembler.h"

std::vector<std::uint8_t> SampleInstallBuilder::PickableCardModel(const std::string& name, float halfWidth,
                                                                  float height, std::uint32_t rgb) {
  const float w = halfWidth;
  const float h = height;
  const QyVector3 corners[4] = {QyVector3(-w, 0.0f, 0.0f), QyVector3(-w, h, 0.0f), QyVector3(w, h, 0.0f),
                                QyVector3(w, 0.0f, 0.0f)};
  const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  DataPackageBuilder model;
  DataPackageBuilder::Chunk material =
      MaterialChunk(kPlainMaterialKey, QyVector4(channel(16), channel(8), channel(0), 1.0f), {}, 0);
  material.name = "Mat|" + name;
  model.Add(material);
  DataPackageBuilder::Chunk entity = DrawnEntityHeaderChunk(name);
  entity.resource = EntityResourceBuilder::Quad({corners[0], corners[1], corners[2], corners[3]},
                                                QyVector3(0.0f, 0.0f, -1.0f), 0);
  const auto entityIndex = static_cast<std::int32_t>(model.Add(entity));
  // The card's collision, facing -z as the card does.
  model.Add(PickableQuadBody(name, entityIndex, corners[0], corners[1], corners[2], corners[3]));
  return model.Build();
}

SampleInstallBuilder& SampleInstallBuilder::MakeTheCratePickable() {
  AddPackage(ObjectModelPath("crate"),
             PickableCardModel("crate", kCardHalfWidth, kCardHeight, kPlaced[1].colour));
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::AddHotSpot() {
  m_hotSpot = true;
  AddSectionLogic();
  AddSet();
  MakeTheCratePickable();
  // The chapter's event manager: while the player's interaction with the
  // crate waits, each of the crate's actions is tested and the one given is
  // noted; the interaction is then taken. Each turn ends in a restart,
  // which gives the rest of the turn away.
  ScriptAssembler code;
  code.Op(106)
      .String("player")
      .Op(106)
      .String(kHotSpot)
      .Call(0x40A7, 2)  // a_is_interacting
      .Op(107)
      .Branch(137, "end");
  for (const std::int32_t action : kHotSpotActions) {
    const std::string next = "not" + std::to_string(action);
    code.Op(101)
        .I32(action)
        .Call(0x400C, 1)  // a_is_action
        .Op(107)
        .Branch(137, next)
        .Op(106)
        .String("global")
        .Op(106)
        .String(kHotSpotActionVariable)
        .Op(101)
        .F32(static_cast<float>(action))
        .Call(0x101B, 3)  // a_set_integer_variable
        .Label(next);
  }
  code.Op(106)
      .String("player")
      .Op(106)
      .String(kHotSpot)
      .Call(0x400E, 2)  // a_is_interaction: taken
      .Label("end")
      .Op(142);
  SetChapterScript(code.Finish());
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::AddChapterFollowingTheCrate() {
  // Row 221, "a_set_camera_target_object", on the crate; then the wait.
  const std::vector<unsigned char> code =
      ScriptAssembler().Op(106).String("crate").Call(0x4000 + 221, 1).Call(0x1004, 0).Finish();
  AddDataFile(
      std::string("./data/") + kSection + "/logic/" + kFollowChapter + ".txt",
      BlockText("run_list", m_runList) +
          BlockText("event_manager", CodeBlockText(std::vector<std::uint8_t>(code.begin(), code.end()))));
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::QuitToANewGameByKeys() {
  m_quitToANewGameByKeys = true;
  return *this;
}

void SampleInstallBuilder::AddQuitToMainScripts(ScreenFileWriter& screen) {
  const auto setState = [](std::int32_t state) {
    GuiScriptWriter script;
    script.Call("Event", "SetGlobal", {GuiScriptWriter::String("fe_state"), GuiScriptWriter::Int(state)});
    return script;
  };
  screen.Script("FE_Show_Pause", setState(1).Text());
  screen.Script("FE_Confirm_QuitToMain", setState(3).Text());
  GuiScriptWriter accept;
  accept.Call("Event", "ExecuteSlot", {GuiScriptWriter::String("FE"), GuiScriptWriter::String("QuitToMain")});
  screen.Script("FE_QuitToMain_Accept", accept.Text());
}
