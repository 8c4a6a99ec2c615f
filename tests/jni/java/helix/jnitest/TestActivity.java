package helix.jnitest;

import org.libsdl.app.SDLActivity;

/** The game's activity in the tests. */
public class TestActivity extends SDLActivity {
  /** Makes a new activity the current one; none when `present` is false. */
  public static void install(boolean present) {
    mSingleton = present ? new TestActivity() : null;
  }
}
