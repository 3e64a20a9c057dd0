/*
 * Routes every Time access through one pointer that Bind sets without taking ownership; binding
 * null returns to the built-in fallback.
 */
#include "engine/core/Time.h"

namespace engine {
namespace {
FrameTime g_fallback;
FrameTime* g_time = &g_fallback;
}  // namespace

FrameTime& Time::frame() { return *g_time; }
void Time::Bind(FrameTime* time) { g_time = time ? time : &g_fallback; }

}  // namespace engine
