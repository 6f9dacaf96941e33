/*
 * Maps advert results and kinds to fixed strings; the views point to literals, so they stay valid
 * for the whole run.
 */
#include "Engine/Services/Ads/AdvertService.h"

namespace engine {

std::string_view toString(ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        return "Failed";
    case ShowResult::Skipped:
        return "Skipped";
    case ShowResult::Finished:
        return "Finished";
    }
    // Reached only by a value outside the enumerators, which therefore never reads as finished.
    return "Failed";
}

std::string_view toString(AdvertKind kind) {
    switch (kind) {
    case AdvertKind::None:
        return "none";
    case AdvertKind::RewardedVideo:
        return "rewarded video";
    case AdvertKind::Video:
        return "video";
    case AdvertKind::Interstitial:
        return "interstitial";
    }
    return "none";
}

} // namespace engine
