#include "services/GoogleLogin.h"

#include "engine/scene/World.h"
#include "services/GamesClient.h"

namespace helix {

void GoogleLogin::OnStart() {
  engine::GamesServicesClient& client = GamesClient(GetWorld());
  client.InitializeInstance(engine::GamesServicesConfigBuilder().RequestIdToken().Build());
  client.Activate();
}

void GoogleLogin::Signln() {
  // The world's log outlives every result, but this component may not: go through the handle.
  engine::Handle<GoogleLogin> self(*this);
  GamesClient(GetWorld()).Authenticate([self](bool success) {
    if (GoogleLogin* login = self.Get())
      login->GetWorld().GetLog().Info(success ? "로그인 성공" : "로그인 실패");
  });
}

}  // namespace helix
