// The page's side of the game (linked with --pre-js): the browser's storage for the preference
// file, the sound unlock, the wake lock, the share sheet, new tabs, the reload, the vibration and
// the back button.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];

// Fonts and ICU's data are found where they were preloaded.
Module.preRun.push(function () {
  ENV.FONTCONFIG_FILE = '/fonts/fonts.conf';
  ENV.ICU_DATA = '/icu';
});

// The preference file lives in IndexedDB (IDBFS at /prefs) and is loaded before the game starts.
Module.preRun.push(function () {
  FS.mkdir('/prefs');
  FS.mount(IDBFS, {}, '/prefs');
  addRunDependency('helix-prefs');
  FS.syncfs(true, function (err) {
    if (err) console.warn('helix: the stored preferences could not be read: ' + err);
    removeRunDependency('helix-prefs');
  });
});

Module.helixStorePrefs = function () {
  FS.syncfs(false, function (err) {
    if (err) console.warn('helix: storing the preferences failed: ' + err);
    Module._HelixWebSyncDone(err ? 0 : 1);
  });
};

// Browsers keep sound off until the first touch or click (and warn of a sound device opened
// before it): the game opens its device then, and any context that is still held is resumed.
(function () {
  function unlock() {
    if (Module.calledRun) Module._HelixWebSoundAllowed();
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state !== 'running') c.audioCtx.resume();
      }
    }
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (name) {
    window.addEventListener(name, unlock, { capture: true });
  });
})();

var helixWakeLock = null;
var helixWantWake = false;
Module.helixWakeLock = function (on) {
  helixWantWake = on;
  if (!on) {
    if (helixWakeLock) helixWakeLock.release();
    helixWakeLock = null;
    return;
  }
  if (navigator.wakeLock && !helixWakeLock && document.visibilityState === 'visible') {
    navigator.wakeLock.request('screen').then(function (lock) {
      helixWakeLock = lock;
      lock.addEventListener('release', function () { helixWakeLock = null; });
    }).catch(function () {});
  }
};

// False when the page cannot be opened: no network, or the browser refused the new tab (a
// blocked pop-up gives no window). The tab is cut off from this page as 'noopener' would, which
// cannot be asked for here: with it, window.open gives no window to tell the two apart.
Module.helixOpenPage = function (url) {
  if (navigator.onLine === false) return false;
  var opened = window.open(url, '_blank');
  if (!opened) return false;
  try { opened.opener = null; } catch (e) {}
  return true;
};

Module.helixShare = function (text) {
  if (navigator.share) {
    navigator.share({ text: text }).catch(function () {});
  } else if (navigator.clipboard) {
    navigator.clipboard.writeText(text).catch(function () {});
  }
};

Module.helixReload = function () {
  window.location.reload();
};

// The same pulses as a phone's vibrator, where the browser has one. Browsers allow it only after
// the player has touched the page (always so by the end of a game).
Module.helixCanVibrate = function () {
  return typeof navigator.vibrate === 'function';
};
Module.helixVibrate = function (ms) {
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return;
  navigator.vibrate(ms);
};

// The browser's back button and the phone's back gesture are the game's back key: the page keeps
// one history entry of its own above the page's, so going back stays on the page; the game hears
// the back key and the entry is put back for the next time.
(function () {
  function keep() {
    if (!(history.state && history.state.helixBack)) history.pushState({ helixBack: true }, '');
  }
  window.addEventListener('popstate', function () {
    if (history.state && history.state.helixBack) return;  // forward onto our own entry
    if (Module.calledRun) Module._HelixWebBack();
    keep();
  });
  keep();
})();

document.addEventListener('visibilitychange', function () {
  if (!Module.calledRun) return;
  if (document.visibilityState === 'hidden') {
    Module._HelixWebHidden();
  } else {
    Module._HelixWebShown();
    if (helixWantWake) Module.helixWakeLock(true);
  }
});
window.addEventListener('pagehide', function () {
  if (Module.calledRun) Module._HelixWebHidden();
});
// The system's wish for less motion: read by the game when it starts, and followed when it changes.
if (typeof matchMedia === 'function') {
  var reduceMotion = matchMedia('(prefers-reduced-motion: reduce)');
  var tell = function () {
    if (Module.calledRun) Module._HelixWebReducedMotion(reduceMotion.matches ? 1 : 0);
  };
  if (reduceMotion.addEventListener) reduceMotion.addEventListener('change', tell);
}

// The safe area (the notch, rounded corners, the gesture bar: env(safe-area-inset-*), which the
// page's #safe-area element takes as its padding), handed to the game now and whenever the page
// changes shape.
(function () {
  function tell() {
    var el = document.getElementById('safe-area');
    if (!Module.calledRun || !el) return;
    var cs = getComputedStyle(el);
    Module._HelixWebSafeArea(parseFloat(cs.paddingLeft) || 0, parseFloat(cs.paddingTop) || 0,
                             parseFloat(cs.paddingRight) || 0, parseFloat(cs.paddingBottom) || 0);
  }
  Module.helixTellSafeArea = tell;
  window.addEventListener('resize', tell);
  window.addEventListener('orientationchange', tell);
  Module.postRun = Module.postRun || [];
  Module.postRun.push(tell);
})();
