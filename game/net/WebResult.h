#pragma once
// What a web request's callback receives: the answer's body on success, the error text on a
// failure, "time_out" on a time-out.
#include "net/WebStatus.h"

#include <string>

struct WebResult {
  std::string results;
  WebStatus status = WebStatus::fail;
  // The HTTP status of the answer; 0 when none came (a transport error, a time-out).
  long httpStatus = 0;
};
