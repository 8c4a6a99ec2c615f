// Sound through OpenAL Soft's silent output driver: voices by source id, buffers per clip,
// voices taken back when they run out, and the silent fallback without a device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

AudioClip Tone(const char* name, double seconds) {
  auto clip = std::make_shared<AudioClipData>();
  clip->name = name;
  clip->sampleRate = 22050;
  clip->samples.resize(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<std::int16_t>(i % 50 < 25 ? 3000 : -3000);
  return clip;
}

class OpenAlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // OpenAL Soft reads its driver list once per process, before the first device is opened.
    setenv("ALSOFT_DRIVERS", "null", 1);
    log_.SetEcho(false);
    backend_ = OpenAlBackend::Open(log_);
    if (!backend_) GTEST_SKIP() << "OpenAL Soft's null output is not available here";
  }
  Log log_;
  std::unique_ptr<OpenAlBackend> backend_;
};

TEST_F(OpenAlTest, PlayStopAndTheEndOfAClip) {
  AudioClip beep = Tone("beep", 0.05), hum = Tone("hum", 0.5);
  backend_->Play(1, hum, 1, 1, true);
  backend_->Play(2, beep, 0.5f, 1.5f, false);
  EXPECT_TRUE(backend_->IsPlaying(1));
  EXPECT_TRUE(backend_->IsPlaying(2));
  EXPECT_FALSE(backend_->IsPlaying(3));
  EXPECT_EQ(backend_->Buffers(), 2u);
  backend_->Play(2, beep, 0.5f, 1.5f, false);  // a restart, not a second buffer or voice
  EXPECT_EQ(backend_->Buffers(), 2u);
  backend_->Stop(1);
  EXPECT_FALSE(backend_->IsPlaying(1));
  // The short clip runs out on its own (the silent driver still keeps time).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (backend_->IsPlaying(2) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(backend_->IsPlaying(2));
  backend_->Release(2);
  EXPECT_FALSE(backend_->IsPlaying(2));
}

TEST_F(OpenAlTest, MoreSourcesThanVoicesTakeTheOldestVoice) {
  AudioClip loop = Tone("loop", 0.2);
  const auto n = static_cast<std::uint64_t>(OpenAlBackend::kVoices);
  for (std::uint64_t id = 1; id <= n + 3; ++id) backend_->Play(id, loop, 1, 1, true);
  for (std::uint64_t id = 1; id <= 3; ++id) EXPECT_FALSE(backend_->IsPlaying(id)) << id;
  for (std::uint64_t id = 4; id <= n + 3; ++id) EXPECT_TRUE(backend_->IsPlaying(id)) << id;
  // An empty clip plays nothing and breaks nothing.
  backend_->Play(99, std::make_shared<AudioClipData>(), 1, 1, false);
  EXPECT_FALSE(backend_->IsPlaying(99));
}

// The peak of a 32-bit float WAV file written by OpenAL Soft's wave output; -1 when unreadable.
float PeakOfWave(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string d = bytes.str();
  for (std::size_t at = 12; at + 8 <= d.size();) {
    std::uint32_t size = 0;
    std::memcpy(&size, &d[at + 4], 4);
    if (d.compare(at, 4, "data") == 0) {
      float peak = 0;
      for (std::size_t i = at + 8; i + 4 <= std::min(d.size(), at + 8 + size); i += 4) {
        float v = 0;
        std::memcpy(&v, &d[i], 4);
        peak = std::max(peak, std::fabs(v));
      }
      return peak;
    }
    at += 8 + size;
  }
  return -1;
}

TEST(AudioBackendTest, WhatIsPlayedReachesTheOutput) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // OpenAL Soft's wave output writes what it mixes to a file, as a sound card would play it.
  // The check runs in a fresh process that repeats this test's steps up to it, so the folder's
  // name must come out the same there.
  std::string folder = ::testing::TempDir() + "/helix-wave-output";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/alsoft.conf")
      << "[general]\ndrivers=wave\n[wave]\nfile=" << folder << "/out.wav\n";
  EXPECT_EXIT(
      {
        setenv("ALSOFT_CONF", (folder + "/alsoft.conf").c_str(), 1);
        unsetenv("ALSOFT_DRIVERS");
        Log log;
        log.SetEcho(false);
        auto backend = OpenAlBackend::Open(log);
        if (!backend) std::exit(2);
        backend->Play(1, Tone("beep", 0.2), 1, 1, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        backend.reset();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // The tone's square wave is at 3000 of 32768: about 0.09 at full gain, centred or panned.
  float peak = PeakOfWave(folder + "/out.wav");
  EXPECT_GT(peak, 0.05f);
  EXPECT_LT(peak, 0.2f);
  std::filesystem::remove_all(folder);
}

TEST(AudioBackendTest, WithoutADeviceTheGameIsSilentButKeepsTime) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a fresh process, so that no earlier test has opened OpenAL with another driver list.
  EXPECT_EXIT(
      {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        World world;
        std::unique_ptr<AudioBackend> backend = MakeAudioBackend(world);
        bool silent = dynamic_cast<NullAudioBackend*>(backend.get()) != nullptr;
        std::exit(
            silent && world.GetLog().Contains("sound: no audio device, playing silently") ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
