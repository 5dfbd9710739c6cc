#pragma once

// The platform packages' application-event subscribers and the over-the-air
// updater's host-delegate handler that the application's module list names,
// one class per kind. On this headless host none of them reacts to anything:
// every event gets the subscriber base's answer (not handled).
// Threads: as AppEventSubscriber.h and HostDelegateHandler.h say.

#include "appframework/AppEventSubscriber.h"
#include "appframework/HostDelegateHandler.h"

namespace appframework {

// Subscriber of the launch hook of the real-time media package (sets up its media library at launch).
class MediaLaunchHookSubscriber final : public AppEventSubscriber {};
// Subscriber of the background tasks.
class BackgroundTaskSubscriber final : public AppEventSubscriber {};
// Subscriber of the file-system background URL transfers.
class FileSystemBackgroundSessionSubscriber final : public AppEventSubscriber {};
// Subscriber of the deep links.
class LinkingSubscriber final : public AppEventSubscriber {};
// Subscriber of the notifications.
class NotificationsSubscriber final : public AppEventSubscriber {};
// Subscriber of the router head (user activities).
class RouterHeadSubscriber final : public AppEventSubscriber {};
// Subscriber of the splash screen.
class SplashScreenSubscriber final : public AppEventSubscriber {};
// Subscriber of the task manager.
class TaskManagerSubscriber final : public AppEventSubscriber {};

// The package name under which the over-the-air updater's handler is registered.
inline constexpr const char* kUpdatesPackageName = "updates";

// The over-the-air updater's host-delegate handler.
class UpdatesHostDelegateHandler final : public HostDelegateHandler {};

}  // namespace appframework
