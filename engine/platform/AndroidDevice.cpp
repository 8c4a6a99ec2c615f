/*
 * Each function walks a chain of bridge calls, one handle leading to the next, and keeps them in a
 * JavaScope so that a JavaError thrown midway still releases those already open.
 */
#include "engine/platform/AndroidDevice.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"

namespace engine {

std::string SystemLanguageThroughBridge(AndroidBridge& bridge) {
  JavaScope scope(bridge);
  JavaRef localeClass = scope.Keep(bridge.OpenClass("java.util.Locale"));
  JavaRef locale = scope.Keep(bridge.CallStaticObject(localeClass, "getDefault"));
  JavaRef tag = scope.Keep(bridge.CallObject(locale, "toLanguageTag"));
  if (tag == JavaRef::kNone) throw JavaError("Locale.toLanguageTag gave no tag");
  return Platform::LanguageFromLocale(bridge.Text(tag));
}

void VibrateThroughBridge(AndroidBridge& bridge, int milliseconds) {
  JavaScope scope(bridge);
  // Kept before the activity, so the scope releases it after the activity, as OpenActivityHost()
  // asks.
  JavaRef host = scope.Keep(bridge.OpenActivityHost());
  JavaRef activity = scope.Keep(bridge.CurrentActivity(host));
  JavaRef vibrator =
      scope.Keep(bridge.CallObject(activity, "getSystemService", {JavaArg::String("vibrator")}));
  if (vibrator == JavaRef::kNone) throw JavaError("this device has no vibrator service");
  bridge.CallVoid(vibrator, "vibrate", {JavaArg::Long(milliseconds)});
}

}  // namespace engine
