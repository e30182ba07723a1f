/*
 * Checks saved-field tables by writing small test objects into chunks, comparing the stored bytes,
 * and reading them back into fresh objects. SaveObject runs a table into a chunk writer and adds
 * that chunk to the save; an image built from the save then serves LoadObject and ChunkData. Owned
 * objects are written while their owner's record is still being built, so their chunks get lower
 * numbers than the owner's. Offsets and chunk numbers in the expectations follow from the order in
 * which the tables declare their items, so reordering a declaration changes them. Refused reads
 * are tested with hand-built images whose chunks are too short, missing or altered.
 */
#include "xq/util/XQSaveItemsT.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/FakeLogic.h"
#include "tests/support/RecordingSaveCodes.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4s.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQStringFunctions.h"

namespace {

std::string SaveItemsFatalText(const std::function<void()>& action) {
  return QyFatalTextOf(action, "(no fatal error)");
}

using Bytes = std::vector<std::uint8_t>;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Goes through the bit pattern, so expectations compare floats exactly and not within a tolerance.
Bytes FloatBytes(float f) {
  return SaveImageBuilder::U32(std::bit_cast<std::uint32_t>(f));
}

// ---------------------------------------------------------------------------
// Saved classes for the tests.

class Placed {
 public:
  virtual ~Placed() = default;
  // Static, so that Counter can name this table as its parent, and a test can compare against it,
  // without a Placed object.
  static XQSaveItems& GetPlacedItems() {
    using Items = XQSaveItemsT<Placed>;
    static Items items(nullptr, "Placed");
    // The table is a function-local static but this code runs on each call. Without the check, a
    // second call would append the field again and the record would grow from 12 to 24 bytes.
    if (!items.HasItems())
      items.AddSingleItem<Items::TypeObj<XQVector3>>(&Placed::m_position, "m_position", -1);
    return items;
  }
  virtual XQSaveItems& GetSaveItems() { return GetPlacedItems(); }

  XQVector3 m_position{0.0f, 0.0f, 0.0f};
};

// Its table hands the same untyped object pointer to the parent table, which casts it to Placed.
// That relies on the Placed part starting at the Counter's own address, as it does with this
// single inheritance.
class Counter : public Placed {
 public:
  XQSaveItems& GetSaveItems() override {
    using Items = XQSaveItemsT<Counter>;
    // The parent's items are written before the ones added here, so the position fills bytes 0 to
    // 11, then the count is at 12, the speed at 16 and the flag at 20.
    static Items items(&Placed::GetPlacedItems(), "Counter");
    if (!items.HasItems()) {
      items.AddSingleItem<Items::TypeT<int>>(&Counter::m_count, "m_count", -1);
      items.AddSingleItem<Items::TypeT<float>>(&Counter::m_speed, "m_speed", -1);
      items.AddSingleItem<Items::TypeBool>(&Counter::m_flag, "m_flag", -1);
    }
    return items;
  }

  int m_count = 0;
  float m_speed = 0.0f;
  bool m_flag = false;
};

// An owned object with a chunk of its own.
class Part {
 public:
  virtual ~Part() = default;
  // Eight characters, the length of a chunk identifier. It is static here and virtual in Entry;
  // the table calls it through an object pointer, so both forms work.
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
  // Heap text made by XQStrDup or by a load. Part has no destructor code for it, so a test that
  // fills it must free it.
  char* m_label = nullptr;
};

// An element of a heap array: identifier and table through its virtual operations.
class Entry {
 public:
  virtual ~Entry() = default;
  virtual const char* GetSaveId() { return "ENTRY___"; }
  virtual XQSaveItems& GetSaveItems() {
    using Items = XQSaveItemsT<Entry>;
    static Items items(nullptr, "Entry");
    if (!items.HasItems()) items.AddSingleItem<Items::TypeT<int>>(&Entry::m_handle, "m_handle", -1);
    return items;
  }
  int m_handle = 0;
};

// The fixed 32-bit underlying type is what TypeEnum demands. The value 1000 does not fit in one
// byte, so a round trip through it would show a field stored too narrowly.
enum class Mode : std::int32_t { kOff = 0, kOn = 1, kFar = 1000 };

// Has a field or function for each of the seven item kinds. It is also the root of the
// owned-object tests: a Part and up to three Entry objects hang below it.
class Holder {
 public:
  // The loader fills existing elements and creates none, so the pointers must be set before a
  // read. They point into this very object, so a copied Holder would still refer to the entries of
  // its source.
  Holder() {
    for (int i = 0; i < 3; ++i) m_entryPointers[i] = &m_entryStore[i];
  }
  // Frees the name alone, so m_name must be heap text from XQStrDup or a load. The part belongs to
  // the test that set it.
  ~Holder() { XQFreeString(m_name); }
  static const char* GetSaveId() { return "HOLDER__"; }

  static XQSaveItems& GetSaveItems() {
    using Items = XQSaveItemsT<Holder>;
    static Items items(nullptr, "Holder");
    if (!items.HasItems()) {
      // Offsets that the tests use follow from this order: letter 0, weights 1, mode 13, transform
      // 17, logic object 81, graphic object 85, wake time 89, name 93, part 97, entry list 101,
      // extra chunk 105.
      items.AddSingleItem<Items::TypeT<char>>(&Holder::m_letter, "m_letter", -1);
      items.AddArrayItem<Items::TypeT<float>>(&Holder::m_weights, "m_weights", -1);
      items.AddSingleItem<Items::TypeEnum<Mode>>(&Holder::m_mode, "m_mode", -1);
      items.AddVirtItem<Items::TypeT<XQMatrix4>>(&Holder::GetTransform, &Holder::SetTransform,
                                                 "Transform(Virt)", -1);
      items.AddSingleItem<Items::TypeLobPtr<XQLogicForChaptersForSetsObject>>(&Holder::m_attachedTo,
                                                                              "m_attachedTo", -1);
      items.AddSingleItem<Items::TypeGraphicsObjPtr<XQObject>>(&Holder::m_looksAt, "m_looksAt", -1);
      items.AddSingleItem<Items::TypeAbsTime32>(&Holder::m_wakeTime, "m_wakeTime", -1);
      items.AddSingleItem<Items::TypeHeapStrPtr>(&Holder::m_name, "m_name", -1);
      items.AddPtrItem(&Holder::m_part, "m_part", -1);
      // Must stay behind m_part, because the callback looks at the loaded part. It stores nothing,
      // so the entry list keeps offset 101.
      items.AddLoadCallbackItem(&Holder::AfterPart, "HolderAfterPart(LoadCallback)", -1);
      items.AddHeapObjPtrArrItem(&Holder::m_entries, &Holder::m_numEntries, "m_entries(HeapArray)", -1);
      items.AddHackItem(&Holder::SaveExtra, &Holder::LoadExtra, "Extra(Hack)", -1);
    }
    return items;
  }

  const XQMatrix4& GetTransform() { return m_transform; }
  // Counts its calls so that a test can tell that loading went through the setter, once, and did
  // not write the field directly.
  void SetTransform(const XQMatrix4& m) {
    m_transform = m;
    ++m_transformsSet;
  }

  // Receives the holder's own context, so the depth noted is that of the holder's read and not the
  // part's, which is one more. Returning false makes the item give no position, and the whole load
  // fails.
  bool AfterPart(const XQSaveItemsReadContext& context) {
    m_callbackDepth = static_cast<int>(context.m_depth);
    m_partValueAtCallback = m_part ? m_part->m_value : 0;
    return m_callbackResult;
  }

  // Returns 0 for no extra bytes, which the item stores as "no chunk". Otherwise the bytes go into
  // a chunk of their own, added before the holder's chunk.
  std::uint32_t SaveExtra(const XQSaveItemsWriteContext& context) {
    if (m_extra.empty()) return 0;
    XQSaveGameChunkWriter writer("EXTRA___", 0);
    writer.GetDataBuffer().Assign(m_extra.data(), static_cast<std::uint32_t>(m_extra.size()));
    return context.m_saveGame->AddChunk(writer);
  }
  // Takes the bytes over before reporting its result, so m_extra changes even when m_extraResult
  // makes the load fail.
  bool LoadExtra(const XQSaveItemsReadContext&, const XQSaveGameChunkHeader& chunk) {
    m_extra.assign(chunk.GetData(), chunk.GetData() + chunk.GetDataSize());
    return m_extraResult;
  }

  char m_letter = 0;
  float m_weights[3] = {};
  Mode m_mode = Mode::kOff;
  XQMatrix4 m_transform;
  int m_transformsSet = 0;
  XQLogicForChaptersForSetsObject* m_attachedTo = nullptr;
  XQObject* m_looksAt = nullptr;
  float m_wakeTime = 0.0f;
  char* m_name = nullptr;
  Part* m_part = nullptr;
  Entry m_entryStore[3];
  Entry* m_entryPointers[3] = {};
  Entry** m_entries = m_entryPointers;
  // Not stored in the record: a test sets it before loading, and it must equal the saved count. At
  // most 3, the size of m_entryPointers.
  unsigned int m_numEntries = 0;
  Bytes m_extra;

  bool m_callbackResult = true;
  // Stays -1 until the callback runs, so a depth of 0 proves that it did.
  int m_callbackDepth = -1;
  unsigned int m_partValueAtCallback = 0;
  bool m_extraResult = true;
};

// Sums to 109 in declaration order. The 0 is the load callback, and each reference takes 4 bytes
// whatever it refers to.
constexpr std::uint32_t kHolderBytes = 1 + 12 + 4 + 64 + 4 + 4 + 4 + 4 + 4 + 0 + 4 + 4;

// Writes an object into its own chunk of a save; returns the chunk's number.
template <class T>
std::uint32_t SaveObject(XQSaveGame& save, XQSaveItems& items, T& object, const char* ident) {
  // The chunk is added after the table has run, and running the table may add chunks for owned
  // objects. The returned number is therefore the highest in the save at that point.
  XQSaveGameChunkWriter writer(ident, 0);
  items.WriteToChunk(&object, XQSaveItemsWriteContext{&save, &writer});
  return save.AddChunk(writer);
}

template <class T>
int LoadObject(const XQSaveGameImage& image, XQSaveItems& items, T& object, std::uint32_t number) {
  // Depth 0 marks a top-level read. A number without a chunk is passed on as a null chunk.
  return items.ReadFromChunk(&object, XQSaveItemsReadContext{&image, image.FindChunkByNumber(number), 0});
}

// The number must belong to a chunk in the image, since the result of the search is used
// unchecked.
Bytes ChunkData(const XQSaveGameImage& image, std::uint32_t number) {
  const XQSaveGameChunkHeader* chunk = image.FindChunkByNumber(number);
  return Bytes(chunk->GetData(), chunk->GetData() + chunk->GetDataSize());
}

// ---------------------------------------------------------------------------

TEST(XQSaveItemsTest, RecordIsTheParentsFieldsFirstThenTheClasssOwn) {
  Counter counter;
  counter.m_position = XQVector3(1.0f, 2.0f, 3.0f);
  counter.m_count = -5;
  counter.m_speed = 0.25f;
  counter.m_flag = true;
  EXPECT_EQ(counter.GetSaveItems().TotalBytes(), 24u);
  EXPECT_TRUE(counter.GetSaveItems().HasItems());
  EXPECT_EQ(counter.GetSaveItems().GetParent(), &Placed::GetPlacedItems());

  XQSaveGame save(20);
  const std::uint32_t number = SaveObject(save, counter.GetSaveItems(), counter, "COUNTER_");
  const XQSaveGameImage image(save);
  // The count -5 is stored as its 32-bit pattern 0xFFFFFFFB, and the flag takes four bytes
  // although a bool is smaller in memory.
  EXPECT_EQ(ChunkData(image, number), Concat({FloatBytes(1.0f), FloatBytes(2.0f), FloatBytes(3.0f),
                                              SaveImageBuilder::U32(static_cast<std::uint32_t>(-5)),
                                              FloatBytes(0.25f), SaveImageBuilder::U32(1)}));

  Counter loaded;
  EXPECT_EQ(LoadObject(image, loaded.GetSaveItems(), loaded, number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_position, counter.m_position);
  EXPECT_EQ(loaded.m_count, -5);
  EXPECT_EQ(loaded.m_speed, 0.25f);
  EXPECT_TRUE(loaded.m_flag);
}

// The record needs 24 bytes; chunks of 20 and 28 bytes lie on both sides of that. They are filled
// with 0x11, so any field applied before the refusal would differ from its old value.
TEST(XQSaveItemsTest, ChunkOfAnotherSizeIsRefusedAndChangesNothing) {
  // An image without chunks, needed just for the last check, where the context carries no chunk at
  // all. That case has its own result code.
  const XQSaveGameImage image(nullptr, 0);
  const Bytes bytes =
      SaveImageBuilder().Add("COUNTER_", Bytes(20, 0x11)).Add("COUNTER_", Bytes(28, 0x11)).Build();
  const XQSaveGameImage shortImage(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  Counter counter;
  counter.m_count = 9;
  EXPECT_EQ(LoadObject(shortImage, counter.GetSaveItems(), counter, 1), XQSaveItems::kLoadSizeMismatch);
  EXPECT_EQ(LoadObject(shortImage, counter.GetSaveItems(), counter, 2), XQSaveItems::kLoadSizeMismatch);
  EXPECT_EQ(counter.m_count, 9);
  EXPECT_EQ(counter.m_position, XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(counter.GetSaveItems().ReadFromChunk(&counter, XQSaveItemsReadContext{&image, nullptr, 0}),
            XQSaveItems::kLoadNoChunk);
}

TEST(XQSaveItemsTest, ReadingStopsAtTheEndOfTheChunkData) {
  // The table read directly, from a position that leaves too few bytes.
  const Bytes bytes = SaveImageBuilder().Add("COUNTER_", Bytes(24, 0)).Build();
  const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  Counter counter;
  const XQSaveItemsReadContext context{&image, image.FindChunkByNumber(1), 0};
  EXPECT_EQ(counter.GetSaveItems().ReadItems(&counter, context, 0), 24u);
  // From 4 the position ends at 16, the count at 20 and the speed at 24. The flag then needs 4
  // bytes with 0 left, so the read fails at the last item.
  EXPECT_EQ(counter.GetSaveItems().ReadItems(&counter, context, 4), std::nullopt);
  // The start is compared with the end before the remaining bytes are computed. Otherwise 24 -
  // 1000 would wrap to a huge unsigned number and the item would seem to fit.
  EXPECT_EQ(counter.GetSaveItems().ReadItems(&counter, context, 1000), std::nullopt);
}

TEST(XQSaveItemsTest, MathsTypesStoreTheirFloatsInMemberOrder) {
  EXPECT_EQ(XQVector3::GetSaveItems().TotalBytes(), 12u);
  EXPECT_EQ(XQEuler::GetSaveItems().TotalBytes(), 12u);
  EXPECT_EQ(XQMatrix4s::GetSaveItems().TotalBytes(), 64u);

  XQMatrix4s matrix;
  float next = 1.0f;
  // Gives the rows 1 to 3, 5 to 7, 9 to 11 and 13 to 15. The numbers left out are for the fourth
  // member of each row, so the stored matrix must read 1 to 16 without a gap.
  for (XQVector3* row : {&matrix.right, &matrix.up, &matrix.at, &matrix.pos}) {
    *row = XQVector3(next, next + 1, next + 2);
    next += 4;
  }
  matrix.rightw = 4;
  matrix.upw = 8;
  matrix.atw = 12;
  matrix.posw = 16;
  XQEuler euler(0.5f, -0.25f, 2.0f);

  XQSaveGame save(20);
  const std::uint32_t m = SaveObject(save, XQMatrix4s::GetSaveItems(), matrix, "MATRIX__");
  const std::uint32_t e = SaveObject(save, XQEuler::GetSaveItems(), euler, "EULER___");
  const XQSaveGameImage image(save);
  Bytes expected;
  for (int i = 1; i <= 16; ++i) expected = Concat({expected, FloatBytes(static_cast<float>(i))});
  EXPECT_EQ(ChunkData(image, m), expected);
  EXPECT_EQ(ChunkData(image, e), Concat({FloatBytes(0.5f), FloatBytes(-0.25f), FloatBytes(2.0f)}));

  XQMatrix4s loadedMatrix;
  XQEuler loadedEuler;
  EXPECT_EQ(LoadObject(image, XQMatrix4s::GetSaveItems(), loadedMatrix, m), 0);
  EXPECT_EQ(LoadObject(image, XQEuler::GetSaveItems(), loadedEuler, e), 0);
  // Bit for bit: the matrix is sixteen floats and nothing else.
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
  EXPECT_EQ(std::memcmp(&loadedMatrix, &matrix, sizeof matrix), 0);
  EXPECT_EQ(loadedEuler.m_tilt, -0.25f);
}

// Gives each test its own fake logic and an empty save, so chunk numbers start at 1 again. The
// save-code provider is held by reference because a process can register one just once, so the
// tests share it.
class XQSaveItemsHolderTest : public ::testing::Test {
 protected:
  XQSaveItemsHolderTest() : m_codes(RegisteredTestSaveCodes()) {}

  // Saves the holder; returns its chunk number.
  std::uint32_t Save(Holder& holder) {
    return SaveObject(m_save, Holder::GetSaveItems(), holder, "HOLDER__");
  }

  FakeLogic m_logic{1};
  RecordingSaveCodes& m_codes;
  XQSaveGame m_save{20};
};

TEST_F(XQSaveItemsHolderTest, EveryItemKindRoundTrips) {
  XQObject ownGraphic;
  XQObject puzzleGraphic;
  FakeLogicCore& core = m_logic.Core();
  core.AddProcess();                                                  // id 0, compulsory
  core.AddProcess();                                                  // id 1
  FakeLogicObject& attached = core.AddProcess(0x10004, &ownGraphic);  // id 2
  // A provider code is shifted up by two bits and tagged with 2, so 7 is stored as 7 x 4 + 2 = 30.
  m_codes.SetCode(&puzzleGraphic, 7);

  Part part;
  part.m_value = 77;
  part.m_label = XQStrDup("part label");
  Holder holder;
  holder.m_letter = 'Q';
  holder.m_weights[0] = 0.5f;
  holder.m_weights[2] = -1.0f;
  holder.m_mode = Mode::kFar;
  holder.m_transform.pos = XQVector3(3.0f, 4.0f, 5.0f);
  holder.m_attachedTo = &attached;
  holder.m_looksAt = &puzzleGraphic;
  g_logicClock = 100.0f;
  // The clock stands at 100, so the stored value is 102.5 - 100 = 2.5. The load below happens at
  // clock 500 and must give 500 + 2.5 = 502.5.
  holder.m_wakeTime = 102.5f;
  holder.m_name = XQStrDup("holder name");
  holder.m_part = &part;
  holder.m_numEntries = 2;
  holder.m_entryStore[0].m_handle = 11;
  holder.m_entryStore[1].m_handle = 12;
  holder.m_extra = {9, 8, 7};
  EXPECT_EQ(Holder::GetSaveItems().TotalBytes(), kHolderBytes);

  const std::uint32_t number = Save(holder);
  // The owned part, the entries, the list, the extra chunk, then the holder.
  EXPECT_EQ(number, 6u);
  const XQSaveGameImage image(m_save);
  EXPECT_EQ(std::string(image.FindChunkByNumber(1)->GetIdent(), 8), "PART____");
  EXPECT_EQ(std::string(image.FindChunkByNumber(2)->GetIdent(), 8), "ENTRY___");
  EXPECT_EQ(std::string(image.FindChunkByNumber(4)->GetIdent(), 8), "HPA_____");
  // The list holds the chunk numbers of the two entries and no count. On reading, its 8 bytes must
  // equal 4 times the count in the loaded object.
  EXPECT_EQ(ChunkData(image, 4), Concat({SaveImageBuilder::U32(2), SaveImageBuilder::U32(3)}));
  const Bytes data = ChunkData(image, number);
  EXPECT_EQ(data[0], 'Q');
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 13), 1000u);  // the enumeration
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 81), 2u);     // the logic object's process id
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 85), 30u);    // provider code 7 x 4 + 2
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 89), std::bit_cast<std::uint32_t>(2.5f));  // relative time
  EXPECT_STREQ(image.FindChunkByNumber(number)->GetString(SaveImageBuilder::GetU32(data, 93)), "holder name");
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 97), 1u);   // the part's chunk
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 101), 4u);  // the heap array's list
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 105), 5u);  // the extra chunk

  Part loadedPart;
  Holder loaded;
  // The part and the entry count are set up first because loading fills owned objects but does not
  // create them. With a null part the stored chunk number would be skipped without an error.
  loaded.m_part = &loadedPart;
  loaded.m_numEntries = 2;
  // An old text lets the load show that it replaces the name and does not just fill an empty
  // field.
  loaded.m_name = XQStrDup("replaced");
  g_logicClock = 500.0f;
  EXPECT_EQ(LoadObject(image, Holder::GetSaveItems(), loaded, number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_letter, 'Q');
  EXPECT_EQ(loaded.m_weights[2], -1.0f);
  EXPECT_EQ(loaded.m_mode, Mode::kFar);
  EXPECT_EQ(loaded.m_transform.pos, holder.m_transform.pos);
  EXPECT_EQ(loaded.m_transformsSet, 1);
  EXPECT_EQ(loaded.m_attachedTo, &attached);
  EXPECT_EQ(loaded.m_looksAt, &puzzleGraphic);
  EXPECT_EQ(loaded.m_wakeTime, 502.5f);
  EXPECT_STREQ(loaded.m_name, "holder name");
  EXPECT_EQ(loadedPart.m_value, 77u);
  EXPECT_STREQ(loadedPart.m_label, "part label");
  EXPECT_EQ(loaded.m_partValueAtCallback, 77u);  // the callback runs behind the part
  EXPECT_EQ(loaded.m_callbackDepth, 0);
  EXPECT_EQ(loaded.m_entryStore[0].m_handle, 11);
  EXPECT_EQ(loaded.m_entryStore[1].m_handle, 12);
  EXPECT_EQ(loaded.m_extra, (Bytes{9, 8, 7}));
  XQFreeString(part.m_label);
  XQFreeString(loadedPart.m_label);
}

TEST_F(XQSaveItemsHolderTest, NullReferencesAreStoredAsTheirEmptyForms) {
  Holder holder;
  const std::uint32_t number = Save(holder);
  // A null part and an empty extra write 0 and add no chunk, but a heap array adds its list even
  // for zero entries. So the list is chunk 1 and the holder chunk 2.
  EXPECT_EQ(number, 2u);  // only the empty heap-array list was added before it
  const XQSaveGameImage image(m_save);
  const Bytes data = ChunkData(image, number);
  // Null cannot be 0 here, because 0 is the id of the first process.
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 81), 0xFFFFFFFFu);  // no logic object
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 85), 0u);           // no graphic object
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 93), 0xFFFFFFFFu);  // no text
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 97), 0u);           // no owned part, no chunk
  EXPECT_EQ(SaveImageBuilder::GetU32(data, 105), 0u);          // nothing from the hack

  // A stored 0 leaves an owned part as it is, and loads no hack chunk.
  Part part;
  part.m_value = 5;
  Holder loaded;
  loaded.m_part = &part;
  loaded.m_name = XQStrDup("old");
  loaded.m_extra = {1};
  EXPECT_EQ(LoadObject(image, Holder::GetSaveItems(), loaded, number), XQSaveItems::kLoadOk);
  EXPECT_EQ(part.m_value, 5u);
  EXPECT_EQ(loaded.m_attachedTo, nullptr);
  // Unlike the owned part, a text stored as null does replace the old one.
  EXPECT_EQ(loaded.m_name, nullptr);
  EXPECT_EQ(loaded.m_extra, Bytes{1});
}

TEST_F(XQSaveItemsHolderTest, GraphicObjectsOfLogicObjectsAreCodedByTheirIds) {
  XQObject graphic;
  XQObject other;
  FakeLogicCore& core = m_logic.Core();
  core.AddProcess();
  core.AddProcess();
  core.AddProcess();
  FakeLogicObject& owner = core.AddProcess(0x10004, &graphic);  // id 3
  core.AddProcess(0x4, &other);                                 // not positioned
  // The graphic belongs to the logic object of process 3, giving 3 x 4 + 1 = 13, where tag 1
  // stands for a process id. The other graphic's owner is not positioned, so it gets 0 until the
  // provider has a code for it.
  EXPECT_EQ(XQEncodeSavePointer(&graphic), 13u);
  EXPECT_EQ(XQEncodeSavePointer(&other), 0u);
  EXPECT_EQ(XQEncodeSavePointer(nullptr), 0u);
  m_codes.SetCode(&other, 7);
  EXPECT_EQ(XQEncodeSavePointer(&other), 30u);

  EXPECT_EQ(XQDecodeSavePointer(0), nullptr);
  EXPECT_EQ(XQDecodeSavePointer(13), &graphic);
  EXPECT_EQ(XQDecodeSavePointer(30), &other);
  // Of the three decodes so far, just 30 reaches the provider: its tag is 2 and 30 / 4 gives code
  // 7.
  EXPECT_EQ(m_codes.m_codesAsked, std::vector<std::int32_t>{7});
  EXPECT_EQ(XQDecodeSavePointer(4 * 4 + 1), nullptr);   // id 4 has no position
  EXPECT_EQ(XQDecodeSavePointer(99 * 4 + 1), nullptr);  // no process 99
  EXPECT_EQ(XQDecodeSavePointer(5 * 4 + 2), nullptr);   // no object with code 5
  // 15 is 3 x 4 + 3, so its tag is 3, which is fatal here. The field type refuses that tag before
  // decoding, so a stored 15 fails the load with a result code instead.
  EXPECT_EQ(SaveItemsFatalText([] { XQDecodeSavePointer(15); }), "Assert failure: (false)");
  EXPECT_EQ(core.m_idsAsked, std::vector<std::uint32_t>({3, 4}));  // out-of-range ids are never asked for
  (void)owner;
}

TEST_F(XQSaveItemsHolderTest, LogicObjectsAreStoredByProcessId) {
  FakeLogicCore& core = m_logic.Core();
  for (int i = 0; i < 5; ++i) core.AddProcess();
  FakeLogicObject& five = core.AddProcess();
  Holder holder;
  holder.m_attachedTo = &five;
  const std::uint32_t number = Save(holder);
  const XQSaveGameImage image(m_save);
  EXPECT_EQ(SaveImageBuilder::GetU32(ChunkData(image, number), 81), 5u);
  Holder loaded;
  EXPECT_EQ(LoadObject(image, Holder::GetSaveItems(), loaded, number), 0);
  EXPECT_EQ(loaded.m_attachedTo, &five);
}

TEST_F(XQSaveItemsHolderTest, ProviderCanBeRegisteredOnlyOnce) {
  // The fixture's constructor has already obtained the registered provider, so even setting the
  // same one again must hit the assert.
  EXPECT_EQ(SaveItemsFatalText([this] { XQSetSaveCodes(&m_codes); }), "Assert failure: (!g_pSaveCodes)");
}

// A holder's record with one 4-byte field replaced, in an image with the
// chunks `extra` before it.
struct Tampering {
  const char* what;
  std::uint32_t offset;
  std::uint32_t value;
};

TEST_F(XQSaveItemsHolderTest, MalformedReferencesFailTheReadWithResult2) {
  FakeLogicCore& core = m_logic.Core();
  core.AddProcess();
  core.AddPlainProcess();  // id 1: not a sets-level object
  core.AddEmptyProcess();  // id 2: no logic object
  Holder holder;
  const std::uint32_t number = Save(holder);
  const XQSaveGameImage image(m_save);
  const Bytes record = ChunkData(image, number);
  // Processes 0 to 2 exist, so id 3 is just past the end. The rebuilt image has two chunks, so
  // number 9 is missing. Number 0 is an error for the list, although for the part and the extra
  // chunk it means "none".
  const Tampering cases[] = {
      {"logic object id beyond the processes", 81, 3}, {"logic object of another kind", 81, 1},
      {"graphic object code with tag 3", 85, 15},      {"text offset outside the string table", 93, 0},
      {"owned part's chunk missing", 97, 9},           {"heap-array list missing", 101, 9},
      {"heap-array list of number 0", 101, 0},         {"hack chunk missing", 105, 9},
  };
  for (const Tampering& c : cases) {
    Bytes data = record;
    SaveImageBuilder::PutU32(data, c.offset, c.value);
    // The empty list is chunk 1 and the holder chunk 2, the same numbers as in the save. The
    // untouched list reference therefore stays valid, and the altered field is the one thing that
    // can fail.
    const Bytes bytes = SaveImageBuilder().Add("HPA_____", {}).Add("HOLDER__", data).Build();
    const XQSaveGameImage tampered(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Part part;
    Holder loaded;
    // Needed for the case of the missing part chunk: without a part, the item would step over the
    // number 9 and the read would go on.
    loaded.m_part = &part;
    // The saved letter is 0, so a letter of 0 after the failed load shows that the first item was
    // applied and not rolled back.
    loaded.m_letter = 'x';
    EXPECT_EQ(LoadObject(tampered, Holder::GetSaveItems(), loaded, 2), XQSaveItems::kLoadFailed) << c.what;
    // Partly loaded: the items before the failure are applied.
    EXPECT_EQ(loaded.m_letter, 0) << c.what;
  }
  EXPECT_EQ(core.m_idsAsked, std::vector<std::uint32_t>({1}));
}

TEST_F(XQSaveItemsHolderTest, OwnedChunksMustMatchWhatTheObjectHolds) {
  Part part;
  Holder holder;
  holder.m_part = &part;
  holder.m_numEntries = 2;
  const std::uint32_t number = Save(holder);
  const XQSaveGameImage image(m_save);

  Holder fewerEntries;
  Part loadedPart;
  fewerEntries.m_part = &loadedPart;
  // The saved list has 8 bytes for two entries, while a count of 1 calls for 4, so the list is
  // refused before an entry is read.
  fewerEntries.m_numEntries = 1;
  EXPECT_EQ(LoadObject(image, Holder::GetSaveItems(), fewerEntries, number), XQSaveItems::kLoadFailed);

  Holder refusing;
  refusing.m_part = &loadedPart;
  refusing.m_numEntries = 2;
  refusing.m_callbackResult = false;
  EXPECT_EQ(LoadObject(image, Holder::GetSaveItems(), refusing, number), XQSaveItems::kLoadFailed);

  // The part's chunk cut short.
  Bytes partChunk = ChunkData(image, 1);
  // Leaves 7 of the part's 8 bytes. The nested read refuses the size, and that failure passes up
  // to the holder's result.
  partChunk.pop_back();
  SaveImageBuilder builder;
  builder.Add("PART____", partChunk);
  // Chunks refer to each other by number, so the rest must be added again in the same order:
  // entries 2 and 3, list 4, then the holder as 5.
  for (std::uint32_t n = 2; n < number; ++n) {
    const XQSaveGameChunkHeader* chunk = image.FindChunkByNumber(n);
    builder.Add(std::string(chunk->GetIdent(), 8), ChunkData(image, n));
  }
  builder.Add("HOLDER__", ChunkData(image, number));
  const Bytes bytes = builder.Build();
  const XQSaveGameImage cut(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  Holder loaded;
  loaded.m_part = &loadedPart;
  loaded.m_numEntries = 2;
  EXPECT_EQ(LoadObject(cut, Holder::GetSaveItems(), loaded, number), XQSaveItems::kLoadFailed);
}

TEST_F(XQSaveItemsHolderTest, HackLoadThatFailsFailsTheRead) {
  Holder holder;
  holder.m_extra = {1, 2};
  const std::uint32_t number = Save(holder);
  const XQSaveGameImage image(m_save);
  Holder loaded;
  loaded.m_extraResult = false;
  EXPECT_EQ(LoadObject(image, Holder::GetSaveItems(), loaded, number), XQSaveItems::kLoadFailed);
}

// A value type that writes more bytes than it declares.
struct OverlongInt {
  using Value = int;
  static std::uint32_t Size() { return 4; }
  // Puts 5 bytes in the stream while Size() promises 4.
  static void Write(Value& value, const XQSaveItemsWriteContext&, XQStreamGrowableMemory& stream) {
    XQSaveItems::WriteU32(stream, static_cast<std::uint32_t>(value));
    XQSaveItems::WriteU8(stream, 0);
  }
  // Not used by the test, but the item class has a virtual Read that calls it, so the type must
  // provide one to compile.
  static std::optional<std::uint32_t> Read(Value&, const XQSaveItemsReadContext&, std::uint32_t position) {
    return position + 4;
  }
};

struct Overlong {
  static XQSaveItems& GetSaveItems() {
    using Items = XQSaveItemsT<Overlong>;
    static Items items(nullptr, "Overlong");
    if (!items.HasItems()) items.AddSingleItem<OverlongInt>(&Overlong::m_value, "m_value", -1);
    return items;
  }
  int m_value = 0;
};

TEST(XQSaveItemsWriteTest, WrittenBytesMustMatchTheTotal) {
  Overlong overlong;
  XQSaveGame save(20);
  // The table finds 5 bytes written against a total of 4. The expected text repeats the asserted
  // expression letter for letter, so changing the spacing or the variable names in WriteItems
  // breaks this test.
  EXPECT_EQ(SaveItemsFatalText([&] { SaveObject(save, Overlong::GetSaveItems(), overlong, "OVERLONG"); }),
            "Assert failure: (numWritten-initialBytesWritten==totalBytes)");
}

}  // namespace
