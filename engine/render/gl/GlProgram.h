#pragma once
// A linked GLSL ES 3.00 program built from vertex and fragment sources.
#include <string>
#include <string_view>

#include "engine/render/gl/GlHeaders.h"

namespace engine {

class Log;

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false (with the compiler's message in the log, naming `name`) on failure.
  bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
             Log& log);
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
