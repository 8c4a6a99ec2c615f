#pragma once
// The Android bridge over JNI. Handles are JNI global references kept in a table; every operation
// runs inside a local reference frame of its own, so no local reference outlives the call on any
// path, and every pending Java exception is taken, cleared and turned into a JavaError.
//
// Methods are chosen through reflection (Class.getMethods): by name, static or not, by parameter
// count, by whether each parameter accepts its argument (a string, an int, a long, or the object
// behind a handle) and by the wanted result; the closest match wins (exact parameter classes
// before supertypes). So putExtra(String, String), createChooser(Intent, CharSequence) and
// set(int, long, PendingIntent) need no signatures written out.
//
// All calls must come from one thread attached to the VM (the game's main thread).
#include <jni.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/platform/AndroidBridge.h"

namespace engine::jni {

class JniBridge : public AndroidBridge {
 public:
  /// The class through which the current activity is reached; its static getContext() returns it.
  static constexpr std::string_view kDefaultActivityHost = "org.libsdl.app.SDLActivity";

  /// A bridge over `vm`, used from the calling thread (attached to the VM if it is not yet).
  /// Throws JavaError when the VM gives no environment.
  explicit JniBridge(JavaVM* vm);
  /// Releases every handle still held.
  ~JniBridge() override;
  JniBridge(const JniBridge&) = delete;
  JniBridge& operator=(const JniBridge&) = delete;

  JavaRef OpenClass(std::string_view className) override;
  JavaRef NewObject(std::string_view className) override;
  std::string StaticString(JavaRef owner, std::string_view field) override;
  JavaRef StaticObject(JavaRef owner, std::string_view field) override;
  JavaValue Call(JavaRef object, std::string_view method, const std::vector<JavaArg>& args,
                 JavaReturn result) override;
  JavaValue CallStatic(JavaRef owner, std::string_view method, const std::vector<JavaArg>& args,
                       JavaReturn result) override;
  std::string Text(JavaRef text) override;
  void Release(JavaRef ref) noexcept override;
  JavaRef OpenActivityHost() override;
  JavaRef CurrentActivity(JavaRef host) override;

  /// Uses another host class for the current activity (tests, other front ends).
  void SetActivityHost(std::string className) { activityHost_ = std::move(className); }

  /// Handles handed out and not yet released.
  std::size_t LiveHandles() const { return handles_.size(); }
  /// Global references this bridge made and deleted so far (handles and its own caches).
  std::uint64_t GlobalRefsMade() const { return globalsMade_; }
  std::uint64_t GlobalRefsDeleted() const { return globalsDeleted_; }

  /// The environment of the calling thread.
  JNIEnv* Env() const { return env_; }

 private:
  struct Entry {
    jobject ref = nullptr;  // a global reference
    bool isClass = false;
  };
  struct Reflection;  // cached classes and method ids of java.lang.reflect

  JavaRef Hand(jobject local, bool isClass);
  const Entry& Lookup(JavaRef ref, const char* what) const;
  jclass ClassOf(const Entry& entry) const;
  jclass FindClass(std::string_view className);
  [[noreturn]] void Fail(const std::string& context);
  void Check(const std::string& context);
  jobject FindField(jclass cls, std::string_view field);
  JavaValue Invoke(JavaRef target, bool isStatic, std::string_view method,
                   const std::vector<JavaArg>& args, JavaReturn result);
  // Java calls that check for an exception at once (the next JNI call must not find one pending).
  template <class... A>
  jboolean Bool(const std::string& context, jobject o, jmethodID m, A... a) {
    jboolean v = env_->CallBooleanMethod(o, m, a...);
    Check(context);
    return v;
  }
  template <class... A>
  jobject Obj(const std::string& context, jobject o, jmethodID m, A... a) {
    jobject v = env_->CallObjectMethod(o, m, a...);
    Check(context);
    return v;
  }
  template <class... A>
  jint Int(const std::string& context, jobject o, jmethodID m, A... a) {
    jint v = env_->CallIntMethod(o, m, a...);
    Check(context);
    return v;
  }
  jobject Global(jobject local);
  void DeleteGlobal(jobject global) noexcept;
  void LoadReflection();

  JavaVM* vm_ = nullptr;
  JNIEnv* env_ = nullptr;
  std::string activityHost_{kDefaultActivityHost};
  std::unordered_map<std::uint64_t, Entry> handles_;
  std::uint64_t lastHandle_ = 0;
  std::uint64_t globalsMade_ = 0;
  std::uint64_t globalsDeleted_ = 0;
  Reflection* reflection_ = nullptr;
};

}  // namespace engine::jni
