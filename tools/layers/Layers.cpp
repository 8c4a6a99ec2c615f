/*
 * Turns the quoted includes of a source tree into a graph of folders, then judges or prints that
 * graph. ReadIncludes walks the tree and names both ends of each include with FolderOf; Check and
 * Table take the finished graph and change nothing in it. Check searches the engine's folders and
 * the game's separately for loops, and Describe words each loop it reports with the includes that
 * make it. Folders sit in ordered maps and sets, so problems and table rows come out in name
 * order, whatever order the disk gave the files in.
 */
#include "tools/layers/Layers.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace layers {

namespace fs = std::filesystem;

namespace {

// The slash matters: a top folder named "engine_x" is not part of the engine.
bool IsEngine(std::string_view folder) {
  return folder == "engine" || folder.substr(0, 7) == "engine/";
}

bool IsSource(const fs::path& p) {
  std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

// The quoted name of an #include line, or "".
std::string Included(const std::string& line) {
  // Blanks may stand before and after the '#', so '  # include "a/b.h"' gives a/b.h. A header in
  // angle brackets has no quote to find and gives "".
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line[i] != '#') return {};
  i = line.find_first_not_of(" \t", i + 1);
  if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
  std::size_t open = line.find('"', i + 7);
  if (open == std::string::npos) return {};
  std::size_t close = line.find('"', open + 1);
  return close == std::string::npos ? std::string() : line.substr(open + 1, close - open - 1);
}

// Tarjan's strongly connected components over the folders in `nodes`, following `graph`.
std::vector<std::vector<std::string>> Loops(const Graph& graph,
                                            const std::set<std::string>& nodes) {
  // index is the order of discovery; low is the earliest index known to be reachable through
  // folders still on the stack. With a -> b -> c -> a the indexes are 0, 1, 2; c takes low 0 from
  // a and hands it back through b, so only a ends with low equal to index, and all three are
  // popped as one component.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::vector<std::string>> out;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    onStack.insert(v);
    if (auto it = graph.find(v); it != graph.end())
      for (const auto& [w, link] : it->second) {
        // Links that leave the searched set are not followed, which keeps the engine and game
        // searches apart.
        if (!nodes.count(w)) continue;
        if (!index.count(w)) {
          visit(w);
          low[v] = std::min(low[v], low[w]);
        } else if (onStack.count(w)) {
          // A folder already off the stack belongs to a finished component and cannot lead back to
          // v, so it must not lower low[v].
          low[v] = std::min(low[v], index[w]);
        }
      }
    if (low[v] != index[v]) return;
    std::vector<std::string> component;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      onStack.erase(w);
      component.push_back(w);
    } while (w != v);
    // A lone folder is no loop, since ReadIncludes records no links from a folder to itself.
    if (component.size() > 1) {
      std::sort(component.begin(), component.end());
      out.push_back(std::move(component));
    }
  };
  for (const std::string& v : nodes)
    if (!index.count(v)) visit(v);
  return out;
}

const Link* Find(const Graph& graph, const std::string& from, const std::string& to) {
  auto it = graph.find(from);
  if (it == graph.end()) return nullptr;
  auto jt = it->second.find(to);
  return jt == it->second.end() ? nullptr : &jt->second;
}

// The includes that close a loop among `component`, each "a -> b (FILE includes HEADER)".
std::string Describe(const Graph& graph, const std::vector<std::string>& component) {
  // Tries every ordered pair of members, so links that are not needed to close the loop are listed
  // too.
  std::ostringstream s;
  bool first = true;
  for (const std::string& a : component)
    for (const std::string& b : component)
      if (const Link* link = Find(graph, a, b)) {
        s << (first ? "" : "; ") << a << " -> " << b << " (" << link->example << ")";
        first = false;
      }
  return s.str();
}

// Only a loop of exactly two folders can be excused, in either order; a longer loop that contains
// an allowed pair is still reported.
bool Allowed(const std::vector<std::string>& component) {
  if (component.size() != 2) return false;
  for (const auto& [a, b] : kAllowedTwoWay)
    if ((component[0] == a && component[1] == b) || (component[0] == b && component[1] == a))
      return true;
  return false;
}

}  // namespace

// engine/render/gl/Png.h gives engine/render/gl, engine/ui/Widgets.h gives engine/ui,
// tools/layers/Layers.cpp gives tools, and a file at the root gives ".".
std::string FolderOf(std::string_view path) {
  std::vector<std::string_view> parts;
  // Running to at == size() pushes a last part even for an empty path, so the pop_back below
  // always has something to remove.
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  parts.pop_back();  // the file's own name
  if (parts.empty()) return ".";
  std::size_t depth = parts[0] == "engine" ? std::min<std::size_t>(parts.size(), 3) : 1;
  std::string folder(parts[0]);
  for (std::size_t i = 1; i < depth; ++i) folder.append("/").append(parts[i]);
  return folder;
}

Graph ReadIncludes(const fs::path& root) {
  Graph graph;
  // Calls in the loop body overwrite ec as well, but increment sets it afresh before the condition
  // reads it; a failed step ends the walk with what was gathered so far.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const fs::path& p = it->path();
    std::string name = p.filename().string();
    if (it->is_directory(ec)) {
      // Any folder whose name begins with "build" is skipped, build-debug as much as build.
      if (name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || name == "third_party")
        it.disable_recursion_pending();
      continue;
    }
    if (!IsSource(p)) continue;
    std::string file = p.lexically_relative(root).generic_string();
    std::string from = FolderOf(file);
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) {
      std::string header = Included(line);
      if (header.empty()) continue;
      fs::path target = root / header;
      if (!fs::is_regular_file(target, ec)) target = p.parent_path() / header;
      if (!fs::is_regular_file(target, ec)) continue;
      // Normalising folds away "..", so ../core/Log.h included from engine/ui counts for
      // engine/core.
      std::string to =
          FolderOf(target.lexically_normal().lexically_relative(root).generic_string());
      if (to == from || to.rfind("..", 0) == 0) continue;
      // Only folders that include another one become keys of the graph; the rest appear just as
      // targets.
      Link& link = graph[from][to];
      if (link.count++ == 0) link.example = file + " includes " + header;
    }
  }
  return graph;
}

std::vector<std::string> Check(const Graph& graph) {
  std::vector<std::string> problems;
  std::set<std::string> engine, game;
  for (const auto& [from, links] : graph) {
    (IsEngine(from) ? engine : game).insert(from);
    // Targets are added too, because a folder without links of its own is no key. A loop running
    // through both engine and game is in neither search, but its engine-to-game link is reported
    // here.
    for (const auto& [to, link] : links) {
      (IsEngine(to) ? engine : game).insert(to);
      if (IsEngine(from) && !IsEngine(to))
        problems.push_back(from + " includes code outside the engine (" + link.example + ")");
    }
  }
  for (const auto& component : Loops(graph, engine))
    problems.push_back("engine folders include each other: " + Describe(graph, component));
  for (const auto& component : Loops(graph, game))
    if (!Allowed(component))
      problems.push_back("folders include each other: " + Describe(graph, component));
  return problems;
}

std::string Table(const Graph& graph) {
  std::ostringstream s;
  std::size_t width = 0;
  for (const auto& [from, links] : graph) width = std::max(width, from.size());
  for (const auto& [from, links] : graph) {
    s << from << std::string(width - from.size() + 1, ' ') << "->";
    bool first = true;
    for (const auto& [to, link] : links) {
      s << (first ? " " : ", ") << to << " (" << link.count << ")";
      first = false;
    }
    s << "\n";
  }
  s << "two-way:";
  int pairs = 0;
  // Taking only from < to prints each pair once.
  for (const auto& [from, links] : graph)
    for (const auto& [to, link] : links)
      if (from < to && Find(graph, to, from)) {
        s << (pairs++ ? ", " : " ") << from << " <-> " << to;
      }
  if (pairs == 0) s << " none";
  s << "\n";
  return s.str();
}

}  // namespace layers
