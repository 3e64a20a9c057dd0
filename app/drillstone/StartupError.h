#pragma once
// Why the game cannot start, told where the player will look: always on standard error, and in
// a message box when the game was to open a window (someone who starts it from a desktop icon
// never sees standard error).
#include <functional>
#include <iosfwd>
#include <string>

class StartupError {
 public:
  // Shows a box with a title and a text; false when none could be shown (standard error still
  // has the message).
  using Box = std::function<bool(const std::string& title, const std::string& text)>;

  static void Tell(const std::string& message, bool window, std::ostream& err, const Box& box = SdlBox);
  // SDL's own message box; needs no window of ours and no initialised video.
  static bool SdlBox(const std::string& title, const std::string& text);
};
