// The game window around a world: the player's clicks reach buttons, going to the background
// and back reaches components (and saves the preferences), quitting ends the loop, the game's full-screen request gives way
// to the player's, and screenshots keep the logical frame at its size on screen.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "WindowFixture.h"
#include "engine/app/sdl/GameWindow.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"

namespace testing_support {
namespace {

class PauseJournal : public engine::ComponentOf<PauseJournal> {
 public:
  void OnApplicationPause(bool paused) override {
    reports.push_back(paused);
    GetWorld().Prefs().SetInt("pauses", static_cast<std::int32_t>(reports.size()));
  }
  std::vector<bool> reports;
};

class GameWindowTest : public XServerTest {
 protected:
  void SetUp() override {
    XServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    world_ = std::make_unique<engine::World>();
    world_->GetLog().SetEcho(false);
    sdl_ = std::make_unique<engine::SdlSession>();
    ASSERT_TRUE(sdl_->Ok()) << sdl_->Error();
  }
  void TearDown() override {
    if (window_) window_->Detach();
    window_.reset();
    world_.reset();
    sdl_.reset();
  }
  void Open(std::optional<bool> playerFullScreen = std::nullopt, int width = 540,
            bool startFull = false, bool followsGame = false) {
    engine::GameWindowOptions options;
    options.window.fullScreen = startFull;
    options.followGameFullScreen = followsGame;
    options.window.width = width;
    options.window.height = 960;
    options.window.vsync = false;
    options.pace = false;
    options.openUrls = false;
    options.playerFullScreen = playerFullScreen;
    window_ = engine::GameWindow::Open(options, world_->GetLog());
    ASSERT_TRUE(window_);
    ASSERT_TRUE(window_->Attach(*world_));
  }
  static void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }
  static void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::SdlSession> sdl_;
  std::unique_ptr<engine::GameWindow> window_;
};

TEST_F(GameWindowTest, AClickInTheWindowPressesTheButtonUnderIt) {
  Open();
  int clicks = 0;
  auto& o = world_->CreateObject("Start");
  auto& button = o.AddComponent<engine::Button>();
  button.rect = {340, 860, 400, 200};
  button.BindAction([&clicks] { ++clicks; }, "Start");
  PushMouse(SDL_MOUSEBUTTONDOWN, 270, 480);  // the frame's middle, at half size
  PushMouse(SDL_MOUSEBUTTONUP, 270, 480);    // in the same frame: still a whole tap
  ASSERT_TRUE(window_->Step());
  EXPECT_TRUE(button.Pressed());
  ASSERT_TRUE(window_->Step());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(window_->Stats().Count(), 2u);
}

TEST_F(GameWindowTest, GoingToTheBackgroundAndBackReachesComponentsAndSavesFirst) {
  Open();
  auto& journal = world_->CreateObject("Journal").AddComponent<PauseJournal>();
  world_->Prefs().SetInt("bestscore", 7);
  Push(SDL_APP_WILLENTERBACKGROUND);
  // The window waits in the background until the system brings it back.
  std::thread back([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    Push(SDL_APP_DIDENTERFOREGROUND);
  });
  ASSERT_TRUE(window_->Step());
  back.join();
  EXPECT_EQ(journal.reports, std::vector<bool>{true});
  // Saved once the components had their say, before the wait: a phone may end the game there.
  const engine::PrefStore::Values& saved = world_->Prefs().Saved();
  EXPECT_EQ(saved, (engine::PrefStore::Values{{"bestscore", 7}, {"pauses", 1}}));
  ASSERT_TRUE(window_->Step());
  EXPECT_EQ(journal.reports, (std::vector<bool>{true, false}));
}

TEST_F(GameWindowTest, QuittingEndsTheLoop) {
  Open();
  ASSERT_TRUE(window_->Step());
  world_->GetPlatform().Quit();
  EXPECT_FALSE(window_->Step());
}

TEST_F(GameWindowTest, ClosingTheWindowEndsTheLoop) {
  Open();
  Push(SDL_QUIT);
  EXPECT_FALSE(window_->Step());
}

struct FullScreenCase {
  const char* name;
  std::optional<bool> player;
  bool startFull;      ///< the mode the window opens in
  bool followsGame;    ///< a phone: the game's request is carried out
  bool want;
  int frameWidth, frameHeight;  ///< the logical frame on the 1280×2000 screen
};

void PrintTo(const FullScreenCase& c, std::ostream* os) {
  *os << c.name;
}

class FullScreenTest : public GameWindowTest,
                       public ::testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenTest, TheWindowKeepsItsModeUnlessTheGameOwnsTheScreen) {
  const FullScreenCase& c = GetParam();
  Open(c.player, 540, c.startFull, c.followsGame);
  auto& image = world_->CreateObject("Backdrop").AddComponent<engine::Image>();
  image.rect = {0, 0, 1080, 1920};
  image.cornerRadius = 0;
  image.color = {0.9f, 0.4f, 0.1f, 1};
  world_->GetPlatform().SetResolution(1080, 1920, true);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(window_->Step());
  EXPECT_EQ(window_->Window().FullScreen(), GetParam().want);
  EXPECT_TRUE(world_->GetPlatform().FullScreen()) << "the game's request is kept on record";
  EXPECT_EQ(window_->IgnoredFullScreenRequests(), c.want ? 0 : 1);
  bool sdlFull = (SDL_GetWindowFlags(window_->Window().Handle()) & SDL_WINDOW_FULLSCREEN) != 0;
  EXPECT_EQ(sdlFull, GetParam().want);
  // What is drawn fills the screen, even on an X server without a window manager to obey.
  std::string file =
      ::testing::TempDir() + "/helix-full-screen-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(window_->Screenshot(file));
  std::string error;
  auto pic = ReadPng(file, error);
  ASSERT_TRUE(pic) << error;
  EXPECT_EQ(pic->width, GetParam().frameWidth);
  EXPECT_EQ(pic->height, GetParam().frameHeight);
  for (auto [x, y] : {std::pair{2, 2}, {pic->width - 3, pic->height - 3}})
    EXPECT_TRUE(Near(pic->At(x, y), ToPixel(image.color), 2)) << Describe(pic->At(x, y));
  std::remove(file.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Choices, FullScreenTest,
    ::testing::Values(
        // A desktop window opened as a window stays one when the game asks for full screen.
        FullScreenCase{"DesktopWindowStays", std::nullopt, false, false, false, 540, 960},
        // Full screen on the 1280x2000 display: its shape is within the frame's range, no bars.
        FullScreenCase{"DesktopFullScreenStays", std::nullopt, true, false, true, 1280, 2000},
        FullScreenCase{"PhoneFollowsTheGame", std::nullopt, false, true, true, 1280, 2000},
        FullScreenCase{"PhonePlayerWantsAWindow", false, false, true, false, 540, 960}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(GameWindowTest, AScreenshotIsTheLogicalFrameAtItsSizeOnScreen) {
  Open(std::nullopt, 700);  // 700x960: between 9:16 and 3:4, the frame is the whole window
  auto& o = world_->CreateObject("Backdrop");
  auto& image = o.AddComponent<engine::Image>();
  image.rect = {0, 0, 1080, 1920};
  image.cornerRadius = 0;
  image.color = {0.1f, 0.7f, 0.3f, 1};
  ASSERT_TRUE(window_->Step());
  std::string file =
      ::testing::TempDir() + "/helix-window-shot-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(window_->Screenshot(file));
  std::string error;
  auto pic = ReadPng(file, error);
  ASSERT_TRUE(pic) << error;
  EXPECT_EQ(pic->width, 700);
  EXPECT_EQ(pic->height, 960);
  // A background laid out over the whole layout covers the whole frame.
  for (auto [x, y] : {std::pair{0, 0}, {699, 959}, {350, 480}})
    EXPECT_TRUE(Near(pic->At(x, y), ToPixel(image.color), 2)) << Describe(pic->At(x, y));
  std::remove(file.c_str());
}

// A window resized by the player lays the frame out again at the next frame: taller, and the
// middle of the layout moves down with it; a click lands on the button where it now stands; a
// landscape window goes back to the layout's own shape between bars.
TEST_F(GameWindowTest, AResizedWindowLaysTheFrameOutAgain) {
  Open();
  auto& target = world_->CreateObject("Target");
  int clicks = 0;
  auto& button = target.AddComponent<engine::Button>();
  button.rect = {390, 885, 300, 150};  // the middle of the layout
  button.BindAction([&] { ++clicks; }, "Click");
  ASSERT_TRUE(window_->Step());
  const engine::UiSystem& ui = world_->GetSystem<engine::UiSystem>();
  EXPECT_FLOAT_EQ(ui.Frame().height, 1920);
  SDL_SetWindowSize(window_->Window().Handle(), 540, 1170);  // 9:19.5
  for (int i = 0; i < 10 && ui.Frame().height < 2000; ++i) ASSERT_TRUE(window_->Step());
  EXPECT_NEAR(ui.Frame().width, 1080, 0.5);
  EXPECT_NEAR(ui.Frame().height, 2340, 0.5);
  engine::Rect at = ui.Placed(button);
  EXPECT_NEAR(at.y, 885 + (2340 - 1920) / 2.0f, 0.5);
  // Window points are half the frame's reference pixels here.
  PushMouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(at.CenterX() / 2), static_cast<int>(at.CenterY() / 2));
  ASSERT_TRUE(window_->Step());
  PushMouse(SDL_MOUSEBUTTONUP, static_cast<int>(at.CenterX() / 2), static_cast<int>(at.CenterY() / 2));
  ASSERT_TRUE(window_->Step());
  EXPECT_EQ(clicks, 1);
  SDL_SetWindowSize(window_->Window().Handle(), 1200, 700);
  for (int i = 0; i < 10 && ui.Frame().height > 2000; ++i) ASSERT_TRUE(window_->Step());
  EXPECT_NEAR(ui.Frame().height, 1920, 2);
  EXPECT_NEAR(ui.Frame().width, 1080, 2);
}

}  // namespace
}  // namespace testing_support
