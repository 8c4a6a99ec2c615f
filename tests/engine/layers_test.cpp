// The layering check catches what it is there for: engine folders that include each other
// (directly or round a loop), the engine including game code, and game folders that include each
// other where the rules do not make them; and it catches an include planted in the real engine.
#include "tools/layers/Layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A tree of sources: file -> the headers it includes.
using Tree = std::map<std::string, std::vector<std::string>>;

// Writes the tree to disk under root. Includes go in quotes, even "vector" and "SDL.h", so the
// checker also meets names that match no file in the tree. Parent folders are made first, because
// an ofstream does not create them.
void Write(const fs::path& root, const Tree& tree) {
  for (const auto& [file, includes] : tree) {
    fs::create_directories((root / file).parent_path());
    std::ofstream out(root / file);
    for (const std::string& header : includes) out << "#include \"" << header << "\"\n";
    out << "int unused;\n";
  }
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Each row is written to disk and checked on its own. A faulty tree must give exactly one problem,
// however many folders take part: the loop through a, b and c is a single report whose text names
// all three edges. Includes that run one way give none, and neither does the gameplay and screens
// pair, though it points both ways.
TEST(LayersTest, EachKindOfLayeringFaultIsFoundAndNamed) {
  struct Case {
    const char* name;
    Tree tree;
    std::vector<std::string> found;  // what the problems must name; empty: no problem
  } cases[] = {
      {"layers that point one way",
       {{"engine/core/Log.h", {}},
        {"engine/scene/World.h", {"engine/core/Log.h", "vector", "SDL.h"}},
        {"engine/ui/Widgets.h", {"engine/scene/World.h"}},
        {"engine/render/gl/Gl.cpp", {"engine/ui/Widgets.h", "Local.h"}},
        {"engine/render/gl/Local.h", {}},
        {"gameplay/Ball.cpp", {"engine/ui/Widgets.h", "game/Names.h"}},
        {"game/Names.h", {}}},
       {}},
      {"two engine folders include each other",
       {{"engine/scene/World.cpp", {"engine/ui/Widgets.h"}},
        {"engine/ui/Widgets.h", {"engine/scene/World.h"}},
        {"engine/scene/World.h", {}}},
       {"engine/scene -> engine/ui (engine/scene/World.cpp includes engine/ui/Widgets.h)",
        "engine/ui -> engine/scene"}},
      {"three engine folders round a loop",
       {{"engine/a/A.h", {"engine/b/B.h"}},
        {"engine/b/B.h", {"engine/c/C.h"}},
        {"engine/c/C.h", {"engine/a/A.h"}}},
       {"engine/a -> engine/b", "engine/b -> engine/c", "engine/c -> engine/a"}},
      {"a backend and the folder above it",
       {{"engine/render/Mesh.h", {"engine/render/gl/Gl.h"}},
        {"engine/render/gl/Gl.h", {"engine/render/Mesh.h"}}},
       {"engine/render -> engine/render/gl", "engine/render/gl -> engine/render"}},
      {"the engine includes game code",
       {{"engine/scene/World.cpp", {"gameplay/Ball.h"}}, {"gameplay/Ball.h", {}}},
       {"engine/scene includes code outside the engine (engine/scene/World.cpp includes "
        "gameplay/Ball.h)"}},
      {"the rules' own pair may point both ways",
       {{"gameplay/Level.cpp", {"screens/Over.h"}},
        {"screens/Over.cpp", {"gameplay/Level.h"}},
        {"gameplay/Level.h", {}},
        {"screens/Over.h", {}}},
       {}},
      {"two other game folders may not",
       {{"auxiliary/Map.cpp", {"scenes/Scenes.h"}},
        {"scenes/Scenes.cpp", {"auxiliary/Map.h"}},
        {"auxiliary/Map.h", {}},
        {"scenes/Scenes.h", {}}},
       {"auxiliary -> scenes (auxiliary/Map.cpp includes scenes/Scenes.h)", "scenes -> auxiliary"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempFolder root("helix-layers");
    Write(root.path, c.tree);
    std::vector<std::string> problems = layers::Check(layers::ReadIncludes(root.path));
    if (c.found.empty()) {
      EXPECT_TRUE(problems.empty()) << Joined(problems);
      continue;
    }
    // An assert rather than an expect, because the loop below reads problems[0]. The parts are
    // matched as substrings, so their order in the message does not matter.
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    for (const std::string& part : c.found)
      EXPECT_NE(problems[0].find(part), std::string::npos) << problems[0];
  }
}

// Works on a copy of the engine's sources, so the planted include does not touch the real tree.
TEST(LayersTest, AnIncludePlantedInTheRealEngineIsCaught) {
  // The engine as it is, then once more with the world including the interface above it.
  testing_support::TempFolder root("helix-layers-engine");
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(HELIX_SOURCE_DIR) / "engine")) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    // The path stays relative to the source root, engine folder included, because the check judges
    // a file by its folder: engine/scene/World.cpp must land at the same path under the temporary
    // root.
    fs::path target = root.path / entry.path().lexically_relative(HELIX_SOURCE_DIR);
    fs::create_directories(target.parent_path());
    fs::copy_file(entry.path(), target);
  }
  // The copy must give no problem before planting; otherwise the single problem expected
  // afterwards could be one that was there already.
  std::vector<std::string> clean = layers::Check(layers::ReadIncludes(root.path));
  EXPECT_TRUE(clean.empty()) << Joined(clean);

  // Append mode keeps the file's own includes. The stream is a temporary, so it is flushed and
  // closed at the end of this statement, before ReadIncludes opens the copy again.
  std::ofstream(root.path / "engine/scene/World.cpp", std::ios::app)
      << "#include \"engine/ui/Widgets.h\"\n";
  std::vector<std::string> planted = layers::Check(layers::ReadIncludes(root.path));
  ASSERT_EQ(planted.size(), 1u) << Joined(planted);
  EXPECT_NE(planted[0].find(
                "engine/scene -> engine/ui (engine/scene/World.cpp includes engine/ui/Widgets.h)"),
            std::string::npos)
      << planted[0];
}

// Under engine, a file belongs to the path of its folders, three names deep at most:
// engine/text/bench/x/y.cpp counts as engine/text/bench. Elsewhere only the top folder matters, so
// tests/window/Xvfb.h is in tests, and a file at the root is in the single dot.
TEST(LayersTest, FilesBelongToTheirEngineFolderOrTheirTopFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"engine/scene/World.h", "engine/scene"},
      {"engine/render/gl/GlRenderer.cpp", "engine/render/gl"},
      {"engine/text/bench/x/y.cpp", "engine/text/bench"},
      {"gameplay/Player.cpp", "gameplay"},
      {"tests/window/Xvfb.h", "tests"},
      {"main.cpp", "."},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(layers::FolderOf(path), folder) << path;
}

}  // namespace
