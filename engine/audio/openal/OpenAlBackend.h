#pragma once
// Sound through OpenAL Soft: a small pool of voices handed to the game's sources by id, and one
// buffer per clip, uploaded when the clip is first played.
//
// Where there is no sound device (a build server, a headless run) MakeAudioBackend gives the
// silent NullAudioBackend instead, so the game never fails for want of sound.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

class Log;
class World;

class OpenAlBackend : public AudioBackend {
 public:
  /// Voices sounding at once; a new sound past that takes the voice that has been going longest.
  static constexpr std::size_t kVoices = 24;

  /// Opens the default output device; null (with a line in `log`) when there is none.
  static std::unique_ptr<OpenAlBackend> Open(Log& log);
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  /// Starts `clip` on the source's voice (taking one if it has none), from the beginning.
  void Play(std::uint64_t source, const AudioClip& clip, float gain, float pitch,
            bool loop) override;
  /// Stops the source's voice; it keeps the voice.
  void Stop(std::uint64_t source) override;
  /// Changes the gain of the source's voice.
  void SetGain(std::uint64_t source, float gain) override;
  /// True while the source's voice sounds (false once another source took it).
  bool IsPlaying(std::uint64_t source) const override;
  /// Stops the source's voice and frees it for others.
  void Release(std::uint64_t source) override;

  /// Clips uploaded and held now.
  std::size_t Buffers() const { return buffers_.size(); }
  /// The device's name as OpenAL gives it.
  const std::string& DeviceName() const { return deviceName_; }

 private:
  struct Voice {
    unsigned al = 0;            // the OpenAL source
    std::uint64_t owner = 0;    // the game's source id, 0 when free
    std::uint64_t started = 0;  // order of the last Play, for choosing which voice to take
  };
  struct Buffer {
    std::weak_ptr<const AudioClipData> clip;
    unsigned al = 0;
  };

  OpenAlBackend() = default;
  Voice* Find(std::uint64_t source);
  const Voice* Find(std::uint64_t source) const;
  Voice& Take();
  unsigned BufferFor(const AudioClip& clip);
  void DropDeadBuffers();

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string deviceName_;
  std::vector<Voice> voices_;
  std::unordered_map<const AudioClipData*, Buffer> buffers_;
  std::uint64_t plays_ = 0;
};

/// OpenAL Soft when a device opens, else the silent backend that keeps time for `world`.
std::unique_ptr<AudioBackend> MakeAudioBackend(World& world);

}  // namespace engine
