#pragma once
// A balance table resource that is missing, does not decipher, is not JSON or does not have
// the layout its reader needs. The game cannot start without its tables, so this stops the
// start; the message names the resource (and the row and field where there is one).
#include <stdexcept>
#include <string>
#include <string_view>

class StaticDataError : public std::runtime_error {
 public:
  StaticDataError(std::string_view resource, std::string_view what)
      : std::runtime_error(std::string(resource) + ": " + std::string(what)), resource_(resource) {}

  // The resource name, e.g. "JSON_drillData".
  const std::string& resource() const { return resource_; }

 private:
  std::string resource_;
};
