#pragma once
// A holder's store key: its key parts joined without separator by the shared text builder,
// e.g. ("drill", "lv", 7) -> "drilllv7". Parts are texts or integers (printed in decimal).
#include "values/VxStringBuilder.h"

#include <concepts>
#include <string>
#include <string_view>

template <class T>
concept KeyPart = std::convertible_to<const T&, std::string_view> || (std::integral<T> && !std::same_as<T, bool>);

struct StoreKey {
  std::string text;

  template <KeyPart... P>
  static StoreKey Of(const P&... parts) {
    return StoreKey{VxStringBuilder::ApendObjects(parts...)};
  }
};
