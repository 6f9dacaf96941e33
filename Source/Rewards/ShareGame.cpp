/*
 * Joins the fixed invitation and the share link, then passes them with the subject to the sharing
 * service; the log line records the call, not its outcome.
 */
#include "Source/Rewards/ShareGame.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Share/ShareService.h"
#include "Source/DataControl/GameLinks.h"

namespace velkora {

std::string ShareGame::invitation() {
    return kInvitation + GameLinks::share();
}

void ShareGame::DoShare() {
    engine::Share::share(kSubject, invitation());
    engine::Log::info("Native shared called!");
}

void ShareGame::ShareText() {
    engine::Log::error("Share is not implemented yet");
}

} // namespace velkora
