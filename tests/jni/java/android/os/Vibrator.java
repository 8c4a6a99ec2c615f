package android.os;

import helix.jnitest.Journal;

/** Stand-in for the framework's Vibrator. */
public class Vibrator {
  private final int id = Journal.track(this);

  @Override
  public String toString() {
    return "Vibrator#" + id;
  }

  public void vibrate(long milliseconds) {
    Journal.enter("Vibrator.vibrate", this + ".vibrate(" + milliseconds + ")");
  }
}
