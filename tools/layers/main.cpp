// helix-layers: checks the layering of the source tree (see Layers.h); with --graph, prints the
// folders and the includes between them as well.
//
//   helix-layers [--graph] SOURCE-ROOT
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/layers/Layers.h"

int main(int argc, char** argv) {
  bool graph = false;
  std::string root;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--graph") {
      graph = true;
    } else if (root.empty() && !arg.empty() && arg[0] != '-') {
      root = arg;
    } else {
      std::cerr << "usage: helix-layers [--graph] SOURCE-ROOT\n";
      return 2;
    }
  }
  if (root.empty() || !std::filesystem::is_directory(root)) {
    std::cerr << "helix-layers: "
              << (root.empty() ? "no source folder given" : root + " is not a folder")
              << "\nusage: helix-layers [--graph] SOURCE-ROOT\n";
    return 2;
  }
  layers::Graph includes = layers::ReadIncludes(root);
  if (graph) std::cout << layers::Table(includes);
  std::vector<std::string> problems = layers::Check(includes);
  for (const std::string& p : problems) std::cerr << "helix-layers: " << p << "\n";
  if (!problems.empty()) return 1;
  std::cout << "helix-layers: " << includes.size() << " folders, no layering problem\n";
  return 0;
}
