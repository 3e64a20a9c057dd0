#pragma once
// A text widget that takes its font from the language settings and can be bound to a string
// table entry, which it looks up again whenever the language changes. A label without a key
// keeps its text on a language change.
#include "engine/scene/Widgets.h"
#include "text/TextUnit.h"

#include <string>
#include <vector>

class VxLabel : public engine::Text {
 public:
  explicit VxLabel(std::string name = {}, float fontSize = 32);

  bool setFont = false;
  StringFileName fileName = StringFileName::defaults;
  std::string key;
  bool isStaticText = false;
  std::vector<TextUnit::Param> parameters;

  const std::string& GetText() const { return _text; }
  // Shows the text as it is; the label no longer follows a string-table entry.
  void SetText(std::string value);
  // An empty unit shows the empty text.
  void SetTextUnit(const TextUnit& unit);
  // A label that shows its bound text from the start (set up with the scene).
  void Bind(StringFileName file, std::string textKey, std::vector<TextUnit::Param> prams = {});

 private:
  void ApplyFont();
  void ShowBound();
  void Reset();
  std::string _text;
  engine::Subscription language_;
};
