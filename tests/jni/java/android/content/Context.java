package android.content;

import android.content.pm.PackageManager;

/** Stand-in for the framework's Context. */
public abstract class Context {
  public static final String ALARM_SERVICE = "alarm";
  public static final String VIBRATOR_SERVICE = "vibrator";

  public abstract PackageManager getPackageManager();

  public abstract Object getSystemService(String name);

  public abstract void startActivity(Intent intent);
}
