/*
 * Exercises sounds, materials, particles and resource files through their public calls. The audio
 * tests step a World by frames of 1/60 s, then read a source's state and the audio system's record
 * of played clips, which empties when taken. ListeningBackend takes the place of an output and
 * keeps what the system hands it. The copy tests change or play one object and check that the
 * other is unaffected. The decoding and loading tests count log lines, one for each refusal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderables.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// Every sample has the same value, since only the length matters here: 0.1 s at 8000 Hz gives 800
// samples.
AudioClip Beep(const char* name, double seconds) {
  auto clip = std::make_shared<AudioClipData>();
  clip->name = name;
  clip->sampleRate = 8000;
  clip->samples.assign(static_cast<std::size_t>(seconds * 8000), 1000);
  return clip;
}

TEST(AudioTest, PlayRestartsTheVoiceAndEndsWithTheClip) {
  World world;
  auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
  source.clip = Beep("bounce", 0.1);
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  for (int i = 0; i < 3; ++i) world.Frame(1.0 / 60);
  // Three frames (0.05 s) have passed. Four more make 0.117 s since the first Play, beyond the 0.1
  // s clip, so still sounding proves the restart; eight after it make 0.133 s, so the voice has
  // ended.
  source.Play();  // restart: one voice, sounding from the beginning again
  for (int i = 0; i < 4; ++i) world.Frame(1.0 / 60);
  EXPECT_TRUE(source.IsPlaying());
  for (int i = 0; i < 4; ++i) world.Frame(1.0 / 60);
  EXPECT_FALSE(source.IsPlaying());
  auto& audio = world.GetSystem<AudioSystem>();
  // The restart counts as a play of its own, hence two entries for one voice.
  EXPECT_EQ(audio.TakePlayed(), (std::vector<std::string>{"bounce", "bounce"}));
  EXPECT_TRUE(audio.TakePlayed().empty());
}

TEST(AudioTest, MasterVolumeAndMuteScaleTheGainAndHidingStopsALoop) {
  World world;
  auto& source = world.CreateObject("Speaker").AddComponent<AudioSource>();
  source.clip = Beep("music", 0.1);
  source.loop = true;
  source.volume = 0.5f;
  source.Play();
  auto& audio = world.GetSystem<AudioSystem>();
  audio.SetMasterVolume(0);
  EXPECT_EQ(source.Gain(), 0);
  audio.SetMasterVolume(1);
  EXPECT_EQ(source.Gain(), 0.5f);
  source.mute = true;
  EXPECT_EQ(source.Gain(), 0);
  // One second is ten lengths of the clip: the loop goes on although it is muted, as mute changes
  // the gain and not the playing.
  for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
  EXPECT_TRUE(source.IsPlaying());
  source.Object().SetActive(false);
  world.Frame(1.0 / 60);
  EXPECT_FALSE(source.IsPlaying());
}

// A backend that writes down what it is asked to play.
class ListeningBackend : public AudioBackend {
 public:
  struct Call {
    std::uint64_t source;
    std::string clip;
    float gain;
    bool loop;
  };
  // Appends without looking for an earlier entry, so a source played twice is listed twice; Stop
  // erases every entry of that source.
  void Play(std::uint64_t source, const AudioClip& clip, float gain, float, bool loop) override {
    calls.push_back({source, clip->name, gain, loop});
    playing.push_back(source);
  }
  void Stop(std::uint64_t source) override { std::erase(playing, source); }
  void SetGain(std::uint64_t, float) override {}
  bool IsPlaying(std::uint64_t source) const override {
    return std::find(playing.begin(), playing.end(), source) != playing.end();
  }
  void Release(std::uint64_t source) override { Stop(source); }
  std::vector<Call> calls;
  std::vector<std::uint64_t> playing;
};

TEST(AudioTest, ANewBackendTakesOverTheLoopsUnderWayAndNothingElse) {
  World world;
  auto make = [&](const char* name, bool loop) -> AudioSource& {
    auto& s = world.CreateObject(name).AddComponent<AudioSource>();
    s.clip = Beep(name, 0.5);
    s.loop = loop;
    s.volume = 0.5f;
    return s;
  };
  AudioSource& music = make("music", true);
  AudioSource& bounce = make("bounce", false);
  AudioSource& quiet = make("quiet", true);  // a loop that was stopped
  music.Play();
  bounce.Play();
  quiet.Play();
  quiet.Stop();
  world.Frame(1.0 / 60);
  auto& audio = world.GetSystem<AudioSystem>();
  // Empties the record of the three plays above, so the last check sees only what the change of
  // backend might add.
  audio.TakePlayed();
  auto backend = std::make_unique<ListeningBackend>();
  // Taken before the move, because the pointer is null afterwards; the reference holds only while
  // the audio system keeps the backend.
  ListeningBackend& listening = *backend;
  audio.SetBackend(std::move(backend));
  // An assertion that ends the test, since the lines below index the first call.
  ASSERT_EQ(listening.calls.size(), 1u);
  EXPECT_EQ(listening.calls[0].clip, "music");
  EXPECT_TRUE(listening.calls[0].loop);
  EXPECT_EQ(listening.calls[0].gain, 0.5f);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_FALSE(bounce.IsPlaying());  // a short sound is not started again halfway
  EXPECT_TRUE(audio.TakePlayed().empty());  // the game played nothing new
}

TEST(AudioTest, WavRoundTripAndDamagedFilesAreRefused) {
  Log log;
  log.SetEcho(false);
  AudioClipData clip;
  clip.sampleRate = 22050;
  // Includes both ends of the 16-bit range, where a wrong conversion would clip or wrap.
  clip.samples = {0, 1200, -1200, 32767, -32768};
  std::string bytes = EncodeWav(clip);
  auto back = DecodeWav(bytes, "tone", log);
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)->samples, clip.samples);
  EXPECT_EQ((*back)->sampleRate, 22050);
  // Nothing at all, a RIFF header with no chunks, a file cut inside its format chunk, and a format
  // chunk that claims far more bytes than follow.
  for (std::string bad : {std::string(), std::string("RIFF1234WAVE"), bytes.substr(0, 30),
                          std::string("RIFF\xff\xff\xff\xffWAVEfmt \xff\xff\xff\x7f", 20)}) {
    EXPECT_FALSE(DecodeWav(bad, "bad", log));
  }
  EXPECT_EQ(log.Lines().size(), 4u);
  // The header and the format but no samples at all: refused, not taken for a silent clip.
  EXPECT_FALSE(DecodeWav(bytes.substr(0, 36), "cut", log));
  ASSERT_EQ(log.Lines().size(), 5u);
  EXPECT_NE(log.Lines().back().text.find("no data chunk"), std::string::npos) << log.Lines().back().text;
}

TEST(RenderTest, OwnMaterialCopyIsNamedAfterTheAssetAndCopiesShareOnlyTheAsset) {
  World world;
  auto safe = MakeMaterial("Safe", {0.2f, 0.6f, 1, 1});
  GameObject& tmpl = world.CreateTemplate("Segment");
  tmpl.AddComponent<MeshRenderer>().sharedMaterial = safe;
  GameObject& a = world.Instantiate(tmpl, {}, {});
  GameObject& b = world.Instantiate(tmpl, {}, {});
  // Asking for the material gives this renderer a copy of its own, so the colour set below reaches
  // neither the asset nor the other object.
  Material* own = a.GetComponent<MeshRenderer>()->GetMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->name, "Safe (Instance)");
  own->color = {1, 0, 0, 1};
  EXPECT_EQ(b.GetComponent<MeshRenderer>()->GetMaterial()->color.r, 0.2f);
  EXPECT_EQ(safe->name, "Safe");
  // With no shared material there is nothing to copy, and the result is null.
  EXPECT_EQ(world.CreateObject("Bare").AddComponent<MeshRenderer>().GetMaterial(), nullptr);
}

TEST(RenderTest, ParticlesBurstOnPlayAndDieOut) {
  World world;
  auto& fx = world.CreateObject("Aura").AddComponent<ParticleSystem>();
  world.Frame(1.0 / 60);
  fx.Play();
  EXPECT_EQ(fx.Particles().size(), 40u);
  // Two seconds of frames, enough for the whole burst to die at the default lifetime.
  for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60);
  EXPECT_TRUE(fx.Particles().empty());
  EXPECT_EQ(fx.PlayCount(), 1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A copy of an effect or a sound takes every setting and none of the original's live state.
TEST(RenderTest, CopiesTakeTheSettingsButNotWhatIsSoundingOrFlying) {
  World world;
  GameObject& source = world.CreateObject("Pop");
  auto& fx = source.AddComponent<ParticleSystem>();
  fx.burstCount = 7;
  fx.lifetime = 2;
  fx.color = {0.1f, 0.2f, 0.3f, 1};
  auto& sound = source.AddComponent<AudioSource>();
  auto clip = std::make_shared<AudioClipData>();
  clip->name = "pop";
  clip->samples.assign(44100, 0);
  sound.clip = clip;
  sound.volume = 0.25f;
  sound.loop = true;
  world.Frame(1.0 / 60);
  fx.Play();
  // Both are live before the copy is made; otherwise the checks for an idle copy would pass
  // without proving anything.
  sound.Play();
  ASSERT_TRUE(sound.IsPlaying());

  GameObject& copy = world.Instantiate(source, {}, {});
  auto* fxCopy = copy.GetComponent<ParticleSystem>();
  auto* soundCopy = copy.GetComponent<AudioSource>();
  EXPECT_EQ(fxCopy->burstCount, 7);
  EXPECT_EQ(fxCopy->lifetime, 2.0f);
  EXPECT_EQ(fxCopy->color.b, 0.3f);
  EXPECT_TRUE(fxCopy->Particles().empty());
  EXPECT_EQ(fxCopy->PlayCount(), 0);
  // The clip is a shared pointer, so original and copy refer to the same samples.
  EXPECT_EQ(soundCopy->clip, sound.clip);
  EXPECT_EQ(soundCopy->volume, 0.25f);
  EXPECT_TRUE(soundCopy->loop);
  EXPECT_FALSE(soundCopy->IsPlaying());
  // Its own voice: stopping the original leaves the copy sounding.
  soundCopy->Play();
  sound.Stop();
  EXPECT_TRUE(soundCopy->IsPlaying());
  EXPECT_FALSE(sound.IsPlaying());
  // No frame has run since Play, so the original still has its full burst of 7, untouched by the
  // copying.
  EXPECT_EQ(fx.Particles().size(), 7u);
}

TEST(ResourcesTest, LoadsByNameAndRefusesWhatWouldLeaveTheFolder) {
  Log log;
  log.SetEcho(false);
  Resources resources(log);
  resources.SetFolder(HELIX_SOURCE_DIR "/resources");
  EXPECT_TRUE(resources.LoadBytes("sounds/bounce.wav"));
  EXPECT_FALSE(resources.LoadText("missing"));
  EXPECT_FALSE(resources.LoadText("../README.md"));
  EXPECT_FALSE(resources.LoadText("/etc/passwd"));
  // One line for each of the three failed loads; the successful one logs nothing.
  ASSERT_EQ(log.Lines().size(), 3u);
  // Searching backwards from position 0 can only match at the start, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(log.Lines()[0].text.rfind("resource not found: \"missing\"", 0), 0u);
  // The name itself is refused, which is a different message from a file that was looked for and
  // not found.
  EXPECT_EQ(log.Lines()[1].text, "resource name refused: \"../README.md\"");
}

}  // namespace
}  // namespace engine
