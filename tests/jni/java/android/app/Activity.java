package android.app;

import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.os.Vibrator;
import helix.jnitest.Journal;

/** Stand-in for the framework's Activity. */
public class Activity extends Context {
  @Override
  public String toString() {
    return "Activity";
  }

  @Override
  public PackageManager getPackageManager() {
    PackageManager pm = new PackageManager();
    Journal.enter("Activity.getPackageManager", "Activity.getPackageManager() = " + pm);
    return pm;
  }

  @Override
  public Object getSystemService(String name) {
    Object service = null;
    if (ALARM_SERVICE.equals(name)) service = new AlarmManager();
    if (VIBRATOR_SERVICE.equals(name)) service = new Vibrator();
    Journal.enter("Activity.getSystemService", "Activity.getSystemService(" + name + ") = " + service);
    return service;
  }

  @Override
  public void startActivity(Intent intent) {
    Journal.enter("Activity.startActivity", "Activity.startActivity(" + intent + ")");
  }

  public void finish() {
    Journal.enter("Activity.finish", "Activity.finish()");
  }
}
