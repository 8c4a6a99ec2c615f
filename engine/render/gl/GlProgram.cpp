/*
 * Turns a pair of shader sources into a linked GL program, or fetches one linked earlier from the
 * cache. Build() tries the cache first, then compiles, links and stores the result. program_ is
 * replaced only once a new program is ready, so a failed rebuild keeps the old one usable.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/render/gl/ProgramCache.h"

namespace engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The length counts the closing NUL, so 1 means an empty message.
  if (length <= 1) return "no message";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.data();
  auto length = static_cast<GLint>(source.size());
  // The length is passed because a string_view need not end in a NUL.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource,
                      std::string_view fragmentSource, Log& log, ProgramCache* cache) {
  if (cache && cache->Enabled()) {
    startup::Phase phase("shader, kept", name);
    // Loading goes into a fresh object, so that a miss can be thrown away without touching
    // program_.
    GLuint kept = glCreateProgram();
    if (cache->Load(kept, vertexSource, fragmentSource)) {
      if (program_) glDeleteProgram(program_);
      program_ = kept;
      return true;
    }
    glDeleteProgram(kept);
  }
  startup::Phase phase("shader", name);
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) {
    log.Error("renderer: the " + std::string(name) + " vertex shader does not compile: " + error);
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    // The vertex shader has compiled by now and has no other owner, so it must be freed here.
    glDeleteShader(vs);
    log.Error("renderer: the " + std::string(name) + " fragment shader does not compile: " + error);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Must come before the link, which is when a request to keep the binary retrievable takes
  // effect.
  if (cache && cache->Enabled()) cache->AskRetrievable(program);
  glLinkProgram(program);
  // The program keeps what it needs; the shader objects can go at once.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    log.Error("renderer: the " + std::string(name) +
              " shaders do not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  if (cache) cache->Store(program, vertexSource, fragmentSource);
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace engine
