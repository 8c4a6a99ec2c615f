#pragma once
// The folders of the source tree and the includes between them, read from the sources: what
// the layering check (helix-layers, run by the tests) and the include graph are made of.
//
// A file's folder is its top folder (gameplay, scenes, tests, ...), except in the engine, where
// it is engine/<part> (engine/scene, engine/ui, ...), and engine/<part>/<backend> for the files
// of a backend in a folder of its own (engine/render/gl, engine/app/sdl, ...).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

/// The includes from one folder into another.
struct Link {
  int count = 0;        ///< include lines
  std::string example;  ///< the first of them, as "FILE includes HEADER"
};

/// Folder -> folder it includes -> the includes between them. A folder's includes of its own
/// files are left out.
using Graph = std::map<std::string, std::map<std::string, Link>>;

/// The folder a source file (a path relative to the tree's root, with '/') belongs to.
std::string FolderOf(std::string_view path);

/// Reads every C++ source and header under `root` (build folders and hidden ones aside) and the
/// quoted includes in them that name a file of the tree, from the root or from the including
/// file's own folder. Includes of anything else (the system's, third parties') are left out.
Graph ReadIncludes(const std::filesystem::path& root);

/// Pairs of game folders allowed to include each other: only where the game's rules make each
/// call the other (the level controller hands its game over to the game screen, which reads the
/// level's score).
inline const std::vector<std::pair<std::string, std::string>> kAllowedTwoWay = {
    {"gameplay", "screens"}};

/// What is wrong with the layering, one line each; empty when nothing is: an engine folder that
/// includes code outside the engine, engine folders that include each other (directly or round a
/// longer loop), and game folders that do (but for kAllowedTwoWay).
std::vector<std::string> Check(const Graph& graph);

/// The graph as a text table: one line a folder, the folders it includes with their include
/// counts, then the pairs that include each other.
std::string Table(const Graph& graph);

}  // namespace layers
