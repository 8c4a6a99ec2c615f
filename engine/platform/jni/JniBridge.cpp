/*
 * Carries out bridge calls by combining JNI with Java reflection, so callers need no JNI
 * signatures. Call and CallStatic both lead to Invoke, which lists a class's public methods,
 * scores them against the arguments and calls the best one. Handles are keys into a table of
 * global references: Hand adds an entry, Lookup reads it, and Release or the destructor drops it.
 * Check and Fail turn a pending Java exception into a JavaError. The constructor must load the
 * reflection ids before other operations can use them, and because a JNIEnv belongs to one thread,
 * calls must stay on the thread that built the bridge.
 */
#include "engine/platform/jni/JniBridge.h"

#include <array>

#include "engine/platform/jni/Utf16.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

namespace engine::jni {

namespace {

constexpr jint kStaticModifier = 0x0008;  // java.lang.reflect.Modifier.STATIC

/// Every operation's own local reference frame: whatever locals it makes go when it ends.
class LocalFrame {
 public:
  // A failed push leaves no frame, so the destructor pops only after a successful one. Callers
  // must test Ok() before making locals. Popping with nullptr carries no local to the outer frame,
  // so a result that has to survive must become a global reference first.
  LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
  ~LocalFrame() {
    if (ok_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool Ok() const { return ok_; }

 private:
  JNIEnv* env_;
  bool ok_;
};

const char* KindName(JavaArg::Kind kind) {
  switch (kind) {
    case JavaArg::Kind::kString: return "String";
    case JavaArg::Kind::kInt: return "int";
    case JavaArg::Kind::kLong: return "long";
    case JavaArg::Kind::kObject: return "Object";
  }
  return "?";
}

// Wording for the "no public method" message. kVoid reads "anything" because Invoke then accepts
// every return type.
const char* ReturnName(JavaReturn kind) {
  switch (kind) {
    case JavaReturn::kVoid: return "anything";
    case JavaReturn::kObject: return "an object";
    case JavaReturn::kLong: return "long";
    case JavaReturn::kInt: return "int";
  }
  return "?";
}

// Readable text for error messages, not a JNI descriptor: "vibrate" with one kLong argument gives
// "vibrate(long)".
std::string Signature(std::string_view method, const std::vector<JavaArg>& args) {
  std::string out(method);
  out += "(";
  for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + std::string(KindName(args[i].kind));
  return out + ")";
}

/// "android.content.Intent" as JNI names classes ("android/content/Intent"); empty when the name
/// is not a plain class name.
std::string JniClassName(std::string_view name) {
  std::string out;
  if (name.empty()) return out;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '$' || c == '.';
    if (!plain) return {};
    out.push_back(c == '.' ? '/' : c);
  }
  // Each dot became a slash, so this refuses ".a", "a." and "a..b". `out` has one character for
  // each in the non-empty name, which makes front() and back() valid.
  if (out.front() == '/' || out.back() == '/' || out.find("//") != std::string::npos) return {};
  return out;
}

}  // namespace

// Classes and method ids of java.lang and java.lang.reflect, found once. Method ids stay valid as
// long as their class is loaded, which the global references ensure.
struct JniBridge::Reflection {
  jclass classClass = nullptr, stringClass = nullptr, methodClass = nullptr, fieldClass = nullptr,
         throwableClass = nullptr;
  jmethodID getMethods = nullptr, getField = nullptr, isInstance = nullptr,
            isAssignableFrom = nullptr, isPrimitive = nullptr, className = nullptr;
  jmethodID methodName = nullptr, parameterTypes = nullptr, returnType = nullptr,
            methodModifiers = nullptr, isBridge = nullptr, methodDeclaring = nullptr;
  jmethodID fieldModifiers = nullptr, fieldType = nullptr, fieldDeclaring = nullptr;
  jmethodID toString = nullptr;
  // The order must match kBoxes in LoadReflection, which fills `primitive` by index. kCount stays
  // last because it is the size of both arrays.
  enum Primitive { kVoid, kBoolean, kByte, kChar, kShort, kInt, kLong, kFloat, kDouble, kCount };
  std::array<jclass, kCount> primitive{};
};

JniBridge::JniBridge(JavaVM* vm) : vm_(vm) {
  if (!vm_) throw JavaError("JNI: no Java VM");
  void* env = nullptr;
  jint got = vm_->GetEnv(&env, JNI_VERSION_1_6);
  // A thread the VM does not know yet is attached here and gets its environment from that; a
  // thread already attached keeps the one GetEnv gave.
  if (got == JNI_EDETACHED) got = vm_->AttachCurrentThread(&env, nullptr);
  if (got != JNI_OK || !env) throw JavaError("JNI: this thread has no Java environment");
  env_ = static_cast<JNIEnv*>(env);
  LoadReflection();
}

JniBridge::~JniBridge() {
  // Handles that callers never released are dropped here. This still needs env_, so the VM must
  // outlive the bridge.
  for (auto& [id, entry] : handles_) DeleteGlobal(entry.ref);
  handles_.clear();
  if (reflection_) {
    for (jclass c : {reflection_->classClass, reflection_->stringClass, reflection_->methodClass,
                     reflection_->fieldClass, reflection_->throwableClass})
      DeleteGlobal(c);
    for (jclass c : reflection_->primitive) DeleteGlobal(c);
    delete reflection_;
  }
}

// Makes a reference that outlives the current local frame; the local itself stays with its frame.
// globalsMade_ and globalsDeleted_ are equal when no global reference is outstanding.
jobject JniBridge::Global(jobject local) {
  jobject global = env_->NewGlobalRef(local);
  if (!global) Fail("JNI: out of global references");
  ++globalsMade_;
  return global;
}

void JniBridge::DeleteGlobal(jobject global) noexcept {
  if (!global) return;
  env_->DeleteGlobalRef(global);
  ++globalsDeleted_;
}

void JniBridge::LoadReflection() {
  // Five classes, plus a box and its TYPE for each of nine primitive types, make 23 locals, within
  // the 32 asked for.
  LocalFrame frame(env_, 32);
  if (!frame.Ok()) Fail("JNI: no room for local references");
  auto* r = new Reflection();
  // Stored before it is filled because Fail looks at reflection_->toString. That id is loaded last
  // of the method ids, so an earlier failure is reported just as "a Java exception".
  reflection_ = r;
  // Check comes before Global because a pending exception forbids most JNI calls, NewGlobalRef
  // among them.
  auto cls = [&](const char* name) {
    jclass local = env_->FindClass(name);
    Check(std::string("JNI: class ") + name);
    return static_cast<jclass>(Global(local));
  };
  // A method id is not a reference, so it needs no Global and no deletion.
  auto method = [&](jclass c, const char* name, const char* sig) {
    jmethodID id = env_->GetMethodID(c, name, sig);
    Check(std::string("JNI: method ") + name);
    return id;
  };
  r->classClass = cls("java/lang/Class");
  r->stringClass = cls("java/lang/String");
  r->methodClass = cls("java/lang/reflect/Method");
  r->fieldClass = cls("java/lang/reflect/Field");
  r->throwableClass = cls("java/lang/Throwable");
  r->getMethods = method(r->classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
  r->getField = method(r->classClass, "getField", "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
  r->isInstance = method(r->classClass, "isInstance", "(Ljava/lang/Object;)Z");
  r->isAssignableFrom = method(r->classClass, "isAssignableFrom", "(Ljava/lang/Class;)Z");
  r->isPrimitive = method(r->classClass, "isPrimitive", "()Z");
  r->className = method(r->classClass, "getName", "()Ljava/lang/String;");
  r->methodName = method(r->methodClass, "getName", "()Ljava/lang/String;");
  r->parameterTypes = method(r->methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
  r->returnType = method(r->methodClass, "getReturnType", "()Ljava/lang/Class;");
  r->methodModifiers = method(r->methodClass, "getModifiers", "()I");
  r->isBridge = method(r->methodClass, "isBridge", "()Z");
  r->methodDeclaring = method(r->methodClass, "getDeclaringClass", "()Ljava/lang/Class;");
  r->fieldModifiers = method(r->fieldClass, "getModifiers", "()I");
  r->fieldType = method(r->fieldClass, "getType", "()Ljava/lang/Class;");
  r->fieldDeclaring = method(r->fieldClass, "getDeclaringClass", "()Ljava/lang/Class;");
  r->toString = method(r->throwableClass, "toString", "()Ljava/lang/String;");
  // The primitive types are the TYPE fields of their boxes (int.class is Integer.TYPE).
  static constexpr const char* kBoxes[Reflection::kCount] = {
      "java/lang/Void",  "java/lang/Boolean", "java/lang/Byte",  "java/lang/Character", "java/lang/Short",
      "java/lang/Integer", "java/lang/Long",  "java/lang/Float", "java/lang/Double"};
  // FindClass cannot look up a primitive type by name, hence the detour through its box. For
  // example, k = 5 is kInt: kBoxes[5] is java/lang/Integer, and its TYPE field goes into
  // primitive[5].
  for (int k = 0; k < Reflection::kCount; ++k) {
    jclass box = env_->FindClass(kBoxes[k]);
    Check(std::string("JNI: class ") + kBoxes[k]);
    jfieldID type = env_->GetStaticFieldID(box, "TYPE", "Ljava/lang/Class;");
    Check(std::string("JNI: TYPE of ") + kBoxes[k]);
    jobject prim = env_->GetStaticObjectField(box, type);
    Check(std::string("JNI: TYPE of ") + kBoxes[k]);
    r->primitive[static_cast<std::size_t>(k)] = static_cast<jclass>(Global(prim));
  }
}

// Belongs right after a JNI call that can raise an exception, before the next JNI call is made.
void JniBridge::Check(const std::string& context) {
  if (env_->ExceptionCheck()) Fail(context);
}

// Does not return: it throws with the context alone, or with the Java exception's own description
// added. With context "new a.B" and an IllegalStateException saying "x", the message is "new a.B:
// java.lang.IllegalStateException: x".
void JniBridge::Fail(const std::string& context) {
  std::string message = context;
  if (env_->ExceptionCheck()) {
    jthrowable thrown = env_->ExceptionOccurred();
    // The exception is fetched first, then cleared, because toString() must not be called while
    // one is pending.
    env_->ExceptionClear();
    std::string described;
    if (thrown && reflection_ && reflection_->toString) {
      auto text = static_cast<jstring>(env_->CallObjectMethod(thrown, reflection_->toString));
      if (env_->ExceptionCheck()) {
        env_->ExceptionClear();  // a toString that throws tells us nothing more
      } else if (text) {
        jsize length = env_->GetStringLength(text);
        std::u16string units(static_cast<std::size_t>(length), u'\0');
        env_->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
        described = Utf16ToUtf8(units);
        env_->DeleteLocalRef(text);
      }
    }
    // Deleted by hand because Fail also runs after a frame could not be pushed, when no frame of
    // the operation would free it.
    if (thrown) env_->DeleteLocalRef(thrown);
    message += ": " + (described.empty() ? std::string("a Java exception") : described);
  }
  throw JavaError(message);
}

// Gives a local reference an entry of its own in the table. Ids count up and are not reused, so an
// id kept after Release() is reported by Lookup instead of reaching a newer object. Two calls for
// the same object give two handles, each to be released.
JavaRef JniBridge::Hand(jobject local, bool isClass) {
  if (!local) return JavaRef::kNone;
  jobject global = Global(local);
  JavaRef id = static_cast<JavaRef>(++lastHandle_);
  handles_.emplace(static_cast<std::uint64_t>(id), Entry{global, isClass});
  return id;
}

// The result refers to the table's own entry and holds only until that handle is released. `what`
// names the operation in the error.
const JniBridge::Entry& JniBridge::Lookup(JavaRef ref, const char* what) const {
  auto it = handles_.find(static_cast<std::uint64_t>(ref));
  if (it == handles_.end())
    throw JavaError(std::string(what) + ": no such handle #" +
                    std::to_string(static_cast<std::uint64_t>(ref)));
  return it->second;
}

// A class handle stands for itself, an object handle for its runtime class. The second case makes
// a local reference, so the caller needs a frame; the first returns the table's global, which must
// not be deleted.
jclass JniBridge::ClassOf(const Entry& entry) const {
  return entry.isClass ? static_cast<jclass>(entry.ref) : env_->GetObjectClass(entry.ref);
}

// Returns a local reference in the caller's frame. The name is vetted first, so array descriptors
// and names already written with slashes do not reach JNI.
jclass JniBridge::FindClass(std::string_view className) {
  std::string name = JniClassName(className);
  if (name.empty()) throw JavaError("class name refused: \"" + std::string(className) + "\"");
  jclass cls = env_->FindClass(name.c_str());
  Check("class " + std::string(className) + " not found");
  if (!cls) Fail("class " + std::string(className) + " not found");
  return cls;
}

namespace {

// Goes through UTF-16 because NewStringUTF expects modified UTF-8, which spells characters beyond
// U+FFFF differently: U+1F600 takes four bytes in UTF-8 but is two units here. On failure the
// result is null with an exception pending, so callers run Check next.
jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
  std::u16string units = Utf8ToUtf16(utf8);
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// `text` must not be null. The length counts UTF-16 units, not characters, and GetStringRegion
// copies them, so there is no buffer to give back to the VM.
std::string FromJavaString(JNIEnv* env, jstring text) {
  jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<std::size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return Utf16ToUtf8(units);
}

// Comparing lengths first avoids copying names that cannot match and keeps the copied region
// within the string.
bool SameName(JNIEnv* env, jstring name, const std::u16string& wanted) {
  if (!name || env->GetStringLength(name) != static_cast<jsize>(wanted.size())) return false;
  std::u16string units(wanted.size(), u'\0');
  env->GetStringRegion(name, 0, static_cast<jsize>(units.size()), reinterpret_cast<jchar*>(units.data()));
  return units == wanted;
}

}  // namespace

JavaRef JniBridge::OpenClass(std::string_view className) {
  LocalFrame frame(env_, 8);
  if (!frame.Ok()) Fail("OpenClass " + std::string(className));
  // Hand makes the global reference before the frame ends and takes the local with it.
  return Hand(FindClass(className), true);
}

JavaRef JniBridge::NewObject(std::string_view className) {
  LocalFrame frame(env_, 8);
  if (!frame.Ok()) Fail("NewObject " + std::string(className));
  jclass cls = FindClass(className);
  // JNI names every constructor "<init>"; "()V" is the one without arguments.
  jmethodID init = env_->GetMethodID(cls, "<init>", "()V");
  Check("new " + std::string(className) + ": no constructor without arguments");
  jobject object = env_->NewObject(cls, init);
  Check("new " + std::string(className));
  if (!object) Fail("new " + std::string(className));
  return Hand(object, false);
}

// Finds a public static field, inherited ones included, and returns its java.lang.reflect.Field as
// a local in the caller's frame. Primitive fields are refused because both callers read the value
// with GetStaticObjectField.
jobject JniBridge::FindField(jclass cls, std::string_view field) {
  const Reflection& r = *reflection_;
  jstring name = NewJavaString(env_, field);
  Check("static field " + std::string(field));
  std::string context = "static field " + std::string(field);
  jobject reflected = Obj(context + " not found", cls, r.getField, name);
  jint modifiers = Int(context, reflected, r.fieldModifiers);
  // The modifiers are a bit set: public static final is 0x0019, and masking with 0x0008 leaves the
  // static bit.
  if (!(modifiers & kStaticModifier)) throw JavaError("field " + std::string(field) + " is not static");
  jobject type = Obj(context, reflected, r.fieldType);
  if (Bool(context, type, r.isPrimitive)) throw JavaError("static field " + std::string(field) + " holds no object");
  return reflected;
}

std::string JniBridge::StaticString(JavaRef owner, std::string_view field) {
  LocalFrame frame(env_, 16);
  if (!frame.Ok()) Fail("static field " + std::string(field));
  const Entry& entry = Lookup(owner, "StaticString");
  jobject reflected = FindField(ClassOf(entry), field);
  // The field may be inherited from a superclass or an interface, so its value is read through the
  // class that declares it rather than the one asked.
  auto declaring = static_cast<jclass>(Obj("static field " + std::string(field), reflected, reflection_->fieldDeclaring));
  jobject value = env_->GetStaticObjectField(declaring, env_->FromReflectedField(reflected));
  Check("static field " + std::string(field));
  // Null has to be ruled out first, since IsInstanceOf answers true for a null object.
  if (!value) throw JavaError("static field " + std::string(field) + " is null");
  if (!env_->IsInstanceOf(value, reflection_->stringClass))
    throw JavaError("static field " + std::string(field) + " is not a String");
  return FromJavaString(env_, static_cast<jstring>(value));
}

JavaRef JniBridge::StaticObject(JavaRef owner, std::string_view field) {
  LocalFrame frame(env_, 16);
  if (!frame.Ok()) Fail("static field " + std::string(field));
  const Entry& entry = Lookup(owner, "StaticObject");
  jobject reflected = FindField(ClassOf(entry), field);
  auto declaring = static_cast<jclass>(Obj("static field " + std::string(field), reflected, reflection_->fieldDeclaring));
  jobject value = env_->GetStaticObjectField(declaring, env_->FromReflectedField(reflected));
  Check("static field " + std::string(field));
  // A field that holds a java.lang.Class gives a class handle, so static members of that class can
  // be reached through it. The test for null matters because IsInstanceOf accepts null.
  return Hand(value, value && env_->IsInstanceOf(value, reflection_->classClass));
}

JavaValue JniBridge::Call(JavaRef object, std::string_view method, const std::vector<JavaArg>& args,
                          JavaReturn result) {
  return Invoke(object, false, method, args, result);
}

JavaValue JniBridge::CallStatic(JavaRef owner, std::string_view method,
                                const std::vector<JavaArg>& args, JavaReturn result) {
  return Invoke(owner, true, method, args, result);
}

// Works in three steps: converts the arguments to jvalues, picks the method that fits them best,
// then calls it through the JNI function for its return type. No Java method of the target runs
// until one winner is certain; a missing or ambiguous match throws first.
JavaValue JniBridge::Invoke(JavaRef target, bool isStatic, std::string_view method,
                            const std::vector<JavaArg>& args, JavaReturn result) {
  const Reflection& r = *reflection_;
  std::string context = (isStatic ? "static " : "") + Signature(method, args);
  // Room for the arguments, the method table and the result; each candidate gets a frame of its own.
  LocalFrame frame(env_, static_cast<jint>(16 + args.size()));
  if (!frame.Ok()) Fail(context);
  const Entry& entry = Lookup(target, context.c_str());
  // An instance call uses the runtime class even for a class handle, so Call on one reaches the
  // methods of java.lang.Class itself, such as getName.
  jclass cls = isStatic ? ClassOf(entry) : env_->GetObjectClass(entry.ref);

  std::vector<jvalue> values(args.size());
  // Runs parallel to `args`, so scoring can test the real objects. Entries for int and long
  // arguments stay null and are not read.
  std::vector<jobject> objects(args.size(), nullptr);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const JavaArg& a = args[i];
    switch (a.kind) {
      case JavaArg::Kind::kString:
        objects[i] = NewJavaString(env_, a.text);
        Check(context);
        values[i].l = objects[i];
        break;
      case JavaArg::Kind::kInt:
        // Checked before the cast, which would otherwise change the value: 2147483648 throws
        // instead of arriving as a negative int.
        if (a.number < INT32_MIN || a.number > INT32_MAX) throw JavaError(context + ": int out of range");
        values[i].i = static_cast<jint>(a.number);
        break;
      case JavaArg::Kind::kLong: values[i].j = static_cast<jlong>(a.number); break;
      case JavaArg::Kind::kObject:
        // kNone is passed as Java null. Any other handle lends its global reference for the call,
        // and the caller still owns it.
        objects[i] = a.object == JavaRef::kNone ? nullptr : Lookup(a.object, context.c_str()).ref;
        values[i].l = objects[i];
        break;
    }
  }

  // getMethods lists public methods, inherited ones included, so others are not found.
  auto methods = static_cast<jobjectArray>(Obj(context, cls, r.getMethods));
  std::u16string wanted = Utf8ToUtf16(method);
  jsize count = env_->GetArrayLength(methods);
  jsize best = -1;
  // Starts below zero so that a method without parameters, which scores 0, can win.
  int bestScore = -1;
  bool tie = false;
  for (jsize m = 0; m < count; ++m) {
    // Ends with each turn of the loop, also on `continue`, so a class with hundreds of methods
    // does not pile up local references.
    LocalFrame candidateFrame(env_, static_cast<jint>(8 + args.size()));
    if (!candidateFrame.Ok()) Fail(context);
    jobject candidate = env_->GetObjectArrayElement(methods, m);
    auto name = static_cast<jstring>(Obj(context, candidate, r.methodName));
    if (!SameName(env_, name, wanted)) continue;
    jint modifiers = Int(context, candidate, r.methodModifiers);
    // A Java bridge method can repeat an override with the same parameters and a wider return
    // type. Left in, it would tie with the real method.
    if (bool(modifiers & kStaticModifier) != isStatic || Bool(context, candidate, r.isBridge)) continue;
    auto params = static_cast<jobjectArray>(Obj(context, candidate, r.parameterTypes));
    if (env_->GetArrayLength(params) != static_cast<jsize>(args.size())) continue;
    jobject returns = Obj(context, candidate, r.returnType);
    bool returnsFit = true;
    // long and int must match exactly: asking for kLong does not find a method that returns int.
    // kObject takes any type that is not primitive.
    switch (result) {
      case JavaReturn::kVoid: break;
      case JavaReturn::kObject: returnsFit = !Bool(context, returns, r.isPrimitive); break;
      case JavaReturn::kLong: returnsFit = env_->IsSameObject(returns, r.primitive[Reflection::kLong]); break;
      case JavaReturn::kInt: returnsFit = env_->IsSameObject(returns, r.primitive[Reflection::kInt]); break;
    }
    if (!returnsFit) continue;
    // An exact parameter type adds 2, a wider one 1, and a misfit sets -1 and ends the loop. For a
    // String and a long, f(String, long) scores 4, f(Object, long) scores 3 and f(String, int) is
    // out.
    int score = 0;
    for (std::size_t i = 0; i < args.size() && score >= 0; ++i) {
      jobject param = env_->GetObjectArrayElement(params, static_cast<jsize>(i));
      bool primitive = Bool(context, param, r.isPrimitive);
      switch (args[i].kind) {
        case JavaArg::Kind::kString:
          if (primitive || !Bool(context, param, r.isAssignableFrom, r.stringClass)) score = -1;
          else score += env_->IsSameObject(param, r.stringClass) ? 2 : 1;
          break;
        case JavaArg::Kind::kInt:
          score = env_->IsSameObject(param, r.primitive[Reflection::kInt]) ? score + 2 : -1;
          break;
        case JavaArg::Kind::kLong:
          score = env_->IsSameObject(param, r.primitive[Reflection::kLong]) ? score + 2 : -1;
          break;
        case JavaArg::Kind::kObject:
          if (primitive) {
            score = -1;
          } else if (objects[i]) {
            if (!Bool(context, param, r.isInstance, objects[i])) {
              score = -1;
            } else {
              // The exact match is against the object's runtime class, so a parameter typed as its
              // superclass or interface adds only 1.
              jclass actual = env_->GetObjectClass(objects[i]);
              score += env_->IsSameObject(param, actual) ? 2 : 1;
              env_->DeleteLocalRef(actual);
            }
          } else {
            score += 1;  // null fits any object parameter
          }
          break;
      }
      env_->DeleteLocalRef(param);
    }
    if (score < 0) continue;
    // A better score clears an earlier tie: 3, 3, 4 ends with a clear winner, while 3, 4, 4 ends
    // tied.
    if (score > bestScore) {
      best = m, bestScore = score, tie = false;
    } else if (score == bestScore) {
      tie = true;
    }
  }
  // Used for error texts, so it clears a failure of its own and answers "?" rather than hiding the
  // error being reported.
  auto nameOf = [&](jclass c) {
    auto name = static_cast<jstring>(env_->CallObjectMethod(c, r.className));
    bool failed = env_->ExceptionCheck();
    if (failed) env_->ExceptionClear();
    return (failed || !name) ? std::string("?") : FromJavaString(env_, name);
  };
  if (best < 0)
    throw JavaError("no public " + context + " returning " + ReturnName(result) + " in " + nameOf(cls));
  // Overloads taking String and Integer both score 1 for a null argument. Throwing keeps the
  // choice from depending on the order of the method table.
  if (tie) throw JavaError(context + " is ambiguous in " + nameOf(cls));

  // Fetched again by index, since the loop's reference went with its candidate frame.
  jobject chosen = env_->GetObjectArrayElement(methods, best);
  jmethodID id = env_->FromReflectedMethod(chosen);
  jobject returns = Obj(context, chosen, r.returnType);
  jclass owner = cls;
  // A static method may be inherited, so it is called on its declaring class. Instance calls do
  // not use `owner`; the VM dispatches on `self`.
  if (isStatic) owner = static_cast<jclass>(Obj(context, chosen, r.methodDeclaring));
  bool returnsObject = !Bool(context, returns, r.isPrimitive);
  std::string where = nameOf(cls) + "." + context;
  JavaValue value;
  value.kind = result;
  const jvalue* v = values.data();
  jobject self = entry.ref;
  auto same = [&](int k) { return env_->IsSameObject(returns, r.primitive[static_cast<std::size_t>(k)]); };
  // JNI has one call function per return type, and it must match the method even when the result
  // is dropped. That is why kVoid runs through the whole chain below.
  if (result == JavaReturn::kObject || (result == JavaReturn::kVoid && returnsObject)) {
    jobject out = isStatic ? env_->CallStaticObjectMethodA(owner, id, v) : env_->CallObjectMethodA(self, id, v);
    Check(where);
    // A handle is made only when an object was asked for, so a kVoid call leaves the caller
    // nothing to release.
    if (result == JavaReturn::kObject) value.object = Hand(out, out && env_->IsInstanceOf(out, r.classClass));
  } else if (result == JavaReturn::kLong || same(Reflection::kLong)) {
    jlong out = isStatic ? env_->CallStaticLongMethodA(owner, id, v) : env_->CallLongMethodA(self, id, v);
    Check(where);
    // A kVoid call of a method returning long also comes here; `number` is then set, but `kind`
    // remains kVoid.
    value.number = out;
  } else if (result == JavaReturn::kInt || same(Reflection::kInt)) {
    jint out = isStatic ? env_->CallStaticIntMethodA(owner, id, v) : env_->CallIntMethodA(self, id, v);
    Check(where);
    value.number = out;
  } else if (same(Reflection::kVoid)) {
    // From here on `result` can only be kVoid, as the branches above took the other three kinds.
    // The values returned below are dropped.
    if (isStatic) env_->CallStaticVoidMethodA(owner, id, v);
    else env_->CallVoidMethodA(self, id, v);
    Check(where);
  } else if (same(Reflection::kBoolean)) {
    if (isStatic) env_->CallStaticBooleanMethodA(owner, id, v);
    else env_->CallBooleanMethodA(self, id, v);
    Check(where);
  } else if (same(Reflection::kFloat)) {
    if (isStatic) env_->CallStaticFloatMethodA(owner, id, v);
    else env_->CallFloatMethodA(self, id, v);
    Check(where);
  } else if (same(Reflection::kDouble)) {
    if (isStatic) env_->CallStaticDoubleMethodA(owner, id, v);
    else env_->CallDoubleMethodA(self, id, v);
    Check(where);
  } else if (same(Reflection::kByte)) {
    if (isStatic) env_->CallStaticByteMethodA(owner, id, v);
    else env_->CallByteMethodA(self, id, v);
    Check(where);
  } else if (same(Reflection::kChar)) {
    if (isStatic) env_->CallStaticCharMethodA(owner, id, v);
    else env_->CallCharMethodA(self, id, v);
    Check(where);
  } else {
    // short is the one return type left once the other primitives and objects are handled.
    if (isStatic) env_->CallStaticShortMethodA(owner, id, v);
    else env_->CallShortMethodA(self, id, v);
    Check(where);
  }
  return value;
}

// Works directly on the table's global reference and makes no locals, so it needs no frame. The
// handle stays open and is still the caller's to release.
std::string JniBridge::Text(JavaRef text) {
  const Entry& entry = Lookup(text, "Text");
  if (!env_->IsInstanceOf(entry.ref, reflection_->stringClass))
    throw JavaError("Text: the handle is not a String");
  return FromJavaString(env_, static_cast<jstring>(entry.ref));
}

void JniBridge::Release(JavaRef ref) noexcept {
  auto it = handles_.find(static_cast<std::uint64_t>(ref));
  // Being noexcept, it passes over an unknown id in silence where Lookup would throw, so a scope
  // can release during unwinding.
  if (it == handles_.end()) return;
  DeleteGlobal(it->second.ref);
  handles_.erase(it);
}

JavaRef JniBridge::OpenActivityHost() { return OpenClass(activityHost_); }

JavaRef JniBridge::CurrentActivity(JavaRef host) {
  const Entry& entry = Lookup(host, "CurrentActivity");
  // Both branches require a class handle, though only the one without SDL's own call goes on to
  // use it.
  if (!entry.isClass) throw JavaError("CurrentActivity: the host handle is not a class");
#ifdef __ANDROID__
  // SDL holds the activity; it hands out a local reference of this thread.
  LocalFrame frame(env_, 4);
  if (!frame.Ok()) Fail("CurrentActivity");
  auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
  Check("CurrentActivity");
  if (!activity) throw JavaError("CurrentActivity: SDL has no activity");
  // Hand takes a global reference before the frame ends and drops the local one from SDL.
  return Hand(activity, false);
#else
  // The host's getContext() is how SDL itself reaches the activity.
  JavaRef activity = CallStaticObject(host, "getContext");
  // A null from getContext() arrives as kNone, not as an exception, so it is turned into an error
  // here. Otherwise the new handle passes straight to the caller.
  if (activity == JavaRef::kNone) throw JavaError("CurrentActivity: no activity");
  return activity;
#endif
}

}  // namespace engine::jni
