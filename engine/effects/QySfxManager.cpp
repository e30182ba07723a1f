/*
 * Holds the on/off switches of the post effects, lists the effect node classes under one manager
 * and builds the named lightning material. The first object constructed claims the static pointer,
 * and the static IsOn reads the switches through it, so an effect can ask without holding a
 * manager. RegisterAttributes ties the switch members to attribute names, which is how a settings
 * file reaches them. Init fills the class list and then builds the material, which needs the
 * material and texture managers to exist by then; if they don't, Init still succeeds.
 */
#include "engine/effects/QySfxManager.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/effects/QyDefBloom.h"
#include "engine/effects/QyDefBloomFilter.h"
#include "engine/effects/QyDefFilter.h"
#include "engine/effects/QyDefFilterColour.h"
#include "engine/effects/QyDefFollowSplineNode.h"
#include "engine/effects/QyDefMotionBlur.h"
#include "engine/effects/QyDefSfxArcCylinderNode.h"
#include "engine/effects/QyDefSfxBranchedLightningNode.h"
#include "engine/effects/QyDefSfxHeatHaze.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QyDefSfxPlacer.h"
#include "engine/effects/QyDefSfxScreenFlash.h"
#include "engine/effects/QyDefSfxSplineLightningNode.h"
#include "engine/effects/QyDefSfxTV.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySgBloom.h"
#include "engine/effects/QySgBloomFilter.h"
#include "engine/effects/QySgFilter.h"
#include "engine/effects/QySgFollowSplineNode.h"
#include "engine/effects/QySgGammaCorrection.h"
#include "engine/effects/QySgJovCentrifuge.h"
#include "engine/effects/QySgMotionBlur.h"
#include "engine/effects/QySgSfxArcCylinderNode.h"
#include "engine/effects/QySgSfxBranchedLightningNode.h"
#include "engine/effects/QySgSfxHeatHaze.h"
#include "engine/effects/QySgSfxLightningNode.h"
#include "engine/effects/QySgSfxPlacer.h"
#include "engine/effects/QySgSfxScreenFlash.h"
#include "engine/effects/QySgSfxSplineLightningNode.h"
#include "engine/effects/QySgSfxTV.h"

// Null is a constant initialiser, so it is in place before any constructor of a static object
// runs. A manager that is itself static can therefore claim the pointer without it being reset
// later.
QySfxManager* QySfxManager::ms_pInstance = nullptr;

namespace {

constexpr const char* kIcon = "Icons/QySfx.bmp";

// One clickable entry: its text and the class tag that the menu item carries as its parameter.
struct MenuLeaf {
  const char* label;
  std::uint32_t tag;
};

// Appends the leaves in list order. That order is what the user sees and what the tests index by,
// so the fourth entry of "World Fx" is child 3.
void AddLeaves(QyEditorMenuItem* parent, std::initializer_list<MenuLeaf> leaves) {
  for (const MenuLeaf& leaf : leaves) {
    parent->AddItem(QyEditorMenuItemDesc{leaf.label, true, 1, 1, leaf.tag, nullptr});
  }
}

}  // namespace

QySfxManager::QySfxManager() {
  SetPriority(QY_SFX_MANAGER_PRIORITY);
  // Only the first object claims the pointer. Objects made later, by CreateNew or by class
  // registration, leave it alone, so they can't redirect IsOn to their own switches.
  if (!ms_pInstance) ms_pInstance = this;
}

QySfxManager::~QySfxManager() {
  // The comparison matters because several objects may exist: destroying a later one must not take
  // the pointer away from the first.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QySfxManager, QyManagerBase, "QMSX", 180)

bool QySfxManager::IsOn(QySfxSwitch which) {
  const QySfxManager* manager = ms_pInstance;
  // Without a manager each case answers with the same default as the member initialiser in the
  // header: adaptive gamma off, the other four on. Change the two places together, or effects
  // would behave differently before and after the manager exists.
  switch (which) {
    case QySfxSwitch::AdaptiveGamma:
      return manager ? manager->m_uiEnableAdaptiveGamma != 0 : false;
    case QySfxSwitch::Bloom:
      return manager ? manager->m_uiEnableBloom != 0 : true;
    case QySfxSwitch::EmotionFilter:
      return manager ? manager->m_uiEnableEmotionFilter != 0 : true;
    case QySfxSwitch::Blur:
      return manager ? manager->m_uiEnableBlurr != 0 : true;
    case QySfxSwitch::AdaptiveBloom:
      return manager ? manager->m_uiEnableAdaptiveBloom != 0 : true;
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer. Leaving out
  // a default case lets the compiler warn when a new switch is not handled above.
  return false;
}

void QySfxManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  // The icons belong to the class, so they are set even if both arguments are null. Menu and
  // attributes are then filled independently of each other.
  StaticClassDesc()->SetIcons(kIcon, kIcon);
  if (menu) {
    menu->SetTitle("Sfx Menu");
    // AddItem hands back the new sub-menu, which AddLeaves fills at once.
    AddLeaves(menu->AddItem(QyEditorMenuItemDesc{"World Fx"}),
              {{"Add Lightning Node", QyMakeTag("QXLS")},
               {"Add Branched Lightning Node", QyMakeTag("QXLB")},
               {"Add Spline Lightning Node", QyMakeTag("QXLP")},
               {"Add Placer Node", QyMakeTag("QXPP")}});
    AddLeaves(menu->AddItem(QyEditorMenuItemDesc{"Post Processing Fx"}),
              {{"Add Bloom Node", QyMakeTag("QXBB")},
               {"Add Bloom Luminance Filter Node", QyMakeTag("QXBF")},
               {"Add Motion-Blur Node", QyMakeTag("QXMB")},
               {"Add Filter Node", QyMakeTag("QXFD")},
               {"Add Screen Flash Node", QyMakeTag("QXSF")},
               {"Add HeatHaze Node", QyMakeTag("QXHH")},
               {"Add TV Fx Node", QyMakeTag("QXTV")}});
  }
  if (attributes) {
    // The names are the keys a settings file uses in its [QySfxManager] section, so renaming one
    // cuts off existing files. The members are 32-bit numbers and not bools; IsOn takes every
    // value but 0 as on.
    attributes->AddValue("m_uiEnableAdaptiveGamma", 0x10004, &m_uiEnableAdaptiveGamma);
    attributes->AddValue("m_uiEnableBloom", 0x10004, &m_uiEnableBloom);
    attributes->AddValue("m_uiEnableEmotionFilter", 0x10004, &m_uiEnableEmotionFilter);
    attributes->AddValue("m_uiEnableBlurr", 0x10004, &m_uiEnableBlurr);
    attributes->AddValue("m_uiEnableAdaptiveBloom", 0x10004, &m_uiEnableAdaptiveBloom);
  }
}

int QySfxManager::PostInit() {
  SetClassIdentity(QySfxManager::StaticClassDesc()->GetClassId());
  return 1;
}

int QySfxManager::Init() {
  SetName("QySfxManager");
  SetClassIdentity(QySfxManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  // The manager's own descriptor comes first, then the effect classes, 30 entries in all. The
  // tests compare the names position by position, so a new class has to be entered at the same
  // place in both lists.
  for (QyClassDesc* desc : {QySfxManager::StaticClassDesc(),
                            QyDefSfxLightningNode::StaticClassDesc(),
                            QySgSfxLightningNode::StaticClassDesc(),
                            QyDefSfxBranchedLightningNode::StaticClassDesc(),
                            QySgSfxBranchedLightningNode::StaticClassDesc(),
                            QyDefSfxPlacer::StaticClassDesc(),
                            QySgSfxPlacer::StaticClassDesc(),
                            QySgGammaCorrection::StaticClassDesc(),
                            QyDefMotionBlur::StaticClassDesc(),
                            QySgMotionBlur::StaticClassDesc(),
                            QyDefBloom::StaticClassDesc(),
                            QySgBloom::StaticClassDesc(),
                            QySgJovCentrifuge::StaticClassDesc(),
                            QyDefSfxArcCylinderNode::StaticClassDesc(),
                            QySgSfxArcCylinderNode::StaticClassDesc(),
                            QyDefSfxSplineLightningNode::StaticClassDesc(),
                            QySgSfxSplineLightningNode::StaticClassDesc(),
                            QyDefFilter::StaticClassDesc(),
                            QySgFilter::StaticClassDesc(),
                            QyDefFilterColour::StaticClassDesc(),
                            QyDefBloomFilter::StaticClassDesc(),
                            QySgBloomFilter::StaticClassDesc(),
                            QyDefSfxScreenFlash::StaticClassDesc(),
                            QySgSfxScreenFlash::StaticClassDesc(),
                            QyDefSfxHeatHaze::StaticClassDesc(),
                            QySgSfxHeatHaze::StaticClassDesc(),
                            QyDefSfxTV::StaticClassDesc(),
                            QySgSfxTV::StaticClassDesc(),
                            QyDefFollowSplineNode::StaticClassDesc(),
                            QySgFollowSplineNode::StaticClassDesc()}) {
    classes.Add(desc);
  }
  // The outcome is not reported: a missing manager leaves the material unbuilt or untextured, and
  // Init goes on to return 1.
  BuildLightningMaterial();
  return 1;
}

// Works in two stages, material first and texture second. If the second stage stops early, the
// material already has its name and states and simply stays without a texture.
void QySfxManager::BuildLightningMaterial() {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!materials) return;
  QyNodePtr made = materials->CreateMaterial();
  auto* material = dynamic_cast<QyDefMaterialNode*>(made.Get());
  if (!material) return;
  material->SetName(LIGHTNING_MATERIAL);
  // The base word goes in before the single states, which then change parts of it: 0x841C61 here
  // ends as 0x861C59. Setting it after them would lose their changes.
  material->SetRenderStateWord(0x841C61u);
  material->ClearStages();
  QyPostEffect::SetState(*material, QY_STATE_ALPHABLEND, 1);
  QyPostEffect::SetState(*material, QY_STATE_ALPHATEST, 1);
  QyPostEffect::SetState(*material, QY_STATE_BLENDFUNC, 3);
  QyPostEffect::SetState(*material, QY_STATE_DEPTHWRITE, 0);
  QyPostEffect::SetShaderCode(*material, 3);

  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (!textures) return;
  // 32-bit ARGB texels, bytes blue, green, red, alpha: white with the band's
  // alpha, every row alike.
  std::vector<std::uint8_t> texels(16u * 16u * 4u, 0xFF);
  // The buffer starts as all 0xFF, so only the fourth byte of each texel needs writing. Row 2,
  // column 3 is texel 35, its alpha is byte 35 * 4 + 3 = 143, and it gets 68. The band is 0 at
  // both edges and 255 in columns 7 and 8.
  for (std::size_t row = 0; row < 16; ++row) {
    for (std::size_t column = 0; column < 16; ++column)
      texels[(row * 16 + column) * 4 + 3] = LIGHTNING_ALPHA[column];
  }
  QyNodePtr texture = textures->CreateTexture(16, 16, 1u, 1, texels.data(), texels.size());
  if (!texture) return;
  texture->SetName(LIGHTNING_TEXTURE);
  // The sampler word lives in the texture's resource and not in the node, hence the two casts. If
  // either fails, the texture is still used with its sampler word unchanged.
  if (auto* definition = dynamic_cast<QyDefNode*>(texture.Get())) {
    if (auto* resource = dynamic_cast<QyResTextureBase*>(definition->GetResource())) {
      // Or-ing sets this one bit and keeps the others the resource came with.
      resource->m_uiSamplerWord |= 0x1000u;
    }
  }
  material->SetTextureStage(texture.Get(), 0);
}
