package android.os;

import helix.jnitest.Journal;

/** Stand-in for the framework's Process: killProcess is recorded, never carried out. */
public class Process {
  public static int myPid() {
    Journal.enter("Process.myPid", "Process.myPid() = 4242");
    return 4242;
  }

  public static void killProcess(int pid) {
    Journal.enter("Process.killProcess", "Process.killProcess(" + pid + ")");
  }
}
