/*
 * Pairs enum members with the spellings used to look up texts, so a caller can pass a member where
 * a key is expected. TextUnit::KeyText asks EnumParser::Name for a member's name and uses that as
 * the key.
 */
#pragma once
// The keys of the "defaults" string table, in table order.
#include "text/EnumParser.h"

enum class Text_defaults {
  yes, no, ok, warning, result, timestampError, notEnoughFairy, severErrorMessage, applicationQuit,
  facebookLoginFail, facebookLoginDuplicate, facebookLoginSuccess, restoreDataComplete, noAds, problemShoot,
  achievement, shop, banRestrict, googlePlayNotLogIn, gameCenterNotLogIn, useCurrentData, useCurrentDataWarning,
  useServerDataWarning, useServerData, signUpWithGamecenter, signUpWithPlayservice, signUpWithFacebook, lvUpTitle,
  freeGoldTitle, achievementCellTitle, maxDrillTitle, newStageTitle, offlineEarnings, extraOfflineExplain,
  earnings, gold5Time, drill4, adShow, freeDrill, close, newDrill, earningUp, fullDrill, noDrillRot, timeWarp,
  reduceDrillPrice, restTimeEarningUp, maxLv,
};

template <>
struct EnumNames<Text_defaults> {
  // Each entry sits at the position of its member: ok is value 2 and entry 2, maxLv is value 47
  // and the last entry. A new key goes into both lists at the same place and raises 48; with too
  // few entries the array still compiles and ends in empty names.
  static constexpr std::array<std::string_view, 48> names = {
      "yes", "no", "ok", "warning", "result", "timestampError", "notEnoughFairy", "severErrorMessage",
      "applicationQuit", "facebookLoginFail", "facebookLoginDuplicate", "facebookLoginSuccess",
      "restoreDataComplete", "noAds", "problemShoot", "achievement", "shop", "banRestrict", "googlePlayNotLogIn",
      "gameCenterNotLogIn", "useCurrentData", "useCurrentDataWarning", "useServerDataWarning", "useServerData",
      "signUpWithGamecenter", "signUpWithPlayservice", "signUpWithFacebook", "lvUpTitle", "freeGoldTitle",
      "achievementCellTitle", "maxDrillTitle", "newStageTitle", "offlineEarnings", "extraOfflineExplain",
      "earnings", "gold5Time", "drill4", "adShow", "freeDrill", "close", "newDrill", "earningUp", "fullDrill",
      "noDrillRot", "timeWarp", "reduceDrillPrice", "restTimeEarningUp", "maxLv",
  };
};
