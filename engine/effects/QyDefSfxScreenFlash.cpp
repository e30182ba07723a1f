/*
 * Describes a screen flash by length, colour and fade choice, filled from named attributes or from
 * the stored block. The shared post-effect helper builds the scene instance and is given this
 * definition to work from.
 */
#include "engine/effects/QyDefSfxScreenFlash.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QyPostEffect.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgSfxScreenFlash.h"

QyDefSfxScreenFlash::QyDefSfxScreenFlash() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxScreenFlash, QyDefNode, "QXSF", 208, QySfxManager::Find())

void QyDefSfxScreenFlash::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("FlashLength", 6, &m_fFlashLength);
  attributes->AddValue("Colour", 0x510, &m_Colour);
  // Binds a part of the member bound just above, so a new alpha shows up in the whole colour as
  // well.
  attributes->AddValue("ColourAlpha", 6, &m_Colour.a);
  attributes->AddValue("FadeStrategy", 4, &m_uiFadeStrategy);
}

bool QyDefSfxScreenFlash::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The size is tested before the base load, so a short block changes nothing. The fields take 24
  // bytes after the base: 4 for the length, 16 for the colour and 4 for the fade.
  if (bytes.Size() < STORED_FLASH_SIZE || !QyDefNode::LoadStoredFields()) return false;
  m_fFlashLength = *bytes.ReadF32LE(STORED_FLASH_LENGTH);
  m_Colour = QyfRGBA(*bytes.ReadF32LE(STORED_COLOUR), *bytes.ReadF32LE(STORED_COLOUR + 4),
                     *bytes.ReadF32LE(STORED_COLOUR + 8), *bytes.ReadF32LE(STORED_COLOUR + 12));
  m_uiFadeStrategy = *bytes.ReadU32LE(STORED_FADE_STRATEGY);
  return true;
}

void QyDefSfxScreenFlash::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                         QySgNode* parent) {
  QyPostEffect::CreateInstanceOf<QySgSfxScreenFlash>(*this, out, uid, name, parent);
}
