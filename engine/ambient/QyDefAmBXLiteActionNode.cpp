/*
 * Turns a stored or edited one-off effect into nodes that play it. Duration, colour and a packed
 * action word come from a stored block, the attributes or SetAction, and instances read them back
 * through the getters when they build their document. The attribute views and the getters must
 * agree on the word's bit positions.
 */
#include "engine/ambient/QyDefAmBXLiteActionNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBXLiteActionNode.h"
#include "engine/common/QyByteReader.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"

QyDefAmBXLiteActionNode::QyDefAmBXLiteActionNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAmBXLiteActionNode, QyDefNode, "QABA", 208, QyAmBXLiteManager::Find())

void QyDefAmBXLiteActionNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_AMBX_ICON, QY_AMBX_ICON);
  if (!attributes) return;
  attributes->AddValue("Duration", QY_DATATYPE_F32, &m_fDuration);
  attributes->AddValue("m_uiActionFlags", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED),
                       &m_uiActionFlags);
  static const char* const kLocations[] = {"PosN",  "PosNE", "PosE",  "PosSE", "PosS",
                                           "PosSW", "PosW",  "PosNW", "PosC"};
  // Each location is a one-bit window on the same word: PosSE, at index 3, gets mask 0x8. The
  // order of kLocations therefore fixes which bit a name edits.
  for (std::int32_t bit = 0; bit < 9; ++bit) {
    QyAttribute* flag = attributes->AddValue(
        kLocations[bit], QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_FLAG, QY_ATTRFLAG_NOCOLLECT),
        &m_uiActionFlags);
    flag->SetBitIndex(bit);
    flag->SetMask(1u << bit);
  }
  QyAttribute* type = attributes->AddValue(
      "ActionType", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_NOCOLLECT), &m_uiActionFlags);
  type->SetBitIndex(9);
  // The mask is 0x1FE00. A word of 0xE0201 shows as PosN set, ActionType 1 and SubType 7.
  type->SetMask(0xFFu << 9);
  static const char* const kSubTypes[] = {"Lightning", "machine_explosion", "crate", "pulse", "buzz", "buzzb",
                                          "buzzc",     "largeexp"};
  QyAttribute* subType = attributes->AddValue(
      "SubType", QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_ENUM, QY_ATTRFLAG_NOCOLLECT), &m_uiActionFlags);
  subType->SetBitIndex(17);
  subType->SetMask(0xFFu << 17);
  // A text's position is the number kept in the word, so "crate" is 2; reordering the list would
  // relabel existing words.
  for (const char* text : kSubTypes) subType->GetTexts().Add(QyString(text));
  attributes->AddValue("Values", QY_DATATYPE_VECTOR4, &m_vValues);
}

void QyDefAmBXLiteActionNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                             QySgNode* parent) {
  QyNodePtr made(new QySgAmBXLiteActionNode);
  InitInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
  out = made;
}

bool QyDefAmBXLiteActionNode::LoadStoredFields() {
  // Checked first so that the unconditional dereferences below stay inside the block: the last
  // float starts at 204 and ends at byte 207. A short block is refused before any field changes.
  if (GetStoredBytes().Size() < STORED_ACTION_SIZE) return false;
  if (!QyDefNode::LoadStoredFields()) return false;
  const QyByteReader bytes = GetStoredBytes();
  m_fDuration = *bytes.ReadF32LE(STORED_DURATION);
  m_uiActionFlags = *bytes.ReadU32LE(STORED_ACTION_WORD);
  m_vValues = QyVector4(*bytes.ReadF32LE(STORED_VALUES), *bytes.ReadF32LE(STORED_VALUES + 4),
                        *bytes.ReadF32LE(STORED_VALUES + 8), *bytes.ReadF32LE(STORED_VALUES + 12));
  return true;
}
