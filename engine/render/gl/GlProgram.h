#pragma once
// A linked GLSL ES 3.00 program built from vertex and fragment sources.
#include <string>
#include <string_view>

#include "engine/render/gl/GlHeaders.h"

namespace engine {

class Log;
class ProgramCache;

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false (with the compiler's message in the log, naming `name`) on failure.
  /// With a `cache`, a program linked from the same sources by an earlier run is taken from it
  /// instead, and a program compiled here is kept in it.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             Log& log, ProgramCache* cache = nullptr);
  /// The program object (0 until built).
  GLuint Id() const { return program_; }
  /// The location of uniform `name` (-1 when the program has none such).
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  /// Makes this the current program.
  void Use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace engine
