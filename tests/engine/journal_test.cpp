// The world's change journal, which physics, the renderer and the ring pass tracker follow
// instead of walking every object: every kind of change is recorded, a record a reader has seen
// is never changed afterwards, and a reader that fell too far behind is told to re-read all.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"

namespace engine {
namespace {

class Marker : public ComponentOf<Marker> {};

struct Seen {
  std::vector<std::pair<GameObject*, std::uint8_t>> records;
  bool complete = true;
};

Seen Read(World& w, World::JournalCursor& cursor) {
  World::ChangeSpan span = w.ChangesSince(cursor);
  cursor = w.JournalEnd();
  Seen s;
  s.complete = span.complete;
  for (const Change* c = span.begin; c != span.end; ++c) s.records.emplace_back(c->object.Get(), c->kinds);
  return s;
}

std::uint8_t KindsOf(const Seen& s, const GameObject* o) {
  std::uint8_t kinds = 0;
  for (const auto& [object, k] : s.records)
    if (object == o) kinds |= k;
  return kinds;
}

TEST(JournalTest, RecordsEveryKindOfChangeOnceForTheReaderThatFollowsIt) {
  World w;
  World::JournalCursor cursor = 0;
  GameObject& a = w.CreateObject("A");
  GameObject& b = w.CreateObject("B");
  GameObject& tmpl = w.CreateTemplate("T");
  Seen created = Read(w, cursor);
  EXPECT_EQ(KindsOf(created, &a), kChangeCreated);
  EXPECT_EQ(KindsOf(created, &tmpl), 0) << "templates are inert and never recorded";

  struct Case {
    const char* what;
    std::function<void()> change;
    GameObject* object;
    std::uint8_t kinds;
  } cases[] = {
      {"local position", [&] { a.SetLocalPosition({1, 2, 3}); }, &a, kChangePose},
      {"turned", [&] { a.Rotate({0, 1, 0}, 10); }, &a, kChangePose},
      {"world position", [&] { b.SetPosition({0, 5, 0}); }, &b, kChangePose},
      {"hidden", [&] { b.SetActive(false); }, &b, kChangeShown},
      {"re-parented", [&] { b.SetParent(&a); }, &b, kChangeParent | kChangePose},
      {"component added", [&] { a.AddComponent<Marker>(); }, &a, kChangeComponent},
      {"removed", [&] { w.Remove(b); }, &b, kChangeRemoved},
  };
  for (const Case& c : cases) {
    c.change();
    Seen s = Read(w, cursor);
    EXPECT_TRUE(s.complete) << c.what;
    EXPECT_EQ(KindsOf(s, c.object), c.kinds) << c.what;
    EXPECT_TRUE(Read(w, cursor).records.empty()) << c.what << ": read twice";
  }
}

TEST(JournalTest, ARecordOnceReadIsNeverWidenedAndASlowReaderIsToldToReadAll) {
  World w;
  GameObject& ball = w.CreateObject("Ball");
  World::JournalCursor fast = w.JournalEnd(), slow = w.JournalEnd();
  ball.SetPosition({0, 1, 0});
  ball.SetRotation(Quat::AngleAxis(5, {0, 0, 1}));  // merged into the same record
  EXPECT_EQ(Read(w, fast).records.size(), 1u);
  ball.SetActive(false);  // the record above was seen: this one is new
  Seen after = Read(w, fast);
  ASSERT_EQ(after.records.size(), 1u);
  EXPECT_EQ(after.records[0].second, kChangeShown);

  // Many frames of changes while one reader sleeps.
  for (int i = 0; i < 40000; ++i) {
    w.CreateObject("Spark");
    if (i % 1000 == 0) w.Frame(1.0 / 60);
  }
  w.Frame(1.0 / 60);
  EXPECT_FALSE(Read(w, slow).complete);
  EXPECT_TRUE(Read(w, slow).complete);
}

}  // namespace
}  // namespace engine
