#pragma once
// A string table resource that is missing or is not a JSON object; the message names it.
#include <stdexcept>
#include <string>
#include <string_view>

class StringTableError : public std::runtime_error {
 public:
  StringTableError(std::string_view resource, std::string_view what)
      : std::runtime_error(std::string(resource) + ": " + std::string(what)), resource_(resource) {}
  const std::string& resource() const { return resource_; }

 private:
  std::string resource_;
};
