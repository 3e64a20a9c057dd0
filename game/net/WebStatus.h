#pragma once
// How a web request ended.
enum class WebStatus { success = 0, fail = 1, timeout = 2 };
