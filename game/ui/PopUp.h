#pragma once
// The one modal message box: a title, a message, and either an OK button or a YES and a NO
// button. It opens over whatever is open, blocks touches behind it and queues further requests,
// which it shows one after another in the order asked.
#include "engine/core/Current.h"
#include "engine/core/Event.h"
#include "ui/UIPanelBack.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
}  // namespace engine
class VxLabel;

struct PopUpItem {
  std::string title;
  std::string context;
  std::string yesBtnText;
  std::string noBtnText;
  std::optional<std::string> okBtnText;  // present exactly for an OK request
  std::function<void()> yesBtnAction;
  std::function<void()> noBtnAction;
  std::function<void()> okBtnAction;
};

class PopUp : public UIPanelBack, public engine::Current<PopUp> {
 public:
  using PopUpDelegate = engine::Event<>;
  enum class currencyType { gold = 0, herosoul = 1, fairystone = 2, expmarble = 3 };

  PopUp();

  engine::Node* PopUpTransform = nullptr;
  VxLabel* TitleLabel = nullptr;
  VxLabel* ContextLabel = nullptr;
  VxLabel* YesBtnLabel = nullptr;
  VxLabel* NoBtnLabel = nullptr;
  VxLabel* OKBtnLabel = nullptr;
  engine::Button* YesBtn = nullptr;
  engine::Button* NoBtn = nullptr;
  engine::Button* OKBtn = nullptr;
  PopUpDelegate popUpShowEvent;
  PopUpDelegate popUpHideEvent;
  std::deque<PopUpItem> popupItemQueue;
  std::function<void()> OkAction, YesAction, NoAction;
  engine::Node* RestrictArea = nullptr;
  bool _isBtnClicked = false;
  bool restrictBackBtn = false;

  static void Show(const std::string& title, const std::string& context, const std::string& ok, std::function<void()> callback);
  static void Show(const std::string& title, const std::string& context, const std::string& yes, std::function<void()> yesCallback,
                   const std::string& no, std::function<void()> noCallback);
  static void ServerError(const std::string& errorMessage);
  static void AbnomalPlayer();

  void OKBtnClicked();
  void YESBtnClicked();
  void NOBtnClicked();
  void GoToShopBtnClicked() { hide(); }
  // Shown, on its way in, closing or with requests waiting: a new request would wait its turn.
  bool busy() const { return NowThisPanelShow || opening_ || closing_ || !popupItemQueue.empty(); }
  nlohmann::json StateJson() const;

 private:
  void Present(const PopUpItem& item);
  void Open();
  void BackAction();
  void hide();
  void ClearActions();
  bool opening_ = false;  // presented, waiting for a back-key action to end before it opens
  bool closing_ = false;  // answered, in the gap before the next request may show
  void Request(PopUpItem item);
};
