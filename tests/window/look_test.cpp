// How the play scene reads, measured on what the renderer draws: in every level palette the
// unsafe segments stand apart from the safe ones in greyscale, their stripes and the last ring's
// checks show, and the score over the tower keeps a contrast of 4.5:1 on every sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "engine/render/Renderables.h"
#include "engine/render/gl/Png.h"
#include "engine/services/Ads.h"
#include "gameplay/GameManager3.h"
#include "scenes/Palettes.h"
#include "scenes/Scenes.h"

namespace testing_support {
namespace {

// Relative luminance of an sRGB pixel's grey (Rec. 601 weights), 0 to 1.
double Luminance(Picture::Pixel p) {
  double grey = (0.299 * p.r + 0.587 * p.g + 0.114 * p.b) / 255.0;
  return grey <= 0.04045 ? grey / 12.92 : std::pow((grey + 0.055) / 1.055, 2.4);
}

double Contrast(double a, double b) {
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(p / 100 * static_cast<double>(v.size() - 1))];
}

class LookTest : public RenderTest {
 protected:
  void Load(int level) {
    helix::GameManager3::ResetShared();
    world_->GetResources().SetFolder(std::filesystem::path(HELIX_EXE).parent_path().parent_path() /
                                     "resources");
    world_->Prefs().SetInt("CurrentLevelIndex", level);
    // Banner ads stand over everything, the tower included; without a network none shows.
    world_->GetSystem<engine::AdSystem>().Local()->SetOnline(false);
    if (!world_->HasScene(std::string(helix::kGameScene))) helix::RegisterScenes(*world_);
    world_->LoadSceneNow(helix::kGameScene);
    Draw(3);
    // The ball and the interface stand in front of segments; the tests look at the tower.
    world_->FindByName("Player")->SetActive(false);
    world_->FindByName("Canvas")->SetActive(false);
  }
  void Keep(const Picture& pic, const std::string& name) {
    if (const char* folder = std::getenv("HELIX_TEST_PICTURES"))
      engine::WritePng(std::string(folder) + "/look-" + name + ".png", pic.width, pic.height,
                       pic.rgb);
  }
  std::vector<engine::MeshRenderer*> Renderers() {
    std::vector<engine::MeshRenderer*> out;
    for (engine::GameObject* o : world_->Objects())
      if (auto* r = o->GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial)
        out.push_back(r);
    return out;
  }
  // Where the segments of one material are on screen: drawn again with that material white and
  // everything else, sky included, black. The world is put back as it was.
  std::vector<bool> Where(const std::string& material) {
    std::vector<bool> lit = Lit(material), unlit = Lit("");
    // Whatever shows while nothing is lit (the interface in front) is no segment.
    for (std::size_t i = 0; i < lit.size(); ++i) lit[i] = lit[i] && !unlit[i];
    return lit;
  }
  std::vector<bool> Lit(const std::string& material) {
    struct Saved {
      engine::MaterialRef m;
      engine::Material before;
    };
    std::vector<Saved> saved;
    for (engine::MeshRenderer* r : Renderers()) {
      if (std::any_of(saved.begin(), saved.end(),
                      [&](const Saved& s) { return s.m == r->sharedMaterial; }))
        continue;
      saved.push_back({r->sharedMaterial, *r->sharedMaterial});
      bool lit = r->sharedMaterial->name == material;
      r->sharedMaterial->color = lit ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
      r->sharedMaterial->pattern = engine::SurfacePattern::kPlain;
      r->sharedMaterial->shininess = 0;
    }
    auto* camera = world_->FindFirst<engine::Camera>();
    engine::Color top = camera->background, bottom = camera->backgroundBottom;
    camera->background = camera->backgroundBottom = {0, 0, 0, 1};
    Picture mask = Draw(0);
    camera->background = top;
    camera->backgroundBottom = bottom;
    for (Saved& s : saved) *s.m = s.before;
    std::vector<bool> out(static_cast<std::size_t>(mask.width * mask.height));
    for (int y = 0; y < mask.height; ++y)
      for (int x = 0; x < mask.width; ++x)
        out[static_cast<std::size_t>(y * mask.width + x)] = Luminance(mask.At(x, y)) > 0.05;
    return out;
  }
  static std::vector<double> Inside(const Picture& pic, const std::vector<bool>& mask) {
    std::vector<double> out;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x)
        if (mask[static_cast<std::size_t>(y * pic.width + x)]) out.push_back(Luminance(pic.At(x, y)));
    return out;
  }
};

TEST_F(LookTest, UnsafeStandsApartFromSafeInGreyInEveryPalette) {
  const int palettes = static_cast<int>(helix::Palettes().size());
  for (int level = 1; level <= palettes; ++level) {
    SCOPED_TRACE("level " + std::to_string(level) + ", palette " +
                 std::string(helix::PaletteForLevel(level).name));
    Load(level);
    Picture shot = Draw(0);
    Keep(shot, "level" + std::to_string(level));
    std::vector<double> safe = Inside(shot, Where("Safe"));
    std::vector<double> unsafe = Inside(shot, Where("Unsafe"));
    ASSERT_GT(safe.size(), 2000u) << "too few safe pixels on screen";
    ASSERT_GT(unsafe.size(), 500u) << "too few unsafe pixels on screen";
    // The typical safe pixel against the typical unsafe one, and the stripes within the unsafe.
    EXPECT_GE(Contrast(Percentile(safe, 50), Percentile(unsafe, 50)), 2.0)
        << "safe " << Percentile(safe, 50) << ", unsafe " << Percentile(unsafe, 50);
    EXPECT_GE(Contrast(Percentile(unsafe, 85), Percentile(unsafe, 15)), 2.5)
        << "the stripes fade into the red";

    // The last ring, seen from where the camera stands when the ball reaches it.
    engine::GameObject* last = nullptr;
    for (engine::MeshRenderer* r : Renderers())
      if (r->sharedMaterial->name == "LastRing") last = &r->Object();
    ASSERT_NE(last, nullptr);
    engine::GameObject* camera = &world_->FindFirst<engine::Camera>()->Object();
    engine::Vec3 keep = camera->Position();
    camera->SetPosition({keep.x, last->Position().y + (keep.y - 0.0f), keep.z});
    Picture bottom = Draw(0);
    Keep(bottom, "last-ring" + std::to_string(level));
    std::vector<double> checks = Inside(bottom, Where("LastRing"));
    camera->SetPosition(keep);
    ASSERT_GT(checks.size(), 2000u) << "the last ring is not in view";
    EXPECT_GE(Contrast(Percentile(checks, 85), Percentile(checks, 15)), 1.6)
        << "the last ring's checks fade";
  }
}

TEST_F(LookTest, TheScoreReadsOnEverySky) {
  const int palettes = static_cast<int>(helix::Palettes().size());
  for (int level = 1; level <= palettes; ++level) {
    SCOPED_TRACE("level " + std::to_string(level) + ", palette " +
                 std::string(helix::PaletteForLevel(level).name));
    Load(level);
    world_->FindByName("Canvas")->SetActive(true);
    engine::GameObject* score = world_->FindByName("scoreText");
    ASSERT_NE(score, nullptr);
    auto* label = score->GetComponent<engine::Label>();
    ASSERT_NE(label, nullptr);
    label->SetText("88");
    Picture with = Draw(0);
    score->SetActive(false);
    Picture without = Draw(0);
    score->SetActive(true);
    Keep(with, "score" + std::to_string(level));
    // The glyphs' fill (what the label changed, at its brightest) against what lies just
    // outside it: two to three pixels beyond the fill's edge, where a rim would be, or the sky.
    std::vector<double> changed;
    for (int y = 0; y < with.height; ++y)
      for (int x = 0; x < with.width; ++x)
        if (!Near(with.At(x, y), without.At(x, y), 24)) changed.push_back(Luminance(with.At(x, y)));
    ASSERT_GT(changed.size(), 1500u) << "the score drew almost nothing";
    double fill = Percentile(changed, 90);
    auto isFill = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < with.width && y < with.height &&
             !Near(with.At(x, y), without.At(x, y), 24) && Luminance(with.At(x, y)) >= fill * 0.8;
    };
    std::vector<double> beside;
    for (int y = 0; y < with.height; ++y)
      for (int x = 0; x < with.width; ++x) {
        if (!isFill(x, y)) continue;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          if (isFill(x + dx, y + dy)) continue;  // only the fill's own edge looks outward
          for (int d = 2; d <= 3; ++d) {
            int bx = x + dx * d, by = y + dy * d;
            if (bx >= 0 && by >= 0 && bx < with.width && by < with.height && !isFill(bx, by))
              beside.push_back(Luminance(with.At(bx, by)));
          }
        }
      }
    ASSERT_GT(beside.size(), 200u);
    double edge = Percentile(beside, 50);
    EXPECT_GE(Contrast(fill, edge), 4.5) << "fill " << fill << ", beside it " << edge;
  }
}

}  // namespace
}  // namespace testing_support
