package android.content;

import helix.jnitest.Journal;

/** Stand-in for the framework's Intent: the fields and methods the game uses, recorded. */
public class Intent {
  public static final String ACTION_SEND = "android.intent.action.SEND";
  public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
  public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
  public static final int FLAG_ACTIVITY_SINGLE_TOP = 0x20000000;

  private final int id = Journal.track(this);

  public Intent() {
    Journal.enter("Intent.<init>", "new " + this);
  }

  @Override
  public String toString() {
    return "Intent#" + id;
  }

  public Intent setAction(String action) {
    Journal.enter("Intent.setAction", this + ".setAction(" + action + ")");
    return this;
  }

  public Intent setType(String type) {
    Journal.enter("Intent.setType", this + ".setType(" + type + ")");
    return this;
  }

  public Intent setFlags(int flags) {
    Journal.enter("Intent.setFlags", this + ".setFlags(" + flags + ")");
    return this;
  }

  public Intent putExtra(String name, String value) {
    Journal.enter("Intent.putExtra", this + ".putExtra(" + name + ", String " + value + ")");
    return this;
  }

  public Intent putExtra(String name, CharSequence value) {
    Journal.enter("Intent.putExtra", this + ".putExtra(" + name + ", CharSequence " + value + ")");
    return this;
  }

  public Intent putExtra(String name, java.io.Serializable value) {
    Journal.enter("Intent.putExtra", this + ".putExtra(" + name + ", Serializable " + value + ")");
    return this;
  }

  public Intent putExtra(String name, int value) {
    Journal.enter("Intent.putExtra", this + ".putExtra(" + name + ", int " + value + ")");
    return this;
  }

  public static Intent createChooser(Intent target, CharSequence title) {
    Intent chooser = new Intent();
    Journal.enter("Intent.createChooser",
        "Intent.createChooser(" + target + ", " + title + ") = " + chooser);
    return chooser;
  }
}
