#include "engine/render/gl/ProgramCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;

#if !defined(__EMSCRIPTEN__)
// The file: a header, then the driver's bytes. The check is a second hash of the same key, so
// that two keys sharing a file name cannot hand each other their programs; the sum guards the
// bytes themselves.
constexpr char kMagic[4] = {'H', 'X', 'P', 'B'};
constexpr std::uint32_t kVersion = 1;
struct Header {
  char magic[4];
  std::uint32_t version;
  std::uint32_t format;
  std::uint32_t length;
  std::uint64_t check;
  std::uint64_t sum;
};
// A program binary far past this is not one of ours.
constexpr std::uint32_t kMaxLength = 64u << 20;
#endif

std::uint64_t Fnv(std::string_view bytes, std::uint64_t hash) {
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kOtherBasis = 0x84222325cbf29ce4ULL;

std::string GlString(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

ProgramCache::ProgramCache(fs::path folder) : folder_(std::move(folder)) {
#if !defined(__EMSCRIPTEN__)
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  enabled_ = !folder_.empty() && formats > 0;
#endif
  driver_ = GlString(GL_VENDOR) + '\n' + GlString(GL_RENDERER) + '\n' + GlString(GL_VERSION);
}

fs::path ProgramCache::File(std::string_view vertexSource, std::string_view fragmentSource,
                            std::uint64_t& check) const {
  std::string key = driver_;
  key.append(1, '\0').append(vertexSource).append(1, '\0').append(fragmentSource);
  check = Fnv(key, kOtherBasis);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.bin",
                static_cast<unsigned long long>(Fnv(key, kFnvBasis)));
  return folder_ / name;
}

bool ProgramCache::Load(GLuint program, std::string_view vertexSource,
                        std::string_view fragmentSource) {
#if defined(__EMSCRIPTEN__)
  (void)program, (void)vertexSource, (void)fragmentSource;
  return false;
#else
  if (!enabled_) return false;
  std::uint64_t check = 0;
  const fs::path file = File(vertexSource, fragmentSource, check);
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  Header header{};
  std::vector<char> bytes;
  bool good = in.read(reinterpret_cast<char*>(&header), sizeof header) &&
              std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
              header.version == kVersion && header.check == check && header.length > 0 &&
              header.length <= kMaxLength;
  if (good) {
    bytes.resize(header.length);
    good = in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           in.peek() == std::char_traits<char>::eof() &&
           Fnv(std::string_view(bytes.data(), bytes.size()), kFnvBasis) == header.sum;
  }
  if (good) {
    glProgramBinary(program, header.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    good = linked == GL_TRUE;
    // A refused binary leaves an error behind that must not be taken for the next call's.
    while (glGetError() != GL_NO_ERROR) {
    }
  }
  if (good) {
    ++loaded_;
  } else {
    // Damaged, or from a driver that no longer takes it: compiled again and written anew.
    std::error_code ignored;
    fs::remove(file, ignored);
  }
  return good;
#endif
}

void ProgramCache::AskRetrievable(GLuint program) const {
#if defined(__EMSCRIPTEN__)
  (void)program;
#else
  if (enabled_) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
}

void ProgramCache::Store(GLuint program, std::string_view vertexSource,
                         std::string_view fragmentSource) {
#if defined(__EMSCRIPTEN__)
  (void)program, (void)vertexSource, (void)fragmentSource;
#else
  if (!enabled_) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0 || static_cast<std::uint32_t>(length) > kMaxLength) return;
  std::vector<char> bytes(static_cast<std::size_t>(length));
  GLenum format = 0;
  GLsizei written = 0;
  glGetProgramBinary(program, length, &written, &format, bytes.data());
  if (glGetError() != GL_NO_ERROR || written <= 0) return;
  bytes.resize(static_cast<std::size_t>(written));
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.format = format;
  header.length = static_cast<std::uint32_t>(bytes.size());
  const fs::path file = File(vertexSource, fragmentSource, header.check);
  header.sum = Fnv(std::string_view(bytes.data(), bytes.size()), kFnvBasis);
  std::error_code error;
  fs::create_directories(folder_, error);
  // Written aside and renamed over the old file: a run that stops half-way leaves no half file
  // under the real name, and two games starting at once each write whole files.
  fs::path aside = file;
  aside += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(aside, std::ios::binary | std::ios::trunc);
    if (!out.write(reinterpret_cast<const char*>(&header), sizeof header) ||
        !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
      error = std::make_error_code(std::errc::io_error);
  }
  if (!error) fs::rename(aside, file, error);
  if (error) {
    fs::remove(aside, error);
    return;
  }
  ++stored_;
#endif
}

fs::path ProgramCache::DefaultFolder(std::string_view app) {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && *cache == '/') return fs::path(cache) / app / "programs";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return fs::path(home) / ".cache" / app / "programs";
  return {};
}

}  // namespace engine
