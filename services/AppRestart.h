#pragma once
// The Android self-restart: the app's launch screen is scheduled one second ahead through the
// alarm service, the activity finishes and the process ends.
#include <cstdint>
#include <string_view>

namespace engine {
class World;
}

namespace helix {

/// `FLAG_ACTIVITY_SINGLE_TOP` of Intent, set on the launch intent.
inline constexpr std::int32_t kFlagActivitySingleTop = 0x20000000;
/// The pending intent's request code.
inline constexpr std::int32_t kRestartRequestCode = 0;
/// `FLAG_UPDATE_CURRENT` of PendingIntent.
inline constexpr std::int32_t kFlagUpdateCurrent = 0x08000000;
/// `ALARM_SERVICE` of Context.
inline constexpr std::string_view kAlarmService = "alarm";
/// Alarm type `RTC` of AlarmManager: wall-clock milliseconds, without waking the device.
inline constexpr std::int32_t kAlarmRtc = 1;
/// How far ahead of the current wall-clock time the launch screen opens, in milliseconds.
inline constexpr std::int64_t kRestartDelayMillis = 1000;
/// The error line written once the alarm is set, followed by the alarm time.
inline constexpr std::string_view kAlarmLogPrefix = "alarm_manager set time ";

/// Runs the restart sequence through the world's Android bridge. On a phone the process ends
/// inside the call. A failing call releases the handles opened so far and throws, so that the
/// caller's callback reports it; steps already done stay done. Without a bridge: throws.
void RestartAppThroughAlarm(engine::World& world);

}  // namespace helix
