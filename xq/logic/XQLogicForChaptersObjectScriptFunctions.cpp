// The native script functions of id block 0x2000, which chapter-level logic
// objects offer.

#include "xq/logic/XQLogicForChaptersObject.h"

namespace {

// Ids without a function report like an id that no level owns.
constexpr auto& kNone = XQLogicObject::NotImplementedScriptFunction;

constexpr auto kFunctions =
    XQMakeScriptTable<XQLogicForChaptersObject::ms_functionTableXQLogicForChaptersObjectSize>(
        kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone,  // 0x2000 .. 0x200A
        kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone   // 0x200B .. 0x2015
    );

}  // namespace

const std::array<XQScriptFunction, XQLogicForChaptersObject::ms_functionTableXQLogicForChaptersObjectSize>
    XQLogicForChaptersObject::ms_functionTableXQLogicForChaptersObject = kFunctions;
