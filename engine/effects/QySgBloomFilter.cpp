/*
 * Prepares the mask that the bloom pass works from: it copies the screen into a 1024 target and
 * draws it back through a filter shader with a restricted colour write mask. Render queues the
 * node into bucket 7, and AfterDraw then runs RenderDeferred, which also sets the window's bloom
 * mark that QySgBloom tests before drawing. The material is made in PostCreate and given up in
 * OnRelease; without it no mask is drawn.
 */
#include "engine/effects/QySgBloomFilter.h"

#include "engine/common/QyVector3.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyPostProcessManagerBase.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyBlitManager.h"
#include "engine/render/QySgWindowBaseNode.h"

QySgBloomFilter::QySgBloomFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgBloomFilter, QySgNode, "QXBf", 240, QySfxManager::Find())

void QySgBloomFilter::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  // The whole vectors and the single names below share storage: "Min" is the x of "shaderValues".
  // Writing either one changes what the shader receives.
  attributes->AddValue("shaderValues", 0x2000F, &m_ShaderValues);
  attributes->AddValue("Min", 0x10006, &m_ShaderValues.x);
  attributes->AddValue("Max", 0x10006, &m_ShaderValues.y);
  attributes->AddValue("Mul", 0x10006, &m_ShaderValues.z);
  attributes->AddValue("shaderIncomingRGBMultipliers", 0x2000F, &m_ShaderIncomingRGBMultipliers);
  attributes->AddValue("MulInR", 0x10006, &m_ShaderIncomingRGBMultipliers.x);
  attributes->AddValue("MulInG", 0x10006, &m_ShaderIncomingRGBMultipliers.y);
  attributes->AddValue("MulInB", 0x10006, &m_ShaderIncomingRGBMultipliers.z);
  attributes->AddValue("MulInAll", 0x10006, &m_ShaderIncomingRGBMultipliers.w);
}

int QySgBloomFilter::PostCreate() {
  // The node has a material of its own since RenderDeferred writes its shader code and constants
  // into it.
  m_pMaterial = QyPostEffect::MakeBlendMaterial();
  return 1;
}

void QySgBloomFilter::OnRelease() {
  m_pMaterial.DetachAndRelease();
  QySgNode::OnRelease();
}

void QySgBloomFilter::Render() {
  if (QySfxManager::IsOn(QySfxSwitch::AdaptiveBloom)) QyPostEffect::Queue(this, 7);
}

void QySgBloomFilter::AfterDraw(const QyDeferredSection& /*section*/) {
  RenderDeferred();
}

void QySgBloomFilter::RenderDeferred() {
  QySgWindowBaseNode* window = QyPostEffect::DrawWindow();
  if (!QySfxManager::IsOn(QySfxSwitch::AdaptiveBloom) || !window || QyPostEffect::InRenderToTexturePass())
    return;
  // Set ahead of the checks that follow, so the mark is 1 even if one of them ends the pass.
  window->SetBloomMark(1);
  if (window->GetRenderTarget()) return;
  auto* material = dynamic_cast<QyDefMaterialNode*>(m_pMaterial.Get());
  QyPostProcessManagerBase* post = QyPostProcessManagerBase::Find();
  QyBlitManager* blits = QyBlitManager::Find();
  if (!material || !post || !blits) return;
  // Constants are matched by register and not by position; registers other than 0 and 1 keep their
  // values. Copying on every pass lets attribute edits show at the next draw.
  for (std::uint32_t i = 0; i < material->GetPixelConstantCount(); ++i) {
    QyMaterialPixelConstant& constant = material->GetPixelConstant(i);
    if (constant.m_uiRegister == 0) constant.m_Value = QyFrameVector4(m_ShaderValues);
    if (constant.m_uiRegister == 1) constant.m_Value = QyFrameVector4(m_ShaderIncomingRGBMultipliers);
  }
  // Takes the previous pass's copy off the material before the same target is written again.
  material->SetTextureStage(nullptr, 0);
  QyPostEffect::SetState(*material, QY_STATE_ALPHABLEND, 0);
  QyPostEffect::SetState(*material, QY_STATE_ALPHATEST, 0);
  QyPostEffect::SetState(*material, QY_STATE_BLENDFUNC, 3);
  QyNodeBase* copy = post->GetTarget(0, 1024, 0);
  if (!copy) return;
  blits->GrabScreen(copy);
  material->SetTextureStage(copy, 0);
  QyPostEffect::SetState(*material, QY_STATE_ALPHABLEND, 1);
  QyPostEffect::SetState(*material, QY_STATE_ALPHATEST, 1);
  QyPostEffect::SetState(*material, QY_STATE_BLENDFUNC, 1);
  QyPostEffect::SetShaderListBit(*material, true);
  QyPostEffect::SetShaderCode(*material, 4);
  // Comes after the last change of texture, state and shader, so that the draw uses them.
  material->Apply();
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  // Masks 8 and 7 have no bit in common, so this draw writes nothing that draws under 7 write. It
  // is set on the device directly and has to be put back by hand.
  if (device) device->SetRenderState(platform::GPU_RS_COLORWRITEENABLE, 8);
  blits->DrawScreenRect(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), QyPostEffect::ExtentWidth(),
                        QyPostEffect::ExtentHeight());
  if (device) device->SetRenderState(platform::GPU_RS_COLORWRITEENABLE, 7);
  // Undoes the bit set above; no return lies between the two calls.
  QyPostEffect::SetShaderListBit(*material, false);
}
