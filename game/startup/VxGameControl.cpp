/*
 * Reads the developer switches at construction and shows or hides the developer objects in Awake.
 */
#include "startup/VxGameControl.h"

#include "engine/core/Settings.h"

VxGameControl::VxGameControl() : engine::Behaviour("VxGameControl") {
  const auto& s = engine::Settings::Get();
  isDevMode = s.GetBool("VxGameControl.isDevMode");
  isTestServer = s.GetBool("VxGameControl.isTestServer");
  deleteSaveFile = s.GetBool("VxGameControl.deleteSaveFile");
}

bool VxGameControl::DevMode() {
  // With no control the setting is read afresh; otherwise the control's own field decides, even if
  // changed since.
  return current ? current->isDevMode : engine::Settings::Get().GetBool("VxGameControl.isDevMode");
}

void VxGameControl::Awake() {
  for (engine::Node* n : devObjects) {
    if (n) n->SetActive(isDevMode);
  }
}
