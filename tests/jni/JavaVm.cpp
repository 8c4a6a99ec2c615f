/*
 * Runs one Java VM inside the test process and passes commands and results between C++ tests and
 * static members of the Java class helix.jnitest.Journal. Each public call gets its environment
 * from Env(), which starts the VM on first use, then looks the class up again and drops its local
 * references. The journal's state lives in Java statics, so it outlasts a single C++ call;
 * ResetJournal is the call that resets it. A set-up failure or Java exception caught here prints
 * its cause and aborts the process.
 */
#include "JavaVm.h"

#include <cstdio>
#include <cstdlib>

#include "engine/platform/jni/Utf16.h"

namespace jnitest {

namespace {

void Die(const char* what) {
  std::fprintf(stderr, "JNI test set-up: %s\n", what);
  std::abort();
}

jclass JournalClass(JNIEnv* env) {
  jclass cls = env->FindClass("helix/jnitest/Journal");
  if (!cls || env->ExceptionCheck()) {
    env->ExceptionDescribe();
    Die("helix.jnitest.Journal not on the class path");
  }
  return cls;
}

// A missing class is tolerated only when `arg` is false; with true, `m` stays null and the process
// aborts.
void CallStatic(JNIEnv* env, const char* cls, const char* name, const char* sig, jboolean arg) {
  jclass c = env->FindClass(cls);
  if (!c && !arg) {
    env->ExceptionClear();  // a class path without the activity: nothing to install
    return;
  }
  jmethodID m = c ? env->GetStaticMethodID(c, name, sig) : nullptr;
  if (!m) {
    env->ExceptionDescribe();
    Die(name);
  }
  env->CallStaticVoidMethod(c, m, arg);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    Die(name);
  }
  env->DeleteLocalRef(c);
}

void Checked(JNIEnv* env, const char* what) {
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    Die(what);
  }
}

// Copies UTF-16 units because JNI's own UTF functions give modified UTF-8, where a character such
// as U+1F600 takes six bytes instead of four.
std::string Text(JNIEnv* env, jstring s) {
  jsize n = env->GetStringLength(s);
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
  return engine::jni::Utf16ToUtf8(units);
}

}  // namespace

JavaVM* Vm() {
  // The static initialiser runs once, which matters because a process can't create a second VM.
  static JavaVM* vm = [] {
    const char* override = std::getenv("HELIX_JNI_CLASSPATH");
    // Static, so the characters the first option points to stay valid after this initialiser
    // returns.
    static std::string classPath = std::string("-Djava.class.path=") + (override ? override : HELIX_JNI_CLASSES);
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        // The VM checks every JNI call the bridge makes and reports misuse.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xmx64m"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("-Djava.awt.headless=true"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(sizeof(options) / sizeof(options[0]));
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* made = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&made, &env, &args) != JNI_OK || !made) Die("JNI_CreateJavaVM failed");
    return made;
  }();
  return vm;
}

JNIEnv* Env() {
  void* env = nullptr;
  // GetEnv doesn't attach a thread: the one that created the VM is attached already, any other
  // must attach itself first or end here.
  if (Vm()->GetEnv(&env, JNI_VERSION_1_8) != JNI_OK) Die("no environment on this thread");
  return static_cast<JNIEnv*>(env);
}

void ResetJournal(bool withActivity) {
  JNIEnv* env = Env();
  jclass journal = JournalClass(env);
  jmethodID reset = env->GetStaticMethodID(journal, "reset", "()V");
  env->CallStaticVoidMethod(journal, reset);
  Checked(env, "Journal.reset");
  env->DeleteLocalRef(journal);
  CallStatic(env, "helix/jnitest/TestActivity", "install", "(Z)V", withActivity ? JNI_TRUE : JNI_FALSE);
}

std::vector<std::string> TakeJournal() {
  JNIEnv* env = Env();
  jclass journal = JournalClass(env);
  jmethodID take = env->GetStaticMethodID(journal, "take", "()[Ljava/lang/String;");
  auto lines = static_cast<jobjectArray>(env->CallStaticObjectMethod(journal, take));
  Checked(env, "Journal.take");
  std::vector<std::string> out;
  for (jsize i = 0; lines && i < env->GetArrayLength(lines); ++i) {
    auto line = static_cast<jstring>(env->GetObjectArrayElement(lines, i));
    out.push_back(Text(env, line));
    // Released on each pass, since no return to Java frees local references and a long journal
    // would pile them up.
    env->DeleteLocalRef(line);
  }
  env->DeleteLocalRef(lines);
  env->DeleteLocalRef(journal);
  return out;
}

void ThrowOn(const std::string& call) {
  JNIEnv* env = Env();
  jclass journal = JournalClass(env);
  jfieldID field = env->GetStaticFieldID(journal, "throwOn", "Ljava/lang/String;");
  jstring value = env->NewStringUTF(call.c_str());  // plain ASCII names
  env->SetStaticObjectField(journal, field, value);
  Checked(env, "Journal.throwOn");
  env->DeleteLocalRef(value);
  env->DeleteLocalRef(journal);
}

int LiveStandIns() {
  JNIEnv* env = Env();
  jclass journal = JournalClass(env);
  jmethodID live = env->GetStaticMethodID(journal, "liveTracked", "()I");
  jint n = env->CallStaticIntMethod(journal, live);
  // Checked before `n` is returned, as the result means nothing if the call threw.
  Checked(env, "Journal.liveTracked");
  env->DeleteLocalRef(journal);
  return n;
}

}  // namespace jnitest
