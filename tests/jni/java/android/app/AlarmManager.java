package android.app;

import helix.jnitest.Journal;

/** Stand-in for the framework's AlarmManager. */
public class AlarmManager {
  public static final int RTC = 1;

  private final int id = Journal.track(this);

  @Override
  public String toString() {
    return "AlarmManager#" + id;
  }

  public void set(int type, long triggerAtMillis, PendingIntent operation) {
    Journal.enter("AlarmManager.set",
        this + ".set(" + type + ", " + triggerAtMillis + ", " + operation + ")");
  }
}
