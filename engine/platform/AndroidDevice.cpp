#include "engine/platform/AndroidDevice.h"

#include <cctype>
#include <vector>

#include "engine/platform/AndroidBridge.h"

namespace engine {

std::string LanguageFromTag(std::string_view tag) {
  std::vector<std::string> parts(1);
  for (char c : tag) {
    if (c == '-' || c == '_') {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  std::string lang = parts[0];
  if (lang.empty() || lang == "und") return "en";
  // Java still spells a few languages with their withdrawn codes.
  if (lang == "iw") lang = "he";
  if (lang == "in") lang = "id";
  if (lang != "zh") return lang;
  bool traditional = false;
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (parts[i] == "hant" || parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo") traditional = true;
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (parts[i] == "hans") traditional = false;  // an explicit script outweighs the region
  return traditional ? "zh-TW" : "zh-CN";
}

std::string SystemLanguageThroughBridge(AndroidBridge& bridge) {
  JavaScope scope(bridge);
  JavaRef localeClass = scope.Keep(bridge.OpenClass("java.util.Locale"));
  JavaRef locale = scope.Keep(bridge.CallStaticObject(localeClass, "getDefault"));
  JavaRef tag = scope.Keep(bridge.CallObject(locale, "toLanguageTag"));
  if (tag == JavaRef::kNone) throw JavaError("Locale.toLanguageTag gave no tag");
  return LanguageFromTag(bridge.Text(tag));
}

void VibrateThroughBridge(AndroidBridge& bridge, int milliseconds) {
  JavaScope scope(bridge);
  JavaRef host = scope.Keep(bridge.OpenActivityHost());
  JavaRef activity = scope.Keep(bridge.CurrentActivity(host));
  JavaRef vibrator =
      scope.Keep(bridge.CallObject(activity, "getSystemService", {JavaArg::String("vibrator")}));
  if (vibrator == JavaRef::kNone) throw JavaError("this device has no vibrator service");
  bridge.CallVoid(vibrator, "vibrate", {JavaArg::Long(milliseconds)});
}

}  // namespace engine
