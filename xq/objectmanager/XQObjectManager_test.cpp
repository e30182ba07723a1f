/*
 * Checks the base object manager, mostly through objects and a renderer that write their calls as
 * text into one shared log, so that comparing a single list shows both what was called and in
 * which order. The first tests read the object array itself: its order by priority, the empty
 * slots that removal leaves, and the flush. The later ones watch drawing, updating, the ownership
 * of the light manager and the search by type.
 */
#include "xq/objectmanager/XQObjectManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/lights/XQLightManagerForSets.h"
#include "xq/objectmanager/XQObject.h"

namespace {

// Records what it is asked in one shared log.
class LoggingObject : public XQObject {
 public:
  // The log is held by reference and must outlive the object.
  LoggingObject(std::vector<std::string>& log, std::string name, int type, int priority, int mode)
      : m_log(log), m_name(std::move(name)) {
    m_type = type;
    m_renderingPriority = priority;
    m_renderingMode = static_cast<XQOBJECT_RENDERING_MODE>(mode);
  }
  void Update(float dt) override { m_log.push_back("update " + m_name + " " + std::to_string(dt)); }
  void Render(XQRenderer*) override { m_log.push_back("render " + m_name); }
  void PostRender(XQRenderer*) override { m_log.push_back("post " + m_name); }

 private:
  std::vector<std::string>& m_log;
  std::string m_name;
};

// Logs the render states it is sent.
class StateLoggingRenderer : public XQRendererQy {
 public:
  explicit StateLoggingRenderer(std::vector<std::string>& log) : m_log(log) {}
  void SetRenderState(std::int32_t state, std::int32_t value) override {
    m_log.push_back("state " + std::to_string(state) + "=" + std::to_string(value));
    // Passed on to the base class, so that `GetRenderState` can read the value back after a
    // render.
    XQRendererQy::SetRenderState(state, value);
  }

 private:
  std::vector<std::string>& m_log;
};

struct Objects {
  // The vector gets its full size at once and does not grow afterwards, so the addresses given to
  // a manager stay valid.
  explicit Objects(std::vector<int> priorities) : all(priorities.size()) {
    for (std::size_t i = 0; i < all.size(); ++i) all[i].m_renderingPriority = priorities[i];
  }
  std::vector<XQObject> all;
};

TEST(XQObjectManagerTest, ObjectsStayInDescendingPriorityEqualOnesInArrivalOrder) {
  Objects o({5, 9, 5, 1});
  XQObjectManager manager;
  for (XQObject& object : o.all) manager.AddObject(&object);
  EXPECT_EQ(manager.GetObjects(), (std::vector<XQObject*>{&o.all[1], &o.all[0], &o.all[2], &o.all[3]}));
  EXPECT_EQ(o.all[0].GetObjectManager(), &manager);

  // A removed object leaves its slot empty; a fitting insertion fills it.
  manager.RemoveObject(&o.all[0]);
  EXPECT_EQ(o.all[0].GetObjectManager(), nullptr);
  EXPECT_EQ(manager.GetObjects(), (std::vector<XQObject*>{&o.all[1], nullptr, &o.all[2], &o.all[3]}));
  Objects more({9});
  // The new 9 goes behind the older 9 and before the 5, exactly where the empty slot is, so
  // nothing has to move.
  manager.AddObject(&more.all[0]);
  EXPECT_EQ(manager.GetObjects(), (std::vector<XQObject*>{&o.all[1], &more.all[0], &o.all[2], &o.all[3]}));

  // A new priority re-sorts the object.
  o.all[3].m_renderingPriority = 7;
  // Writing the field does not move the object; this call does. Its old slot at the end becomes
  // empty, and 7 goes in before the 5, which shifts the rest by one: 9, 9, 7, 5, empty.
  manager.UpdateObjectPriority(&o.all[3]);
  EXPECT_EQ(manager.GetObjects(),
            (std::vector<XQObject*>{&o.all[1], &more.all[0], &o.all[3], &o.all[2], nullptr}));
  manager.RemoveObject(&o.all[0]);  // not there: nothing
  EXPECT_EQ(manager.GetObjects().size(), 5u);
}

TEST(XQObjectManagerTest, FlushRefusesWhileObjectsRemain) {
  ScopedThrowingFatalReporter reporter;
  Objects o({1});
  XQObjectManager manager;
  manager.AddObject(&o.all[0]);
  EXPECT_EQ(QyFatalTextOf([&] { manager.Flush(); }),
            "XQObjectManager::Flush() - Flush attempted when some objects are still in the objects array.");
  EXPECT_EQ(manager.GetObjects().size(), 1u);
  // Removal alone leaves an empty slot; it is the flush that brings the array down to size 0.
  manager.RemoveObject(&o.all[0]);
  manager.Flush();
  EXPECT_TRUE(manager.GetObjects().empty());
}

}  // namespace

namespace {

TEST(XQObjectManagerTest, RenderDrawsTheRangeLowestFirstWithEachModesStates) {
  std::vector<std::string> log;
  XQObjectManager manager;
  StateLoggingRenderer renderer(log);
  LoggingObject a(log, "a", 0, 30, 1);
  LoggingObject b(log, "b", 5, 20, 1);  // types 4 to 6 get no PostRender
  LoggingObject c(log, "c", 2, 10, 0);
  LoggingObject d(log, "d", 0, 0, 0);  // below the range
  LoggingObject e(log, "e", 6, 10, 0);
  for (XQObject* o : std::initializer_list<XQObject*>{&a, &b, &c, &d, &e}) manager.AddObject(o);
  // The array holds a, b, c, e, d and is drawn from its end, so of the two objects with priority
  // 10 the later arrival, e, comes first. Both bounds are inclusive: 30 still draws a. The three
  // states are sent once before b, and a shares its mode, so none are sent again.
  manager.Render(&renderer, 5, 30);
  EXPECT_EQ(log, (std::vector<std::string>{"render e", "render c", "post c", "state 10=2", "state 11=2",
                                           "state 8=0", "render b", "render a", "post a"}));
  EXPECT_EQ(manager.GetCurrentRenderingMode(), 1);

  // Back from mode 1 to another mode sends that mode's states.
  log.clear();
  manager.Render(&renderer, -100, 100);
  // The previous render ended in mode 1, yet d, e and c in mode 0 are drawn with no state sent
  // before them; mode 1 sends its three again for b.
  EXPECT_EQ(log,
            (std::vector<std::string>{"render d", "post d", "render e", "render c", "post c", "state 10=2",
                                      "state 11=2", "state 8=0", "render b", "render a", "post a"}));
  a.m_renderingMode = static_cast<XQOBJECT_RENDERING_MODE>(3);
  log.clear();
  manager.Render(&renderer, 25, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"state 10=5", "state 11=6", "state 8=1", "render a", "post a"}));
  EXPECT_EQ(renderer.GetRenderState(11), 6);
  // Without a renderer the objects are still drawn.
  log.clear();
  // The logging objects ignore the renderer they are given, so null does them no harm.
  manager.Render(nullptr, 25, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"render a", "post a"}));

  // Update reaches every object in array order.
  log.clear();
  // Leaves an empty slot between b and e that the update has to pass over. Updating runs from high
  // to low priority, the reverse of drawing.
  manager.RemoveObject(&c);
  manager.Update(0.5f, XQVector3(0, 0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"update a 0.500000", "update b 0.500000", "update e 0.500000",
                                           "update d 0.500000"}));
  // The objects were declared after the manager and so are destroyed before it; taking them out
  // first keeps it from holding pointers to dead objects.
  for (XQObject* o : std::initializer_list<XQObject*>{&a, &b, &d, &e}) manager.RemoveObject(o);
}

// Counts destructions in an int owned by the test, which has to outlive the light manager.
class CountedLightManager : public XQLightManagerForSets {
 public:
  explicit CountedLightManager(int& deleted) : m_deleted(deleted) {}
  ~CountedLightManager() override { ++m_deleted; }

 private:
  int& m_deleted;
};

TEST(XQObjectManagerTest, TheLightManagerIsHandedThisManagerAndDeletedWithIt) {
  int deleted = 0;
  {
    XQObjectManager objects;
    auto first = std::make_unique<CountedLightManager>(deleted);
    // The plain pointer is kept for comparison, as the move below empties `first`.
    XQLightManagerForSets* lights = first.get();
    objects.SetLightManager(std::move(first));
    EXPECT_EQ(objects.GetLightManager(), lights);
    EXPECT_EQ(lights->GetObjectManager(), &objects);
    objects.SetLightManager(std::make_unique<CountedLightManager>(deleted));
    EXPECT_EQ(deleted, 1);  // the replaced one
    EXPECT_EQ(objects.GetLightManager()->GetObjectManager(), &objects);
  }
  // The second light manager went with the object manager at the end of the block.
  EXPECT_EQ(deleted, 2);
}

TEST(XQObjectManagerTest, FindObjectOfTypeCountsInArrayOrder) {
  std::vector<std::string> log;
  XQObjectManager manager;
  LoggingObject a(log, "a", 3, 9, 0);
  LoggingObject b(log, "b", 7, 5, 0);
  LoggingObject c(log, "c", 3, 1, 0);
  for (XQObject* o : std::initializer_list<XQObject*>{&a, &b, &c}) manager.AddObject(o);
  // The slot of b stays empty between a and c; the search must step over it and still count c as
  // number 1 of type 3, counting from 0.
  manager.RemoveObject(&b);
  EXPECT_EQ(manager.FindObjectOfType(3, 0), &a);
  EXPECT_EQ(manager.FindObjectOfType(3, 1), &c);
  EXPECT_EQ(manager.FindObjectOfType(3, 2), nullptr);
  EXPECT_EQ(manager.FindObjectOfType(7, 0), nullptr);
  manager.RemoveObject(&a);
  manager.RemoveObject(&c);
}

}  // namespace
