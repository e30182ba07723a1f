#pragma once
// Saved forms of references to graphic objects and logic objects.

#include <cstdint>

class XQGetSpecificSaveCodes;
class XQLogicObject;
class XQObject;

/// The 32-bit save code of a graphic object: 0 for null; id x 4 + 1 when the
/// logic core knows a positioned logic object whose graphic object it is; else
/// code x 4 + 2 when the registered provider gives a code other than -1; else 0.
std::uint32_t XQEncodeSavePointer(XQObject* object);

/// The graphic object of a save code, by its low two bits: 0 null; 1 the
/// graphic object of the positioned logic object with id code >> 2 (null when
/// no process has that id or its object has no position); 2 the provider's
/// object for code >> 2 (null without a provider); 3 fails the assertion
/// "false" and gives null.
XQObject* XQDecodeSavePointer(std::uint32_t code);

/// Registers the process-wide provider of save codes, once. Asserts
/// "!g_pSaveCodes" and "g_pSaveCodes".
void XQSetSaveCodes(XQGetSpecificSaveCodes* provider);

/// Looks up the logic object that a saved process id names, through the
/// installed logic links (`XQSaveLogicLinks`). False when no process has that id (a compulsory
/// id, or one in the game object id range); otherwise `object` is that
/// process's logic object (which may be null).
bool XQFindSavedLogicObject(std::uint32_t id, XQLogicObject*& object);
