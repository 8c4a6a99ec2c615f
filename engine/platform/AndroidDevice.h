#pragma once
// Device facilities a phone offers through the Android bridge: its language and its vibrator.
#include <string>
#include <string_view>

namespace engine {

class AndroidBridge;

/// The platform's language code ("en", "ko", "zh-TW") of a BCP 47 tag such as Java's
/// Locale.toLanguageTag() gives ("en-US", "zh-Hant-HK"); Chinese keeps simplified or traditional.
std::string LanguageFromTag(std::string_view tag);

/// The system language through the bridge: java.util.Locale.getDefault().toLanguageTag().
/// Throws JavaError when a call fails; every handle is released either way.
std::string SystemLanguageThroughBridge(AndroidBridge& bridge);

/// Vibrates for `milliseconds` through the activity's vibrator service. Throws JavaError when a
/// call fails; every handle is released either way.
void VibrateThroughBridge(AndroidBridge& bridge, int milliseconds);

}  // namespace engine
