#pragma once

#include "Engine/Core/Component.h"
#include "Engine/UI/UiEvent.h"

namespace velkora {

// Invokes its wired calls when it starts: how the daily reward's test notification
// (DailyRewards::TestLocalNotification) is reached.
class TestLocalNotifiation : public engine::Component {
public:
    engine::UiEvent<> onStart;

protected:
    void start() override { onStart.invoke(); }
};

// Marks where the notifications are set up; it has no behaviour of its own.
class PushNotificator : public engine::Component {};

} // namespace velkora
