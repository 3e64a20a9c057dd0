#include "values/GameData.h"

void GameData::MakeData() {
  playTime.emplace(category, "playTime");
  userName.emplace(category, "userName");
  currentVersion.emplace(category, "currentVer");
  alreadyUseGame.emplace(category, "alreadyUse");
  gameId.emplace(category, "gameId");
  gameName.emplace(category, "gameName");
  socialGameId.emplace(category, "socialGameName");
  userId.emplace(category, "userId");
  facebookUserId.emplace(category, "facebookId");
  gameCenterId.emplace(category, "gamecenterId");
  gameCenterNickName.emplace(category, "gamecenterNickName");
  eventAdded = true;
}

void GameData::AddPlayTimeSec() { playTime->val(playTime->val() + 1); }
