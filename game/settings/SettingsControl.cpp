/*
 * Lets the player change settings and carry a game between machines as text. Click handlers write
 * to wherever a setting is kept, and ShowChoices redraws from there, so the panel holds no second
 * copy of a switch's state. Export encodes the record in memory into code_ and hands it out by
 * clipboard and file. Import has two stages: ImportBtnClicked reads and checks a code and parks
 * its record in pending_, then ConfirmImport, run by the pop-up's yes answer, puts that record in
 * the store and asks for the restart. StateJson reports how far these steps got.
 */
#include "settings/SettingsControl.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Platform.h"
#include "media/AudioSourcePool.h"
#include "persistence/AES.h"
#include "persistence/DataSaveBinary.h"
#include "persistence/FileSystem.h"
#include "persistence/SaveCode.h"
#include "settings/SaveTransfer.h"
#include "startup/VxMainControl.h"
#include "text/Localize.h"
#include "text/TextUnit.h"
#include "ui/PopUp.h"
#include "ui/VxLabel.h"
#include "values/GameData.h"

namespace {

std::string Text(std::string_view key, const std::vector<TextUnit::Param>& params = {}) {
  return TextUnit::GetText(StringFileName::defaults, key, params);
}

// An empty string is blank too, because find_first_not_of finds nothing in it; a blank clipboard
// is what sends an import to the file.
bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

}  // namespace

SettingsControl::SettingsControl() : UIPanelBack("settingsPanel") {
  // The switches' captions and the selection follow a change made anywhere.
  language_ = Localize::LocalChangeEvent.Subscribe([this] { ShowChoices(); });
}

// Answers false, meaning the sound counts as on, while there is no game data or no stored value.
// ShowChoices and StateJson can therefore call it before a game is loaded.
bool SettingsControl::SfxOff() { return GameData::current && GameData::current->sfxOff && GameData::current->sfxOff->val(); }
bool SettingsControl::MusicOff() { return GameData::current && GameData::current->musicOff && GameData::current->musicOff->val(); }

void SettingsControl::Show() {
  ShowUIDrillDown();
  ShowChoices();
}

void SettingsControl::ShowChoices() {
  auto show = [this](Switch& s, bool on) {
    if (s.button) s.button->sprite = on ? onSprite : offSprite;
    if (s.label) s.label->Bind(StringFileName::defaults, on ? "on" : "off");
  };
  // The game data stores "off" while the switch shows "on", hence the negation. Energy saving is
  // already stored as on and goes in unchanged.
  show(SfxSwitch, !SfxOff());
  show(MusicSwitch, !MusicOff());
  show(EnergySwitch, VxMainControl::EnergySaveMode());
  const Local language = Localize::currentLocal();
  for (auto& [l, button] : LanguageButtons) {
    if (button) button->sprite = l == language ? chosenSprite : otherSprite;
  }
  const bool scientific = NumberFormat::CurrentNotation() == NumberFormat::Notation::Scientific;
  if (LettersButton) LettersButton->sprite = scientific ? otherSprite : chosenSprite;
  if (ScientificButton) ScientificButton->sprite = scientific ? chosenSprite : otherSprite;
}

namespace {

// A choice the player made is written now, like the language: waiting for the next periodic
// save would lose it to a kill.
void SaveChoice() {
  if (DataSaveBinary::current) DataSaveBinary::current->SaveData();
}

}  // namespace

void SettingsControl::SfxBtnClicked() {
  // SfxOff() also answers false when there is nothing to read, so the toggle checks that the value
  // exists before it writes.
  if (!GameData::current || !GameData::current->sfxOff) return;
  GameData::current->sfxOff->val(!SfxOff());
  SaveChoice();
  ShowChoices();
}

void SettingsControl::MusicBtnClicked() {
  if (!GameData::current || !GameData::current->musicOff) return;
  // Worked out once, before the write: MusicOff() reads the stored value, so asking again after
  // the next line would give the opposite answer.
  const bool off = !MusicOff();
  GameData::current->musicOff->val(off);
  if (off) {
    AudioSourcePool::MusicOnOff(true);
  } else if (AudioSourcePool* pool = AudioSourcePool::current) {
    // The track that was playing, or the field's when the game started with music off.
    pool->StartMusic(pool->track() == music::none ? music::field : pool->track());
  }
  SaveChoice();
  ShowChoices();
}

// No SaveChoice here, unlike the sound switches: the mode is a preference and not part of the game
// data that SaveData writes.
void SettingsControl::EnergyBtnClicked() {
  VxMainControl::SetEnergySaveMode(!VxMainControl::EnergySaveMode());
  ShowChoices();
}

void SettingsControl::LanguageBtnClicked(Local language) {
  if (language == Localize::currentLocal()) return;
  Localize::LocalChange(language);  // every label and amount follows through LocalChangeEvent
}

void SettingsControl::NotationBtnClicked(NumberFormat::Notation notation) {
  if (notation == NumberFormat::CurrentNotation()) return;
  NumberFormat::SetNotation(notation);
}

void SettingsControl::Say(std::string key, std::vector<std::string> params) {
  // Copied, since key is still needed for Bind below. It is set before the label test so that
  // StateJson has the last message even on a panel without a status label.
  status_ = key;
  if (!StatusLabel) return;
  std::vector<TextUnit::Param> p(params.begin(), params.end());
  StatusLabel->Bind(StringFileName::defaults, std::move(key), std::move(p));
}

std::string SettingsControl::ShownCode(const std::string& code) {
  // The extra 1 is the ellipsis: a code is cut only when that makes it look shorter. With 32 and
  // 10, a code of 43 characters is shown whole, while one of 44 becomes 32, the ellipsis and 10.
  if (code.size() <= kShownHead + kShownTail + 1) return code;
  return code.substr(0, kShownHead) + "…" + code.substr(code.size() - kShownTail);
}

void SettingsControl::ExportBtnClicked() {
  DataSaveBinary* store = DataSaveBinary::current;
  if (!store || !store->dataMade()) return;
  try {
    // The game as it is in memory: everything up to this moment, saved or not yet.
    code_ = SaveCode::Encode(store->binaryData, AES::aesKey());
  } catch (const std::exception& e) {
    // Encode threw before the assignment, so code_ still holds the previous export, and neither
    // the clipboard nor the file has been touched.
    engine::log::Error("cannot make a save code: {0}", e.what());
    Say("exportFailed", {e.what()});
    return;
  }
  engine::Platform::Get().SetClipboardText(code_);
  const auto file = FileSystem::pathForDocumentsFile(SaveCode::kFileName);
  engine::RemoveStaleTemporaries(file);  // an export that was killed
  try {
    // The line end goes into the file only; code_ and the clipboard keep the bare code.
    engine::WriteFileAtomic(file, code_ + "\n");
  } catch (const std::exception& e) {
    // The clipboard has it; the file is a convenience.
    engine::log::Warning("cannot write {0}: {1}", file.string(), e.what());
  }
  if (CodeLabel) CodeLabel->SetText(ShownCode(code_));
  engine::log::Info("save code exported: {0} characters, also in {1}", code_.size(), file.string());
  Say("exportDone", {std::string(SaveCode::kFileName)});
}

// Gives one message in two places: the status label, which keeps it after the pop-up is closed,
// and the pop-up itself, whose OK has nothing to do.
void SettingsControl::Refuse(std::string key, std::vector<std::string> params) {
  Say(key, params);
  PopUp::Show("", Text(key, std::vector<TextUnit::Param>(params.begin(), params.end())), TextUnit::OK(), nullptr);
}

void SettingsControl::ImportBtnClicked() {
  // pending_ is full while the confirmation waits for its answer. A second click then must not
  // swap the record the player is being asked about.
  if (!DataSaveBinary::current || pending_) return;
  std::string text = engine::Platform::Get().ClipboardText();
  if (Blank(text)) {
    const auto file = FileSystem::pathForDocumentsFile(SaveCode::kFileName);
    engine::RemoveStaleTemporaries(file);  // an export that was killed
    auto read = engine::ReadFileLimited(file, SaveCode::kMaxCodeFileBytes);
    // A missing file passes both tests with text still blank; Check then judges the blank text,
    // and its fault picks the message.
    if (read.ok()) {
      text = std::move(read.text);
    } else if (read.status != engine::LimitedRead::Status::Missing) {
      // Not "there is no code": the player put something there, and hears what is wrong with it.
      lastFault_ = read.detail;
      engine::log::Warning("save code refused: {0}", read.Refusal());
      Refuse(read.status == engine::LimitedRead::Status::TooLarge ? "codeTooLarge" : "codeUnreadable", {std::string(SaveCode::kFileName)});
      return;
    }
  }
  SaveTransfer::Checked checked = SaveTransfer::Check(text, AES::aesKey(), SaveTransfer::GameLimits());
  if (!checked.ok()) {
    lastFault_ = std::string(SaveCode::Describe(checked.decoded.fault));
    engine::log::Warning("save code refused: {0} ({1})", lastFault_, checked.decoded.detail);
    Refuse(std::string(SaveTransfer::MessageKey(checked.decoded.fault)));
    return;
  }
  // Cleared as soon as a code passes, so that StateJson does not go on reporting the reason of an
  // earlier refusal.
  lastFault_.clear();
  // The log names each repair; the player is told only how many there are.
  for (const auto& r : checked.repairs) engine::log::Warning("the imported save holds {0}; the game will repair it", r);
  std::string message = Text("importConfirm", {static_cast<long long>(checked.summary.level), NumberFormat::ToMString(checked.summary.gold),
                                               static_cast<long long>(checked.summary.highestDrill)});
  if (!checked.repairs.empty()) message += "\n" + Text("importRepairs", {static_cast<long long>(checked.repairs.size())});
  // Moved out last, once the message has been built. The answer comes from the pop-up's callbacks,
  // so the record is kept in a member rather than in a local.
  pending_ = std::move(checked.decoded.data);
  PopUp::Show(TextUnit::Warning(), message, TextUnit::Yes(), [this] { ConfirmImport(); }, TextUnit::No(), [this] { pending_.reset(); });
}

void SettingsControl::ConfirmImport() {
  if (!pending_ || !DataSaveBinary::current) return;
  BinaryData record = std::move(*pending_);
  // Emptied before the replacement is tried, so a failure ends this import as well and the next
  // click on the import button is not turned away.
  pending_.reset();
  std::string keptAs;
  // Any result but Replaced counts as failure: imported_ stays false and the running game goes on
  // without a restart.
  if (DataSaveBinary::current->ReplaceWith(record, &keptAs) != DataSaveBinary::ReplaceResult::Replaced) {
    Refuse("importFailed");
    return;
  }
  imported_ = true;
  status_ = "imported";
  // The running game still holds the old one: it starts again from the new file.
  if (RestartGame) RestartGame();
}

// Gives the exported code by its length, 0 before the first export, rather than the whole save. A
// replacement that failed shows in "message" and leaves "refused" empty.
nlohmann::json SettingsControl::StateJson() const {
  return {
      {"open", NowThisPanelShow},
      {"sfxOff", SfxOff()},
      {"musicOff", MusicOff()},
      {"energyMode", VxMainControl::EnergySaveMode()},
      {"language", EnumParser::Name(Localize::currentLocal())},
      {"notation", NumberFormat::CurrentNotation() == NumberFormat::Notation::Scientific ? NumberFormat::kScientificName
                                                                                          : NumberFormat::kLettersName},
      {"codeLength", code_.size()},
      {"message", status_},
      {"refused", lastFault_},
      {"confirming", pending_.has_value()},
      {"imported", imported_},
  };
}
