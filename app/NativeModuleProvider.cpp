/*
 * Lists what the app framework loads into the native side. That means the native module classes
 * the bundle can call, the application-event subscriber classes, one host-delegate handler keyed
 * by the updates package name, and empty code-sign entitlements. Each method builds a fresh list
 * of class descriptors on every call and keeps no state, so the calls do not depend on one another
 * or on their order. Modules are named by class only, through a small helper that fills the second
 * field of each entry the same way.
 */
#include "app/NativeModuleProvider.h"

#include "appframework/PlatformModules.h"
#include "appframework/PlatformSubscribers.h"
#include "video-editor/QuorinVideoEditorModule.h"

namespace quorin {

namespace {

// The macro is expanded inside the unnamed namespace, so anything it declares stays local to this
// translation unit.
APPFRAMEWORK_REGISTER_MODULE_PROVIDER(NativeModuleProvider);

using appframework::AppEventSubscriberClass;
using appframework::ModuleClass;

// Builds a module entry from the class descriptor of Module, with std::nullopt as its second
// field; every module listed below goes through here, so all of them carry that same empty value.
template <class Module>
appframework::ModuleListEntry entry() {
  return {ModuleClass::of<Module>(), std::nullopt};
}

}  // namespace

// Entries come back in the order written. All but the last are app-framework modules, and the last
// is the app's own video-editor module from the video-editor library. Adding a module the bundle
// should reach means adding an entry here.
std::vector<appframework::ModuleListEntry> NativeModuleProvider::moduleClasses() const {
  return {
      entry<appframework::DomWebViewModule>(),
      entry<appframework::NativeUIComponentsModule>(),
      entry<appframework::FetchModule>(),
      entry<appframework::ApplicationModule>(),
      entry<appframework::AssetModule>(),
      entry<appframework::AudioModule>(),
      entry<appframework::BackgroundTaskModule>(),
      entry<appframework::BlurViewModule>(),
      entry<appframework::CameraViewModule>(),
      entry<appframework::ClipboardModule>(),
      entry<appframework::ConstantsModule>(),
      entry<appframework::CryptoModule>(),
      entry<appframework::AESCryptoModule>(),
      entry<appframework::DocumentPickerModule>(),
      entry<appframework::InstallIdentifierModule>(),
      entry<appframework::FileSystemModule>(),
      entry<appframework::LegacyFileSystemModule>(),
      entry<appframework::FontLoaderModule>(),
      entry<appframework::FontUtilsModule>(),
      entry<appframework::GLContextModule>(),
      entry<appframework::GlassEffectViewModule>(),
      entry<appframework::HapticsModule>(),
      entry<appframework::ImageViewModule>(),
      entry<appframework::ImageManipulatorModule>(),
      entry<appframework::ImagePickerModule>(),
      entry<appframework::KeepAwakeModule>(),
      entry<appframework::LinearGradientModule>(),
      entry<appframework::LinkingModule>(),
      entry<appframework::LocalAuthenticationModule>(),
      entry<appframework::LocalizationModule>(),
      entry<appframework::LocationModule>(),
      entry<appframework::MediaLibraryModule>(),
      entry<appframework::MediaLibraryNextModule>(),
      entry<appframework::BackgroundNotificationTasksModule>(),
      entry<appframework::NotificationBadgeModule>(),
      entry<appframework::NotificationCategoriesModule>(),
      entry<appframework::NotificationEmitterModule>(),
      entry<appframework::NotificationHandlerModule>(),
      entry<appframework::NotificationPermissionsModule>(),
      entry<appframework::NotificationPresentationModule>(),
      entry<appframework::NotificationPushTokenModule>(),
      entry<appframework::NotificationSchedulerModule>(),
      entry<appframework::NotificationServerRegistrationModule>(),
      entry<appframework::RouterHeadModule>(),
      entry<appframework::RouterLinkPreviewModule>(),
      entry<appframework::RouterToolbarModule>(),
      entry<appframework::ScreenCaptureModule>(),
      entry<appframework::SecureStoreModule>(),
      entry<appframework::SharingModule>(),
      entry<appframework::SpeechModule>(),
      entry<appframework::SplashScreenModule>(),
      entry<appframework::SQLiteModule>(),
      entry<appframework::SymbolViewModule>(),
      entry<appframework::SystemUIModule>(),
      entry<appframework::TaskManagerModule>(),
      entry<appframework::UpdatesModule>(),
      entry<appframework::VideoPlayerModule>(),
      entry<appframework::WebBrowserModule>(),
      entry<videoeditor::QuorinVideoEditorModule>(),
  };
}

// Class descriptors, not instances, of the eight subscribers, in the order listed; the
// dispatcher's subscribers are drawn from this list.
std::vector<appframework::AppEventSubscriberClass> NativeModuleProvider::appEventSubscribers() const {
  return {
      AppEventSubscriberClass::of<appframework::MediaLaunchHookSubscriber>(),
      AppEventSubscriberClass::of<appframework::BackgroundTaskSubscriber>(),
      AppEventSubscriberClass::of<appframework::FileSystemBackgroundSessionSubscriber>(),
      AppEventSubscriberClass::of<appframework::LinkingSubscriber>(),
      AppEventSubscriberClass::of<appframework::NotificationsSubscriber>(),
      AppEventSubscriberClass::of<appframework::RouterHeadSubscriber>(),
      AppEventSubscriberClass::of<appframework::SplashScreenSubscriber>(),
      AppEventSubscriberClass::of<appframework::TaskManagerSubscriber>(),
  };
}

// A single handler, keyed by the updates package name constant and naming the updates
// host-delegate handler class.
std::vector<appframework::HostDelegateHandlerEntry> NativeModuleProvider::hostDelegateHandlers() const {
  return {{appframework::kUpdatesPackageName,
           appframework::HostDelegateHandlerClass::of<appframework::UpdatesHostDelegateHandler>()}};
}

// Parsing the empty JSON object "{}" yields entitlements with no keys set.
appframework::CodeSignEntitlements NativeModuleProvider::codeSignEntitlements() const {
  return appframework::CodeSignEntitlements::fromJSON("{}");
}

}  // namespace quorin
