/*
 * Logs an error for each share request and ignores title and message.
 */
#include "Source/Rewards/SharingFramework.h"

#include "Engine/Core/Log.h"

namespace velkora {

void NativeShareImpl::Share(const std::string& title, const std::string& message) {
    engine::Log::error("share is not implemented yet");
}

} // namespace velkora
