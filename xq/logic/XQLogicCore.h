#pragma once
// The logic core: the processes and their logic objects.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

class XQAliasManager;
class XQEventGenerator;
class XQLogic;
class XQLogicObject;
class XQObject;
class XQScriptVM;
class XQStateVariables;

/// The logic core of a logic module. It holds the compulsory processes (ids
/// 0 .. compulsory count - 1) and the game processes (the game object id
/// range), each with its logic object. It owns the script machine, the state
/// variables, the alias manager and the event generator, made by its
/// constructor in that order, and a pool of texts that must outlive their
/// source.
class XQLogicCore {
 public:
  /// Made by its logic module. Asserts "!ms_ptrLogicModule" (one core at a
  /// time) and "ptrLogicModule".
  explicit XQLogicCore(XQLogic* ptrLogicModule);
  virtual ~XQLogicCore();
  XQLogicCore(const XQLogicCore&) = delete;
  XQLogicCore& operator=(const XQLogicCore&) = delete;

  /// The logic module of the core. Asserts "ms_ptrLogicModule".
  static XQLogic* GetLogicModule();

  /// The logic object of the process with that id. An id at or beyond the
  /// number of processes fails the assertion
  /// "id < ( m_numGameProcs + m_numCompulsoryProcs )".
  virtual XQLogicObject* GetLogicObjectById(std::uint32_t id) = 0;

  /// The id of the first game process whose positioned logic object has this
  /// graphic object; -1 when none.
  virtual std::int32_t FindLogicObjectIdOfGraphicObject(const XQObject* graphicObject) = 0;

  /// The id of the logic object with that name (case-insensitive); -1 when none.
  virtual std::int32_t FindLogicObjectIdByName(const char* name) = 0;

  /// Asserting accessors ("m_ptrStateVars", "m_ptrAliasManager",
  /// "m_ptrEventGenerator", "m_ptrScriptVM").
  XQStateVariables* GetStateVariables() const;
  XQAliasManager* GetAliasManager() const;
  XQEventGenerator* GetEventGenerator() const;
  XQScriptVM* GetScriptVM() const;

  /// True when the text lies in the scripts the core knows (the script array).
  virtual bool IsCodePointer(const void* bytes) const;
  /// A reference inside the command buffer gives 0; any other must lie in the
  /// script array ("bytes >= m_scriptArray && bytes < m_scriptArray +
  /// m_scriptArraySize", fatal otherwise) and gives its offset there.
  virtual std::uint32_t CodePointerToToken(const void* bytes) const;
  /// The text at the token's offset in the script array; null when the offset
  /// lies outside it or the text does not end inside it.
  virtual const char* TokenToCodePointer(std::uint32_t token) const;

  /// A copy of the text that lives as long as the core; a text already pooled
  /// is not copied again. Null gives null.
  const char* PoolString(const char* text);
  /// The number of pooled texts.
  std::size_t GetPoolSize() const { return m_stringPool.size(); }

  /// Sets the section's script array (not owned) and the command buffer that runs next.
  void SetScriptArray(const unsigned char* scriptArray, std::uint32_t size) {
    m_scriptArray = scriptArray;
    m_scriptArraySize = size;
  }
  void SetCommandBuffer(const unsigned char* buffer, std::uint32_t size) {
    m_readFrom = buffer;
    m_readFromSize = size;
  }

  /// The number of compulsory processes.
  virtual std::uint32_t GetNumCompulsoryProcesses() const = 0;

  /// The first and last id of the game processes.
  virtual void GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const = 0;

 protected:
  const unsigned char* m_scriptArray = nullptr;
  std::uint32_t m_scriptArraySize = 0;
  const unsigned char* m_readFrom = nullptr;
  std::uint32_t m_readFromSize = 0;

 private:
  struct PoolHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  static XQLogic* ms_ptrLogicModule;

  std::unordered_set<std::string, PoolHash, std::equal_to<>> m_stringPool;
  std::unique_ptr<XQScriptVM> m_ptrScriptVM;
  std::unique_ptr<XQStateVariables> m_ptrStateVars;
  std::unique_ptr<XQAliasManager> m_ptrAliasManager;
  std::unique_ptr<XQEventGenerator> m_ptrEventGenerator;
};
