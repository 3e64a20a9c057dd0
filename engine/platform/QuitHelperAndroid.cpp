// Compiled only for Android (see CMakeLists.txt).
#include "engine/platform/QuitHelper.h"

#include "engine/core/Log.h"

#include <SDL_system.h>
#include <jni.h>

namespace engine::android {

bool QuitHelperExit() {
  auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
  if (!env) return false;
  jclass helper = env->FindClass("com/morvath/quit_helper/AN_QuitHelper");
  if (!helper) {
    // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed until
    // it is cleared.
    env->ExceptionClear();
    log::Error("the quit helper plug-in is missing");
    return false;
  }
  jmethodID instance = env->GetStaticMethodID(helper, "Instance", "()Lcom/morvath/quit_helper/AN_QuitHelper;");
  // Each step runs only if the one before gave a result, so the single check below covers a
  // missing Instance(), a null object and a missing AN_Exit().
  jobject object = instance ? env->CallStaticObjectMethod(helper, instance) : nullptr;
  jmethodID exit = object ? env->GetMethodID(helper, "AN_Exit", "()V") : nullptr;
  if (!exit) {
    env->ExceptionClear();
    env->DeleteLocalRef(helper);
    log::Error("the quit helper plug-in has no Instance() or AN_Exit()");
    return false;
  }
  env->CallVoidMethod(object, exit);  // the plug-in ends the process
  // Local references otherwise last until native code returns to Java.
  env->DeleteLocalRef(object);
  env->DeleteLocalRef(helper);
  return true;
}

}  // namespace engine::android
