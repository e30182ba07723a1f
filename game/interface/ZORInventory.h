#pragma once
// One player character's inventory.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "game/interface/ZORLinearMenu.h"
#include "xq/util/XQStrLen.h"

class ZORIconMenuRecord;
class ZORInventoryUI;
class ZORInteractMapBase;

/// One character's inventory: a strip of item icons (the linear menu at
/// (0, 27), 640 x 64) with the item declarations the scripts make, the
/// two-item combinations, and the open/examine state machine driven once
/// per logic step. Clicks on the strip (through the view) only set a
/// pending click and the highlighted item; the logic step carries them out.
/// Which items are held lives in the global booleans "inventory_<inventory>
/// _<item>", from which a (re)declaration puts the item into the strip.
/// Owned by the inventory manager. Main thread only.
class ZORInventory : public ZORLinearMenu {
 public:
  static constexpr std::int32_t ZOR_INVENTORY_MAX_DECLARATIONS = 128;
  static constexpr std::int32_t kMaxCombinations = 32;

  enum State : std::int32_t {
    IS_CLOSING = 1,
    IS_CLOSED = 2,
    IS_ACTIVE = 3,
    IS_EXAMINING = 4,
    IS_LEAVING = 5,
  };

  /// The name keeps its first 63 characters.
  explicit ZORInventory(const char* inventoryName);
  /// Closes the inventory when it is open.
  ~ZORInventory() override;

  // ZORLinearMenu.
  /// The base removal, then the view rebuilds its items.
  void RemoveItem(const char* itemName) override;
  bool IsOpen() const override { return m_currentState != IS_CLOSED; }
  ZORInventory* AsInventory() override { return this; }
  void PopulateActions() override { PopulateInteractMap(); }
  std::optional<std::string> GetSelectedItemName() override;
  void UpdateText() override { RefreshText(); }

  const char* GetName() const { return m_name; }

  /// Fills the interact map's actions for the highlighted item.
  void PopulateInteractMap();
  /// Gives the view the text for the selection and the current item.
  void RefreshText();

  /// Opens the inventory unless it is disabled or a player script event is
  /// pending; true when it opened.
  bool TryOpen();
  void Close();
  /// One logic step with the player's request (0 to 5).
  void Update(std::int32_t request, float dt);
  bool IsActive() const { return m_currentState == IS_ACTIVE; }
  std::int32_t GetCurrentState() const { return m_currentState; }

  void RequestExamineClick() { m_pendingClick = 1; }
  void RequestUseClick() { m_pendingClick = 2; }
  std::int32_t GetPendingClick() const { return m_pendingClick; }
  /// Carries out the pending click, then clears it.
  void ProcessPendingClick();
  void CancelSelection();

  /// Declares an item; when its global boolean is set the item goes into
  /// the strip without a flash (a restored item).
  void DeclareItem(const char* itemName);
  void DeclareUseOnSelf(const char* itemName);
  void DeclareCombination(const char* itemName1, const char* itemName2);
  /// Puts a declared item into the strip at the view's middle index and
  /// flashes it; the view rebuilds its items when `refreshView` is set.
  void AddIcon(const char* itemName, bool refreshView);
  /// The declaration's index (ignoring case), or -1.
  std::int32_t FindDeclaration(const char* itemName) const;
  /// The combination of the two items in either order (ignoring case), or -1.
  std::int32_t FindCombination(const char* itemName1, const char* itemName2) const;
  bool ContainsItem(const char* itemName) const;

  std::int32_t GetNumDeclarations() const { return m_numItemPropertyDeclarations; }
  /// The declared name; null outside.
  const char* GetDeclarationName(std::int32_t i) const;
  bool IsDeclarationCombinable(std::int32_t i) const;
  bool IsDeclarationUseOnSelf(std::int32_t i) const;
  std::int32_t GetNumCombinations() const { return m_numCombinations; }

  /// The flag the scripts set: a disabled inventory does not open.
  void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
  bool GetEnabled() const { return m_enabled != 0; }
  /// The item selected for use or combination (null: none).
  const ZORIconMenuRecord* GetSelection() const { return m_selection; }

 private:
  struct Declaration {
    char name[XQ_STRLEN_MEDIUM] = {};
    std::string handle;  // the name as the script passed it
    std::int32_t combinable = 0;
    std::int32_t useOnSelf = 0;
  };
  struct Combination {
    std::string first;
    std::string second;
  };

  void HandleActiveRequest(std::int32_t request);
  void UpdateExamine();
  void EndExamining();
  void OnExamineClick();
  void OnUseClick();
  void DoActionForCurrent(std::int32_t actionId);
  // The highlighted strip item's record, or null for none (-1, or an index
  // that is not an item of the strip).
  ZORIconMenuRecord* HighlightedItem() const;
  const char* HighlightedName() const;
  // Commit the view's examining state when the state was examining.
  void TellExamineEnded();

  static ZORInventoryUI* View();
  static ZORInteractMapBase* InteractMap();

  std::int32_t m_pendingClick = 0;
  char m_name[XQ_STRLEN_MEDIUM] = {};
  std::array<Declaration, ZOR_INVENTORY_MAX_DECLARATIONS> m_declarations;
  std::int32_t m_numItemPropertyDeclarations = 0;
  std::array<Combination, kMaxCombinations> m_combinations;
  std::int32_t m_numCombinations = 0;
  std::int32_t m_examineWait = 0;
  std::int32_t m_examineSteps = 0;
  ZORIconMenuRecord* m_selection = nullptr;
  std::string m_rememberedObjectName;
  std::int32_t m_enabled = 1;
  std::int32_t m_currentState = IS_CLOSED;
};
