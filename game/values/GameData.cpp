/*
 * Binds the game data holders to their keys in the save store and counts play time.
 */
#include "values/GameData.h"

#include "values/StoredRange.h"

#include <limits>

void GameData::MakeData() {
  playTime.emplace(category, "playTime");
  userName.emplace(category, "userName");
  currentVersion.emplace(category, "currentVer");
  alreadyUseGame.emplace(category, "alreadyUse");
  gameId.emplace(category, "gameId");
  gameName.emplace(category, "gameName");
  // The key differs from the member's name; values already saved are found only under this key.
  socialGameId.emplace(category, "socialGameName");
  userId.emplace(category, "userId");
  facebookUserId.emplace(category, "facebookId");
  gameCenterId.emplace(category, "gamecenterId");
  gameCenterNickName.emplace(category, "gamecenterNickName");
  musicOff.emplace(category, "musicOff");
  sfxOff.emplace(category, "sfxOff");
  eventAdded = true;
}

// MakeData must have run first, since playTime is empty until then.
void GameData::AddPlayTimeSec() { playTime->val(stored_range::SaturatedAdd(playTime->val(), 1)); }
