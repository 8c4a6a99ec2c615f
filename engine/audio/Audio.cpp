/*
 * Turns WAV bytes into mono 16-bit clips and back, and plays clips through a replaceable backend.
 * A source joins the AudioSystem on first use, when it gets a voice id; from then on, that id is
 * how the backend knows it. Play() notes the clip's name, then passes clip, gain and pitch to the
 * backend, while the system walks its list of sources to apply the master volume, move loops to a
 * new backend and silence hidden objects. The null backend makes no sound and works out from the
 * frame count whether a clip would still be playing.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
// Shared by every AudioSystem in the process and only ever counted up, so a voice id is not handed
// out twice.
std::uint64_t gNextVoice = 1;

// Little-endian, with no bounds check: the caller makes sure four bytes follow `at`. Going through
// unsigned char keeps bytes of 0x80 and above from sign-extending over the higher ones.
std::uint32_t ReadU32(std::string_view b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8u |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16u |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24u;
}
std::uint16_t ReadU16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8u);
}
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFFu);
}
void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFFu);
  out += static_cast<char>(v >> 8u);
}
}  // namespace

// Walks the chunks in whatever order they come and skips unknown ones; the format is judged only
// after the walk, so "data" may precede "fmt ". `name` is moved into the clip only after the last
// check, because `fail` still reads it.
std::optional<AudioClip> DecodeWav(std::string_view b, std::string name, Log& log) {
  auto fail = [&](const char* why) -> std::optional<AudioClip> {
    log.Error("sound clip \"" + name + "\" is not a usable WAV file: " + why);
    return std::nullopt;
  };
  if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return fail("no RIFF/WAVE header");
  std::uint16_t channels = 0, bits = 0, format = 0;
  std::uint32_t rate = 0;
  std::string_view data;
  bool haveFormat = false, haveData = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::string_view id = b.substr(at, 4);
    std::uint32_t size = ReadU32(b, at + 4);
    std::size_t body = at + 8;
    // The loop condition keeps `body` within the file, so this subtraction cannot wrap, whereas
    // body + size could where size_t has 32 bits.
    if (size > b.size() - body) return fail("a chunk runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return fail("short format chunk");
      haveFormat = true;
      format = ReadU16(b, body);
      channels = ReadU16(b, body + 2);
      rate = ReadU32(b, body + 4);
      bits = ReadU16(b, body + 14);
    } else if (id == "data") {
      haveData = true;
      data = b.substr(body, size);
    }
    // Chunks are padded to even length and the pad byte is not counted in the size: a 5-byte chunk
    // with its body at 20 puts the next header at 26.
    at = body + size + (size & 1u);
  }
  if (!haveFormat) return fail("no format chunk");
  // Without one there are no samples at all: a file cut short or not a clip, not a silent one.
  if (!haveData) return fail("no data chunk");
  if (format != 1 || bits != 16) return fail("only 16-bit PCM is supported");
  if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
  if (rate < 8000 || rate > 192000) return fail("unusual sample rate");
  auto clip = std::make_shared<AudioClipData>();
  clip->name = std::move(name);
  clip->sampleRate = static_cast<int>(rate);
  // An incomplete last frame is dropped: 10 bytes of stereo give 2 frames.
  std::size_t frames = data.size() / (2u * channels);
  clip->samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    int sum = 0;
    for (std::size_t c = 0; c < channels; ++c)
      sum += static_cast<std::int16_t>(ReadU16(data, (i * channels + c) * 2));
    // Stereo is averaged in int, so two loud channels cannot overflow: 30000 and 20000 sum to
    // 50000 and give 25000.
    clip->samples[i] = static_cast<std::int16_t>(sum / channels);
  }
  return AudioClip(std::move(clip));
}

std::string EncodeWav(const AudioClipData& clip) {
  std::string out = "RIFF";
  auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. For 100 samples that is 236, in a file of 244 bytes.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, 1);
  PutU16(out, 1);
  PutU32(out, static_cast<std::uint32_t>(clip.sampleRate));
  PutU32(out, static_cast<std::uint32_t>(clip.sampleRate * 2));
  PutU16(out, 2);
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (std::int16_t s : clip.samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

// ---------------------------------------------------------------- system

AudioSystem::AudioSystem(World& world)
    : world_(world), backend_(std::make_unique<NullAudioBackend>(world)) {}

// Sources may outlive the system; with the pointer cleared, their destructors don't call
// Unregister() on a dead object.
AudioSystem::~AudioSystem() {
  for (AudioSource* s : sources_) s->voice_->system = nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  for (AudioSource* s : sources_) backend_->SetGain(s->voice_->id, s->Gain());
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // A loop under way (the music) goes on in the new backend: a page gets its sound device only
  // at the player's first touch, long after the menu started its music.
  std::vector<AudioSource*> looping;
  // IsPlaying() has to be asked before Release() ends the voice. One-shot sounds are not carried
  // over.
  for (AudioSource* s : sources_) {
    if (s->loop && s->clip && backend_->IsPlaying(s->voice_->id)) looping.push_back(s);
    backend_->Release(s->voice_->id);
  }
  backend_ = std::move(backend);
  // Goes to the backend directly rather than through AudioSource::Play(), so the clip is not noted
  // as played a second time.
  for (AudioSource* s : looping)
    backend_->Play(s->voice_->id, s->clip, s->Gain(), std::clamp(s->pitch, -3.0f, 3.0f), true);
}

std::vector<std::string> AudioSystem::TakePlayed() {
  std::vector<std::string> out(played_.begin() + static_cast<std::ptrdiff_t>(taken_), played_.end());
  taken_ = played_.size();
  return out;
}

void AudioSystem::NotePlayed(const std::string& name) {
  played_.push_back(name);
  // Trimming only at twice the limit spares an erase on each sound. `taken_` moves with the names:
  // if kKeptPlayed were 100, 201 names would drop 101, and a `taken_` of 150 would become 49.
  // Names dropped before being taken are lost.
  if (played_.size() > 2 * kKeptPlayed) {
    std::size_t drop = played_.size() - kKeptPlayed;
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(drop));
    taken_ = taken_ > drop ? taken_ - drop : 0;
  }
}

void AudioSystem::Register(AudioSource& source) { sources_.push_back(&source); }

void AudioSystem::Unregister(AudioSource& source) {
  backend_->Release(source.voice_->id);
  std::erase(sources_, &source);
}

void AudioSystem::OnFrameEnd(World& /*world*/) {
  // A source on a hidden object falls silent, as a looping sound must when its object goes.
  for (AudioSource* s : sources_)
    if (!World::Searchable(s->Object()) && backend_->IsPlaying(s->voice_->id)) backend_->Stop(s->voice_->id);
}

// ---------------------------------------------------------------- source

AudioSource::~AudioSource() {
  if (voice_->system) voice_->system->Unregister(*this);
}

// Registers on first use, so playing works even before OnCreate() has run.
AudioSystem* AudioSource::System() {
  if (!voice_->system) {
    voice_->system = &GetWorld().GetSystem<AudioSystem>();
    voice_->id = gNextVoice++;
    voice_->system->Register(*this);
  }
  return voice_->system;
}

void AudioSource::OnCreate() {
  System();
  if (playOnCreate) Play();
}

// Volume is clamped before the master is applied: volume 1.5 under a master of 0.5 gives 0.5.
// Muting only zeroes the gain; the voice plays on.
float AudioSource::Gain() const {
  float master = voice_->system ? voice_->system->MasterVolume() : 1.0f;
  return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * master;
}

void AudioSource::Play() {
  AudioSystem* sys = System();
  if (!clip) return;
  sys->NotePlayed(clip->name);
  sys->Backend().Play(voice_->id, clip, Gain(), std::clamp(pitch, -3.0f, 3.0f), loop);
}

void AudioSource::Stop() {
  if (voice_->system) voice_->system->Backend().Stop(voice_->id);
}

bool AudioSource::IsPlaying() const { return voice_->system && voice_->system->Backend().IsPlaying(voice_->id); }

// ---------------------------------------------------------------- null backend

double NullAudioBackend::Now() const {
  // Real (unscaled) time: sound goes on while the game is frozen.
  return static_cast<double>(world_.FrameNumber()) / 60.0;
}

// Stopping first keeps at most one voice per source. Pitch acts as speed in either direction, so a
// 2-second clip at -2 ends after 1 second; the 0.01 floor avoids dividing by zero at pitch 0.
void NullAudioBackend::Play(std::uint64_t source, const AudioClip& clip, float, float pitch, bool loop) {
  Stop(source);
  double speed = std::max(0.01, std::abs(static_cast<double>(pitch)));
  double ends = loop ? std::numeric_limits<double>::infinity() : Now() + clip->Seconds() / speed;
  voices_.push_back({source, ends});
}

void NullAudioBackend::Stop(std::uint64_t source) {
  std::erase_if(voices_, [&](const Voice& v) { return v.source == source; });
}

// A finished voice stays listed until its source plays or stops again, so the end time decides,
// not mere presence.
bool NullAudioBackend::IsPlaying(std::uint64_t source) const {
  double now = Now();
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.source == source && v.endsAt > now; });
}

}  // namespace engine
