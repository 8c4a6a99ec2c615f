#pragma once
// The engine's bridge to Java classes and objects on Android: game code opens handles on classes
// and objects by name and calls their methods, without knowing JNI.
//
// Every operation that can fail throws JavaError: a missing class, field or method, a wrong
// handle, or any exception raised on the Java side (the exception never stays pending). Handles
// are opaque numbers; each one handed out must be given back to Release() exactly once.
// The desktop build has no bridge (Platform::Bridge() is null there).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A handle on a Java class or object; kNone is no handle.
enum class JavaRef : std::uint64_t { kNone = 0 };

/// A failed bridge call; what() names the call and, for a Java exception, its class and message.
class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One argument of a method call.
struct JavaArg {
  enum class Kind { kString, kInt, kLong, kObject };
  Kind kind = Kind::kInt;
  std::string text;         ///< kString: UTF-8
  std::int64_t number = 0;  ///< kInt (32-bit range) and kLong
  JavaRef object = JavaRef::kNone;

  /// A java.lang.String made from UTF-8 text.
  static JavaArg String(std::string_view utf8) { return {Kind::kString, std::string(utf8), 0, {}}; }
  /// A Java int.
  static JavaArg Int(std::int32_t value) { return {Kind::kInt, {}, value, {}}; }
  /// A Java long.
  static JavaArg Long(std::int64_t value) { return {Kind::kLong, {}, value, {}}; }
  /// The object (or class) behind a handle.
  static JavaArg Object(JavaRef ref) { return {Kind::kObject, {}, 0, ref}; }
};

/// What a caller wants back from a method: nothing (any result is dropped), an object handle, a
/// Java long or a Java int.
enum class JavaReturn { kVoid, kObject, kLong, kInt };

/// A method's result, of the kind asked for.
struct JavaValue {
  JavaReturn kind = JavaReturn::kVoid;
  JavaRef object = JavaRef::kNone;  ///< kObject: a new handle to release (kNone for a null result)
  std::int64_t number = 0;          ///< kLong and kInt
};

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  /// A handle on the class named `className` ("android.content.Intent").
  virtual JavaRef OpenClass(std::string_view className) = 0;
  /// A handle on a new object of `className`, made with its no-argument constructor.
  virtual JavaRef NewObject(std::string_view className) = 0;
  /// The static String field `field` of a class handle, or of the class of an object handle, as
  /// UTF-8.
  virtual std::string StaticString(JavaRef owner, std::string_view field) = 0;
  /// The static object field `field`, as a new handle (kNone when the field holds null).
  virtual JavaRef StaticObject(JavaRef owner, std::string_view field) = 0;
  /// Calls the public instance method `method` of the object behind `object`, chosen by name,
  /// by the kinds of `args` and by the wanted result.
  virtual JavaValue Call(JavaRef object, std::string_view method, const std::vector<JavaArg>& args,
                         JavaReturn result) = 0;
  /// Calls the public static method `method` of the class behind `owner` (or of an object's class).
  virtual JavaValue CallStatic(JavaRef owner, std::string_view method,
                               const std::vector<JavaArg>& args, JavaReturn result) = 0;
  /// The UTF-8 text of the java.lang.String behind `text` (a handle a call returned).
  virtual std::string Text(JavaRef text) = 0;
  /// Drops the Java reference behind a handle. Never throws; kNone and unknown handles are ignored.
  virtual void Release(JavaRef ref) noexcept = 0;
  /// A handle through which the engine's current activity is reached (the host class of the
  /// activity); release it after the activity's handle.
  virtual JavaRef OpenActivityHost() = 0;
  /// A handle on the activity that hosts the game, obtained through `host`.
  virtual JavaRef CurrentActivity(JavaRef host) = 0;

  // ---- shorthands over Call / CallStatic ----
  /// Calls an instance method and drops its result.
  void CallVoid(JavaRef object, std::string_view method, const std::vector<JavaArg>& args = {}) {
    Call(object, method, args, JavaReturn::kVoid);
  }
  /// Calls an instance method that returns an object; a new handle (kNone for null).
  JavaRef CallObject(JavaRef object, std::string_view method, const std::vector<JavaArg>& args = {}) {
    return Call(object, method, args, JavaReturn::kObject).object;
  }
  /// Calls a static method and drops its result.
  void CallStaticVoid(JavaRef owner, std::string_view method, const std::vector<JavaArg>& args = {}) {
    CallStatic(owner, method, args, JavaReturn::kVoid);
  }
  /// Calls a static method that returns an object; a new handle (kNone for null).
  JavaRef CallStaticObject(JavaRef owner, std::string_view method,
                           const std::vector<JavaArg>& args = {}) {
    return CallStatic(owner, method, args, JavaReturn::kObject).object;
  }
  /// Calls a static method that returns a Java long.
  std::int64_t CallStaticLong(JavaRef owner, std::string_view method,
                              const std::vector<JavaArg>& args = {}) {
    return CallStatic(owner, method, args, JavaReturn::kLong).number;
  }
  /// Calls a static method that returns a Java int.
  std::int32_t CallStaticInt(JavaRef owner, std::string_view method,
                             const std::vector<JavaArg>& args = {}) {
    return static_cast<std::int32_t>(CallStatic(owner, method, args, JavaReturn::kInt).number);
  }
};

/// Handles opened during one procedure, released innermost first when it ends, however it ends.
class JavaScope {
 public:
  explicit JavaScope(AndroidBridge& bridge) : bridge_(bridge) {}
  ~JavaScope() { ReleaseAll(); }
  JavaScope(const JavaScope&) = delete;
  JavaScope& operator=(const JavaScope&) = delete;

  /// Takes `ref` into the scope and returns it (kNone is not kept).
  JavaRef Keep(JavaRef ref) {
    if (ref != JavaRef::kNone) held_.push_back(ref);
    return ref;
  }
  /// Releases every handle held, the last taken first.
  void ReleaseAll() noexcept {
    while (!held_.empty()) {
      JavaRef ref = held_.back();
      held_.pop_back();
      bridge_.Release(ref);
    }
  }
  /// The bridge the scope releases through; valid as long as the scope.
  AndroidBridge& Bridge() { return bridge_; }

 private:
  AndroidBridge& bridge_;
  std::vector<JavaRef> held_;
};

}  // namespace engine
