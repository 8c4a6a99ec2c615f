#pragma once
// One Java VM for the whole test process, over the stand-in framework classes, and the calls the
// tests make on the stand-ins' journal (helix.jnitest.Journal) outside the bridge under test.
#include <jni.h>

#include <string>
#include <vector>

namespace jnitest {

/// The process's VM, made on first use with the stand-in classes on its class path
/// ($HELIX_JNI_CLASSPATH when set, else the build's compiled classes). Aborts the test run when no
/// VM can be made.
JavaVM* Vm();
/// The calling thread's environment.
JNIEnv* Env();

/// Clears the journal and the tracked objects, makes no call throw, installs a current activity.
void ResetJournal(bool withActivity = true);
/// The journal lines since the last take.
std::vector<std::string> TakeJournal();
/// Makes the stand-in call named `call` ("Intent.setAction") throw from now on; "" for none.
void ThrowOn(const std::string& call);
/// Stand-in objects (intents, pending intents, services) that are still reachable after
/// collections: anything above zero is a reference the bridge kept.
int LiveStandIns();

}  // namespace jnitest
