#include "services/AndroidShare.h"

#include "engine/platform/AndroidBridge.h"
#include "engine/scene/World.h"
#include "engine/ui/Widgets.h"

namespace helix {

using engine::JavaArg;
using engine::JavaRef;

void AndroidShare::Share() { ShareText(body); }

void AndroidShare::ShareText(std::string_view text) {
  engine::Platform& platform = GetWorld().GetPlatform();
  if (engine::AndroidBridge* bridge = platform.Bridge()) {
    ShareThroughBridge(*bridge, text);
    return;
  }
  platform.SetClipboardText(std::string(text));
  ShowCopiedNotice();
}

void AndroidShare::ShareThroughBridge(engine::AndroidBridge& bridge, std::string_view text) {
  // The scope gives back every handle, newest first, whether the chooser opens or a call throws:
  // chooser, activity, activity host, intent, intent class.
  engine::JavaScope scope(bridge);
  JavaRef intentClass = scope.Keep(bridge.OpenClass("android.content.Intent"));
  JavaRef intent = scope.Keep(bridge.NewObject("android.content.Intent"));
  // setAction, setType and putExtra hand back the same intent; nothing keeps it.
  bridge.CallVoid(intent, "setAction", {JavaArg::String(bridge.StaticString(intent, "ACTION_SEND"))});
  bridge.CallVoid(intent, "setType", {JavaArg::String("text/plain")});
  bridge.CallVoid(intent, "putExtra",
                  {JavaArg::String(bridge.StaticString(intent, "EXTRA_SUBJECT")), JavaArg::String(subject)});
  bridge.CallVoid(intent, "putExtra",
                  {JavaArg::String(bridge.StaticString(intent, "EXTRA_TEXT")), JavaArg::String(text)});
  JavaRef host = scope.Keep(bridge.OpenActivityHost());
  JavaRef activity = scope.Keep(bridge.CurrentActivity(host));
  JavaRef chooser = scope.Keep(bridge.CallStaticObject(
      intentClass, "createChooser", {JavaArg::Object(intent), JavaArg::String(kChooserTitle)}));
  bridge.CallVoid(activity, "startActivity", {JavaArg::Object(chooser)});
}

void AndroidShare::ShowCopiedNotice() { notice_.Show(GetWorld(), noticeText, noticeLanguage); }

void AndroidShare::OnFrame() { notice_.Step(GetWorld()); }

}  // namespace helix
