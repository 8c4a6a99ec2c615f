#pragma once
// Linked GL programs kept on disk between runs, where the driver can hand them out
// (glGetProgramBinary) and take them back (glProgramBinary): a later start then skips compiling
// and linking the GLSL. One file per program, named by a hash of the driver (vendor, renderer,
// version) and of both sources, in the user's cache folder; a new driver or a changed shader
// simply misses. A file that is cut short, damaged or refused by the driver is ignored: the
// program is compiled as usual and the file written anew. Nothing here is ever an error the
// player sees: a cache that cannot be read or written only costs the compile.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/gl/GlHeaders.h"

namespace engine {

class ProgramCache {
 public:
  /// A cache kept in `folder` (made when first written); an empty folder keeps nothing. Needs a
  /// current context: it asks the driver for its binary formats and its names.
  explicit ProgramCache(std::filesystem::path folder);

  /// True when programs can be kept: a folder, and a driver with a binary format.
  bool Enabled() const { return enabled_; }
  /// Links `program` (made, nothing attached) from the binary kept for these sources; false when
  /// none is kept, the file is damaged or the driver refuses it.
  bool Load(GLuint program, std::string_view vertexSource, std::string_view fragmentSource);
  /// Asks the driver to keep `program`'s binary when it is linked (before glLinkProgram).
  void AskRetrievable(GLuint program) const;
  /// Keeps the binary of `program`, linked from these sources after AskRetrievable().
  void Store(GLuint program, std::string_view vertexSource, std::string_view fragmentSource);
  /// Programs linked from kept binaries so far.
  int Loaded() const { return loaded_; }
  /// Binaries written so far.
  int Stored() const { return stored_; }

  /// Where the windowed game keeps its programs: $XDG_CACHE_HOME/`app`/programs, else
  /// ~/.cache/`app`/programs; empty when neither is known.
  static std::filesystem::path DefaultFolder(std::string_view app);

 private:
  std::filesystem::path File(std::string_view vertexSource, std::string_view fragmentSource,
                             std::uint64_t& check) const;

  std::filesystem::path folder_;
  std::string driver_;
  bool enabled_ = false;
  int loaded_ = 0;
  int stored_ = 0;
};

}  // namespace engine
