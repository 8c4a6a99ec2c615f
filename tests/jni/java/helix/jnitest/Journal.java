package helix.jnitest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/** What the stand-in framework classes were asked to do, in order, and which objects still live. */
public final class Journal {
  private static final List<String> lines = new ArrayList<>();
  private static final List<WeakReference<Object>> tracked = new ArrayList<>();
  private static int nextId = 1;
  /** The call (as "Class.method") that throws next time it runs; empty: none. */
  public static String throwOn = "";
  /** Text outside the Basic Multilingual Plane, read through the bridge. */
  public static final String NON_BMP = "\uD83D\uDE00\uD834\uDD1E";
  /** Not a String: reading it as one must fail. */
  public static final Object NOT_TEXT = new Object();
  public static final int NUMBER = 7;
  /** Not static: reading it as a static field must fail. */
  public String instanceField = "";

  private Journal() {}

  /** Registers a new stand-in object; its number for the journal. */
  public static synchronized int track(Object o) {
    tracked.add(new WeakReference<>(o));
    return nextId++;
  }

  /** Records one call; throws when it is the call asked to throw. */
  public static synchronized void enter(String call, String line) {
    lines.add(line);
    if (!throwOn.isEmpty() && throwOn.equals(call)) {
      throw new IllegalStateException("stand-in failure in " + call);
    }
  }

  public static synchronized String[] take() {
    String[] out = lines.toArray(new String[0]);
    lines.clear();
    return out;
  }

  /** Tracked objects that are still reachable after a few collections. */
  public static int liveTracked() {
    for (int i = 0; i < 4; ++i) {
      System.gc();
      try {
        Thread.sleep(5);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
    }
    int live = 0;
    synchronized (Journal.class) {
      for (WeakReference<Object> w : tracked) {
        if (w.get() != null) ++live;
      }
    }
    return live;
  }

  public static synchronized void reset() {
    lines.clear();
    tracked.clear();
    nextId = 1;
    throwOn = "";
  }

  /** Hands its argument back: a round trip of text through the bridge. */
  public static String echo(String text) {
    lines.add("echo " + text);
    return text;
  }

  /** Two overloads that no argument list tells apart. */
  public static void either(CharSequence a) {}

  public static void either(java.io.Serializable a) {}
}
