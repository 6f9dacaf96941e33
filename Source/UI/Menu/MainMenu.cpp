/*
 * Compares the stored last-played time with the current one when the menu starts, flags a long
 * absence in the preferences, stores the new time and shows the banner. The old time must be read
 * before it is overwritten.
 */
#include "Source/UI/Menu/MainMenu.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/Services.h"
#include "Source/Ads/AdManager.h"
#include "Source/DataControl/PreferenceKeys.h"

#include <charconv>

namespace velkora {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsFromYearOneToEpoch = 62'135'596'800;
} // namespace

std::string MainMenu::toStored(const engine::LocalDateTime& time) {
    // Shifts the epoch to year one before scaling: epoch second 0 becomes 621355968000000000, well
    // within 64 bits.
    return std::to_string((time.toEpochSeconds() + kSecondsFromYearOneToEpoch) * kTicksPerSecond);
}

std::optional<engine::LocalDateTime> MainMenu::fromStored(const std::string& text) {
    std::int64_t ticks = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, ticks);
    // The whole text must be one non-negative number: empty text, "12x" and values beyond 64 bits
    // are all rejected.
    if (ec != std::errc() || ptr != end || ticks < 0) {
        return std::nullopt;
    }
    // The integer division drops any fraction of a second.
    return engine::LocalDateTime::fromEpochSeconds(ticks / kTicksPerSecond - kSecondsFromYearOneToEpoch);
}

void MainMenu::start() {
    using engine::Preferences;
    (void)Preferences::getInt(PreferenceKeys::PREVIOUS_NOTIFY_ID, PreferenceKeys::PREVIOUS_NOTIFY_ID_DEFAULT);
    const engine::LocalDateTime now = engine::Clock::now();
    // On a first run the stamp becomes the current time, so the difference below is 0.
    if (!Preferences::hasKey(PreferenceKeys::LAST_PLAYED_TIME)) {
        Preferences::setString(PreferenceKeys::LAST_PLAYED_TIME, toStored(now));
    }
    const std::string stored =
        Preferences::getString(PreferenceKeys::LAST_PLAYED_TIME, PreferenceKeys::LAST_PLAYED_TIME_DEFAULT);
    if (auto last = fromStored(stored)) {
        // Exactly 86400 seconds does not count; 86401 does.
        if (now.toEpochSeconds() - last->toEpochSeconds() > kSlowReturnSeconds) {
            Preferences::setInt(PreferenceKeys::SLOW_NOTIFIES, 1);
        }
    } else {
        // Overwritten just below; an unreadable stamp says nothing about how long the player was away.
        engine::Log::warning("The stored last played time '" + stored + "' is unreadable; it is set anew");
    }
    Preferences::setString(PreferenceKeys::LAST_PLAYED_TIME, toStored(now));
    if (AdManager* ads = AdManager::Instance()) {
        ads->ShowBanner();
    }
}

} // namespace velkora
