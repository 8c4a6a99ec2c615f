// Help paging on its own: the first shown page decides the turn, the turn leaves exactly one
// page shown, and with no page shown nothing moves.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "screens/HelpPages.h"

namespace helix {
namespace {

std::string Flags(const std::array<bool, 3>& shown) {
  std::string s;
  for (bool b : shown) s += b ? '1' : '0';
  return s;
}

TEST(HelpPagesTest, TheFirstShownPageDecidesEachTurn) {
  struct Case {
    std::array<bool, 3> shown;
    std::optional<int> forward, back;
  } cases[] = {
      {{true, false, false}, 1, 2},
      {{false, true, false}, 2, 0},
      {{false, false, true}, 0, 1},
      {{false, false, false}, std::nullopt, std::nullopt},
      // Several shown (a scene left that way): the first of them decides.
      {{true, false, true}, 1, 2},
      {{false, true, true}, 2, 0},
      {{true, true, true}, 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HelpPageAfterTurn(c.shown, true), c.forward) << "forward from " << Flags(c.shown);
    EXPECT_EQ(HelpPageAfterTurn(c.shown, false), c.back) << "back from " << Flags(c.shown);
  }
}

TEST(HelpPagesTest, ATurnShowsExactlyTheTargetAndNoPageShownMovesNothing) {
  engine::World world;
  auto& panel = world.CreateObject("Help");
  engine::ObjectRef pages[3] = {world.CreateObject("1", &panel), world.CreateObject("2", &panel),
                                world.CreateObject("3", &panel)};
  auto flags = [&] {
    return Flags({pages[0]->ActiveSelf(), pages[1]->ActiveSelf(), pages[2]->ActiveSelf()});
  };
  // Two pages shown: page 1 decides, and the turn tidies the rest away.
  pages[1]->SetActive(false);
  TurnHelpPage(pages[0], pages[1], pages[2], true);
  EXPECT_EQ(flags(), "010");
  TurnHelpPage(pages[0], pages[1], pages[2], false);
  TurnHelpPage(pages[0], pages[1], pages[2], false);
  EXPECT_EQ(flags(), "001");
  // A hidden panel keeps its pages' own flags: the page still turns.
  panel.SetActive(false);
  TurnHelpPage(pages[0], pages[1], pages[2], true);
  EXPECT_EQ(flags(), "100");

  for (auto& page : pages) page->SetActive(false);
  TurnHelpPage(pages[0], pages[1], pages[2], true);
  TurnHelpPage(pages[0], pages[1], pages[2], false);
  EXPECT_EQ(flags(), "000");

  // A page that is missing counts as hidden and is left alone.
  pages[2]->SetActive(true);
  TurnHelpPage(pages[0], engine::ObjectRef(), pages[2], true);
  EXPECT_EQ(flags(), "100");
}

}  // namespace
}  // namespace helix
