// The settings panel played headless: the switches last, the language and the notation reach
// every text on screen at once and at the next start, and a game travels as a save code.
#include "support/FileSteps.h"
#include "support/SettingsSteps.h"
#include "support/ShopSteps.h"

#include "engine/platform/AtomicFile.h"
#include "persistence/SaveCode.h"

#include <fstream>
#include <regex>
#include <set>

namespace {

using namespace testing_support;
using nlohmann::json;

json Settings(ScenarioGame& g) { return g.State()["settings"]; }

TEST(SettingsControl, TheSwitchesActAtOnceAndLastAfterARestart) {
  GameSteps g("settings-switches");
  // Music must be playing to begin with, or the silence after the switch would prove nothing.
  ASSERT_EQ(g.State()["audio"]["music"], "field");
  OpenSettings(g);
  TapSetting(g, "music/toggle");
  TapSetting(g, "sfx/toggle");
  TapSetting(g, "energy/toggle");
  json s = g.State();
  EXPECT_TRUE(s["settings"]["musicOff"]);
  EXPECT_EQ(s["audio"]["musicVolume"], 0.0) << "the music stops at once";
  EXPECT_TRUE(s["settings"]["sfxOff"]);
  EXPECT_TRUE(s["settings"]["energyMode"]);
  EXPECT_EQ(g.app().targetFrameRate, 30) << "energy saving applies at once";
  EXPECT_FALSE(g.app().vsync);
  // Counted after the sound switch is off, so the tap below must leave the number as it is.
  const size_t played = s["audio"]["recent"].size();
  TapSetting(g, "language/Japanese");  // a button, which would sound
  EXPECT_EQ(g.State()["audio"]["recent"].size(), played) << "no effect with sound effects off";

  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  s = g.State();
  EXPECT_TRUE(s["settings"]["musicOff"]);
  // Unlike the switch during play, which brings the volume to 0, a start with music off plays no
  // track at all.
  EXPECT_EQ(s["audio"]["music"], "none") << "no music at the next start";
  EXPECT_TRUE(s["settings"]["sfxOff"]);
  EXPECT_TRUE(s["settings"]["energyMode"]);
  EXPECT_EQ(g.app().targetFrameRate, 30);

  // On again: the field's music plays, the frame rate is the platform's again.
  OpenSettings(g);
  TapSetting(g, "music/toggle");
  TapSetting(g, "energy/toggle");
  s = g.State();
  EXPECT_EQ(s["audio"]["music"], "field");
  EXPECT_EQ(s["audio"]["musicVolume"], 1.0);
  EXPECT_EQ(g.app().targetFrameRate, -1);
  EXPECT_TRUE(g.app().vsync);
}

// A switch reaches the disk when it is turned, not at the next periodic save: a game killed
// two seconds later still has it, both ways.
TEST(SettingsControl, TheSoundSwitchesAreOnDiskAtOnce) {
  for (const char* which : {"music", "sfx"}) {
    SCOPED_TRACE(which);
    GameSteps g(std::string("settings-kill-") + which);
    const std::string key = std::string(which) + "Off";
    for (bool off : {true, false}) {
      OpenSettings(g);
      TapSetting(g, std::string(which) + "/toggle");
      ASSERT_EQ(Settings(g)[key], off);
      g.Do("advance 2");
      g.KillAndRelaunch();
      EXPECT_EQ(Settings(g)[key], off) << "after the kill";
    }
  }
}

// The English parts of the string tables (split at their placeholders) that no Korean text
// has: none of them may be left on screen in Korean.
std::set<std::string> EnglishOnlyFragments() {
  std::set<std::string> english, korean;
  // Matches a number in braces, such as {0} or {12}.
  const std::regex placeholder(R"(\{\d+\})");
  for (const char* table : {"Strings_defaults", "Strings_drillName"}) {
    std::ifstream in(std::string(DS_SOURCE_DIR) + "/assets/strings/" + table + ".json");
    const json doc = json::parse(in);
    for (const auto& [key, texts] : doc.items()) {
      korean.insert(texts.value("kr", ""));
      std::string en = texts.value("en", "");
      // The -1 asks for the pieces between the matches: "Level {0} reached" gives "Level " and "
      // reached". The iterator refers to en, so the text has to be a named variable that lives
      // through the loop.
      for (std::sregex_token_iterator it(en.begin(), en.end(), placeholder, -1), end; it != end; ++it) {
        // Spaces and punctuation are cut from both ends, so " reached." is looked for as "reached"
        // and is found whatever stands around it.
        std::string f = std::regex_replace(it->str(), std::regex(R"(^[\s.,:;()%/·-]+|[\s.,:;()%/·-]+$)"), "");
        // Pieces with fewer than three letters, such as "Lv", are left out because they could turn
        // up inside unrelated text. The cast is needed because isalpha is undefined for negative
        // values, which bytes of UTF-8 text can have as char.
        if (std::count_if(f.begin(), f.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }) >= 3) english.insert(f);
      }
    }
  }
  std::set<std::string> out;
  for (const auto& f : english) {
    // A piece that also occurs within a Korean text may rightly be on screen, so it cannot count
    // as left-over English.
    if (std::none_of(korean.begin(), korean.end(), [&](const std::string& k) { return k.find(f) != std::string::npos; })) out.insert(f);
  }
  return out;
}

void ExpectNoEnglishLeft(ScenarioGame& g, const std::set<std::string>& english) {
  for (const auto& [path, text] : LabelTexts(g)) {
    // Looks for each piece anywhere in the label, so a text that is only partly translated fails
    // too.
    for (const auto& f : english) EXPECT_EQ(text.find(f), std::string::npos) << path << " still shows \"" << text << "\"";
  }
}

bool HasHangul(const std::string& text) {
  // Hangul syllables are U+AC00 to U+D7A3: UTF-8 lead bytes 0xEA to 0xED.
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    // char may be signed, and a negative value would never reach 0xEA. Continuation bytes run from
    // 0x80 to 0xBF, so they cannot be taken for a lead byte; "상", for example, is EC 83 81.
    auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0xEA && b <= 0xED) return true;
  }
  return false;
}

TEST(SettingsControl, ALanguageChangeReachesEveryLabelAtOnceAndTheNextStart) {
  GameSteps g("settings-language");
  // The drills, the one dragged to the field and the open shop put more kinds of label on screen
  // for the language change to reach.
  g.PutDrills({1, 2});
  g.Do("drag board/cell0 field");
  OpenShop(g);
  g.CloseCelebrations();
  const auto english = EnglishOnlyFragments();
  // With an empty set the searches for left-over English would pass without checking anything.
  ASSERT_FALSE(english.empty());
  const auto before = LabelTexts(g);
  ASSERT_EQ(before.at("bottombar/shop/label"), DefaultsText("shop"));

  OpenSettings(g);
  TapSetting(g, "language/Korean");
  EXPECT_EQ(Settings(g)["language"], "Korean");
  ExpectNoEnglishLeft(g, english);
  auto after = LabelTexts(g);
  EXPECT_EQ(after.at("bottombar/shop/label"), "상점");
  EXPECT_NE(after.at("field/perSec").find("/초"), std::string::npos);
  EXPECT_TRUE(HasHangul(after.at("shopPanel/box/list/content/cell1/name"))) << "the shop's drill names too";
  CloseSettings(g);

  g.Do("quit");
  g.Do("restart");
  g.UntilStarted();
  EXPECT_EQ(Settings(g)["language"], "Korean");
  ExpectNoEnglishLeft(g, english);
  EXPECT_EQ(LabelTexts(g).at("bottombar/shop/label"), "상점") << "the next start is in Korean";

  OpenSettings(g);
  TapSetting(g, "language/English");
  // The way back is checked by script instead of by word list: no label may keep a Hangul
  // syllable.
  for (const auto& [path, text] : LabelTexts(g)) EXPECT_FALSE(HasHangul(text)) << path << " still shows \"" << text << "\"";
}

TEST(SettingsControl, TheNotationReachesEveryAmountAtOnce) {
  GameSteps g("settings-notation");
  g.SetGold("12345678");
  g.Do("frames 1");
  // 12345678 is 12.345678 million, cut to three decimals and not rounded, which would give
  // 12.346M. In scientific notation the same amount is 1.2345678e7, shown as 1.23e7.
  EXPECT_EQ(LabelTexts(g).at("topbar/gold"), "12.345M");
  OpenSettings(g);
  TapSetting(g, "notation/scientific");
  auto labels = LabelTexts(g);
  EXPECT_EQ(labels.at("topbar/gold"), "1.23e7");
  EXPECT_EQ(g.State()["quickBuy"]["buttons"][0]["priceText"], "1.00e3");
  EXPECT_EQ(Settings(g)["notation"], "scientific");
  TapSetting(g, "notation/letters");
  EXPECT_EQ(LabelTexts(g).at("topbar/gold"), "12.345M");
}

// What a save code must carry from one machine to the other.
json Carried(const json& s) {
  // Only the parts listed here are compared between two games. The settings are not among them, so
  // a difference in language or notation would not show.
  json board = s["board"];
  return {{"currency", s["currency"]}, {"level", s["level"]},     {"stage", s["stage"]},
          {"cells", board["cells"]},   {"queue", board["queue"]}, {"maxDrillLevel", board["maxDrillLevel"]},
          {"field", s["field"]["slots"]}, {"purchaseCounts", s["shop"]["purchaseCounts"]}};
}

TEST(SettingsControl, AnExportedCodeImportedOnAFreshFolderGivesTheSameGame) {
  // Kept outside the block so that they survive the first game, which is gone before the second
  // one starts.
  std::string code;
  json from;
  {
    GameSteps a("transfer-from");
    // A level comes with its experience (the game derives the one from the other at load).
    a.SetExperience(SourceTable("lvData")[3]["needExp"]);
    // Row 3 of the table, counted from zero, holds the experience that goes with level 4.
    a.SetPlayerLevel(4);
    a.PutDrills({3, 2, 2, 5});
    a.SetGold("987654321");
    a.SetFairystone(42);
    a.PressQuickBuy(0);
    a.Do("drag board/cell3 field");
    a.Do("advance 3");
    OpenSettings(a);
    code = ExportCode(a);
    from = Carried(a.State());
    EXPECT_EQ(Settings(a)["message"], "exportDone");
    // The code is on the clipboard and in the document folder, as one line.
    EXPECT_EQ(engine::ReadFile(a.dataDir() / SaveCode::kFileName).value_or(""), code + "\n");
  }
  // The line break found in the file belongs to the file and not to the code.
  ASSERT_EQ(code.find('\n'), std::string::npos);

  GameSteps b("transfer-to");
  OpenSettings(b);
  json shown = ImportCode(b, code);
  ASSERT_FALSE(shown.is_null());
  // The pop-up must describe the game in the code, whose gold of 987654321 reads 987.654M, before
  // the player agrees to anything.
  EXPECT_NE(shown["message"].get<std::string>().find("987.654M"), std::string::npos) << "what the code holds: " << shown["message"];
  EXPECT_EQ(shown["buttons"], json({"yes", "no"}));
  ConfirmImport(b);
  json s = b.State();
  EXPECT_EQ(Carried(s), from);
  EXPECT_FALSE(s["settings"]["open"]) << "a new start";
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(b.dataDir()), std::filesystem::directory_iterator()) > 0, true);
  bool kept = false;
  // The name is searched for its middle part, so what stands before and after it does not matter.
  for (const auto& e : std::filesystem::directory_iterator(b.dataDir())) kept |= e.path().filename().string().find(".before-import-") != std::string::npos;
  EXPECT_TRUE(kept) << "the fresh game is kept aside";
  // And it goes on from there: saves, restarts, the same game.
  b.Do("quit");
  b.Do("restart");
  b.UntilStarted();
  EXPECT_EQ(Carried(b.State())["level"], from["level"]);
}

// An empty drill record keeps its last drill's level; one above the highest (an edited save)
// would be the start of the next drill bought into it, raising the highest to it.
TEST(SettingsControl, ACodeWithAStaleLevelInAnEmptyRecordIsToldAndRepaired) {
  std::string code;
  {
    GameSteps a("stale-level-from");
    a.StaleLevelInEmptyRecords(2);
    OpenSettings(a);
    code = ExportCode(a);
  }
  GameSteps b("stale-level-to");
  OpenSettings(b);
  json shown = ImportCode(b, code);
  ASSERT_FALSE(shown.is_null());
  EXPECT_NE(shown["message"].get<std::string>().find("outside what the game can reach"), std::string::npos) << shown["message"];
  ConfirmImport(b);
  b.CloseCelebrations();
  b.PressQuickBuy(0);
  b.Do("advance 1");
  json s = b.State();
  EXPECT_EQ(Cell(s, 0)["level"], 1) << "a level-1 drill bought";
  EXPECT_EQ(s["board"]["maxDrillLevel"], 1) << "no new highest drill from a stale level";
  EXPECT_LT(s["quickBuy"]["buttons"].size(), 10u) << "the strip stays small";
}

TEST(SettingsControl, ABadCodeIsRefusedWithItsOwnMessageAndTheGameIsUntouched) {
  GameSteps g("settings-refused");
  g.PutDrills({2});
  OpenSettings(g);
  const std::string code = ExportCode(g);
  std::filesystem::remove(g.dataDir() / SaveCode::kFileName);  // an empty clipboard would read it
  g.Do("pause");
  g.Do("resume");
  // The file and the state are recorded before the first import, as the reference for every
  // refusal that follows.
  const std::string file = engine::ReadFile(g.dataDir() / "data.bin").value_or("");
  const json game = Carried(g.State());

  std::string changed = code;
  // Swaps one character in the middle: an A becomes B, and anything else becomes A, so the code
  // differs whatever stood there.
  changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
  // Replaces the first four characters with "DS9." and drops the last 13, the dot and the check
  // digits. New digits are then worked out over the changed text, so the code is refused for its
  // version and not as damaged.
  std::string newer = "DS9." + code.substr(4, code.size() - 4 - 13);
  newer += "." + SaveCode::CheckDigits(newer);
  const std::pair<std::string, const char*> cases[] = {
      {changed, "codeDamaged"},
      {code.substr(0, code.size() * 2 / 3), "codeTruncated"},
      {newer, "codeNewer"},
      {"", "codeEmpty"},
      {"my game", "codeNotACode"},
  };
  std::set<std::string> messages;
  for (const auto& [text, key] : cases) {
    // Adds the key to failure messages, since the same checks run for each case.
    SCOPED_TRACE(key);
    json shown = ImportCode(g, text);
    ASSERT_FALSE(shown.is_null()) << g.State()["panels"] << g.State()["settings"];
    EXPECT_EQ(shown["message"], DefaultsText(key));
    EXPECT_EQ(shown["buttons"], json({"ok"}));
    messages.insert(shown["message"]);
    AnswerPopUp(g, "ok");
    EXPECT_EQ(Settings(g)["message"], key);
  }
  // A set drops repeats, so five entries for five cases show that no two share a message.
  EXPECT_EQ(messages.size(), std::size(cases)) << "each its own message";
  EXPECT_EQ(engine::ReadFile(g.dataDir() / "data.bin").value_or(""), file) << "the save is untouched";
  EXPECT_EQ(Carried(g.State()), game);
  EXPECT_FALSE(g.State()["save"]["replaced"]);

  // A good code the player declines changes nothing either.
  ImportCode(g, code);
  AnswerPopUp(g, "no");
  // The code itself is sound here, so an unchanged file shows that nothing is written before the
  // player says yes.
  EXPECT_EQ(engine::ReadFile(g.dataDir() / "data.bin").value_or(""), file);
  EXPECT_FALSE(Settings(g)["confirming"]);
}

TEST(SettingsControl, ASaveCodeFileThatIsNoCodeFileIsToldForWhatItIs) {
  GameSteps g("settings-code-file");
  HangGuard guard(120);  // a pipe in the file's place must not block the import
  OpenSettings(g);
  const std::string code = ExportCode(g);
  const auto file = g.dataDir() / SaveCode::kFileName;
  auto damaged = [&] {
    std::string changed = code;
    changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
    return changed;
  };
  const std::pair<BadFile, const char*> cases[] = {
      {BadFile::ZeroBytes, "codeEmpty"},       {BadFile::Folder, "codeUnreadable"},  {BadFile::Pipe, "codeUnreadable"},
      {BadFile::DeviceLink, "codeUnreadable"}, {BadFile::Garbage, "codeNotACode"},   {BadFile::OverCap, "codeTooLarge"},
      {BadFile::Damaged, "codeDamaged"},
  };
  for (const auto& [kind, key] : cases) {
    SCOPED_TRACE(Name(kind));
    SpoilFile(file, kind, SaveCode::kMaxCodeFileBytes, damaged);
    json shown = ImportCode(g, "");  // the clipboard is empty: the file is read
    ASSERT_FALSE(shown.is_null());
    EXPECT_EQ(shown["message"], TextUnit::GetText(StringFileName::defaults, key, {std::string(SaveCode::kFileName)}));
    AnswerPopUp(g, "ok");
    EXPECT_EQ(Settings(g)["message"], key);
    EXPECT_FALSE(Settings(g)["confirming"]);
  }
}

}  // namespace
