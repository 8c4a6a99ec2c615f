package org.libsdl.app;

import android.app.Activity;
import android.content.Context;
import helix.jnitest.Journal;

/** Stand-in for SDL's activity: the class through which native code reaches the activity. */
public class SDLActivity extends Activity {
  protected static SDLActivity mSingleton;

  public static Context getContext() {
    Journal.enter("SDLActivity.getContext", "SDLActivity.getContext()");
    return mSingleton;
  }
}
