/*
 * Reports a failed start on the given stream first, then through the box function if a window was
 * wanted, ignoring its result.
 */
#include "StartupError.h"

#include <SDL.h>

#include <ostream>

void StartupError::Tell(const std::string& message, bool window, std::ostream& err, const Box& box) {
  err << "drillstone: " << message << std::endl;
  if (window && box) box("Drillstone", message);
}

bool StartupError::SdlBox(const std::string& title, const std::string& text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}
