// Engine core against plain baselines in the same run:
// - copying and dropping a reference handle to a node against copying and
//   dropping a std::shared_ptr to the same kind of object; first while the
//   process has a single thread (both change their counts without a bus lock),
//   then after a second thread has existed (both interlocked);
// - posting and dispatching 1,000, 10,000 and 100,000 messages with random
//   due times through the message manager against a std::priority_queue of
//   plain records (per message, the cost should grow no faster than log n);
// - finding a class by tag and instance size among 200 classes listed by the
//   managers against a linear search of a plain vector of tags;
// - reading a u32 and a float attribute from text against sscanf with the
//   same format.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <queue>
#include <random>
#include <thread>
#include <vector>

#include "bench/BenchCheck.h"
#include "engine/core/QyAttribute.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDataTypeTable.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QyNodeBase.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/TestPlatform.h"

namespace {

void CopyNodePtr(benchmark::State& state) {
  QyNodePtr held(new QyNodeBase);
  BenchCheck(QyNodePtr(held).Get() == held.Get(), "a handle copy holds another node");
  for (auto _ : state) {
    QyNodePtr copy(held);
    benchmark::DoNotOptimize(copy);
  }
}

void CopySharedPtr(benchmark::State& state) {
  std::shared_ptr<QyNodeBase> held = std::make_shared<QyNodeBase>();
  BenchCheck(std::shared_ptr<QyNodeBase>(held).get() == held.get(),
             "a shared pointer copy holds another node");
  for (auto _ : state) {
    std::shared_ptr<QyNodeBase> copy(held);
    benchmark::DoNotOptimize(copy);
  }
}

// From the first call on, the process has had a second thread.
void StartASecondThread() {
  static const bool started = [] {
    std::thread([] {}).join();
    return true;
  }();
  (void)started;
}

void BM_QyNodePtrCopyRelease(benchmark::State& state) {
  CopyNodePtr(state);
}
BENCHMARK(BM_QyNodePtrCopyRelease);

void BM_SharedPtrCopyRelease(benchmark::State& state) {
  CopySharedPtr(state);
}
BENCHMARK(BM_SharedPtrCopyRelease);

void BM_QyNodePtrCopyReleaseThreaded(benchmark::State& state) {
  StartASecondThread();
  CopyNodePtr(state);
}
BENCHMARK(BM_QyNodePtrCopyReleaseThreaded);

void BM_SharedPtrCopyReleaseThreaded(benchmark::State& state) {
  StartASecondThread();
  CopySharedPtr(state);
}
BENCHMARK(BM_SharedPtrCopyReleaseThreaded);

// --- Messages ------------------------------------------------------------------

// Due times below 100 s, the same for every run.
std::vector<float> DueOffsets(int count) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<float> offset(1.0f, 100.0f);
  std::vector<float> offsets(static_cast<std::size_t>(count));
  for (float& o : offsets) o = offset(random);
  return offsets;
}

class CountingNode : public QyNodeBase {
 public:
  void HandleMessage(const QyMessage& message) override { m_uiSum += message.GetParameter(); }
  std::uint32_t m_uiSum = 0;
};

// Message i carries the parameter i + 1: one run's parameters add up to this (wrapping in 32 bits,
// as the sums do).
std::uint32_t MessageSum(int count) {
  const auto n = static_cast<std::uint64_t>(count);
  return static_cast<std::uint32_t>(n * (n + 1) / 2);
}

void BM_QyMessageManagerPostDispatch(benchmark::State& state) {
  platform::ManualClock time;
  QyClockManager clock(&time);
  QyMessageManager::RegisterClass();
  QyMessageManager& messages = QyMessageManager::Get();
  messages.Init();
  QyNodePtr node(new CountingNode);
  auto* counter = static_cast<CountingNode*>(node.Get());
  const int messageCount = static_cast<int>(state.range(0));
  const std::vector<float> offsets = DueOffsets(messageCount);
  auto postAndDispatch = [&] {
    clock.SetWholeSeconds(0);
    for (int i = 0; i < messageCount; ++i) {
      QyMessage* message = messages.NewMessage();
      message->SetTarget(node.Get());
      message->SetDueOffset(offsets[i]);
      message->SetParameter(static_cast<std::uint32_t>(i + 1));
      messages.PostMessage(message);
    }
    clock.SetWholeSeconds(1000);
    messages.DispatchDue();
  };
  postAndDispatch();
  BenchCheckEqual(counter->m_uiSum, MessageSum(messageCount), "sum of the dispatched messages");
  for (auto _ : state) postAndDispatch();
  benchmark::DoNotOptimize(counter->m_uiSum);
  state.SetItemsProcessed(state.iterations() * messageCount);
  node.Release();
  QyClassRegistry::Destroy();
}
BENCHMARK(BM_QyMessageManagerPostDispatch)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_PriorityQueuePostPop(benchmark::State& state) {
  struct Record {
    float due;
    std::uint32_t order;
    std::uint32_t parameter;
    bool operator<(const Record& other) const {
      return due != other.due ? due > other.due : order > other.order;  // earliest on top
    }
  };
  const int messageCount = static_cast<int>(state.range(0));
  const std::vector<float> offsets = DueOffsets(messageCount);
  std::uint32_t sum = 0;
  auto postAndPop = [&] {
    std::priority_queue<Record> queue;
    for (int i = 0; i < messageCount; ++i) {
      queue.push(Record{offsets[i], static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1)});
    }
    while (!queue.empty()) {
      sum += queue.top().parameter;
      queue.pop();
    }
  };
  postAndPop();
  BenchCheckEqual(sum, MessageSum(messageCount), "sum of the popped records");
  for (auto _ : state) postAndPop();
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * messageCount);
}
BENCHMARK(BM_PriorityQueuePostPop)->Arg(1000)->Arg(10000)->Arg(100000);

// --- Class lookup -----------------------------------------------------------------

constexpr std::uint32_t kClasses = 200;

std::uint32_t ClassTag(std::uint32_t i) {
  return QyMakeTag('B', static_cast<char>('A' + i / 26 % 26), static_cast<char>('A' + i % 26), 'x');
}

void BM_QyClassRegistryFindVTable(benchmark::State& state) {
  // Ten managers with twenty classes each; the lookups cycle over all tags.
  std::vector<std::unique_ptr<QyClassDesc>> classes;
  std::vector<std::unique_ptr<QyManagerBase>> managers;
  for (std::uint32_t i = 0; i < kClasses; ++i) {
    if (i % 20 == 0) managers.push_back(std::make_unique<QyManagerBase>());
    classes.push_back(std::make_unique<QyClassDesc>());
    classes.back()->RegisterByIdentity("Class", nullptr, QyClassId{ClassTag(i)}, 100 + i, 80);
    managers.back()->GetClasses().Add(classes.back().get());
  }
  for (std::uint32_t c = 0; c < kClasses; ++c) {
    QyClassDesc* found = nullptr;
    BenchCheckEqual(QyClassRegistry::FindVTable(&found, ClassTag(c), 100 + c), 1,
                    "class found by tag and size");
    BenchCheck(found == classes[c].get(), "the registry found another class");
  }
  std::uint32_t i = 0;
  for (auto _ : state) {
    QyClassDesc* found = nullptr;
    benchmark::DoNotOptimize(QyClassRegistry::FindVTable(&found, ClassTag(i), 100 + i));
    benchmark::DoNotOptimize(found);
    i = (i + 1) % kClasses;
  }
  QyClassRegistry::Destroy();
}
BENCHMARK(BM_QyClassRegistryFindVTable);

void BM_VectorFindTag(benchmark::State& state) {
  struct Entry {
    std::uint32_t tag;
    std::uint32_t size;
  };
  std::vector<Entry> entries;
  for (std::uint32_t i = 0; i < kClasses; ++i) entries.push_back(Entry{ClassTag(i), 100 + i});
  auto find = [&entries](std::uint32_t i) {
    const std::uint32_t tag = ClassTag(i);
    for (const Entry& entry : entries) {
      if (entry.tag == tag) return entry.size == 100 + i ? &entry : nullptr;
    }
    return static_cast<const Entry*>(nullptr);
  };
  for (std::uint32_t c = 0; c < kClasses; ++c)
    BenchCheck(find(c) == &entries[c], "the search found another entry");
  std::uint32_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(find(i));
    i = (i + 1) % kClasses;
  }
}
BENCHMARK(BM_VectorFindTag);

// --- Attribute texts ------------------------------------------------------------------

void ReadThroughTable(benchmark::State& state, std::uint32_t type, const char* text, void* value) {
  QyAttribute attribute;
  attribute.SetType(type);
  attribute.SetElementCount(1);
  QyAttribute entry;
  entry.SetText(text);
  const QyDataTypeBase* dataType = QyDataTypeTable::Get().Find(type);
  BenchCheck(dataType != nullptr, "no data type");
  for (auto _ : state) {
    dataType->FromText(attribute, entry, value);
    benchmark::ClobberMemory();
  }
}

constexpr unsigned kHexValue = 0x0040ab12;
constexpr float kFloatValue = 1.25f;

// Both readers give the same values before either is timed.
void CheckValuesRead() {
  static const bool checked = [] {
    QyAttribute attribute;
    attribute.SetElementCount(1);
    QyAttribute entry;
    std::uint32_t hex = 0;
    attribute.SetType(0x4);
    entry.SetText("0040ab12 ");
    QyDataTypeTable::Get().Find(0x4)->FromText(attribute, entry, &hex);
    unsigned scannedHex = 0;
    std::sscanf("0040ab12 ", "%08x ", &scannedHex);
    BenchCheckEqual(hex, std::uint32_t{kHexValue}, "u32 read from text");
    BenchCheckEqual(scannedHex, kHexValue, "hex read by sscanf");
    float number = 0.0f;
    attribute.SetType(0x6);
    entry.SetText("1.250000 ");
    QyDataTypeTable::Get().Find(0x6)->FromText(attribute, entry, &number);
    float scannedNumber = 0.0f;
    std::sscanf("1.250000 ", "%f ", &scannedNumber);
    BenchCheckEqual(number, kFloatValue, "f32 read from text");
    BenchCheckEqual(scannedNumber, kFloatValue, "float read by sscanf");
    return true;
  }();
  benchmark::DoNotOptimize(checked);
}

void BM_QyDataTypeu32FromText(benchmark::State& state) {
  CheckValuesRead();
  std::uint32_t value = 0;
  ReadThroughTable(state, 0x4, "0040ab12 ", &value);
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_QyDataTypeu32FromText);

void BM_SscanfHex(benchmark::State& state) {
  CheckValuesRead();
  QyString text("0040ab12 ");
  unsigned value = 0;
  for (auto _ : state) {
    std::sscanf(text.GetText(), "%08x ", &value);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_SscanfHex);

void BM_QyDataTypef32FromText(benchmark::State& state) {
  CheckValuesRead();
  float value = 0.0f;
  ReadThroughTable(state, 0x6, "1.250000 ", &value);
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_QyDataTypef32FromText);

void BM_SscanfFloat(benchmark::State& state) {
  CheckValuesRead();
  QyString text("1.250000 ");
  float value = 0.0f;
  for (auto _ : state) {
    std::sscanf(text.GetText(), "%f ", &value);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_SscanfFloat);

}  // namespace

BENCHMARK_MAIN();
