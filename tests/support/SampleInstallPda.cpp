// The sample installation's PDA: its model's package, its screen's layers
// and lists, and the phone's one contact.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/common/QyVector3.h"
#include "engine/draw/QyResTextureBase.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPDA3DModel.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/InteractableModelBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScreenFileWriter.h"
#include "tests/support/ScriptAssembler.h"

SampleInstallBuilder& SampleInstallBuilder::AddPda() {
  m_pda = true;
  AddGui();
  // The model: the PDA's entity, 0.5 high, which the camera's view frames,
  // its screen, a body the cursor picks over the model's front (facing +z,
  // the viewer), and the texture the screen is drawn into.
  std::string model = ZORPDA3DModel::kPackagePath;
  for (char& c : model) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  DataPackageBuilder package;
  DataPackageBuilder::Chunk entity = DrawnEntityHeaderChunk(ZORCursorPick::kDeviceEntity);
  entity.resource = EntityResourceBuilder::Simple()
                        .Bounds(QyVector3(kPdaScreenMinX, kPdaScreenMinY, 0.0f),
                                QyVector3(kPdaScreenMaxX, kPdaScreenMaxY, kPdaScreenZ))
                        .Build();
  package.Add(entity);
  const float z = kPdaScreenZ;
  package.Add(PickableQuadBody("PdaScreen", 0, QyVector3(kPdaScreenMinX, kPdaScreenMinY, z),
                               QyVector3(kPdaScreenMaxX, kPdaScreenMinY, z),
                               QyVector3(kPdaScreenMaxX, kPdaScreenMaxY, z),
                               QyVector3(kPdaScreenMinX, kPdaScreenMaxY, z)));
  package.Add(TextureChunk(
      ZORPDA::kTextureUid, std::nullopt,
      TextureImage(ZORPDA::kScreenWidth, ZORPDA::kScreenHeight, 1, QY_TEXFLAG_RENDER_TARGET | 1u, 0)));
  AddPackage(model, package.Build());
  // The contact: its display text, the text's index by the contact's name
  // and its picture in the GUI's folder.
  AddGlobalText(kPdaContactText, kPdaContactName);
  AddIconText(kPdaContact, kPdaContactText);
  DataPackageBuilder picture;
  picture.Add(
      TextureChunk(std::string("Tex|") + kPdaContact, std::nullopt, TextureImage(16, 16, 1, 1, 16 * 16 * 4)));
  AddPackage(std::string(kGuiFolder) + kPdaContact, picture.Build());
  return *this;
}

SampleInstallBuilder& SampleInstallBuilder::OpenPdaFromChapter() {
  SetChapterScript(ScriptAssembler().Call(0x4105, 0).Call(0x1004, 0).Finish());
  return *this;
}

void SampleInstallBuilder::AddPdaLayers(ScreenFileWriter& screen) {
  // The root layer, hidden until the PDA opens, draws into the PDA's
  // texture; the screens lie on it, each hidden until the PDA shows it.
  screen.OpenLayer(ZORPDA::kRootLayer).Leaf("LayerVisible", "0");
  for (const char* name : {"PDAL_Background", ZORPDA::kVideoLayer})
    screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  // The main menu: the phone's button and the close button, in the
  // screen's pixels.
  screen.OpenLayer(ZORPDA::kMainMenuLayer).Leaf("LayerVisible", "0");
  for (const auto& [button, y] : {std::pair{kPdaPhoneButton, 120}, std::pair{kPdaCloseButton, 360}})
    screen.OpenControl(button, "Button", 100, y, 170, 40).Values("Fonts", {kGuiFont}).Close();
  screen.Close();
  // The phone's contacts and the connect list's entries: a click on a row
  // sends its name back to the list's owner.
  const struct {
    const char* layer;
    const char* control;
    const char* picked;
  } lists[] = {{"PDAL_Phone", kPdaPhoneList, "PDA_PHONE.OnPhone"},
               {"PDAL_Connect_List", kPdaConnectList, "PDAList.ListBoxSelect"}};
  for (const auto& list : lists) {
    screen.OpenLayer(list.layer).Leaf("LayerVisible", "0");
    screen.OpenControl(list.control, "ZORConnectListBox", 0, 0, ZORPDA::kScreenWidth, ZORPDA::kScreenHeight);
    screen.Values("Fonts", {kGuiFont}).Open("Slots").Link("Select", list.picked).Close().Close();
    screen.Close();
  }
  screen.OpenLayer("PDAL_Dialogs").Leaf("LayerVisible", "0");
  for (const char* name : {"PDAL_D_Search", "PDAL_D_OK", "PDAL_D_YesNo"})
    screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  screen.Close();
  for (const char* name : {"PDAL_Standard_Notes", "PDAL_Image_Notes", "PDAL_Nav_Notes"})
    screen.OpenLayer(name).Leaf("LayerVisible", "0").Close();
  screen.Close();
}

void SampleInstallBuilder::AddPdaEvents(ScreenFileWriter& screen) {
  // The main menu's buttons reach the PDA's commands.
  for (const auto& [button, command] :
       {std::pair{kPdaPhoneButton, "OpenPhone"}, std::pair{kPdaCloseButton, "ClosePDA"}}) {
    screen.Open("Event").Leaf("SignalOwner", button).Leaf("SignalName", "left_released");
    screen.Leaf("SlotOwner", "PDA_CORE").Leaf("SlotName", command).Close();
  }
  for (const auto& [owner, list] :
       {std::pair{"PDA_PHONE", kPdaPhoneList}, std::pair{"PDAList", kPdaConnectList}}) {
    screen.Open("Event").Leaf("SignalOwner", owner).Leaf("SignalName", "SendMessage");
    screen.Leaf("SlotOwner", list).Leaf("SlotName", "HandleMessage").Close();
  }
}
