/*
 * Makes, lends out and discards the renderer's materials, and resets the shader and render state
 * they draw with. Lasting materials come from CreateMaterial and join the manager's definition
 * list, while temporary ones come from m_Pool, which Update recycles. Init readies the shaders and
 * the pool, PostInit adds the built-in materials, PreShutdown drops them and Shutdown releases the
 * shaders. The shader manager is optional: each use looks it up and skips it when there is none.
 */
#include "engine/draw/QyMaterialManagerBase.h"

#include <algorithm>

#include "engine/common/QyFatal.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyBlendAndTest.h"
#include "engine/draw/QyDefMaterialHeader.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyTextureManagerBase.h"

// The process-wide last state word and blend row (QyDefMaterialNode.cpp).
std::uint32_t QyMaterialLastStateWord();
void QyMaterialSetLastStateWord(std::uint32_t word);
void QyMaterialForgetBlend();

namespace {

// The built-in materials: name and generator index.
struct BuiltIn {
  const char* name;
  std::uint32_t generator;
};
// Order matters: PostInit takes the first entry with generator 3, here Qy_Material_Debug_3D, as
// the debug material. PreShutdown finds the materials again by these names.
constexpr BuiltIn kBuiltIns[] = {
    {"Qy_Material_Debug_NoTex3D", 1}, {"Qy_Material_Debug_3D", 3},    {"Qy_Material_Debug_2D", 2},
    {"Qy_Material_QyROS_Tex2D", 4},   {"Qy_Material_QyROS_Tex3D", 3},
};
constexpr const char* kIcon = "Icons/QyMaterialNode.bmp";

}  // namespace

QyMaterialManagerBase* QyMaterialManagerBase::ms_pInstance = nullptr;

QyMaterialManagerBase::QyMaterialManagerBase() {
  SetPriority(QY_MATERIAL_MANAGER_PRIORITY);
  // The prototype of the material manager class is made after the static
  // object; it is never the manager.
  if (!ms_pInstance) ms_pInstance = this;
}

QyMaterialManagerBase::~QyMaterialManagerBase() {
  // Destroying the prototype leaves the real manager registered, because an object clears the
  // pointer only if it is the one named there.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyMaterialManagerBase& QyMaterialManagerBase::Get() {
  if (!ms_pInstance) {
    QyReportFatal(__FILE__, __LINE__, "QyMaterialManagerBase::Get: there is no material manager");
  }
  return *ms_pInstance;
}

QY_DEFINE_CLASS_BY_IDENTITY(QyMaterialManagerBase, QyManagerBase, "QMAM", 240)

void QyMaterialManagerBase::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  attributes->AddValue("m_uiEnableNormalMaps", QY_DATATYPE_U32, &m_uiEnableNormalMaps);
  attributes->AddValue("m_uiEnableGlossMaps", QY_DATATYPE_U32, &m_uiEnableGlossMaps);
  // A nonzero value overrides the detected model, but only when DetectShaderModel next runs.
  attributes->AddValue("m_uiShaderModel", QY_DATATYPE_U32, &m_uiShaderModel);
  attributes->AddValue("m_uiAllowIHVShaderModel", QY_DATATYPE_U32, &m_uiAllowIHVShaderModel);
}

int QyMaterialManagerBase::Init() {
  SetName("QyMaterialManager");
  // StaticClassDesc is not virtual, so a derived manager also gets this base class's identity
  // here.
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefMaterialNode::StaticClassDesc());
  classes.Add(QyDefMaterialHeader::StaticClassDesc());
  QyDefMaterialNode::StaticClassDesc()->SetIcons(kIcon, kIcon);
  QyDefMaterialHeader::StaticClassDesc()->SetIcons(kIcon, kIcon);
  if (QyShaderManager* shaders = QyShaderManager::Find()) shaders->Init();
  // A pool that already holds materials is left as it is, so repeating Init does not fill it
  // twice.
  if (m_Pool.GetTotalCount() == 0) m_Pool.Init();
  return 1;
}

int QyMaterialManagerBase::PostInit() {
  for (const BuiltIn& builtIn : kBuiltIns) {
    QyNodePtr made = CreateMaterial();
    auto* material = static_cast<QyDefMaterialNode*>(made.Get());
    material->SetName(builtIn.name);
    material->SetRenderStateWord(material->GetRenderStateWord() | QY_MATERIAL_BLEND_AND_TEST);
    std::uint32_t& word0 = material->GetKey().m_auiWords[0];
    // Bits 1 to 11 hold the generator index; bit 0 and bits 12 upward keep their values. Generator
    // 3 is stored as 6, generator 4 as 8.
    word0 = (word0 & ~0xFFEu) | (builtIn.generator << 1);
    // The last built-in also has generator 3, but by then the debug material is set, so it gets no
    // white texture here.
    if (builtIn.generator == 3 && !m_pDebugMaterial) {
      if (QyTextureManagerBase* textures = QyTextureManagerBase::Find())
        material->SetTextureStage(textures->GetNullWhite(), 0);
      m_pDebugMaterial = made;
    }
  }
  return 1;
}

void QyMaterialManagerBase::Update() {
  m_Pool.Recycle();
  m_uiMaterialsThisFrame = 0;
}

void QyMaterialManagerBase::PreShutdown() {
  // The manager's own reference goes first, then the pool, and last the built-in definitions are
  // detached while the base still has its list.
  m_pDebugMaterial.Release();
  m_Pool.DestroyAll();
  for (const BuiltIn& builtIn : kBuiltIns) {
    QyNodePtr found = FindDefByName(builtIn.name);
    if (found) found->Detach();
  }
  QyManagerBase::PreShutdown();
}

void QyMaterialManagerBase::Shutdown() {
  if (QyShaderManager* shaders = QyShaderManager::Find()) shaders->ReleaseAll();
  QyManagerBase::Shutdown();
}

QyNodePtr QyMaterialManagerBase::CreateMaterial() {
  QyNodePtr made(new QyDefMaterialNode);
  AddDefNode(static_cast<QyDefNode*>(made.Get()));
  return made;
}

QyNodePtr QyMaterialManagerBase::AllocTempMaterial() {
  QyPooledMaterial* material = m_Pool.Get();
  material->ResetToDefaults();
  // Word 0 of both keys is cleared on top of the reset, so no generator index is left from
  // defaults or earlier use.
  material->GetKey().m_auiWords[0] = 0;
  material->GetAlternateKey().m_auiWords[0] = 0;
  return QyNodePtr(material);
}

QyNodePtr QyMaterialManagerBase::CopyTempMaterial(QyNodeBase* material) {
  QyNodePtr copy = AllocTempMaterial();
  const auto* source = dynamic_cast<QyDefMaterialNode*>(material);
  auto* target = static_cast<QyDefMaterialNode*>(copy.Get());
  // A null or a node of another class gives a blank temporary material rather than a null result.
  if (source) {
    target->SetRenderStateWord(source->GetRenderStateWord());
    for (std::uint32_t i = 0; i < source->GetStageCount(); ++i) target->AddStage(source->GetStage(i));
    // Only word 0 of the main key is carried over; word 0 of the alternate key stays 0 from
    // AllocTempMaterial.
    target->GetKey().m_auiWords[0] = source->GetKey().m_auiWords[0];
  }
  return copy;
}

void QyMaterialManagerBase::InvalidateShaders() {
  QyShaderManager* shaders = QyShaderManager::Find();
  if (shaders) shaders->NextGeneration();
  // Temporary materials are not added to the definition list, so the pool needs its own pass. Both
  // passes must come before ReleaseAll, or materials would still cache shaders that have been
  // released.
  m_Pool.ForEach([](QyPooledMaterial& material) { material.ClearCachedShaders(); });
  for (QyDefNode* node = GetFirstDefNode(); node; node = node->GetNextNode()) {
    if (auto* material = dynamic_cast<QyDefMaterialNode*>(node)) material->ClearCachedShaders();
  }
  if (shaders) {
    shaders->ReleaseAll();
    shaders->Init();
  }
}

std::uint32_t QyMaterialManagerBase::GetCachedStateWord() const {
  return QyMaterialLastStateWord();
}
void QyMaterialManagerBase::SetCachedStateWord(std::uint32_t word) {
  QyMaterialSetLastStateWord(word);
}

void QyMaterialManagerBase::DetectShaderModel() {
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  platform::GpuCaps caps;
  // Without a device, or if the query fails, the two model fields keep their previous values.
  if (device && device->GetCaps(caps) == platform::GpuResult::Ok) {
    m_fVertexShaderModel = static_cast<float>(caps.vertexShaderModel);
    m_fPixelShaderModel = static_cast<float>(caps.pixelShaderModel);
  }
  // The weaker stage decides: vertex model 3 with pixel model 2 gives 2. A nonzero m_uiShaderModel
  // replaces that result, yet m_fMaxShaderModel still caps it.
  float model = std::min(m_fVertexShaderModel, m_fPixelShaderModel);
  if (m_uiShaderModel != 0) model = static_cast<float>(m_uiShaderModel);
  m_fShaderModel = std::min(model, m_fMaxShaderModel);
}

void QyMaterialManagerBase::SetDefaultRenderStates() {
  // The cached state is reset even when there is no device. It has to match the states sent below,
  // since a stale word would misdescribe what the device holds.
  QyMaterialSetLastStateWord(QY_MATERIAL_DEFAULT_RENDER_STATE);
  QyMaterialForgetBlend();
  if (QyShaderManager* shaders = QyShaderManager::Find()) shaders->ForgetCurrentShader();
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!device) return;
  const std::pair<std::uint32_t, std::uint32_t> states[] = {
      {platform::GPU_RS_CULLMODE, 3},          // counter-clockwise
      {platform::GPU_RS_ALPHABLENDENABLE, 0},  //
      {platform::GPU_RS_ALPHATESTENABLE, 0},   //
      {platform::GPU_RS_ZWRITEENABLE, 1},      //
      {platform::GPU_RS_ZENABLE, 1},           //
      {platform::GPU_RS_STENCILENABLE, 0},     //
      {platform::GPU_RS_ALPHAFUNC, 5},         // greater
      {platform::GPU_RS_ZFUNC, 4},             // less or equal
      {platform::GPU_RS_STENCILFUNC, 3},       // equal
      {platform::GPU_RS_BLENDOP, 1},           // add
      {platform::GPU_RS_SRCBLEND, 5},          // source alpha
      {platform::GPU_RS_DESTBLEND, 6},         // inverse source alpha
      {platform::GPU_RS_FILLMODE, 3},          // solid
      {platform::GPU_RS_ALPHAREF, 5},          //
      {platform::GPU_RS_LIGHTING, 0},          //
      {platform::GPU_RS_DITHERENABLE, 1},      //
      {platform::GPU_RS_STENCILPASS, 7},       // increment
      {platform::GPU_RS_STENCILREF, 0},        //
      {platform::GPU_RS_STENCILMASK, 0xFFFFFFFFu},
  };
  for (const auto& [state, value] : states) device->SetRenderState(state, value);
  device->SetSamplerState(0, platform::GPU_SAMP_MIPFILTER, 0);
  for (std::uint32_t stage = 0; stage < 4; ++stage) {
    // Stages 0 to 3 each read the texture coordinate set of their own number, with no texture
    // transform.
    device->SetTextureStageState(stage, platform::GPU_TSS_TEXTURETRANSFORMFLAGS, 0);
    device->SetTextureStageState(stage, platform::GPU_TSS_TEXCOORDINDEX, stage);
  }
}
