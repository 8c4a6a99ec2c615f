#pragma once
// Sound: clips, sources as components, and the master volume. The AudioSystem passes what the
// game asks for to a backend (OpenAL Soft in the windowed game, nothing headless) and keeps a
// record of what was played, for tests and the scenario runner.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fresh.h"
#include "engine/scene/Component.h"
#include "engine/scene/System.h"

namespace engine {

class Log;
class Resources;

/// Mono 16-bit PCM sound.
struct AudioClipData {
  std::string name;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};
using AudioClip = std::shared_ptr<const AudioClipData>;

/// Reads a mono or stereo 16-bit PCM WAV (stereo is mixed down). nullopt with an error line on a
/// missing or malformed file; the clip is named `name`.
std::optional<AudioClip> DecodeWav(std::string_view bytes, std::string name, Log& log);
/// Writes a mono 16-bit PCM WAV.
std::string EncodeWav(const AudioClipData& clip);

/// What a backend must do; source ids are stable for a source's life.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Starts (or restarts from the beginning) `clip` on voice `source`.
  virtual void Play(std::uint64_t source, const AudioClip& clip, float gain, float pitch, bool loop) = 0;
  virtual void Stop(std::uint64_t source) = 0;
  /// Changes gain (volume × mute × master) of a sounding voice.
  virtual void SetGain(std::uint64_t source, float gain) = 0;
  /// True while the voice sounds.
  virtual bool IsPlaying(std::uint64_t source) const = 0;
  virtual void Release(std::uint64_t source) = 0;
};

class AudioSource;

class AudioSystem : public System {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::kSound;
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Master volume, 0 to 1, scaling every source.
  float MasterVolume() const { return master_; }
  void SetMasterVolume(float volume);

  /// Replaces the backend (the default keeps time headless and makes no sound). Looping sources
  /// that are sounding go on sounding in the new one; other sounds end.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }

  /// Clip names kept in memory at least; past twice this the oldest go, so a session whose
  /// record nobody takes stays the same size.
  static constexpr std::size_t kKeptPlayed = 1024;

  /// Kept clip names played since the last call, in order.
  std::vector<std::string> TakePlayed();
  /// The last kKeptPlayed to 2 × kKeptPlayed clip names played, in order; valid until the next play.
  const std::vector<std::string>& Played() const { return played_; }

  void OnFrameEnd(World& world) override;

 private:
  friend class AudioSource;
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void NotePlayed(const std::string& name);

  World& world_;
  float master_ = 1;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<std::string> played_;
  std::size_t taken_ = 0;
};

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  /// A copy takes the settings and gets a voice of its own when it first sounds.
  AudioSource(const AudioSource& other) = default;
  ~AudioSource() override;

  AudioClip clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnCreate = false;

  void OnCreate() override;
  /// Plays the clip from the beginning, restarting it if it is already sounding.
  void Play();
  void Stop();
  bool IsPlaying() const;
  /// The gain this source sounds at now (volume, mute and master volume together).
  float Gain() const;

 private:
  friend class AudioSystem;
  AudioSystem* System();
  struct Voice {
    std::uint64_t id = 0;
    AudioSystem* system = nullptr;
  };
  Fresh<Voice> voice_;
};

/// A backend that makes no sound but keeps time, so IsPlaying() ends when the clip would.
class NullAudioBackend : public AudioBackend {
 public:
  explicit NullAudioBackend(World& world) : world_(world) {}
  void Play(std::uint64_t source, const AudioClip& clip, float gain, float pitch, bool loop) override;
  void Stop(std::uint64_t source) override;
  void SetGain(std::uint64_t, float) override {}
  bool IsPlaying(std::uint64_t source) const override;
  void Release(std::uint64_t source) override { Stop(source); }

 private:
  struct Voice {
    std::uint64_t source;
    double endsAt;  // unscaled seconds; infinity when looping
  };
  double Now() const;
  World& world_;
  std::vector<Voice> voices_;
};

}  // namespace engine
