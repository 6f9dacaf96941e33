#pragma once

namespace velkora {

// Components that talk through static events: subscribe when enabled, unsubscribe when
// disabled, so an inactive component never receives an event.
class IMessaging {
public:
    virtual ~IMessaging() = default;
    virtual void subscribe() = 0;
    virtual void unsubscribe() = 0;
};

} // namespace velkora
