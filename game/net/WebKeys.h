/*
 * Holds the fixed texts from which requests are built, as compile-time constants of a class that
 * needs no instance. Paths go to WebAccess::GET or POST, which put them after the base address;
 * field names go into a Parm, where WebAccess::AddFields also looks for them before adding its
 * own. Both sides of the protocol must agree on a text letter by letter, so a value can change
 * only together with the server, while a constant's name matters to this program alone.
 */
#pragma once
// The vocabulary of the server protocol: endpoint paths (joined to the base address as they
// are, so the base carries its trailing slash) and form field names. The game sends the
// time-stamp request and the anti-tamper report; the other keys name server features this
// game does not call.
#include <string_view>

// Static constexpr members are implicitly inline, so any number of source files can include this
// header without a separate definition. Each view points at a string literal, which lives as long
// as the program, so a view may be kept or passed on freely.
class WebKeys {
 public:
  // ---- what the game sends
  static constexpr std::string_view TimestampURL = "timestamp";
  // The same text as the path above, but used as a form field. AddFields appends behind what the
  // caller put in, so in developer mode a form holding just this field is sent as
  // timestamp=timestamp, then isDev=1, then lang with the locale key.
  static constexpr std::string_view _timestamp = "timestamp";  // sent with the value "timestamp"
  // AddFields both searches for this constant and sends it, so the check for a caller's own value
  // and the field added cannot drift apart. The value is what Localize::getLocaleKey returns when
  // the POST is asked for, not when it starts.
  static constexpr std::string_view _lang = "lang";
  static constexpr std::string_view banDoubtURL = "banDoubt";
  static constexpr std::string_view healthURL = "health";
  // Fields of the anti-tamper report besides _userID and _version: a report id of the
  // client's own (a resend of the same id is stored once), the protected value's store key,
  // its kind (int, long, bigint or string) and how often it was found edited.
  static constexpr std::string_view _reportId = "reportId";
  static constexpr std::string_view _name = "name";
  static constexpr std::string_view _kind = "kind";
  // Parm holds pairs of strings, so a number such as this count has to be turned into text before
  // it goes into the form.
  static constexpr std::string_view _count = "count";

  // ---- server features this game does not call
  static constexpr std::string_view url_userBan = "userBan";
  static constexpr std::string_view _gameName = "gameName";
  static constexpr std::string_view _gamecenterID = "gamecenterID";
  static constexpr std::string_view _gamecenterName = "gamecenterName";
  static constexpr std::string_view _userID = "userID";
  static constexpr std::string_view _userName = "userName";
  static constexpr std::string_view _platform = "platform";
  static constexpr std::string_view _version = "version";
  static constexpr std::string_view _versiona = "versiona";
  static constexpr std::string_view _updateCheck = "updateCheck";
  static constexpr std::string_view _key = "key";
  static constexpr std::string_view _loginKey = "loginKey";
  static constexpr std::string_view _rawReceipt = "rawReceipt";
  static constexpr std::string_view _transactionID = "transactionID";
  static constexpr std::string_view _item = "item";
  static constexpr std::string_view _amount = "amount";
  // Carries the same text as _facebookUserID below. In one form the two would be the same field:
  // Has in WebAccess.cpp finds either by the other, and a change to one value has to be made to
  // both.
  static constexpr std::string_view _facebookID = "facebookUserID";
  static constexpr std::string_view _pvpStat = "pvpStat";
  static constexpr std::string_view _now = "now";
  static constexpr std::string_view _utcOffset = "utcOffset";
  static constexpr std::string_view _eventNo = "eventNo";
  static constexpr std::string_view _message = "message";
  static constexpr std::string_view _expireDate = "expireDate";
  static constexpr std::string_view _rewardItem = "rewardItem";
  static constexpr std::string_view _rewardAmount = "rewardAmount";
  static constexpr std::string_view _result = "result";
  static constexpr std::string_view _post = "post";
  static constexpr std::string_view _postID = "postID";
  static constexpr std::string_view _list = "list";
  static constexpr std::string_view _gameID = "gameID";
  static constexpr std::string_view _status = "status";
  static constexpr std::string_view _gameIDChanged = "gameIDChanged";
  static constexpr std::string_view _isBan = "isBan";
  static constexpr std::string_view _productId = "productId";
  static constexpr std::string_view _complete = "complete";
  static constexpr std::string_view _fail = "fail";
  static constexpr std::string_view _duplication = "duplication";
  static constexpr std::string_view _notSupportedUserName = "notSupportedUserName";
  static constexpr std::string_view _exist = "exist";
  static constexpr std::string_view _notExist = "notExist";
  // Shares its text with backupURL below; the two stay separate constants, so a change to the
  // endpoint path leaves this key alone.
  static constexpr std::string_view _backUp = "backup";
  static constexpr std::string_view _auto = "auto";
  static constexpr std::string_view _manual = "manual";
  static constexpr std::string_view _rank = "rank";
  static constexpr std::string_view _score = "score";
  // Small n here, capital N in _userName: username and userName are two different keys, since Has
  // compares names exactly.
  static constexpr std::string_view _rank_userName = "username";
  static constexpr std::string_view _leaderboard = "leaderboard";
  static constexpr std::string_view _totalUsers = "totalUsers";
  static constexpr std::string_view _resultCode = "resultCode";
  static constexpr std::string_view _dataFile = "dataFile";
  static constexpr std::string_view _android = "android";
  static constexpr std::string_view _onestore = "onestore";
  static constexpr std::string_view _ios = "ios";
  static constexpr std::string_view _editor = "editor";
  static constexpr std::string_view _newUserName = "newUserName";
  static constexpr std::string_view _content = "content";
  static constexpr std::string_view _isNewUser = "isNewUser";
  static constexpr std::string_view _guest = "guest";
  static constexpr std::string_view _facebook = "facebook";
  static constexpr std::string_view _damage = "damage";
  static constexpr std::string_view _isTodayTry = "isTodayTry";
  static constexpr std::string_view _isPlayableTime = "isPlayableTime";
  static constexpr std::string_view _totalDamage = "totalDamage";
  static constexpr std::string_view _element = "element";
  static constexpr std::string_view _state1 = "state1";
  static constexpr std::string_view _state2 = "state2";
  static constexpr std::string_view _isNewBoss = "isNewBoss";
  static constexpr std::string_view _dayCount = "dayCount";
  static constexpr std::string_view _ban = "ban";
  static constexpr std::string_view _reason = "reason";
  static constexpr std::string_view _reportedID = "reportedID";
  static constexpr std::string_view _reportedName = "reportedName";
  static constexpr std::string_view _reasonComment = "reasonComment";
  static constexpr std::string_view _ERROR = "ERROR";
  // Sent by the game in spite of its place in this group: AddFields adds isDev with the value 1 to
  // a POST in developer mode unless the caller's form has it already. The text is shorter than the
  // constant's name, so a search for isDevMode in the form would find nothing.
  static constexpr std::string_view _isDevMode = "isDev";
  static constexpr std::string_view _lastRestoreTime = "lastRestoreTime";
  static constexpr std::string_view _maintenance = "maintenance";
  // Begins with the whole of _maintenance, so the two must be told apart by comparing the full
  // text; a test for the prefix maintenance would accept both.
  static constexpr std::string_view _maintenance_exit = "maintenance_exit";
  static constexpr std::string_view _registTime = "registTime";
  static constexpr std::string_view _playgamesID = "playgamesID";
  static constexpr std::string_view _facebookUserID = "facebookUserID";
  static constexpr std::string_view _history = "history";
  static constexpr std::string_view _chatBan = "chatBan";
  static constexpr std::string_view _equip = "equip";
  static constexpr std::string_view _matchingPoint = "matchingPoint";
  static constexpr std::string_view _pvpInfo = "pvpInfo";
  static constexpr std::string_view _ranking = "ranking";
  static constexpr std::string_view _win = "win";
  static constexpr std::string_view _lose = "lose";
  static constexpr std::string_view _draw = "draw";
  static constexpr std::string_view _tier = "tier";
  static constexpr std::string_view _pvpPoint = "pvpPoint";
  static constexpr std::string_view _againstID = "againstID";
  static constexpr std::string_view _battleResult = "battleResult";
  static constexpr std::string_view _ticket = "ticket";
  static constexpr std::string_view _ticketFullChargeTime = "ticketFullChargeTime";
  static constexpr std::string_view _etcInfo = "etcInfo";
  static constexpr std::string_view _kr = "kr";
  // The codes are texts, not numbers: the leading zeros count, so RC0001 does not match RC1. The
  // series has gaps; 0002 to 0004, 0007, 0009, 0013 and 0016 have no constant here.
  static constexpr std::string_view _RC0001 = "RC0001";
  static constexpr std::string_view _RC0005 = "RC0005";
  static constexpr std::string_view _RC0006 = "RC0006";
  static constexpr std::string_view _RC0008 = "RC0008";
  static constexpr std::string_view _RC0010 = "RC0010";
  static constexpr std::string_view _RC0011 = "RC0011";
  static constexpr std::string_view _RC0012 = "RC0012";
  static constexpr std::string_view _RC0014 = "RC0014";
  static constexpr std::string_view _RC0015 = "RC0015";
  static constexpr std::string_view _RC0017 = "RC0017";
  // The URL constants from here on have no leading slash: WebAccess joins base and path without
  // looking at either, so a slash in front would put two in a row into the address.
  static constexpr std::string_view LoginURL = "login";
  static constexpr std::string_view SignUpURL = "signUp";
  static constexpr std::string_view FackebookIDChkURL = "fackebookIDChk";
  static constexpr std::string_view GamecenterIDChkURL = "gamecenterIDChk";
  static constexpr std::string_view GiftBoxURL = "giftBox";
  static constexpr std::string_view GetPostURL = "getPost";
  static constexpr std::string_view NicknameChangeURL = "nicknameChange";
  static constexpr std::string_view NicknameCheckURL = "nicknameCheck";
  static constexpr std::string_view backupURL = "backup";
  static constexpr std::string_view restoreURL = "restore";
  static constexpr std::string_view updateUserTable = "updateUserTable";
  static constexpr std::string_view receiveGiftURL = "receiveGift";
  static constexpr std::string_view receiveGiftAllURL = "receiveGiftAll";
  static constexpr std::string_view rankingInfoURL = "rankingInfo";
  static constexpr std::string_view rankingScoreSendURL = "rankingScoreSend";
  static constexpr std::string_view rankingShowURL = "rankingShow";
  static constexpr std::string_view banReportURL = "banReport";
  static constexpr std::string_view dbConnectionCheckURL = "dbConnectionCheck";
  static constexpr std::string_view chatBanReprotURL = "chatBanReprot";
  static constexpr std::string_view onlineCheckURL = "onlineCheck";
  static constexpr std::string_view savePvPStatURL = "savePvPStat";
  static constexpr std::string_view getPvPStatURL = "getPvPStat";
  static constexpr std::string_view pvpMatching = "pvpMatching";
  static constexpr std::string_view saveUsersEquips = "saveUsersEquips";
  static constexpr std::string_view pvpResult = "pvpResult";
  static constexpr std::string_view pvpViewLeaderboard = "pvpViewLeaderboard";
};
