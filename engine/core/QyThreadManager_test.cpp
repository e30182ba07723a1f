#include "engine/core/QyThreadManager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyThreadBase.h"
#include "tests/support/FakeServiceThread.h"
#include "tests/support/TestPlatform.h"

namespace {

// A job object that logs the arguments it is run with and can move a clock.
class JobNode : public QyNodeBase {
 public:
  explicit JobNode(std::vector<std::uint32_t>* log, platform::ManualClock* clock = nullptr)
      : m_pLog(log), m_pClock(clock) {}
  void ProcessJob(std::uint32_t argument) override {
    m_pLog->push_back(argument);
    if (m_pClock) m_pClock->Advance(250000000);  // 0.25 s
  }

 private:
  std::vector<std::uint32_t>* m_pLog;
  platform::ManualClock* m_pClock;
};

class QyThreadManagerTest : public ::testing::Test {
 protected:
  QyThreadManagerTest() {
    QyManagerBase::RegisterClass();
    QyThreadManager::RegisterClass();
  }
  ~QyThreadManagerTest() override { QyClassRegistry::Destroy(); }

  QyThreadManager& Threads() { return QyThreadManager::Get(); }
  QyThreadWorkerProcessor& Processor() { return *Threads().GetProcessor(0); }
};

TEST_F(QyThreadManagerTest, RegistrationMakesTheManagerAndInitStartsNoThread) {
  QyThreadManager* threads = QyThreadManager::Find();
  ASSERT_NE(threads, nullptr);
  EXPECT_EQ(QyApp::GetFirstManager(), threads);
  EXPECT_EQ(threads->GetPriority(), 0xFFFFFF);
  EXPECT_EQ(threads->GetClassId().m_uiTag, QyMakeTag('Q', 'M', 'T', 'M'));
  EXPECT_EQ(QyThreadManager::StaticClassDesc()->GetManager(), threads);
  EXPECT_EQ(QyThreadManager::StaticClassDesc()->GetAttributes().GetChildren().GetCount(), 1u);
  ASSERT_EQ(threads->GetProcessorCount(), 1u);
  EXPECT_EQ(threads->GetSingleProcessorMode(), 0u);

  EXPECT_EQ(threads->Init(), 1);
  EXPECT_STREQ(threads->GetName(), "QyThreadManager");
  EXPECT_EQ(threads->GetSingleProcessorMode(), 1u);
  EXPECT_EQ(QyThreadWorkerProcessor::GetUseThreads(), 0u);
  // The processor runs inline: not running on a thread of its own.
  EXPECT_FALSE(Processor().HasThread());
  EXPECT_EQ(Processor().GetRunFlag(), 0u);
  EXPECT_EQ(Processor().GetStoppedFlag(), 1u);

  threads->Shutdown();
  EXPECT_EQ(threads->GetProcessor(0), nullptr);
  EXPECT_EQ(threads->GetName(), nullptr);
}

TEST_F(QyThreadManagerTest, JobsQueuedInAFrameRunAtTheFlushThatEndsTheNextFrame) {
  std::vector<std::uint32_t> ran;
  JobNode job(&ran);
  QyThreadWorkerProcessor& processor = Processor();

  processor.QueueJob(&job, 1);  // frame 1
  processor.QueueJob(&job, 2);
  processor.Flush();  // end of frame 1
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(processor.GetPending(), 2u);

  processor.QueueJob(&job, 3);  // frame 2
  processor.Flush();            // end of frame 2
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{1, 2}));

  processor.Flush();  // end of frame 3
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{1, 2, 3}));
  processor.Flush();
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(QyThreadManagerTest, ClearJobsDropsTheQueuedAndTheWaitingJobs) {
  std::vector<std::uint32_t> ran;
  JobNode job(&ran);
  QyThreadWorkerProcessor& processor = Processor();
  processor.QueueJob(&job, 1);
  processor.Flush();            // job 1 waits to run
  processor.QueueJob(&job, 2);  // job 2 queued in this frame
  processor.ClearJobs();
  EXPECT_EQ(processor.GetPending(), 0u);
  processor.Flush();
  processor.Flush();
  EXPECT_TRUE(ran.empty());

  processor.QueueJob(&job, 4);  // the processor keeps working afterwards
  processor.Flush();
  processor.Flush();
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{4}));
}

TEST_F(QyThreadManagerTest, AJobBeyondTheBufferIsRefusedWithADebugReport) {
  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  std::vector<std::uint32_t> ran;
  JobNode job(&ran);
  QyThreadWorkerProcessor& processor = Processor();
  for (std::uint32_t i = 0; i < QyThreadWorkerProcessor::MAX_JOBS; ++i)
    EXPECT_TRUE(processor.QueueJob(&job, i));
  EXPECT_FALSE(processor.QueueJob(&job, 999));
  EXPECT_NE(desktop.debugText().find("QyThreadWorkerProcessor::QueueJob: more than 128 jobs"),
            std::string::npos);
  processor.Flush();
  processor.Flush();
  ASSERT_EQ(ran.size(), 128u);
  EXPECT_EQ(ran.back(), 127u);
}

TEST_F(QyThreadManagerTest, JobTimeIsKeptPerFrameParity) {
  platform::ManualClock time;
  QyClockManager clock(&time);
  std::vector<std::uint32_t> ran;
  JobNode job(&ran, &time);
  QyThreadManager& threads = Threads();
  QyThreadWorkerProcessor& processor = Processor();
  ASSERT_EQ(QyThreadWorkerProcessor::GetParityA(), 0u);

  // Frame 1: nothing runs at its flush.
  threads.Update();
  processor.QueueJob(&job, 0);
  processor.Flush();
  EXPECT_EQ(QyThreadWorkerProcessor::GetParityA(), 1u);
  EXPECT_EQ(QyThreadWorkerProcessor::GetParityB(), 1u);

  // Frame 2: the slot of the current parity is zeroed at the start and gets
  // the time of the jobs run at the frame's flush.
  processor.SetJobTime(1, 9.0f);
  threads.Update();
  EXPECT_EQ(processor.GetJobTime(1), 0.0f);
  processor.QueueJob(&job, 0);
  processor.Flush();
  EXPECT_FLOAT_EQ(processor.GetJobTime(1), 0.25f);
  EXPECT_EQ(processor.GetJobTime(0), 0.0f);

  // Frame 3: the other slot.
  threads.Update();
  processor.Flush();
  EXPECT_FLOAT_EQ(processor.GetJobTime(0), 0.25f);
  EXPECT_FLOAT_EQ(processor.GetJobTime(1), 0.25f);
}

TEST_F(QyThreadManagerTest, ObjectThreadRunsUntilItsOwnerStopsIt) {
  FakeServiceThread service;
  ASSERT_EQ(Threads().StartObjectThread(&service, 5), 1);
  EXPECT_TRUE(service.HasThread());
  EXPECT_NE(service.GetThreadId(), 0u);
  EXPECT_EQ(Threads().StartObjectThread(&service, 5), 0);  // already running

  EXPECT_EQ(QyThreadWorkerProcessor::SetStateAndWait(service, 1), 1u);
  EXPECT_EQ(service.GetReportedState(), 1u);
  EXPECT_EQ(QyThreadWorkerProcessor::SetStateAndWait(service, 2), 2u);
  EXPECT_EQ(QyThreadWorkerProcessor::SetStateAndWait(service, 0), 0u);
  EXPECT_EQ(service.Answered(), (std::vector<std::uint32_t>{1, 2, 0}));
  EXPECT_TRUE(service.AnsweredOnlyFromOtherThreads(std::this_thread::get_id()));

  // The thread manager's shutdown leaves the object thread alone; its owner
  // stops it.
  Threads().Shutdown();
  EXPECT_TRUE(service.HasThread());
  EXPECT_EQ(service.GetStoppedFlag(), 0u);
  service.Stop();
  EXPECT_FALSE(service.HasThread());
  EXPECT_EQ(service.GetStoppedFlag(), 1u);
}

TEST_F(QyThreadManagerTest, DefaultBodyRunsItsOwnersJobOnce) {
  std::vector<std::uint32_t> ran;
  JobNode owner(&ran);
  QyThreadBase body;
  body.SetJob(&owner, 42);
  ASSERT_EQ(Threads().StartObjectThread(&body, 0), 1);
  body.Stop();
  EXPECT_EQ(ran, (std::vector<std::uint32_t>{42}));
}

// Notes each job it is given.
class JobRecorder : public QyNodeBase {
 public:
  void ProcessJob(std::uint32_t argument) override { arguments.push_back(argument); }
  std::vector<std::uint32_t> arguments;
};

TEST_F(QyThreadManagerTest, QueuedJobsRunAtOnceWithoutWorkerProcessors) {
  Threads().Init();
  JobRecorder recorder;
  Threads().QueueJob(&recorder, 7);
  Threads().QueueJob(nullptr, 8);  // nothing
  QyThreadManager::QueueJobOrRun(&recorder, 9);
  EXPECT_EQ(recorder.arguments, (std::vector<std::uint32_t>{7, 9}));
}

}  // namespace

namespace {

// The words one thread writes while another reads: the minimised word (the
// window procedure writes it, the loading thread reads it) and a thread's
// job times (the thread adds to them, its owner reads and resets them). A
// ThreadSanitizer build reports a plain word here as a data race.
TEST(QySharedWordsTest, TheMinimisedWordAndTheJobTimesAreSharedAcrossThreads) {
  QyThreadBase body;
  std::uint32_t seen = 0;
  std::thread worker([&] {
    for (int i = 0; i < 2000; ++i) {
      seen += QyApp::GetMinimised();
      body.SetJobTime(1, body.GetJobTime(1) + 1.0f);
    }
  });
  float read = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    QyApp::SetMinimised(static_cast<std::uint32_t>(i & 1));
    read += body.GetJobTime(1);
    body.SetJobTime(0, 0.0f);
  }
  worker.join();
  QyApp::SetMinimised(0);
  EXPECT_LE(seen, 2000u);
  EXPECT_EQ(body.GetJobTime(1), 2000.0f);
  EXPECT_GE(read, 0.0f);
}

}  // namespace
