// Saved-game images and the saved-field tables. The input is a whole image:
// it is indexed, and every chunk it holds (up to 64) is read into an object
// of the class its identifier names, whose table has one field of every
// kind: plain values, an enumeration, a truth value, embedded objects,
// arrays, get/set pairs, logic and graphic object references, a relative
// time, a heap text, an animation, an owned object with its own chunk, a
// heap array of objects, a load callback and a hand-made chunk; and routers,
// which run a few steps once loaded. A refusal (a result code, or a fatal
// report) must leave nothing behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/RecordingSaveCodes.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimation.h"
#include "xq/logic/XQLogic.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4s.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/objectmanager/XQSimpleRouter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItemsT.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// Bounds both walks in the entry point: the numbers 0 to 64 are tried one by one, and the search
// by identifier stops after 64 finds.
constexpr std::uint32_t kMaxChunks = 64;

class Placed {
 public:
  virtual ~Placed() = default;
  // The table is a function-local static, filled on the first call; the HasItems test keeps later
  // calls from adding the same fields again. The function is static so that Counter can name this
  // table as its parent without needing an object.
  static XQSaveItems& GetPlacedItems() {
    using Items = XQSaveItemsT<Placed>;
    static Items items(nullptr, "Placed");
    if (!items.HasItems()) {
      items.AddSingleItem<Items::TypeObj<XQVector3>>(&Placed::m_position, "m_position", -1);
      items.AddSingleItem<Items::TypeObj<XQEuler>>(&Placed::m_angles, "m_angles", -1);
    }
    return items;
  }
  virtual XQSaveItems& GetSaveItems() { return GetPlacedItems(); }

  XQVector3 m_position{0.0f, 0.0f, 0.0f};
  XQEuler m_angles;
};

// Exercises a table with a parent: the static initialiser calls GetPlacedItems, so the base fields
// are registered before this table exists, and saving or loading a Counter through it also covers
// m_position and m_angles.
class Counter : public Placed {
 public:
  XQSaveItems& GetSaveItems() override {
    using Items = XQSaveItemsT<Counter>;
    static Items items(&Placed::GetPlacedItems(), "Counter");
    if (!items.HasItems()) {
      items.AddSingleItem<Items::TypeT<int>>(&Counter::m_count, "m_count", -1);
      items.AddSingleItem<Items::TypeT<float>>(&Counter::m_speed, "m_speed", -1);
      items.AddSingleItem<Items::TypeBool>(&Counter::m_flag, "m_flag", -1);
      items.AddSingleItem<Items::TypeObj<XQMatrix4s>>(&Counter::m_matrix, "m_matrix", -1);
    }
    return items;
  }
  int m_count = 0;
  float m_speed = 0.0f;
  bool m_flag = false;
  XQMatrix4s m_matrix;
};

// Owns its label: the destructor hands it to XQFreeString, so m_label must be null or text from
// the matching allocator such as XQStrDup, never a literal.
class Part {
 public:
  virtual ~Part() { XQFreeString(m_label); }
  static const char* GetSaveId() { return "PART____"; }
  virtual XQSaveItems& GetSaveItems() {
    using Items = XQSaveItemsT<Part>;
    static Items items(nullptr, "Part");
    if (!items.HasItems()) {
      items.AddSingleItem<Items::TypeT<unsigned int>>(&Part::m_value, "m_value", -1);
      items.AddSingleItem<Items::TypeHeapStrPtr>(&Part::m_label, "m_label", -1);
    }
    return items;
  }
  unsigned int m_value = 0;
  char* m_label = nullptr;
};

class SavedEntry {
 public:
  virtual ~SavedEntry() = default;
  virtual const char* GetSaveId() { return "ENTRY___"; }
  virtual XQSaveItems& GetSaveItems() {
    using Items = XQSaveItemsT<SavedEntry>;
    static Items items(nullptr, "Entry");
    if (!items.HasItems()) items.AddSingleItem<Items::TypeT<int>>(&SavedEntry::m_handle, "m_handle", -1);
    return items;
  }
  int m_handle = 0;
};

// The fixed underlying type gives the saved field a known width of 32 bits. kFar is 1000, or
// 0x3E8, so it needs more than the lowest byte.
enum class Mode : std::int32_t { kOff = 0, kOn = 1, kFar = 1000 };

// Carries one field for nearly every kind of table item. It frees only m_name; the part it points
// to belongs to the caller, and the entries live inside the holder itself.
class Holder {
 public:
  // Points the array slots at the embedded entries, so m_entries leads to three live objects
  // before any load starts.
  Holder() {
    for (int i = 0; i < 3; ++i) m_entryPointers[i] = &m_entryStore[i];
  }
  ~Holder() { XQFreeString(m_name); }
  // A copy would keep pointers into the other holder's entry store, and both destructors would
  // free the same m_name.
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  static XQSaveItems& GetSaveItems() {
    using Items = XQSaveItemsT<Holder>;
    static Items items(nullptr, "Holder");
    if (!items.HasItems()) {
      items.AddSingleItem<Items::TypeT<char>>(&Holder::m_letter, "m_letter", -1);
      items.AddArrayItem<Items::TypeT<float>>(&Holder::m_weights, "m_weights", -1);
      items.AddSingleItem<Items::TypeEnum<Mode>>(&Holder::m_mode, "m_mode", -1);
      // This value goes through the get/set pair instead of a member pointer, so a load reaches
      // m_transform by way of SetTransform.
      items.AddVirtItem<Items::TypeT<XQMatrix4>>(&Holder::GetTransform, &Holder::SetTransform,
                                                 "Transform(Virt)", -1);
      items.AddSingleItem<Items::TypeLobPtr<XQLogicForChaptersForSetsObject>>(&Holder::m_attachedTo,
                                                                              "m_attachedTo", -1);
      items.AddSingleItem<Items::TypeGraphicsObjPtr<XQObject>>(&Holder::m_looksAt, "m_looksAt", -1);
      items.AddSingleItem<Items::TypeAbsTime32>(&Holder::m_wakeTime, "m_wakeTime", -1);
      items.AddSingleItem<Items::TypeHeapStrPtr>(&Holder::m_name, "m_name", -1);
      items.AddSingleItem<Items::TypeAnimPtr<XQAnimation>>(&Holder::m_animation, "m_animation", -1);
      items.AddPtrItem(&Holder::m_part, "m_part", -1);
      items.AddLoadCallbackItem(&Holder::AfterPart, "HolderAfterPart(LoadCallback)", -1);
      items.AddHeapObjPtrArrItem(&Holder::m_entries, &Holder::m_numEntries, "m_entries(HeapArray)", -1);
      items.AddHackItem(&Holder::SaveExtra, &Holder::LoadExtra, "Extra(Hack)", -1);
    }
    return items;
  }

  const XQMatrix4& GetTransform() { return m_transform; }
  void SetTransform(const XQMatrix4& m) { m_transform = m; }
  // Accepts whatever was loaded; the item is there to exercise the callback path.
  bool AfterPart(const XQSaveItemsReadContext&) { return true; }
  // Returns 0 and adds no chunk when there are no extra bytes. Otherwise the bytes become a chunk
  // of their own, and the number AddChunk gives is returned as the reference to it. This runs
  // while the holder's own chunk is still being written, so the extra chunk enters the save first.
  std::uint32_t SaveExtra(const XQSaveItemsWriteContext& context) {
    if (m_extra.empty()) return 0;
    XQSaveGameChunkWriter writer("EXTRA___", 0);
    writer.GetDataBuffer().Assign(m_extra.data(), static_cast<std::uint32_t>(m_extra.size()));
    return context.m_saveGame->AddChunk(writer);
  }
  // Copies the bytes, so m_extra does not depend on the image's memory afterwards; a chunk with no
  // data leaves it empty.
  bool LoadExtra(const XQSaveItemsReadContext&, const XQSaveGameChunkHeader& chunk) {
    m_extra.assign(chunk.GetData(), chunk.GetData() + chunk.GetDataSize());
    return true;
  }

  char m_letter = 0;
  float m_weights[3] = {};
  Mode m_mode = Mode::kOff;
  XQMatrix4 m_transform;
  XQLogicForChaptersForSetsObject* m_attachedTo = nullptr;
  XQObject* m_looksAt = nullptr;
  float m_wakeTime = 0.0f;
  char* m_name = nullptr;
  XQAnimation* m_animation = nullptr;
  Part* m_part = nullptr;
  SavedEntry m_entryStore[3];
  SavedEntry* m_entryPointers[3] = {};
  // Points at the slot array rather than at heap memory, so m_numEntries must stay between 0 and 3
  // whenever the holder is saved.
  SavedEntry** m_entries = m_entryPointers;
  unsigned int m_numEntries = 0;
  std::vector<std::uint8_t> m_extra;
};

// What a saved game refers to: logic objects (one with a graphic object),
// a graphic object known by its code, and two animations.
struct SavedWorld {
  // The seeds and each fuzz input build this same world in the same order, so a reference saved in
  // one can be resolved in the other. The codes are a shared registry, cleared first to drop
  // entries left by an earlier world.
  SavedWorld() : codes(RegisteredTestSaveCodes()) {
    codes.Clear();
    FakeLogicCore& core = logic.Core();
    core.AddProcess();
    core.AddProcess();
    attached = &core.AddProcess(0x10004, &ownGraphic);
    core.AddPlainProcess();
    core.AddEmptyProcess();
    codes.SetCode(&puzzleGraphic, 7);
    walk = platform.Animations().Add("walk");
    platform.Animations().Add("man$idle");
    // A fixed clock keeps the relative times repeatable: the seed holder's wake time of 102.5 lies
    // 2.5 ahead of it.
    g_logicClock = 100.0f;
  }
  // The registry outlives this world, so the code for puzzleGraphic is removed before that object
  // goes away.
  ~SavedWorld() { codes.Clear(); }

  AnimationTestPlatform platform;
  FakeLogic logic{1};
  RecordingSaveCodes& codes;
  XQObject ownGraphic;
  XQObject puzzleGraphic;
  FakeLogicObject* attached = nullptr;
  XQAnimation* walk = nullptr;
};

// The table must be the one built for the object's class. The result code is returned for callers
// that go on to use the object; most callers here only need the load to finish.
template <class T>
int Load(const XQSaveGameImage& image, XQSaveItems& items, T& object, const XQSaveGameChunkHeader* chunk) {
  return items.ReadFromChunk(&object, XQSaveItemsReadContext{&image, chunk, 0});
}

// Picks the class by identifier and loads into a fresh local object, which is destroyed even when
// a fatal report throws, freeing any heap text it owns. Other identifiers, such as "EXTRA___", are
// passed over; that chunk is loaded only through a holder's reference.
void LoadChunk(const XQSaveGameImage& image, const XQSaveGameChunkHeader* chunk) {
  // The length of 8 is given because the identifier is taken as a fixed-width field, not as text
  // ending in a zero.
  const std::string ident(chunk->GetIdent(), 8);
  if (ident == "HOLDER__") {
    // Declared before the holder, so it is destroyed after it and m_part never dangles.
    Part part;
    Holder holder;
    holder.m_part = &part;
    // Matches the two entries saved by the full seed; the holder has room for three.
    holder.m_numEntries = 2;
    Load(image, Holder::GetSaveItems(), holder, chunk);
  } else if (ident == "COUNTER_") {
    Counter counter;
    Load(image, counter.GetSaveItems(), counter, chunk);
  } else if (ident == "PART____") {
    Part part;
    Load(image, part.GetSaveItems(), part, chunk);
  } else if (ident == "ENTRY___") {
    SavedEntry entry;
    Load(image, entry.GetSaveItems(), entry, chunk);
  } else if (ident == "ROUTER__") {
    // A router that its load callback accepted must be safe to run.
    XQObject moved;
    // The router keeps working on the moved object during Update, so that object is declared first
    // and outlives it.
    XQSimpleRouter router(&moved);
    if (Load(image, router.GetSaveItems(), router, chunk) == XQSaveItems::kLoadOk) {
      for (int i = 0; i < 4; ++i) router.Update(0.25f);
    }
  }
}

}  // namespace

// Builds the world, indexes the input as an image, loads its chunks by number and then walks the
// holders by identifier. Refusals and successes both return 0, so a failure shows only as a crash
// or a checker's report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Must come before anything that can report, so that a fatal report becomes the exception caught
  // below.
  SetThrowingFuzzReporter();
  try {
    // Lives inside the try block, so a thrown report still runs its destructor and clears the
    // shared codes.
    SavedWorld world;
    XQSaveGameImage image(data, static_cast<std::uint32_t>(size));
    if (!image.IsValid()) return 0;
    for (std::uint32_t number = 0; number <= kMaxChunks; ++number) {
      const XQSaveGameChunkHeader* chunk = image.FindChunkByNumber(number);
      if (!chunk) continue;
      // Touches the last byte the header claims, so that a size reaching past the image can be
      // noticed. An empty chunk has no last byte, hence the test.
      if (chunk->GetDataSize() > 0) (void)chunk->GetData()[chunk->GetDataSize() - 1];
      LoadChunk(image, chunk);
    }
    // The chunks of one identifier, in order, the way restores look for them.
    std::uint32_t seen = 0;
    // Passing null starts the search and passing the last find continues it. The count serves only
    // as a limit, so a search that failed to advance would still end.
    for (const XQSaveGameChunkHeader* chunk =
             image.FindChunk(nullptr, XQSaveGameChunkId("HOLDER__", 0, 0), 0);
         chunk && seen < kMaxChunks; chunk = image.FindChunk(chunk, XQSaveGameChunkId("HOLDER__", 0, 0), 0))
      ++seen;
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

// Makes the starting inputs with the real writer where possible, so they follow the current
// tables: one image with the fields filled, one with almost no references, and one assembled by
// hand.
std::vector<FuzzSeed> FuzzSeeds() {
  SetThrowingFuzzReporter();
  SavedWorld world;
  XQSaveGame save(20);
  // Writing the object may add chunks for what it refers to; its own chunk is added afterwards, so
  // it can hold their numbers.
  auto saveObject = [&save](XQSaveItems& items, void* object, const char* ident) {
    XQSaveGameChunkWriter writer(ident, 0);
    items.WriteToChunk(object, XQSaveItemsWriteContext{&save, &writer});
    return save.AddChunk(writer);
  };

  Counter counter;
  counter.m_position = XQVector3(1.0f, 2.0f, 3.0f);
  counter.m_count = -5;
  counter.m_speed = 0.25f;
  counter.m_flag = true;
  saveObject(counter.GetSaveItems(), &counter, "COUNTER_");

  Part part;
  part.m_value = 77;
  // Duplicated because the Part destructor frees the label.
  part.m_label = XQStrDup("part label");
  Holder holder;
  holder.m_letter = 'Q';
  holder.m_weights[2] = -1.0f;
  holder.m_mode = Mode::kFar;
  holder.m_transform.pos = XQVector3(3.0f, 4.0f, 5.0f);
  holder.m_attachedTo = world.attached;
  holder.m_looksAt = &world.puzzleGraphic;
  holder.m_wakeTime = 102.5f;
  holder.m_name = XQStrDup("holder name");
  holder.m_animation = world.walk;
  holder.m_part = &part;
  // Only the first two slots are saved, with handles 11 and 12; the third stays unused.
  holder.m_numEntries = 2;
  holder.m_entryStore[0].m_handle = 11;
  holder.m_entryStore[1].m_handle = 12;
  holder.m_extra = {9, 8, 7};
  saveObject(Holder::GetSaveItems(), &holder, "HOLDER__");

  // Both routers share this object and are saved under one identifier, one moving and one turning,
  // so the image holds two chunks that differ only in their contents and number.
  XQObject moved;
  XQSimpleRouter walking(&moved);
  walking.MoveToFacing(XQVector3(4.0f, 0.0f, 3.0f), 2.0f, 0.5f, 90.0f);
  saveObject(walking.GetSaveItems(), &walking, XQRouter::GetSaveId());
  XQSimpleRouter turning(&moved);
  turning.RotateTo(120.0f, true, 90.0f, 30.0f, XQ_ROUTE_AXIS_2);
  saveObject(turning.GetSaveItems(), &turning, XQRouter::GetSaveId());

  // The buffer is sized after the last AddChunk. WriteImage is given no length, so a chunk added
  // between the two calls would overrun it.
  std::vector<std::uint8_t> full(save.GetTotalSize());
  save.WriteImage(full.data());

  // A holder with every reference empty.
  XQSaveGame emptySave(20);
  Holder empty;
  // The animation stays set, while the part, name and object pointers are null, the entry count is
  // 0 and SaveExtra adds no chunk.
  empty.m_animation = world.walk;
  {
    XQSaveGameChunkWriter writer("HOLDER__", 0);
    Holder::GetSaveItems().WriteToChunk(&empty, XQSaveItemsWriteContext{&emptySave, &writer});
    emptySave.AddChunk(writer);
  }
  std::vector<std::uint8_t> nulls(emptySave.GetTotalSize());
  emptySave.WriteImage(nulls.data());

  std::vector<FuzzSeed> seeds;
  seeds.push_back({"every_kind", full});
  seeds.push_back({"empty_references", nulls});
  // The explicit length of 4 keeps the zero after "abc" in the string table; without it the string
  // would stop at three characters.
  seeds.push_back(
      {"builder", SaveImageBuilder()
                      .Add("PART____", SaveImageBuilder::U32(5), FuzzBytes(std::string("abc\0", 4)))
                      .Add("ENTRY___", SaveImageBuilder::U32(9), {}, 2, 3)
                      .Build()});
  return seeds;
}
