/*
 * Ties the game to the phone it runs on. The constructor gets the Java VM from SDL and builds the
 * bridge; Prepare then lends that bridge to the world, together with a vibration callback and the
 * device's language. The display cutout travels the other way: the activity writes four atomics
 * through a native function, and SafeArea reads them. Unpacking fonts needs no bridge, only SDL's
 * storage path and the packed assets.
 */
#include "app/AndroidApp.h"

#include <SDL.h>
#include <SDL_system.h>
#include <jni.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/app/sdl/SdlResources.h"
#include "engine/platform/AndroidDevice.h"
#include "engine/platform/jni/JniBridge.h"
#include "engine/scene/World.h"

namespace helix::app {

namespace {

// Written by the activity's thread, read by the game's: one side each.
std::atomic<int> gSafeLeft{0}, gSafeTop{0}, gSafeRight{0}, gSafeBottom{0};

void VibrateOnPhone(void* context, int milliseconds) {
  auto* world = static_cast<engine::World*>(context);
  engine::AndroidBridge* bridge = world->GetPlatform().Bridge();
  if (!bridge) return;
  try {
    engine::VibrateThroughBridge(*bridge, milliseconds);
  } catch (const engine::JavaError& e) {
    // A phone without a vibrator (or without the permission) plays on in silence.
    world->GetLog().Error(std::string("vibrate: ") + e.what());
  }
}

}  // namespace

engine::Insets AndroidApp::SafeArea() {
  return {static_cast<float>(gSafeLeft.load()), static_cast<float>(gSafeTop.load()),
          static_cast<float>(gSafeRight.load()), static_cast<float>(gSafeBottom.load())};
}

AndroidApp::AndroidApp() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  JavaVM* vm = nullptr;
  // A JNIEnv belongs to one thread, so the bridge is built from the VM, which the whole process
  // shares.
  if (!env || env->GetJavaVM(&vm) != JNI_OK) {
    // There is no world here to log to, so the message waits in error_ until Prepare.
    error_ = "android: no Java VM from SDL";
    return;
  }
  try {
    bridge_ = std::make_unique<engine::jni::JniBridge>(vm);
  } catch (const engine::JavaError& e) {
    error_ = std::string("android: no bridge: ") + e.what();
  }
}

// Defined here because the header only declares JniBridge, and unique_ptr needs the complete type
// to delete it.
AndroidApp::~AndroidApp() = default;

void AndroidApp::Prepare(engine::World& world) {
  engine::Platform& platform = world.GetPlatform();
  platform.SetRunning(engine::RuntimePlatform::kAndroid);
  if (!bridge_) {
    world.GetLog().Error(error_);
    return;
  }
  platform.SetBridge(bridge_.get());
  // The world's address comes back to VibrateOnPhone as its context, which finds the bridge
  // through it at each call.
  platform.SetVibrator(&VibrateOnPhone, &world);
  try {
    // If the bridge throws, SetSystemLanguage is not reached and the platform keeps the language
    // it had.
    platform.SetSystemLanguage(engine::SystemLanguageThroughBridge(*bridge_));
  } catch (const engine::JavaError& e) {
    world.GetLog().Error(std::string("android: system language unknown, English it is: ") + e.what());
  }
}

std::filesystem::path AndroidApp::DataFolder() {
  const char* internal = SDL_AndroidGetInternalStoragePath();
  return internal ? std::filesystem::path(internal) : std::filesystem::path();
}

std::filesystem::path AndroidApp::UnpackFonts(engine::World& world) {
  namespace fs = std::filesystem;
  fs::path folder = DataFolder() / "fonts";
  std::error_code ec;
  auto list = engine::ReadThroughSdl("fonts/list.txt");
  // The order matters: with no data folder, `folder` is the relative path "fonts", and the short
  // circuit keeps it from being created in the working directory. The comma expression creates the
  // folders, then tests ec.
  if (DataFolder().empty() || !list || (fs::create_directories(folder, ec), ec)) {
    world.GetLog().Error("android: the packed fonts cannot be unpacked; text is not drawn");
    return {};
  }
  std::istringstream names(*list);
  for (std::string name; std::getline(names, name);) {
    // Plain file names only: the list is ours, but a path in it must not leave the folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) continue;
    fs::path target = folder / name;
    auto bytes = engine::ReadThroughSdl("fonts/" + name);
    if (!bytes) {
      world.GetLog().Error("android: packed font missing: " + name);
      continue;
    }
    // A size that cannot be read comes back as the largest uintmax_t, which matches no font, so
    // the file is written again.
    if (fs::is_regular_file(target, ec) && fs::file_size(target, ec) == bytes->size()) continue;
    // Written beside and renamed, so a process ended halfway leaves no half font behind.
    fs::path partial = target;
    // Appends to the whole name, so a.ttf becomes a.ttf.part in the same folder, and the rename
    // stays within one file system.
    partial += ".part";
    {
      // The inner block closes the stream before the file is renamed.
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
      if (!out) {
        world.GetLog().Error("android: cannot write " + partial.string());
        continue;
      }
    }
    fs::rename(partial, target, ec);
  }
  return folder;
}

}  // namespace helix::app

// The activity's report of the display cutout (HelixActivity.nativeSafeArea).
extern "C" JNIEXPORT void JNICALL Java_com_helixstudio_helixdrop_HelixActivity_nativeSafeArea(
    JNIEnv* /*env*/, jclass /*activity*/, jint left, jint top, jint right, jint bottom) {
  helix::app::gSafeLeft = left;
  helix::app::gSafeTop = top;
  helix::app::gSafeRight = right;
  helix::app::gSafeBottom = bottom;
}
