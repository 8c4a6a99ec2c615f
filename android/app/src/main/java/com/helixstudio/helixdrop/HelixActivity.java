package com.helixstudio.helixdrop;

import android.os.Bundle;
import android.view.WindowManager;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, which loads libSDL2.so and the game's libmain.so and runs the
 * game's main on its own thread. The game reaches this activity through SDL (the Android bridge
 * in engine/platform/jni) for the share sheet, the self-restart, the language and vibration.
 */
public class HelixActivity extends SDLActivity {
  @Override
  protected String[] getLibraries() {
    return new String[] {"SDL2", "main"};
  }

  @Override
  protected void onCreate(Bundle savedInstanceState) {
    super.onCreate(savedInstanceState);
    // The screen never dims while the game is up.
    getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
  }
}
