#pragma once
// The game data component (category "gameData"): play time, the first-use flag and the
// player's identity texts. It lives beside the value holders rather than in persistence/
// because it is made of them, and the holders in turn sit on the save store there.
#include "engine/core/Current.h"
#include "values/DataBase.h"
#include "values/VxBool.h"
#include "values/VxFloat.h"
#include "values/VxInt.h"
#include "values/VxString.h"

#include <optional>
#include <string_view>

class GameData : public DataBase, public engine::Current<GameData> {
 public:
  static constexpr std::string_view category = "gameData";

  // Creates the bound holders; called right after the save store is loaded.
  void MakeData();
  // One second more of play (a tick of the server-time routine).
  void AddPlayTimeSec();

  std::optional<VxInt> playTime;               // "playTime"
  std::optional<VxString> userName;            // "userName"
  std::optional<VxFloat> currentVersion;       // "currentVer"
  std::optional<VxBool> alreadyUseGame;        // "alreadyUse": false until the first start-up completes
  std::optional<VxString> gameId;              // "gameId"
  std::optional<VxString> gameName;            // "gameName"
  std::optional<VxString> socialGameId;        // "socialGameName"
  std::optional<VxString> userId;              // "userId": sent with anti-tamper reports
  std::optional<VxString> facebookUserId;      // "facebookId"
  std::optional<VxString> gameCenterId;        // "gamecenterId"
  std::optional<VxString> gameCenterNickName;  // "gamecenterNickName"
  // The player's sound switches, read by the audio pool; absent (a new game) reads on.
  std::optional<VxBool> musicOff;              // "musicOff"
  std::optional<VxBool> sfxOff;                // "sfxOff"
  bool eventAdded = false;
};
