// Linked programs kept on disk between runs: a renderer that takes them draws the very frame one
// that compiled them draws, and a damaged or foreign cache costs only the compile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "TowerScene.h"
#include "WindowFixture.h"
#include "engine/render/gl/ProgramCache.h"
#include "tests/support/TempFolder.h"

namespace testing_support {
namespace {

namespace fs = std::filesystem;

class ProgramCacheTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    // Stripes, checks, particles, text and icons: every program a frame can use.
    BuildTowerScene(*world_, {.rings = 8});
    compiled_ = Draw(3);
  }

  // A renderer of its own over `folder`, in the same window: its frame, and its cache's counts.
  Picture DrawWithCache(const fs::path& folder, int& loaded, int& stored) {
    renderer_ = std::make_unique<engine::GlRenderer>(world_->GetLog());
    EXPECT_TRUE(renderer_->Init(folder));
    Picture pic = Draw(0);  // the same moment of the world as compiled_
    loaded = renderer_->Programs()->Loaded();
    stored = renderer_->Programs()->Stored();
    return pic;
  }

  static std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
  }

  Picture compiled_;
};

TEST_F(ProgramCacheTest, KeptProgramsDrawTheFrameCompiledOnesDraw) {
  TempFolder folder("helix-program-cache");
  const fs::path cache = folder.path / "programs";
  int loaded = 0, stored = 0;
  Picture first = DrawWithCache(cache, loaded, stored);
  if (!renderer_->Programs()->Enabled()) GTEST_SKIP() << "this driver hands out no program binaries";
  EXPECT_EQ(loaded, 0);
  EXPECT_GT(stored, 3);
  EXPECT_EQ(first.rgb, compiled_.rgb);
  const int programs = stored;

  Picture second = DrawWithCache(cache, loaded, stored);
  EXPECT_EQ(loaded, programs);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(second.rgb, compiled_.rgb);
}

TEST_F(ProgramCacheTest, ADamagedCacheCostsOnlyTheCompile) {
  TempFolder folder("helix-program-cache-damaged");
  const fs::path cache = folder.path / "programs";
  int loaded = 0, stored = 0;
  DrawWithCache(cache, loaded, stored);
  if (!renderer_->Programs()->Enabled()) GTEST_SKIP() << "this driver hands out no program binaries";
  const int programs = stored;
  std::vector<fs::path> files = Files(cache);
  ASSERT_GE(files.size(), 4u);
  // Cut short, a byte of the driver's part flipped, nothing but noise, and empty.
  fs::resize_file(files[0], fs::file_size(files[0]) / 2);
  {
    std::fstream f(files[1], std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(fs::file_size(files[1]) - 7));
    f.put('\x5a');
  }
  std::ofstream(files[2], std::ios::binary | std::ios::trunc) << std::string(4096, '\x7f');
  std::ofstream(files[3], std::ios::binary | std::ios::trunc);

  Picture picture = DrawWithCache(cache, loaded, stored);
  EXPECT_EQ(picture.rgb, compiled_.rgb);
  EXPECT_EQ(loaded, programs - 4);
  EXPECT_EQ(stored, 4);
  // Written anew: the next start takes them all.
  DrawWithCache(cache, loaded, stored);
  EXPECT_EQ(loaded, programs);
  EXPECT_EQ(stored, 0);
}

TEST_F(ProgramCacheTest, ACacheThatCannotBeWrittenOnlyCostsTheCompile) {
  TempFolder folder("helix-program-cache-blocked");
  // A file where the folder should be.
  const fs::path cache = folder.path / "programs";
  std::ofstream(cache) << "not a folder";
  int loaded = 0, stored = 0;
  Picture picture = DrawWithCache(cache, loaded, stored);
  EXPECT_EQ(picture.rgb, compiled_.rgb);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(stored, 0);
  EXPECT_TRUE(fs::is_regular_file(cache));
}

}  // namespace
}  // namespace testing_support
