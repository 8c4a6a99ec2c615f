#pragma once
// Device facilities a phone offers through the Android bridge: its language and its vibrator.
#include <string>
#include <string_view>

namespace engine {

class AndroidBridge;

/// The system language through the bridge: java.util.Locale.getDefault().toLanguageTag(), as
/// Platform::LanguageFromLocale reads it.
/// Throws JavaError when a call fails; every handle is released either way.
std::string SystemLanguageThroughBridge(AndroidBridge& bridge);

/// Vibrates for `milliseconds` through the activity's vibrator service. Throws JavaError when a
/// call fails; every handle is released either way.
void VibrateThroughBridge(AndroidBridge& bridge, int milliseconds);

}  // namespace engine
