// The game's script functions that switch, trigger and reset engine scene
// nodes by name: particle systems, special effects, audio nodes, lights,
// timelines, animations, entities, areas, scenes and ambient-device nodes;
// texture resource updates, material render states, the colour filter and
// the ambient light settings. All are done at once.

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyResTextureBase.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/render/QyEntityManager.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QyTimelineManager.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/util/XQFatalError.h"

namespace {

// The texture resource flag that lets the texture node update its resource.
constexpr std::uint32_t kResourceUpdateFlag = 0x100;
// The colour filter's runtime node in the special-effects manager.
constexpr const char* kFilterNode = "QySgFilter";
// An unnamed node is compared under this text, so a script that passes "NoName" can reach a node
// that has no name.
constexpr const char* kNoName = "NoName";

// The three separators count alike, so "room|lamp", "hall\lamp" and "cellar/lamp" all have the
// short name "lamp".
bool IsSeparator(char c) {
  return c == '|' || c == '\\' || c == '/';
}

// Whether the part of `full` after its last separator is exactly `name`
// (`nameLength` characters): `full` ends with `name` and the character
// before that end is a separator or there is none.
bool ShortNameIs(const char* full, const char* name, std::size_t nameLength) {
  const std::size_t fullLength = std::strlen(full);
  // This has to come before the subtraction below: the lengths are unsigned, so a name longer than
  // `full` would wrap round and put `tail` far outside the string.
  if (fullLength < nameLength) return false;
  // For "room|lamp" (9) and "lamp" (4) the tail starts at offset 5 and the character before it is
  // '|', so it matches. For "floorlamp" the tail is the same, but the character before it is 'r',
  // so it does not.
  const char* tail = full + (fullLength - nameLength);
  if (std::memcmp(tail, name, nameLength) != 0) return false;
  // The whole string matched. This must be settled before tail[-1] is read, since there is no
  // character in front of the first one.
  if (tail == full) return true;
  if (!IsSeparator(tail[-1])) return false;
  return true;
}

// Whether `full` ends with `suffix` (`suffixLength` characters); a suffix
// longer than the name never matches.
bool EndsWith(const char* full, const char* suffix, std::size_t suffixLength) {
  const std::size_t fullLength = std::strlen(full);
  // The length test stands first so that the subtraction cannot wrap. An empty suffix would match
  // every name, which is why the caller refuses one before it searches.
  return fullLength >= suffixLength &&
         std::memcmp(full + (fullLength - suffixLength), suffix, suffixLength) == 0;
}

// Never returns null or an empty string, so the callers can hand the result straight to strlen.
const char* NameOf(const QyNodeBase* node) {
  const char* name = node->GetName();
  return name && name[0] != '\0' ? name : kNoName;
}

// A null name is printed as an empty one, because "%s" must not be given a null pointer.
void ReportNotFound(const char* function, const char* name) {
  XQFatalError(__FILE__, __LINE__, "%s: did not find \"%s\".", function, name ? name : "");
}

// Maps the operation to the node's own method. There is no default case, so a new operation needs
// its own case here or it does nothing. What the node's method returns is dropped.
void Apply(QyNodeBase* node, ZORLogicObject::EngineNodeOperation operation) {
  switch (operation) {
    case ZORLogicObject::EngineNodeOperation::kTrigger:
      node->Trigger();
      break;
    case ZORLogicObject::EngineNodeOperation::kStopTrigger:
      node->StopTrigger();
      break;
    case ZORLogicObject::EngineNodeOperation::kReset:
      node->Reset();
      break;
  }
}

}  // namespace

// Searches in two passes. The first walks the manager's runtime nodes and compares short names
// exactly, letter case included; the second runs only when the first finds nothing and asks the
// manager for the full name. Only the enabled bit of the node found is changed.
void ZORLogicObject::SetEngineNodeEnabled(QyManagerBase* manager, const char* function, const char* name,
                                          bool enabled) {
  // Checked before the manager, so an empty name is reported even when the manager does not exist.
  // Past this point an empty name would match the first node whose name ends with a separator.
  if (!name || name[0] == '\0') {
    XQFatalError(__FILE__, __LINE__, "%s", "Name to find is empty");
    return;
  }
  // A manager that is not installed is no error: the call ends without a report.
  if (!manager) return;
  const std::size_t nameLength = std::strlen(name);
  QySgNode* found = nullptr;
  for (QySgNode* node = manager->GetFirstSgNode(); node; node = node->GetNextNode()) {
    // The first match in list order wins. With "room|lamp" ahead of "hall\lamp", the name "lamp"
    // switches the first and leaves the second alone.
    if (ShortNameIs(NameOf(node), name, nameLength)) {
      found = node;
      break;
    }
  }
  // Declared outside the block below so that its counted reference lasts until the flags are
  // written. Inside the block it would be given back before `found` is used.
  QyNodePtr byFullName;
  if (!found) {
    byFullName = manager->FindSgByName(name);
    // A failed lookup gives a null pointer, which stays null through the cast and is caught by the
    // next test.
    found = static_cast<QySgNode*>(byFullName.Get());
  }
  if (!found) {
    ReportNotFound(function, name);
    return;
  }
  // Read, change one bit, write back: the trigger bits live in the same word and must survive the
  // switch.
  std::uint32_t flags = found->GetBaseFlags();
  flags =
      enabled ? (flags | QY_BASEFLAG_ENABLED) : (flags & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  found->SetBaseFlags(flags);
}

// Unlike SetEngineNodeEnabled this makes no pass over short names: the name goes to FindSgByName
// as it is, so "Clock" does not reach a node called "Set|Clock".
void ZORLogicObject::CallEngineNodeOperation(QyManagerBase* manager, const char* function, const char* name,
                                             EngineNodeOperation operation) {
  if (!manager) return;
  // The reference is held until the function returns, so the node stays alive while its own
  // operation runs.
  const QyNodePtr node = manager->FindSgByName(name);
  if (!node) {
    ReportNotFound(function, name);
    return;
  }
  Apply(node.Get(), operation);
}

// Covers `first`, its later siblings and everything below them. A caller that wants one node's
// subtree must therefore pass that node's first child, as ApplyToNodeAndDescendants does.
void ZORLogicObject::ApplyToNodeTree(QySgNode* first, EngineNodeOperation operation) {
  if (!first) {
    XQFatalError(__FILE__, __LINE__, "%s", "pNode is null");
    return;
  }
  // Depth first: a node, then its children's trees, then its next sibling's
  // tree; an explicit stack, so long sibling lists and deep chains cost no
  // call depth. Each node waiting is held by a counted reference.
  std::vector<QyNodePtr> pending;
  pending.emplace_back(first);
  while (!pending.empty()) {
    // Moved out before the pop, because pop_back destroys the entry. The local pointer then keeps
    // the node alive for the rest of the round.
    const QyNodePtr node = std::move(pending.back());
    pending.pop_back();
    auto* sg = static_cast<QySgNode*>(node.Get());
    // The operation runs before the links are read, so the walk follows the sibling and child as
    // they stand after it.
    Apply(sg, operation);
    // The sibling is pushed before the child so that the child is popped first. For a node "a"
    // with children "a1" and "a2" and a sibling "b" the order is a, a1, a2, b; swapping the two
    // pushes would visit b before a1.
    if (QySgNode* sibling = sg->GetNextSibling()) pending.emplace_back(sibling);
    if (QySgNode* child = sg->GetFirstChild()) pending.emplace_back(child);
  }
}

// Handles the named node by itself and gives only its children to ApplyToNodeTree, which would
// otherwise go on to the siblings of the node it starts from.
void ZORLogicObject::ApplyToNodeAndDescendants(QyManagerBase* manager, const char* function, const char* name,
                                               EngineNodeOperation operation) {
  if (!manager) return;
  const QyNodePtr area = manager->FindSgByName(name);
  if (!area) {
    ReportNotFound(function, name);
    return;
  }
  // A plain pointer is enough here, since `area` holds the reference until the function returns.
  auto* node = static_cast<QySgNode*>(area.Get());
  Apply(node, operation);
  // Below the node only: its own siblings are not touched.
  if (QySgNode* child = node->GetFirstChild()) ApplyToNodeTree(child, operation);
}

// The text checks read a parameter again after checking it; the analyzer
// cannot see that the parameter's type stays the same between the readings.
// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

#define ZOR_ENGINE_ENABLE_ROW(row, managerType, function, flag)              \
  int ZORLogicObject::row(XQLogicObject* caller, XQExprCell* params) {       \
    CHECK_PARAM_STR(0);                                                      \
    SetEngineNodeEnabled(managerType::Find(), function, PARAM_STR(0), flag); \
    return 1;                                                                \
  }

// Each row built by this macro looks its manager up at the time of the call and leaves a null one
// to SetEngineNodeEnabled. That function returns nothing, so the row gives 1 whether or not a node
// was found.
ZOR_ENGINE_ENABLE_ROW(a_start_qy_particle_system, QyParticleManager, "a_start_qy_particle_system", true)
ZOR_ENGINE_ENABLE_ROW(a_stop_qy_particle_system, QyParticleManager, "a_stop_qy_particle_system", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_sfx_node, QySfxManager, "a_qy_enable_sfx_node", true)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_sfx_node, QySfxManager, "a_qy_disable_sfx_node", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_audio_node, QyAudioManager, "a_qy_enable_audio_node", true)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_audio_node, QyAudioManager, "a_qy_disable_audio_node", false)
// Both light rows report under the disabling row's name, both scene rows
// under "a_qy_disable_scene".
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_light_node, QyLightManager, "a_qy_disable_light_node", true)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_light_node, QyLightManager, "a_qy_disable_light_node", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_anim_node, QyAnimationManager, "a_qy_enable_anim_node", true)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_anim_node, QyAnimationManager, "a_qy_disable_anim_node", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_entity_node, QyEntityManager, "a_qy_enable_entity_node", true)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_entity_node, QyEntityManager, "a_qy_disable_entity_node", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_area_node, QyAreaManager, "a_qy_enable_area_node", true)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_area_node, QyAreaManager, "a_qy_disable_area_node", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_ambx_node, QyAmBXLiteManager, "a_qy_enable_ambx_node", true)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_ambx_node, QyAmBXLiteManager, "a_qy_disable_ambx_node", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_disable_scene, QySceneGraphManager, "a_qy_disable_scene", false)
ZOR_ENGINE_ENABLE_ROW(a_qy_enable_scene, QySceneGraphManager, "a_qy_disable_scene", true)
#undef ZOR_ENGINE_ENABLE_ROW

// `check` asserts the name non-empty (the ambient-device rows take any).
#define ZOR_ENGINE_OPERATION_ROW(row, managerType, operation, check)                                  \
  int ZORLogicObject::row(XQLogicObject* caller, XQExprCell* params) {                                \
    if (check) CHECK_PARAM_STR(0);                                                                    \
    CallEngineNodeOperation(managerType::Find(), #row, PARAM_STR(0), EngineNodeOperation::operation); \
    return 1;                                                                                         \
  }

ZOR_ENGINE_OPERATION_ROW(a_qy_on_trigger_timeline, QyTimelineManager, kTrigger, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_trigger_sfx, QySfxManager, kTrigger, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_trigger_particle, QyParticleManager, kTrigger, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_trigger_audio, QyAudioManager, kTrigger, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_stop_trigger_sfx, QySfxManager, kStopTrigger, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_reset_timeline, QyTimelineManager, kReset, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_reset_anim, QyAnimationManager, kReset, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_trigger_anim, QyAnimationManager, kTrigger, true)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_trigger_ambx, QyAmBXLiteManager, kTrigger, false)
ZOR_ENGINE_OPERATION_ROW(a_qy_on_stop_trigger_ambx, QyAmBXLiteManager, kStopTrigger, false)
#undef ZOR_ENGINE_OPERATION_ROW

int ZORLogicObject::a_qy_on_reset_area_and_descendants(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  // The function name is passed as text because it appears in the report when no area has the
  // given name.
  ApplyToNodeAndDescendants(QyAreaManager::Find(), "a_qy_on_reset_area_and_descendants", PARAM_STR(0),
                            EngineNodeOperation::kReset);
  return 1;
}

// Picks a material definition by the end of its name, then by its full name if no ending fits. The
// ending need not start at a separator: "_wood" fits "props|oak_wood".
int ZORLogicObject::a_qy_set_material_render_state(XQLogicObject* caller, XQExprCell* params) {
  const char* name = PARAM_STR(0);
  // An empty text is the end of every name, so without this test the first material in the list
  // would be changed.
  if (!name || name[0] == '\0') {
    XQFatalError(__FILE__, __LINE__, "%s", "Name to find is empty");
    return 1;
  }
  QyMaterialManager* manager = QyMaterialManager::Find();
  if (!manager) return 1;
  const std::size_t length = std::strlen(name);
  QyDefMaterialNode* material = nullptr;
  // The second condition ends the walk at the first match, so the manager's order decides between
  // materials with the same ending.
  for (QyDefNode* def = manager->GetFirstDefNode(); def && !material; def = def->GetNextNode()) {
    // The list holds definition nodes in general; one that is not a material gives null here and
    // is passed over.
    auto* candidate = dynamic_cast<QyDefMaterialNode*>(def);
    if (candidate && EndsWith(NameOf(candidate), name, length)) material = candidate;
  }
  // Keeps the reference from the full-name lookup until the render state has been set.
  QyNodePtr byFullName;
  if (!material) {
    byFullName = manager->FindDefByName(name);
    // A missing node and a node that is not a material both give null, so both end in the same
    // report.
    material = dynamic_cast<QyDefMaterialNode*>(byFullName.Get());
  }
  if (!material) {
    XQFatalError(__FILE__, __LINE__, "Qyvern material \"%s\" not found.", name);
    return 1;
  }
  // The signed script value is handed over bit for bit as an unsigned word: -1 arrives as
  // 0xFFFFFFFF.
  material->SetRenderStateWord(static_cast<std::uint32_t>(PARAM_INT(1)));
  return 1;
}

namespace {

// Goes from the name to the definition node, from there to its resource, and changes the flag on
// the resource. Nodes that share a resource therefore share this switch.
void SetTextureResourceUpdate(const char* function, const char* name, bool on) {
  QyTextureManager* manager = QyTextureManager::Find();
  if (!manager) return;
  const QyNodePtr def = manager->FindDefByName(name);
  if (!def) {
    XQFatalError(__FILE__, __LINE__, "%s: did not find node:\"%s\".", function, name);
    return;
  }
  auto* defNode = dynamic_cast<QyDefNode*>(def.Get());
  // A node without a resource and one whose resource is of another type both give null, and both
  // are reported as having no resource.
  auto* resource = defNode ? dynamic_cast<QyResTextureBase*>(defNode->GetResource()) : nullptr;
  if (!resource) {
    XQFatalError(__FILE__, __LINE__, "%s: did not find resource on: \"%s\".", function, name);
    return;
  }
  // Only this one bit changes. Flags of 0x103 become 0x003 when it is switched off, and 0x103
  // again when it is switched on.
  resource->m_uiFlags =
      on ? (resource->m_uiFlags | kResourceUpdateFlag) : (resource->m_uiFlags & ~kResourceUpdateFlag);
}

}  // namespace

int ZORLogicObject::a_qy_enable_texture_node_res_update(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetTextureResourceUpdate("a_qy_enable_texture_node_res_update", PARAM_STR(0), true);
  return 1;
}

int ZORLogicObject::a_qy_disable_texture_node_res_update(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  SetTextureResourceUpdate("a_qy_disable_texture_node_res_update", PARAM_STR(0), false);
  return 1;
}

// The filter is looked up anew on each call, by its fixed name. When the manager or the filter
// node is absent the script goes on without a report.
int ZORLogicObject::a_qy_filter_blend_to_preset(XQLogicObject* caller, XQExprCell* params) {
  QySfxManager* effects = QySfxManager::Find();
  if (!effects) return 1;
  const QyNodePtr node = effects->FindSgByName(kFilterNode);
  auto* filter = dynamic_cast<QySgFilter*>(node.Get());
  // This row makes no CHECK_PARAM_STR, so a null preset name is turned away here instead, quietly.
  if (filter && PARAM_STR(0)) filter->BlendToPresetDefault(PARAM_STR(0));
  return 1;
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

int ZORLogicObject::a_set_ambx_light_factor1(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find()) ambient->SetLightFactor1(PARAM_FLOAT(0));
  return 1;
}

// With no ambient manager the value is dropped, not kept for a manager created later; the script
// has to set it again.
int ZORLogicObject::a_set_ambx_light_factor2(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find()) ambient->SetLightFactor2(PARAM_FLOAT(0));
  return 1;
}

int ZORLogicObject::a_set_ambx_light_factor3(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find()) ambient->SetLightFactor3(PARAM_FLOAT(0));
  return 1;
}

// The three parameters are passed on together in script order, so a script cannot change one part
// of the scale alone.
int ZORLogicObject::a_set_ambx_light_colour_scale(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find())
    ambient->SetLightColourScale(PARAM_FLOAT(0), PARAM_FLOAT(1), PARAM_FLOAT(2));
  return 1;
}

// Takes three values in the same way as the scale, and an offset may be negative.
int ZORLogicObject::a_set_ambx_light_colour_offset(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (QyAmBXLiteManager* ambient = QyAmBXLiteManager::Find())
    ambient->SetLightColourOffset(PARAM_FLOAT(0), PARAM_FLOAT(1), PARAM_FLOAT(2));
  return 1;
}
