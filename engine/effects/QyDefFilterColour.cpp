/*
 * Holds one colour preset as a multiplier and an addend, exposes both as attributes and reads them
 * from the stored block behind the base definition's fields.
 */
#include "engine/effects/QyDefFilterColour.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

namespace {

// Reads 16 bytes as four floats. The optional results are dereferenced unchecked, so the caller
// must have checked the block's size.
QyfRGBA ReadColour(const QyByteReader& bytes, std::uint32_t offset) {
  return {*bytes.ReadF32LE(offset), *bytes.ReadF32LE(offset + 4), *bytes.ReadF32LE(offset + 8),
          *bytes.ReadF32LE(offset + 12)};
}

}  // namespace

QyDefFilterColour::QyDefFilterColour() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefFilterColour, QyDefNode, "QXFC", 216, QySfxManager::Find())

void QyDefFilterColour::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  attributes->AddValue("FilterColour", 0x20010, &m_FilterColour);
  attributes->AddValue("FilterIntensity", 0x20010, &m_FilterIntensity);
  // Editing views of the same floats; not written out.
  attributes->AddValue("FilterColour", 0x10510, &m_FilterColour);
  attributes->AddValue("FilterIntensity", 0x10510, &m_FilterIntensity);
  attributes->AddValue("FilterColourA", 0x10006, &m_FilterColour.a);
  attributes->AddValue("FilterIntensityA", 0x10006, &m_FilterIntensity.a);
}

bool QyDefFilterColour::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The size is tested before the base loads, so a short block changes nothing. The two colours
  // take bytes 0 to 15 and 16 to 31 after the base part.
  if (bytes.Size() < STORED_FILTER_COLOUR_SIZE || !QyDefNode::LoadStoredFields()) return false;
  m_FilterColour = ReadColour(bytes, STORED_FILTER_COLOUR);
  m_FilterIntensity = ReadColour(bytes, STORED_FILTER_INTENSITY);
  return true;
}
