/*
 * Restarts the app by giving Android's alarm service a pending intent for the launch screen and
 * then ending its own process. The steps form one sequence over the Java bridge, later calls using
 * handles from earlier ones. The alarm has to be set before the activity finishes and the process
 * is killed, because nothing is left to set it afterwards.
 */
#include "services/AppRestart.h"

#include <string>

#include "engine/platform/AndroidBridge.h"
#include "engine/scene/World.h"

namespace helix {

using engine::JavaArg;
using engine::JavaRef;

void RestartAppThroughAlarm(engine::World& world) {
  engine::AndroidBridge* bridge = world.GetPlatform().Bridge();
  // Thrown before the scope exists, so there is no handle to give back.
  if (!bridge) throw engine::JavaError("app restart: no Android bridge on this platform");
  // On a phone killProcess ends everything below it. Where it returns (or a call throws) the
  // scope gives back every handle taken, newest first, the activity host from the first step last.
  engine::JavaScope scope(*bridge);
  JavaRef host = scope.Keep(bridge->OpenActivityHost());
  JavaRef activity = scope.Keep(bridge->CurrentActivity(host));
  JavaRef packageManager = scope.Keep(bridge->CallObject(activity, "getPackageManager"));
  JavaRef launchIntent = scope.Keep(bridge->CallObject(
      packageManager, "getLaunchIntentForPackage",
      {JavaArg::String(engine::Platform::kApplicationId)}));
  // Android returns null for a package without a launchable activity; stopping here means no alarm
  // is set and the app keeps running.
  if (launchIntent == JavaRef::kNone)
    throw engine::JavaError("app restart: no launch intent for " +
                            std::string(engine::Platform::kApplicationId));
  bridge->CallVoid(launchIntent, "setFlags", {JavaArg::Int(kFlagActivitySingleTop)});
  JavaRef pendingIntentClass = scope.Keep(bridge->OpenClass("android.app.PendingIntent"));
  JavaRef pendingIntent = scope.Keep(bridge->CallStaticObject(
      pendingIntentClass, "getActivity",
      {JavaArg::Object(activity), JavaArg::Int(kRestartRequestCode), JavaArg::Object(launchIntent),
       JavaArg::Int(kFlagUpdateCurrent)}));
  JavaRef alarmManager = scope.Keep(
      bridge->CallObject(activity, "getSystemService", {JavaArg::String(kAlarmService)}));
  JavaRef systemClass = scope.Keep(bridge->OpenClass("java.lang.System"));
  std::int64_t now = bridge->CallStaticLong(systemClass, "currentTimeMillis");
  // Epoch milliseconds need 64 bits: a now of 1700000000000 gives 1700000001000, far beyond a
  // 32-bit integer.
  std::int64_t alarmAt = now + kRestartDelayMillis;
  bridge->CallVoid(alarmManager, "set",
                   {JavaArg::Int(kAlarmRtc), JavaArg::Long(alarmAt), JavaArg::Object(pendingIntent)});
  world.GetLog().Error(std::string(kAlarmLogPrefix) + std::to_string(alarmAt));
  bridge->CallVoid(activity, "finish");
  JavaRef processClass = scope.Keep(bridge->OpenClass("android.os.Process"));
  // killProcess takes a process id, so the app asks for its own.
  std::int32_t pid = bridge->CallStaticInt(processClass, "myPid");
  bridge->CallStaticVoid(processClass, "killProcess", {JavaArg::Int(pid)});
}

}  // namespace helix
