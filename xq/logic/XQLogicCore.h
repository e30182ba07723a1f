#pragma once
// The logic core: the processes and their logic objects, the section's
// scripts, command scripts and the parts every script reaches.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "xq/logic/XQRunListEntry.h"
#include "xq/util/XQStrLen.h"

class XQAliasManager;
class XQEventGenerator;
class XQFile;
class XQLogic;
class XQLogicObject;
class XQNamedDataStore;
class XQNamedDataValue;
class XQObject;
class XQProcess;
class XQScriptEventManager;
class XQScriptTranslation;
class XQScriptVM;
class XQStateVariables;
class XQStream;
class XQSyncChannels;

/// Most names on the forced-parameter stack.
inline constexpr std::uint32_t MAX_SCRIPT_FUNCTION_PARAMETERS = 3;
/// Bytes of each command buffer at construction.
inline constexpr std::uint32_t XQ_COMMAND_BUFFER_SIZE = 2048;

/// The logic core of a logic module. It holds the compulsory processes (ids
/// 0 .. compulsory count - 1; the plain core has one, "executive") and the
/// game processes of the section (the ids after them), each in a run-list
/// entry with its logic object. It owns the script machine, the state
/// variables, the alias manager, the event generator, the script event
/// manager and the global sync channels, the section's script array, two
/// command-script buffers, the forced-parameter stack and a pool of texts
/// that must outlive their source. The constructor makes the core the one the
/// script events reach; the destructor takes that back.
///
/// Section data come from named-data text files that a derived core opens
/// (`GetLogicDataFile`, `GetLogicDataTranslatedFile`). Every violated
/// precondition and every malformed data file is fatal through
/// `XQFatalError`; when the reporter returns, the unsafe step is skipped.
/// Main thread only.
class XQLogicCore {
 public:
  /// Made by its logic module. Asserts "!ms_ptrLogicModule" (one core at a
  /// time) and "ptrLogicModule".
  explicit XQLogicCore(XQLogic* ptrLogicModule);
  /// Frees the buffers, run lists (with their logic objects), script array and
  /// owned parts.
  virtual ~XQLogicCore();
  XQLogicCore(const XQLogicCore&) = delete;
  XQLogicCore& operator=(const XQLogicCore&) = delete;

  /// The logic module of the core. Asserts "ms_ptrLogicModule".
  static XQLogic* GetLogicModule();
  /// The logic module of the core, or null while there is none.
  static XQLogic* FindLogicModule() { return ms_ptrLogicModule; }

  // Life cycle.
  /// Drops the game run list and the section name; makes new state variables,
  /// event generator, script event manager (which keeps the global events the
  /// old one held), alias manager and global sync channels. The compulsory
  /// run list, script array, command buffers and forced parameters stay.
  virtual void Reset();
  /// One logic frame; a derived core supplies it (the plain core does nothing).
  virtual void Update() {}
  /// Every game object's typed part stores its state into state variables.
  virtual void UpdateTypedObjects();
  /// True when every game object's typed part has the state variables it
  /// stores and reads back (`XQLogicObjectBase::HasStateVariables`).
  bool HasTypedObjectsStateVariables();
  /// One compulsory slot holding "executive" (type 0, `RS_RUNNABLE`); the
  /// event generator gets a record per compulsory slot.
  virtual void InitCompulsoryRunList();
  /// True when a section is set.
  virtual bool IsReady() const { return m_sectionName[0] != '\0'; }

  /// An open logic data file of translated text (name, section data or
  /// global, extension), or null; a derived core supplies it. The caller owns
  /// the file.
  virtual XQFile* GetLogicDataTranslatedFile(const char* fileName, bool isSectionData, const char* extension);
  /// An open logic data file (same arguments), or null; a derived core
  /// supplies it. The caller owns the file.
  virtual XQFile* GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension);

  // Saved games.
  virtual void SaveStateVariables(XQStream& stream);
  /// False when a saved scope could not be read.
  virtual bool RestoreStateVariables(XQStream& stream);
  /// Writes "header"."section_name" into the module's save header store.
  /// Asserts "sectionName" (a section is set).
  virtual void SaveSectionName();
  /// Reads "header"."section_name" (asserts "ptrRecord", "sectionName") and
  /// pushes it onto the forced-parameter stack. A name that is not a plain
  /// name of at most 255 characters is refused ("Invalid section name
  /// '%s'") and nothing is pushed.
  virtual void RestoreSectionName();
  /// Whether a saved game's header holds a section name that
  /// `RestoreSectionName` takes: a string, shorter than the large length
  /// limit and a plain name. Reports nothing.
  static bool IsRestorableSectionName(XQNamedDataStore& header);
  /// Whether the saved game's header holds what this core's restore takes
  /// (here: `IsRestorableSectionName`). Reports nothing.
  virtual bool IsRestorableHeader(XQNamedDataStore& header) const { return IsRestorableSectionName(header); }

  // Processes.
  /// First = 1, last = the number of game processes (one compulsory process).
  virtual void GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const;
  virtual std::uint32_t GetNumCompulsoryProcesses() const { return m_numCompulsoryProcs; }
  /// True for a compulsory id and for an id in the game object id range.
  bool IsProcessId(std::uint32_t id) const;
  std::uint32_t GetNumGameProcesses() const { return m_numGameProcs; }
  /// Every runnable game process starts running from its code start; the
  /// module's restoring flag is cleared.
  virtual void ResetRunnableProcesses();
  /// A new logic object of the owner and name, with its typed part for the
  /// type. The name must outlive the object (the core passes pooled texts).
  virtual XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                              const char* name);
  /// Deletes the game run list with its objects and makes room for n entries.
  virtual void AllocGameRunList(std::uint32_t n);
  /// Runs the waiting command script, if any, for one turn in the executive.
  virtual void RunPendingCommandScript();
  /// One pass over every game process, starting at the saved position: each
  /// running process gets one turn. Asserts "!restrictTime" (the time budget
  /// is never applied).
  virtual void RunGameProcesses(bool restrictTime = false);
  /// The script event manager's update with the processes the last pass visited.
  virtual void UpdateScriptEvents();

  /// Ids assert "id < ( m_numGameProcs + m_numCompulsoryProcs )" (compared
  /// unsigned, so -1 fails); ids below the compulsory count address the
  /// compulsory run list, the others the game run list.
  XQProcess* GetProcessById(std::uint32_t id);
  /// Virtual so that test cores of other layers may serve their own objects.
  virtual XQLogicObject* GetLogicObjectById(std::uint32_t id);
  std::int32_t GetProcessStatusById(std::uint32_t id);
  /// The id of the logic object with that name (case-insensitive), game run
  /// list first, then the compulsory one; -1 when none.
  virtual std::int32_t FindLogicObjectIdByName(const char* name);
  /// The same by the names' `XQHashStr`.
  std::int32_t FindLogicObjectIdByHash(std::uint32_t hash);
  /// The object, or null when no object has that name (asserts "ptrLOB").
  XQLogicObject* GetLogicObjectByName(const char* name);
  XQLogicObject* GetLogicObjectByHash(std::uint32_t hash);
  /// Fills the compulsory entry at the index. Asserts "name", "strlen( name )"
  /// and "m_numCompulsoryProcs < m_numCompulsorySlots".
  void AddCompulsoryProcess(std::uint32_t index, std::int32_t type, const char* name, std::int32_t status);

  /// Asserting accessors ("m_ptrStateVars", "m_ptrAliasManager",
  /// "m_ptrEventGenerator", "m_ptrScriptVM", "m_ptrScriptEventManager",
  /// "m_ptrGlobalSyncChannels").
  XQStateVariables* GetStateVariables() const;
  XQStateVariables* GetStateVars() const { return GetStateVariables(); }
  XQAliasManager* GetAliasManager() const;
  XQEventGenerator* GetEventGenerator() const;
  XQScriptVM* GetScriptVM() const;
  XQScriptEventManager* GetScriptEventManager() const;
  XQSyncChannels* GetGlobalSyncChannels() const;

  // Command scripts.
  /// Decodes the block's "code_block" into the buffer that receives the next
  /// script. Fatal: "Command scripts arrived too fast to be processed" (both
  /// buffers hold scripts), "Command script too large - got %d bytes, maximum
  /// is %d" (raised before any byte beyond the maximum is stored).
  void ReceiveCommandScript(XQNamedDataStore& store, const char* blockName, std::uint32_t maxBytes);
  bool HasPendingCommandScript() const { return m_commandLength[m_readFrom] != 0; }

  // Code tokens.
  /// True when the text lies in the script array.
  virtual bool IsCodePointer(const void* bytes) const;
  /// A reference inside the command buffer that runs next gives 0; any other
  /// must lie in the script array ("bytes >= m_scriptArray && bytes <
  /// m_scriptArray + m_scriptArraySize", fatal otherwise) and gives its offset.
  virtual std::uint32_t CodePointerToToken(const void* bytes) const;
  /// The text at the token's offset in the script array; null when the offset
  /// lies outside it or the text does not end inside it.
  virtual const char* TokenToCodePointer(std::uint32_t token) const;

  // Forced parameters.
  /// Pushes a copy of the name (empty for null). Fatal: a fourth name
  /// ("m_numforcedFunctionParameters < MAX_SCRIPT_FUNCTION_PARAMETERS"), a
  /// name over 255 characters ("strlen( name ) < XQ_STRLEN_LARGE").
  void PushForcedFunctionParameter(const char* name);
  /// The name pushed last. Asserts "m_numforcedFunctionParameters > 0"; the
  /// empty text when the reporter returns.
  const char* PopForcedFunctionParameter();
  void ClearForcedParameters();
  std::uint32_t GetNumForcedParameters() const { return m_numforcedFunctionParameters; }

  // Section script data.
  /// Opens "<fileName>.txt" (translated or not, section or global data) and
  /// reads its store. Fatal when no file opens. `found` gets the file's size;
  /// an empty file gives a store without blocks. The caller owns the store.
  void CreateNewDataObjectFromFile(std::unique_ptr<XQNamedDataStore>& store, std::uint32_t& found,
                                   const char* fileName, bool isSectionData, bool isTranslated);
  /// Calls the function with every byte of a "code_block" value, line by line
  /// (one byte at every third character read as "%2x"; a line stops where no
  /// byte is read or at its end). Returns the number of bytes.
  static std::uint32_t ForEachHexByte(const XQNamedDataValue* record,
                                      const std::function<void(std::uint8_t)>& function);
  /// Copies the bytes of a "code_block" value to the destination (which holds
  /// at least `capacity` bytes; bytes beyond it are counted, not stored).
  /// Returns the number of bytes the value holds.
  static std::uint32_t CopyCodeBlock(const XQNamedDataValue* record, std::uint8_t* destination,
                                     std::uint32_t capacity);
  /// Decodes one "code_block" line; `out` (may be null) receives at most
  /// `capacity` bytes. Returns the number of bytes the line holds.
  static std::uint32_t DecodeHexLine(const char* line, std::uint8_t* out, std::uint32_t capacity);

  /// Takes the section (see `SetSectionName`); runs the global initialisation
  /// on a first load or a restore; loads the globals when they are missing.
  virtual void LoadSection(const char* sectionName);
  /// Sets the section name and the alias "section" (empty or null: no
  /// section). The name must be a plain name (no separator, no "..", not
  /// absolute) of at most 255 characters: another is refused ("Invalid
  /// section name '%s'" or "strlen( sectionName ) < XQ_STRLEN_LARGE") and
  /// the section stays as it was.
  void SetSectionName(const char* sectionName);
  const char* GetSectionName() const { return m_sectionName; }
  bool GetSectionChanged() const { return m_sectionChanged != 0; }
  void SetSectionChanged(bool changed) { m_sectionChanged = changed ? 1 : 0; }
  void SetFirstLoad(bool firstLoad) { m_isFirstLoad = firstLoad ? 1 : 0; }

  void LoadObjectList();
  void LoadRunList(const char* fileName);
  void LoadScriptList();
  void LoadSectionVariables();
  void LoadGlobals();
  void RunGlobalInitialisation();

  /// The MD5 digest of the script array.
  void GetScriptsChecksum(std::uint8_t checksum[16]) const;
  /// True when the saved digest is that of the script array; otherwise logs
  /// "scripts checksum check failed" to the debug output and returns false.
  bool CheckScriptsChecksum(const std::uint8_t checksum[16]) const;

  /// The script array.
  const unsigned char* GetScriptArray() const { return m_scriptArray.get(); }
  std::uint32_t GetScriptArraySize() const { return m_scriptArraySize; }
  /// Replaces the script array by a copy of the bytes and returns the copy.
  const unsigned char* SetScriptArray(const unsigned char* bytes, std::uint32_t size);

  /// The position of the next game process to run, and the processes the
  /// last pass visited.
  std::uint32_t GetCurrentGameProc() const { return m_currentGameProc; }
  void SetCurrentGameProc(std::uint32_t position) { m_currentGameProc = position; }
  std::uint32_t GetNumProcsRunThisPass() const { return m_numProcsRunThisPass; }

  void SetTimeBudget(float seconds) { m_timeBudget = seconds; }
  float GetTimeBudget() const { return m_timeBudget; }
  void SetFrameStartTime(float time) { m_frameStartTime = time; }

  /// A copy of the text that lives as long as the core; a text already pooled
  /// is not copied again. Null gives null.
  const char* PoolString(const char* text);
  /// The number of pooled texts.
  std::size_t GetPoolSize() const { return m_stringPool.size(); }
  /// A number no other core of the run has had, naming this core's pool: a
  /// pooled text kept with it is known to come from this pool.
  std::uint64_t GetPoolId() const { return m_poolId; }

 protected:
  /// Whether a script array of that many bytes may be built; false after a
  /// fatal report. The plain core takes up to 0x7FFFFFFF bytes.
  virtual bool CheckScriptArraySize(std::uint64_t size);

  /// For each entry whose logic object has the type: sets its
  /// "objcode_offset" and appends its private code at the offset. Returns the
  /// new offset.
  std::uint32_t AppendObjectCodes(std::int32_t type, XQRunListEntry* entries, std::uint32_t count,
                                  std::uint32_t typeStart, std::uint32_t offset);

  std::uint32_t m_numCompulsorySlots = 0;
  std::uint32_t m_numCompulsoryProcs = 0;
  std::unique_ptr<XQRunListEntry[]> m_compulsoryRunList;
  std::uint32_t m_numGameSlots = 0;
  std::uint32_t m_numGameProcs = 0;
  std::unique_ptr<XQRunListEntry[]> m_gameRunList;

  float m_timeBudget = 0.0f;
  float m_frameStartTime = 0.0f;
  std::uint8_t m_isFirstLoad = 0;
  char m_sectionName[XQ_STRLEN_LARGE] = {};
  std::uint8_t m_sectionChanged = 0;

  std::unique_ptr<unsigned char[]> m_commandBuffer[2];
  std::uint32_t m_commandBufferSize[2] = {};
  std::uint32_t m_commandLength[2] = {};
  std::uint32_t m_writeTo = 0;
  std::uint32_t m_readFrom = 0;

  std::uint32_t m_currentGameProc = 0;
  std::uint32_t m_numProcsRunThisPass = 0;

  std::unique_ptr<unsigned char[]> m_scriptArray;
  std::uint32_t m_scriptArraySize = 0;
  // The translations of the script array's blocks, made when the scripts
  // are loaded and dropped before the array goes or changes.
  std::vector<std::shared_ptr<XQScriptTranslation>> m_scriptTranslations;
  void DropScriptTranslations();

  char m_forcedFunctionParameters[MAX_SCRIPT_FUNCTION_PARAMETERS][XQ_STRLEN_LARGE] = {};
  std::uint32_t m_numforcedFunctionParameters = 0;

 private:
  struct PoolHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  // The entry of a process id; null (after the assertion) when out of range.
  XQRunListEntry* EntryById(std::uint32_t id);
  // True when the data file's store has the block and value of that type;
  // otherwise reports the assertion text.
  XQNamedDataValue* RequireValue(XQNamedDataStore& store, const char* block, const char* name,
                                 std::int32_t type, const char* assertion);

  static XQLogic* ms_ptrLogicModule;

  std::unordered_set<std::string, PoolHash, std::equal_to<>> m_stringPool;
  std::uint64_t m_poolId;
  std::unique_ptr<XQScriptVM> m_ptrScriptVM;
  std::unique_ptr<XQStateVariables> m_ptrStateVars;
  std::unique_ptr<XQAliasManager> m_ptrAliasManager;
  std::unique_ptr<XQEventGenerator> m_ptrEventGenerator;
  std::unique_ptr<XQScriptEventManager> m_ptrScriptEventManager;
  std::unique_ptr<XQSyncChannels> m_ptrGlobalSyncChannels;
};
