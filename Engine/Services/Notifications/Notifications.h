#pragma once

#include "Engine/Core/System.h"
#include "Engine/Services/Notifications/NotificationService.h"

#include <memory>

namespace engine {

// Runs a runtime's notification service on the frame loop.
class NotificationSystem final : public System {
public:
    explicit NotificationSystem(std::unique_ptr<NotificationService> service)
        : service_(std::move(service)) {}
    NotificationService* service() { return service_.get(); }
    void setService(std::unique_ptr<NotificationService> service) { service_ = std::move(service); }
    void beginFrame(Runtime& runtime) override;

private:
    std::unique_ptr<NotificationService> service_;
};

// Local notifications for code that holds no reference to the service.
class Notifications {
public:
    static NotificationService& install(Runtime& runtime, std::unique_ptr<NotificationService> service);
    // The current runtime's service; nullptr (and the calls below only log) without one.
    static NotificationService* service();
    static void schedule(const LocalNotification& notification);
    static void cancel(int id);
};

} // namespace engine
