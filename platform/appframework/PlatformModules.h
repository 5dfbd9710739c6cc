#pragma once

// The platform's native modules that the application's module list names,
// one class per kind. On this headless host none of them has anything to
// offer: each defines only its name, so the bundle finds an empty object
// under that name in host.nativeModules.
// Threads: as every module (Module.h).

#include "appframework/Module.h"

// A platform module class that defines its JavaScript name and nothing else.
#define APPFRAMEWORK_PLATFORM_MODULE(Class, jsName)                                 \
  class Class final : public ::appframework::Module {                               \
   public:                                                                          \
    using Module::Module;                                                           \
    ::appframework::ModuleDefinition definition() override {                        \
      return ::appframework::ModuleDefinitionBuilder().Name(jsName).build();        \
    }                                                                               \
  }

namespace appframework {

// Web view that hosts DOM components.
APPFRAMEWORK_PLATFORM_MODULE(DomWebViewModule, "DomWebView");
// Native UI components (declarative views).
APPFRAMEWORK_PLATFORM_MODULE(NativeUIComponentsModule, "NativeUIComponents");
// HTTP fetch.
APPFRAMEWORK_PLATFORM_MODULE(FetchModule, "Fetch");
// Application information.
APPFRAMEWORK_PLATFORM_MODULE(ApplicationModule, "Application");
// Asset download.
APPFRAMEWORK_PLATFORM_MODULE(AssetModule, "Asset");
// Audio playback and recording.
APPFRAMEWORK_PLATFORM_MODULE(AudioModule, "Audio");
// Background tasks.
APPFRAMEWORK_PLATFORM_MODULE(BackgroundTaskModule, "BackgroundTask");
// Blur view.
APPFRAMEWORK_PLATFORM_MODULE(BlurViewModule, "BlurView");
// Camera view.
APPFRAMEWORK_PLATFORM_MODULE(CameraViewModule, "CameraView");
// Clipboard.
APPFRAMEWORK_PLATFORM_MODULE(ClipboardModule, "Clipboard");
// Application constants.
APPFRAMEWORK_PLATFORM_MODULE(ConstantsModule, "Constants");
// Cryptography: digests and random values.
APPFRAMEWORK_PLATFORM_MODULE(CryptoModule, "Crypto");
// Cryptography: AES encryption.
APPFRAMEWORK_PLATFORM_MODULE(AESCryptoModule, "AESCrypto");
// Document picker.
APPFRAMEWORK_PLATFORM_MODULE(DocumentPickerModule, "DocumentPicker");
// Install identifier.
APPFRAMEWORK_PLATFORM_MODULE(InstallIdentifierModule, "InstallIdentifier");
// File system.
APPFRAMEWORK_PLATFORM_MODULE(FileSystemModule, "FileSystem");
// File system, legacy interface.
APPFRAMEWORK_PLATFORM_MODULE(LegacyFileSystemModule, "LegacyFileSystem");
// Font loading.
APPFRAMEWORK_PLATFORM_MODULE(FontLoaderModule, "FontLoader");
// Font utilities.
APPFRAMEWORK_PLATFORM_MODULE(FontUtilsModule, "FontUtils");
// GL rendering context.
APPFRAMEWORK_PLATFORM_MODULE(GLContextModule, "GLContext");
// Glass-effect views.
APPFRAMEWORK_PLATFORM_MODULE(GlassEffectViewModule, "GlassEffectView");
// Haptic feedback.
APPFRAMEWORK_PLATFORM_MODULE(HapticsModule, "Haptics");
// Image view.
APPFRAMEWORK_PLATFORM_MODULE(ImageViewModule, "ImageView");
// Image manipulation.
APPFRAMEWORK_PLATFORM_MODULE(ImageManipulatorModule, "ImageManipulator");
// Image and video picker.
APPFRAMEWORK_PLATFORM_MODULE(ImagePickerModule, "ImagePicker");
// Keep screen awake.
APPFRAMEWORK_PLATFORM_MODULE(KeepAwakeModule, "KeepAwake");
// Linear-gradient view.
APPFRAMEWORK_PLATFORM_MODULE(LinearGradientModule, "LinearGradient");
// Deep links.
APPFRAMEWORK_PLATFORM_MODULE(LinkingModule, "Linking");
// Biometric and passcode authentication.
APPFRAMEWORK_PLATFORM_MODULE(LocalAuthenticationModule, "LocalAuthentication");
// Localization.
APPFRAMEWORK_PLATFORM_MODULE(LocalizationModule, "Localization");
// Location.
APPFRAMEWORK_PLATFORM_MODULE(LocationModule, "Location");
// Media library.
APPFRAMEWORK_PLATFORM_MODULE(MediaLibraryModule, "MediaLibrary");
// Media library, second interface.
APPFRAMEWORK_PLATFORM_MODULE(MediaLibraryNextModule, "MediaLibraryNext");
// Notifications: background notification tasks.
APPFRAMEWORK_PLATFORM_MODULE(BackgroundNotificationTasksModule, "BackgroundNotificationTasks");
// Notifications: badge.
APPFRAMEWORK_PLATFORM_MODULE(NotificationBadgeModule, "NotificationBadge");
// Notifications: categories.
APPFRAMEWORK_PLATFORM_MODULE(NotificationCategoriesModule, "NotificationCategories");
// Notifications: event emitter.
APPFRAMEWORK_PLATFORM_MODULE(NotificationEmitterModule, "NotificationEmitter");
// Notifications: handler.
APPFRAMEWORK_PLATFORM_MODULE(NotificationHandlerModule, "NotificationHandler");
// Notifications: permissions.
APPFRAMEWORK_PLATFORM_MODULE(NotificationPermissionsModule, "NotificationPermissions");
// Notifications: presentation.
APPFRAMEWORK_PLATFORM_MODULE(NotificationPresentationModule, "NotificationPresentation");
// Notifications: push token.
APPFRAMEWORK_PLATFORM_MODULE(NotificationPushTokenModule, "NotificationPushToken");
// Notifications: scheduler.
APPFRAMEWORK_PLATFORM_MODULE(NotificationSchedulerModule, "NotificationScheduler");
// Notifications: server registration.
APPFRAMEWORK_PLATFORM_MODULE(NotificationServerRegistrationModule, "NotificationServerRegistration");
// Router: head (user activities of routes).
APPFRAMEWORK_PLATFORM_MODULE(RouterHeadModule, "RouterHead");
// Router: link preview.
APPFRAMEWORK_PLATFORM_MODULE(RouterLinkPreviewModule, "RouterLinkPreview");
// Router: toolbar.
APPFRAMEWORK_PLATFORM_MODULE(RouterToolbarModule, "RouterToolbar");
// Screen-capture protection.
APPFRAMEWORK_PLATFORM_MODULE(ScreenCaptureModule, "ScreenCapture");
// Secure key-value store.
APPFRAMEWORK_PLATFORM_MODULE(SecureStoreModule, "SecureStore");
// Sharing.
APPFRAMEWORK_PLATFORM_MODULE(SharingModule, "Sharing");
// Speech synthesis.
APPFRAMEWORK_PLATFORM_MODULE(SpeechModule, "Speech");
// Splash screen.
APPFRAMEWORK_PLATFORM_MODULE(SplashScreenModule, "SplashScreen");
// SQL database.
APPFRAMEWORK_PLATFORM_MODULE(SQLiteModule, "SQLite");
// System symbol view.
APPFRAMEWORK_PLATFORM_MODULE(SymbolViewModule, "SymbolView");
// System UI (root background colour).
APPFRAMEWORK_PLATFORM_MODULE(SystemUIModule, "SystemUI");
// Task manager.
APPFRAMEWORK_PLATFORM_MODULE(TaskManagerModule, "TaskManager");
// Over-the-air updates.
APPFRAMEWORK_PLATFORM_MODULE(UpdatesModule, "Updates");
// Video player.
APPFRAMEWORK_PLATFORM_MODULE(VideoPlayerModule, "VideoPlayer");
// In-app browser.
APPFRAMEWORK_PLATFORM_MODULE(WebBrowserModule, "WebBrowser");

}  // namespace appframework
