#pragma once
// Sets the games-services client up when it starts (an ID token is asked for) and offers a
// sign-in whose outcome only goes to the engine log.
#include "engine/scene/Component.h"

namespace helix {

class GoogleLogin : public engine::ComponentOf<GoogleLogin> {
 public:
  void OnStart() override;

  /// Signs the local player in; the outcome is logged ("로그인 성공" / "로그인 실패").
  void Signln();
};

}  // namespace helix
