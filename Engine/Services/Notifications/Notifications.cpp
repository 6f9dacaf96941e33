#include "Engine/Services/Notifications/Notifications.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"

namespace engine {

void NotificationSystem::beginFrame(Runtime& runtime) {
    if (service_) {
        service_->update(runtime);
    }
}

NotificationService& Notifications::install(Runtime& runtime, std::unique_ptr<NotificationService> service) {
    NotificationService* raw = service.get();
    if (NotificationSystem* existing = runtime.findSystem<NotificationSystem>()) {
        existing->setService(std::move(service));
    } else {
        runtime.addSystem<NotificationSystem>(std::move(service));
    }
    return *raw;
}

NotificationService* Notifications::service() {
    if (!Runtime::hasCurrent()) {
        return nullptr;
    }
    NotificationSystem* system = Runtime::current().findSystem<NotificationSystem>();
    return system ? system->service() : nullptr;
}

void Notifications::schedule(const LocalNotification& notification) {
    if (NotificationService* s = service()) {
        s->schedule(notification);
    } else {
        Log::warning("Notifications: no notification service; notification " +
                     std::to_string(notification.id) + " is not scheduled");
    }
}

void Notifications::cancel(int id) {
    if (NotificationService* s = service()) {
        s->cancel(id);
    }
}

} // namespace engine
