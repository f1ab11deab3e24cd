#pragma once
// The sign-up page for one server's current round, and in assist mode the
// request to join a friend's ruling team or to take over a country with a
// leadership code. It ends with the token the server issued, or with none
// when the player leaves it; the opener keeps the token.

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "features/online/online_api.h"
#include "features/online/online_page.h"
#include "features/online/registration_dialogs.h"
#include "features/online/registration_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace dravik {

class KitButton;
class OnlinePrefs;
class PrimaryButton;
struct WorldAtlas;

class RegistrationScreen : public OnlinePage {
  Q_OBJECT

 public:
  using Done = std::function<void(std::optional<QString> token)>;

  /// `done` runs once, when the page is gone: with the token after a success, else with none.
  RegistrationScreen(OnlineApi api, std::shared_ptr<OnlinePrefs> prefs,
                     std::shared_ptr<const WorldAtlas> atlas, RoundInfo round, bool assist, Done done,
                     QWidget* parent = nullptr);
  ~RegistrationScreen() override;

  const RegistrationForm& form() const { return form_; }
  bool showsSummary() const { return summary_; }
  bool busy() const { return busy_; }

  void submitForm();

 private:
  void buildForm_();
  // One field of the form, kept in `fields_`; what is typed is filtered and copied into `form_`.
  void formField_(QVBoxLayout* column, RegField which, const QString& value);
  void genderChips_(QVBoxLayout* column);
  void residenceButton_(QVBoxLayout* column);
  void formEnd_(QVBoxLayout* column);
  void buildSummary_();
  void refresh_();
  void succeed_(const QString& token, const std::optional<QString>& recovery, const SuccessDialog& dialog);
  void fail_(const QString& message);

  OnlineApi api_;
  std::shared_ptr<OnlinePrefs> prefs_;
  std::shared_ptr<const WorldAtlas> atlas_;
  RoundInfo round_;
  bool assist_;
  Done done_;
  RegistrationForm form_;
  bool summary_ = false;
  bool busy_ = false;
  QString error_;
  std::optional<QString> token_;

  QWidget* formView_ = nullptr;
  QWidget* summaryView_ = nullptr;
  std::map<RegField, QLineEdit*> fields_;
  QPushButton* male_ = nullptr;
  QPushButton* female_ = nullptr;
  QLabel* residenceName_ = nullptr;
  QCheckBox* consent_ = nullptr;
  QLabel* formError_ = nullptr;
  PrimaryButton* submit_ = nullptr;
  QLabel* summaryError_ = nullptr;
  PrimaryButton* summarySubmit_ = nullptr;
  KitButton* summaryEdit_ = nullptr;
};

}  // namespace dravik
