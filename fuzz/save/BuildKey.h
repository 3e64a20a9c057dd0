// The save key as the build's settings give it, read once for every fuzz input.
#pragma once

#include "engine/core/Settings.h"
#include "persistence/AES.h"

#include <string>

inline const std::string& BuildKey() {
  static const std::string key = [] {
    engine::Settings::Get().LoadFile(DS_SOURCE_DIR "/assets/settings.json");
    return AES::aesKey();
  }();
  return key;
}
