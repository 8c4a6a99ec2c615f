// The menu's web pages through the desktop's own opener: a page that cannot be opened (here no
// opener at all on the PATH; elsewhere no browser, or no network to find the page's host) gets
// the menu's notice, some frames later, instead of nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "WindowFixture.h"
#include "engine/app/GameHost.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/app/sdl/PageOpener.h"
#include "engine/ui/Widgets.h"

namespace testing_support {
namespace {

TEST(PageOpenerTest, TheHostIsTheAddressBetweenItsSchemeAndItsPath) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://helixdrop.example.com/privacy", "helixdrop.example.com"},
      {"http://example.com", "example.com"},
      {"https://store.example.com/developer?id=Helix+Studio", "store.example.com"},
      {"https://example.com:8080/a#b", "example.com"},
      {"https://someone:secret@example.com/", "example.com"},
      {"http://[::1]:8080/", "::1"},
      {"no scheme at all", ""},
  };
  for (const auto& [url, host] : cases) EXPECT_EQ(engine::HostOf(url), host) << url;
}

class PagesWindowTest : public HostedWindowTest {
 protected:
  void SetUp() override {
    HostedWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // No program can be found: the desktop's opener is not there.
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    empty_ = std::filesystem::temp_directory_path() / ("helix-no-path-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty_);
    setenv("PATH", empty_.c_str(), 1);
  }
  void TearDown() override {
    HostedWindowTest::TearDown();
    if (!empty_.empty()) {
      setenv("PATH", oldPath_.c_str(), 1);
      std::filesystem::remove_all(empty_);
    }
  }

  std::string oldPath_;
  std::filesystem::path empty_;
};

TEST_F(PagesWindowTest, APageThatCannotBeOpenedGetsTheNotice) {
  engine::GameHostOptions o;
  o.echo = engine::LogEcho::kErrors;
  o.resources = GameResources();
  engine::GameWindowOptions w = TestWindowOptions(270, 480);
  w.openUrls = true;  // through the desktop's own opener, which is not there
  StartGame(std::move(o), w);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(window_->Step());
  engine::World& world = host_->GetWorld();
  auto component = [&]<class T>(const char* name, T*) -> T* {
    engine::GameObject* found = world.FindByName(name);
    return found ? found->GetComponent<T>() : nullptr;
  };
  engine::Button* privacy = component("Privacybutton", static_cast<engine::Button*>(nullptr));
  if (!privacy) FAIL() << "no privacy button";
  privacy->Click();

  auto shown = [&] {
    engine::GameObject* notice = world.FindByName("PageNotice");
    return notice && notice->ActiveInHierarchy();
  };
  auto start = std::chrono::steady_clock::now();
  while (!shown() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    ASSERT_TRUE(window_->Step());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(shown()) << "no notice for a page that could not be opened";
  engine::Label* label = component("PageNoticeLabel", static_cast<engine::Label*>(nullptr));
  if (!label) FAIL() << "no notice label";
  EXPECT_EQ(label->Text(), "This page could not be opened");
}

}  // namespace
}  // namespace testing_support
