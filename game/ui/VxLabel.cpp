#include "ui/VxLabel.h"

#include "text/Localize.h"

VxLabel::VxLabel(std::string name, float fs) : engine::Text(std::move(name), {}, fs) {
  language_ = Localize::LocalChangeEvent.Subscribe([this] { Reset(); });
}

void VxLabel::ApplyFont() {
  if (setFont) return;
  if (Localize::current) {
    bool bold = fontStyle == engine::FontStyle::Bold || fontStyle == engine::FontStyle::BoldAndItalic;
    font = bold ? Localize::current->uFontBold() : Localize::current->uFont();
  }
  setFont = true;
}

void VxLabel::SetText(std::string value) {
  ApplyFont();
  // A text set directly is what the label shows: a language change must not bring back a
  // string-table text it was bound to before.
  key.clear();
  _text = std::move(value);
  text = _text;
}

void VxLabel::SetTextUnit(const TextUnit& unit) {
  if (unit.key.empty()) {
    SetText({});
    return;
  }
  fileName = unit.fileName;
  key = unit.key;
  parameters = unit.parameters;
  ApplyFont();
  ShowBound();
}

void VxLabel::Bind(StringFileName file, std::string textKey, std::vector<TextUnit::Param> prams) {
  isStaticText = true;
  setFont = false;
  SetTextUnit(TextUnit{file, std::move(textKey), std::move(prams)});
}

void VxLabel::ShowBound() {
  TextUnit unit{fileName, key, parameters};
  _text = unit.Text();
  text = _text;
}

void VxLabel::Reset() {
  setFont = false;
  ApplyFont();
  if (!key.empty()) ShowBound();  // a label without a key keeps what it shows
}
