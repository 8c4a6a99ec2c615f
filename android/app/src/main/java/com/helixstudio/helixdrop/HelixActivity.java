package com.helixstudio.helixdrop;

import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.WindowManager;
import org.libsdl.app.SDLActivity;

/**
 * The game's activity: SDL's, which loads libSDL2.so and the game's libmain.so and runs the
 * game's main on its own thread. The game reaches this activity through SDL (the Android bridge
 * in engine/platform/jni) for the share sheet, the self-restart, the language and vibration; the
 * display cutout (a notch, a hole for the camera) is handed to the game, which draws the sky under
 * it and keeps its interface clear of it.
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
    if (Build.VERSION.SDK_INT >= 28) {
      WindowManager.LayoutParams attributes = getWindow().getAttributes();
      attributes.layoutInDisplayCutoutMode =
          WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
      getWindow().setAttributes(attributes);
      getWindow().getDecorView().setOnApplyWindowInsetsListener((view, insets) -> {
        DisplayCutout cutout = insets.getDisplayCutout();
        if (cutout == null) {
          nativeSafeArea(0, 0, 0, 0);
        } else {
          nativeSafeArea(cutout.getSafeInsetLeft(), cutout.getSafeInsetTop(),
                         cutout.getSafeInsetRight(), cutout.getSafeInsetBottom());
        }
        return view.onApplyWindowInsets(insets);
      });
    }
  }

  /** The screen's pixels on each side that the display cutout keeps (app/AndroidApp.cpp). */
  private static native void nativeSafeArea(int left, int top, int right, int bottom);
}
