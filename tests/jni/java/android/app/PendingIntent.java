package android.app;

import android.content.Context;
import android.content.Intent;
import helix.jnitest.Journal;

/** Stand-in for the framework's PendingIntent. */
public class PendingIntent {
  public static final int FLAG_UPDATE_CURRENT = 0x08000000;

  private final int id = Journal.track(this);

  @Override
  public String toString() {
    return "PendingIntent#" + id;
  }

  public static PendingIntent getActivity(Context context, int requestCode, Intent intent, int flags) {
    PendingIntent pending = new PendingIntent();
    Journal.enter("PendingIntent.getActivity", "PendingIntent.getActivity(" + context + ", " + requestCode
        + ", " + intent + ", " + flags + ") = " + pending);
    return pending;
  }
}
