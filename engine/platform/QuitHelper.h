#pragma once
// Leaving the application on Android goes through the quit-helper plug-in
// ("com.morvath.quit_helper.AN_QuitHelper"): its static Instance(), then AN_Exit() on it.
// Only Android builds have it; other platforms ask the application to quit.
namespace engine::android {

#if defined(__ANDROID__)
// Returns false when the plug-in class or its methods cannot be found.
bool QuitHelperExit();
#endif

}  // namespace engine::android
