/*
 * Checks the container registry and the storage scheme that the pools share. The fixture starts an
 * engine, takes the registered prototype of the static particles and has it make a separate pool,
 * on which growth, swap removal, the limit on live records and the update frame are tried. Records
 * are handed out directly from that pool, without an emitter, so a test that needs an owner, a
 * state or a live count sets them itself.
 */
#include "engine/particles/QyParticleContainerBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "engine/core/QyScenePause.h"
#include "engine/particles/QyParticleContainer2D.h"
#include "engine/particles/QyParticleContainer2DTracer.h"
#include "engine/particles/QyParticleContainerBasic.h"
#include "engine/particles/QyParticleContainerBasicSingleMat.h"
#include "engine/particles/QyParticleContainerDeathTrigger.h"
#include "engine/particles/QyParticleContainerLit.h"
#include "engine/particles/QyParticleContainerOrientated.h"
#include "engine/particles/QyParticleContainerRefraction.h"
#include "engine/particles/QyParticleContainerStatic.h"
#include "engine/particles/QyParticleContainerTracer.h"
#include "engine/particles/QySgParticleSystemNode.h"
#include "engine/particles/QySgStaticParticleNode.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QyParticleContainerTest : public ::testing::Test {
 protected:
  QyParticleContainerStatic& Pool() { return *pool; }

  ScopedThrowingFatalReporter reporter;
  HeadlessEngine engine;
  // Declared after the engine because members are initialised in order and the registry must be
  // filled before the prototype is looked up. Destruction runs the other way, so the pool goes
  // first.
  std::unique_ptr<QyParticleContainerStatic> pool{static_cast<QyParticleContainerStatic*>(
      (*QyParticleContainerBase::GetRegistry())[QyParticleContainerStatic::GetStaticIndex()]->Create(16))};
};

TEST_F(QyParticleContainerTest, TheRegistryHoldsTheTenContainersInBootstrapOrder) {
  const QyArray<QyParticleContainerBase*>& registry = *QyParticleContainerBase::GetRegistry();
  ASSERT_EQ(registry.GetCount(), 10u);
  // The position in this list is the index under which each system keeps its pool of that type, so
  // a change in the bootstrap order shows up here.
  const std::type_info* expected[] = {
      &typeid(QyParticleContainerDeathTrigger), &typeid(QyParticleContainerBasicSingleMat),
      &typeid(QyParticleContainer2DTracer),     &typeid(QyParticleContainerRefraction),
      &typeid(QyParticleContainer2D),           &typeid(QyParticleContainerOrientated),
      &typeid(QyParticleContainerTracer),       &typeid(QyParticleContainerLit),
      &typeid(QyParticleContainerBasic),        &typeid(QyParticleContainerStatic)};
  for (std::uint32_t i = 0; i < 10; ++i) {
    // Applied to a reference to a polymorphic class, typeid gives the class of the object itself,
    // not the base.
    const QyParticleContainerBase& container = *registry[i];
    EXPECT_EQ(typeid(container), *expected[i]) << i;
    EXPECT_EQ(registry[i]->GetContainerIndex(), i);
    // A pool made by a prototype is of its class and carries its index
    // without entering the registry.
    std::unique_ptr<QyParticleContainerBase> made(registry[i]->Create(16));
    const QyParticleContainerBase& madeContainer = *made;
    EXPECT_EQ(typeid(madeContainer), *expected[i]) << i;
    EXPECT_EQ(made->GetContainerIndex(), i);
  }
  // Still ten after ten calls of `Create`: only prototypes are entered.
  EXPECT_EQ(registry.GetCount(), 10u);
  EXPECT_EQ(QyParticleContainerStatic::GetStaticIndex(), 9u);
}

TEST_F(QyParticleContainerTest, StorageGrowsByItsStepAndKeepsTheLiveRecords) {
  EXPECT_EQ(Pool().GetCapacity(), 0u);  // nothing until the first record
  // Each growth adds the current step, then sets the step to half the new capacity plus one: 16
  // gives a step of 9 and so 25, then 13 gives 38, 20 gives 58, 30 gives 88 and 45 gives 133.
  const std::uint32_t capacities[] = {16, 25, 38, 58, 88, 133};
  std::uint32_t handed = 0;
  for (std::uint32_t capacity : capacities) {
    // The pool grows only when a record is asked for while it is full, so the capacity holds until
    // the last of its records is out.
    while (handed < capacity) {
      QySgStaticParticle* record = Pool().AllocateRecord();
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->GetIndex(), handed);
      // A mark to find the record again by value: growth copies the records into a new array and
      // frees the old one, so pointers taken earlier cannot be compared.
      record->m_vPosition.x = static_cast<float>(handed);
      ++handed;
      EXPECT_EQ(Pool().GetCapacity(), capacity) << "after " << handed << " records";
    }
  }
  for (std::uint32_t i = 0; i < handed; ++i) {
    EXPECT_EQ(Pool().GetLive(i)->m_vPosition.x, static_cast<float>(i));
    EXPECT_EQ(Pool().GetLive(i)->GetIndex(), i);
  }
  EXPECT_EQ(Pool().Clear(), 1);
  EXPECT_EQ(Pool().GetCount(), 0u);
  EXPECT_EQ(Pool().GetCapacity(), 0u);
  // The step had reached 67 (133 / 2 + 1); clearing puts it back to the default.
  EXPECT_EQ(Pool().GetGrowthStep(), 16u);
}

TEST_F(QyParticleContainerTest, KillSwapsTheLastLiveRecordIntoTheGapWithItsIndex) {
  QySgStaticParticle* records[5];
  // Five records fit the first capacity of 16, so these pointers stay valid throughout the test.
  for (QySgStaticParticle*& record : records) record = Pool().AllocateRecord();
  records[4]->SetState(QY_PARTICLE_ALIVE);
  records[4]->SetDrawFlag(true);
  // Entries 2 and 4 change places and the count drops to 4: the table now reads 0, 1, 4, 3, with
  // record 2 just behind the live part.
  Pool().Kill(2);
  EXPECT_EQ(Pool().GetCount(), 4u);
  EXPECT_EQ(Pool().GetLive(2), records[4]);
  EXPECT_EQ(records[4]->GetIndex(), 2u);
  // The other bits of the state word stay.
  EXPECT_EQ(records[4]->GetState(), QY_PARTICLE_ALIVE);
  EXPECT_TRUE(records[4]->GetDrawFlag());
  // The removed record is the next one handed out: storage is reused.
  EXPECT_EQ(Pool().AllocateRecord(), records[2]);
  EXPECT_EQ(records[2]->GetIndex(), 4u);
  Pool().Kill(99);  // beyond the count: nothing
  EXPECT_EQ(Pool().GetCount(), 5u);
  // The last live record leaves without moving anything.
  Pool().Kill(4);
  EXPECT_EQ(Pool().GetCount(), 4u);
  EXPECT_EQ(Pool().GetLive(2), records[4]);
  EXPECT_EQ(Pool().GetLive(3), records[3]);
  EXPECT_EQ(records[3]->GetIndex(), 3u);
  // The removed record kept its table entry just past the count, so it is handed out again with
  // the same index.
  EXPECT_EQ(Pool().AllocateRecord(), records[2]);
  EXPECT_EQ(records[2]->GetIndex(), 4u);
}

TEST_F(QyParticleContainerTest, TheRecordBeyondWhatTheIndexFieldAddressesIsRefused) {
  std::uint32_t index = 0;
  for (std::uint32_t i = 0; i < QyParticleContainerBase::MAX_LIVE_RECORDS; ++i) {
    ASSERT_TRUE(Pool().AllocateIndex(index));
    ASSERT_EQ(index, i);
  }
  // The limit is tested before any growth, and both ways of asking go through the same allocation,
  // so both refuse and the count stays.
  EXPECT_EQ(Pool().Allocate(), nullptr);
  EXPECT_FALSE(Pool().AllocateIndex(index));
  EXPECT_EQ(Pool().GetCount(), 65536u);
  EXPECT_EQ(Pool().GetLive(65535)->GetIndex(), 65535u);
}

TEST_F(QyParticleContainerTest, TheUpdateFrameRemovesFinishedRecordsAndLowersTheirOwnersCount) {
  QyNodePtr ownerHeld(new QySgStaticParticleNode);
  auto& owner = static_cast<QySgStaticParticleNode&>(*ownerHeld.Get());
  // Handing out records does not touch the owner's count, so it is set by hand to match the three
  // records below.
  owner.SetLiveCount(3);
  QyNodePtr systemHeld(new QySgParticleSystemNode);
  auto& system = static_cast<QySgParticleSystemNode&>(*systemHeld.Get());
  QySgStaticParticle* records[3];
  for (QySgStaticParticle*& record : records) {
    record = Pool().AllocateRecord();
    record->m_pOwner = &owner;
    // A record comes with only its index written, so its owner and state must be set before an
    // update reads them.
    record->SetState(QY_PARTICLE_REMOVE);
  }
  records[2]->SetState(QY_PARTICLE_ALIVE);
  records[2]->m_fLife = -1.0f;

  g_scenePaused = 1;
  Pool().UpdateAll(&system);
  EXPECT_EQ(Pool().GetCount(), 3u);  // paused: nothing changes
  // The flag is global: left set, it would also stop the updates that follow.
  g_scenePaused = 0;

  Pool().UpdateAll(&system);
  // Record 0 goes, record 2 takes its place and is not visited again in this
  // pass; record 1 goes.
  EXPECT_EQ(Pool().GetCount(), 1u);
  EXPECT_EQ(Pool().GetLive(0), records[2]);
  EXPECT_EQ(records[2]->GetIndex(), 0u);
  // One less for each of the two removed records, 3 - 2; the surviving record still counts.
  EXPECT_EQ(owner.GetLiveCount(), 1);
  Pool().UpdateAll(nullptr);  // no system: nothing
  EXPECT_EQ(Pool().GetCount(), 1u);
  // The fixture's pool outlives the owner and the system held here, and its last record points at
  // that owner, so the pool is emptied first.
  Pool().Free();
}

}  // namespace
