/*
 * Writes a node's name one character at a time and reads one by renaming the entry's owner, so the
 * destination address plays no part.
 */
#include "engine/core/QyDataTypeNodeNameString.h"

#include "engine/core/QyAttribute.h"
#include "engine/core/QyFile.h"
#include "engine/core/QyNodeBase.h"

void QyDataTypeNodeNameString::ToText(QyFile& file, const QyAttribute& entry) const {
  const auto* slot = static_cast<const char* const*>(entry.GetValueAddress());
  // Either the address of the name pointer or the pointer itself may be null; both write nothing.
  if (!slot || !*slot) return;
  for (const char* c = *slot; *c != '\0'; ++c) file.Printf("%c", *c);
}

void QyDataTypeNodeNameString::FromText(const QyAttribute& /*attribute*/, const QyAttribute& entry,
                                        void* /*destination*/) const {
  if (QyNodeBase* owner = entry.GetOwner()) owner->SetName(entry.GetText().GetText());
}
