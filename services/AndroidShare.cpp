#include "services/AndroidShare.h"

#include <algorithm>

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

void AndroidShare::ShowCopiedNotice() {
  engine::World& world = GetWorld();
  engine::GameObject* notice = notice_.Get();
  if (!notice) {
    // Made on first use in the scene of this button, above everything else on screen, over the
    // title, where it covers no button.
    // Wide enough for the longer translations, which still keep clear of the pill's round ends.
    const engine::Rect kRect = noticeRect;
    constexpr float kInset = 40;
    notice = &world.CreateObject(kNoticeName);
    auto& image = notice->AddComponent<engine::Image>();
    image.rect = kRect;
    image.cornerRadius = kRect.h * 0.5f;
    image.blocksPointer = false;
    image.layer = 1000;
    auto& label = world.CreateObject(std::string(kNoticeName) + "Label", notice).AddComponent<engine::Label>();
    label.rect = {kRect.x + kInset, kRect.y, kRect.w - 2 * kInset, kRect.h};
    label.fontSize = 52;
    label.layer = 1001;
    label.SetText(noticeText);
    label.language = noticeLanguage;
    notice_ = notice;
  }
  notice->SetActive(true);
  noticeLeft_ = kNoticeSeconds;
  OnFrame();
}

void AndroidShare::OnFrame() {
  engine::GameObject* notice = notice_.Get();
  if (!notice || !notice->ActiveSelf()) return;
  // Real time: the notice fades the same whether or not the game is paused.
  float fade = std::clamp(noticeLeft_ / 0.5f, 0.0f, 1.0f);
  if (auto* image = notice->GetComponent<engine::Image>()) image->color = {0.13f, 0.14f, 0.22f, 0.96f * fade};
  for (engine::GameObject* child : notice->Children())
    if (auto* label = child->GetComponent<engine::Label>()) label->color = {1, 1, 1, fade};
  if (noticeLeft_ <= 0) {
    notice->SetActive(false);
    return;
  }
  noticeLeft_ -= GetWorld().GetTime().UnscaledDeltaTime();
}

}  // namespace helix
