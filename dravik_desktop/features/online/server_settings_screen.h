#pragma once
// The online settings page: which round server the hub starts from. The
// address is saved in the online settings only when it is a whole http:// or
// https:// address; an empty field goes back to the official server.

#include <memory>

#include "features/online/online_page.h"

class QLabel;
class QLineEdit;

namespace dravik {

class OnlinePrefs;

class ServerSettingsScreen : public OnlinePage {
  Q_OBJECT

 public:
  explicit ServerSettingsScreen(std::shared_ptr<OnlinePrefs> prefs, QWidget* parent = nullptr);

  /// Checks the field and saves it; false (and the error shown) when it is not a whole address.
  bool saveAddress();
  /// Forgets the saved address.
  void forgetAddress();

 Q_SIGNALS:
  /// The saved address changed.
  void changed();

 private:
  void refresh_();

  std::shared_ptr<OnlinePrefs> prefs_;
  QLabel* hint_;
  QLabel* current_;
  QLabel* note_;
  QLineEdit* field_;
  QLabel* error_;
};

}  // namespace dravik
