/*
 * Plays clips through a fixed pool of OpenAL sources, each lent to one game source id at a time.
 * Open sets up the device, context and voices, and MakeAudioBackend falls back to the silent
 * backend when it returns null. Play fetches the clip's buffer, finds or takes a voice and marks
 * it with the caller's id. Later calls look the voice up by that id and do nothing, or report
 * silence, once another source has taken it.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Startup.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

ALCdevice* Device(void* p) {
  return static_cast<ALCdevice*>(p);
}
ALCcontext* Context(void* p) {
  return static_cast<ALCcontext*>(p);
}

// While probing for a device, OpenAL Soft and the sound libraries under it write a screen of
// complaints to standard error on a machine without sound hardware; the game says it in one log
// line of its own instead. Someone who asks for OpenAL's log (ALSOFT_LOGLEVEL) still gets it.
class QuietStandardError {
 public:
  // Works on the file descriptor, not on the stdio stream, so that output written by the libraries
  // is silenced too.
  QuietStandardError() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    // Text still buffered must go out before the swap, or it would end up in /dev/null.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // If a step fails, standard error is put back at once. After dup2 the descriptor from open is
    // no longer needed, so it is closed either way.
    if (saved_ < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) Restore();
    if (null >= 0) close(null);
  }
  ~QuietStandardError() { Restore(); }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  // Setting saved_ to -1 makes a second call do nothing, so the destructor may run after an early
  // restore.
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }
  int saved_ = -1;
};

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(Log& log) {
  ALCdevice* device = nullptr;
  {
    // The inner scope ends the silence before the log lines below are written.
    QuietStandardError quiet;
    device = alcOpenDevice(nullptr);
  }
  if (!device) {
    log.Info("sound: no audio device, playing silently");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log.Info("sound: the audio device gives no context, playing silently");
    return nullptr;
  }
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
  // From here on the destructor closes the device and context, so the return for an empty pool
  // needs no clean-up of its own, unlike the failures above.
  backend->device_ = device;
  backend->context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  backend->deviceName_ = name ? name : "unknown";
  // The game's sounds are not placed in space: every voice plays as if at the listener.
  alDistanceModel(AL_NONE);
  for (std::size_t i = 0; i < kVoices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;  // fewer voices than hoped is still sound
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    backend->voices_.push_back({source, 0, 0});
  }
  if (backend->voices_.empty()) {
    log.Info("sound: the audio device has no voices, playing silently");
    return nullptr;
  }
  log.Info("sound: " + backend->deviceName_ + ", " + std::to_string(backend->voices_.size()) +
           " voices");
  return backend;
}

// The order matters: sources let go of their buffers before these are deleted, AL objects go while
// the context is still current, and the context goes before its device.
OpenAlBackend::~OpenAlBackend() {
  for (Voice& v : voices_) {
    alSourceStop(v.al);
    alSourcei(v.al, AL_BUFFER, 0);
    alDeleteSources(1, &v.al);
  }
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.al);
  alcMakeContextCurrent(nullptr);
  if (context_) alcDestroyContext(Context(context_));
  if (device_) alcCloseDevice(Device(device_));
}

// Id 0 marks a free voice, so looking it up must give null and not the first free one.
OpenAlBackend::Voice* OpenAlBackend::Find(std::uint64_t source) {
  for (Voice& v : voices_)
    if (v.owner == source && source != 0) return &v;
  return nullptr;
}

const OpenAlBackend::Voice* OpenAlBackend::Find(std::uint64_t source) const {
  for (const Voice& v : voices_)
    if (v.owner == source && source != 0) return &v;
  return nullptr;
}

// Needs a non-empty pool, which Open ensures. If all voices are sounding with started at 7, 3 and
// 9, the one with 3 is stopped and returned. The caller then overwrites its owner, and the former
// owner's Find gives null.
OpenAlBackend::Voice& OpenAlBackend::Take() {
  // A free or finished voice first; else the one that started longest ago.
  Voice* oldest = &voices_.front();
  for (Voice& v : voices_) {
    ALint state = AL_STOPPED;
    if (v.owner != 0) alGetSourcei(v.al, AL_SOURCE_STATE, &state);
    if (v.owner == 0 || (state != AL_PLAYING && state != AL_PAUSED)) return v;
    if (v.started < oldest->started) oldest = &v;
  }
  alSourceStop(oldest->al);
  return *oldest;
}

// The map holds clips weakly, so a buffer outlives its clip until this sweep, which runs when
// another clip has to be uploaded.
void OpenAlBackend::DropDeadBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (!it->second.clip.expired()) {
      ++it;
      continue;
    }
    // A buffer still attached to a voice cannot be deleted; detach it first.
    for (Voice& v : voices_) {
      ALint attached = 0;
      alGetSourcei(v.al, AL_BUFFER, &attached);
      if (static_cast<ALuint>(attached) == it->second.al) {
        alSourceStop(v.al);
        alSourcei(v.al, AL_BUFFER, 0);
        v.owner = 0;
      }
    }
    alDeleteBuffers(1, &it->second.al);
    it = buffers_.erase(it);
  }
}

// Buffers are keyed by the clip's address, which a new clip may reuse after the old one dies. The
// expired() test keeps the old sound from being played for it. Returns 0 when the upload fails.
unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end() && !it->second.clip.expired()) return it->second.al;
  DropDeadBuffers();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, clip->samples.data(),
               static_cast<ALsizei>(clip->samples.size() * sizeof(std::int16_t)), clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, buffer};
  return buffer;
}

void OpenAlBackend::Play(std::uint64_t source, const AudioClip& clip, float gain, float pitch,
                         bool loop) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
  // Fetched before a voice is chosen, because the sweep inside may free voices that Take can then
  // hand out.
  unsigned buffer = BufferFor(clip);
  if (!buffer) return;
  Voice* voice = Find(source);
  if (!voice) voice = &Take();
  // Stopping first makes Play a restart from the beginning, as the game expects.
  alSourceStop(voice->al);
  // OpenAL refuses a new buffer on a playing or paused source, so the stop above is needed for
  // this call as well.
  alSourcei(voice->al, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(voice->al, AL_GAIN, std::max(gain, 0.0f));
  // OpenAL wants a pitch above zero: 0 becomes 0.05, and 10 becomes 8.
  alSourcef(voice->al, AL_PITCH, std::clamp(pitch, 0.05f, 8.0f));
  alSourcei(voice->al, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(voice->al);
  voice->owner = source;
  voice->started = ++plays_;
}

// The owner stays set, so the next Play reuses this voice unless Take has handed it on meanwhile.
void OpenAlBackend::Stop(std::uint64_t source) {
  if (Voice* v = Find(source)) alSourceStop(v->al);
}

void OpenAlBackend::SetGain(std::uint64_t source, float gain) {
  if (Voice* v = Find(source)) alSourcef(v->al, AL_GAIN, std::max(gain, 0.0f));
}

bool OpenAlBackend::IsPlaying(std::uint64_t source) const {
  const Voice* v = Find(source);
  if (!v) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(v->al, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenAlBackend::Release(std::uint64_t source) {
  if (Voice* v = Find(source)) {
    alSourceStop(v->al);
    v->owner = 0;
  }
}

std::unique_ptr<AudioBackend> MakeAudioBackend(World& world) {
  startup::Phase phase("audio");
  if (auto backend = OpenAlBackend::Open(world.GetLog())) return backend;
  return std::make_unique<NullAudioBackend>(world);
}

}  // namespace engine
