#pragma once

#include "Engine/Core/Clock.h"
#include "Engine/Core/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velkora {

// The menu's start-up bookkeeping: when the game was last played, whether the player has been
// away for more than a day ("slownotifies"), and the banner advert.
class MainMenu : public engine::Component {
public:
    static constexpr std::int64_t kSlowReturnSeconds = 86400;

    // A date-time as the preference store keeps it: the decimal text of its 64-bit binary form
    // (100 ns ticks since 0001-01-01T00:00:00 local time).
    static std::string toStored(const engine::LocalDateTime& time);
    // nullopt for text that is no such number.
    static std::optional<engine::LocalDateTime> fromStored(const std::string& text);

protected:
    void start() override;
};

} // namespace velkora
