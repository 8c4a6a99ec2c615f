package android.content.pm;

import android.content.Intent;
import helix.jnitest.Journal;

/** Stand-in for the framework's PackageManager. */
public class PackageManager {
  private final int id = Journal.track(this);

  @Override
  public String toString() {
    return "PackageManager#" + id;
  }

  public Intent getLaunchIntentForPackage(String packageName) {
    Journal.enter("PackageManager.getLaunchIntentForPackage",
        this + ".getLaunchIntentForPackage(" + packageName + ")");
    return new Intent();
  }
}
