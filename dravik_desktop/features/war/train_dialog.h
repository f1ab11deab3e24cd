#pragma once
// Training a number of soldiers the player chooses: the most the manpower and
// the treasury allow now, picked with a typed number, a slider or a quarter,
// half or all of it, with the cost and the days until they are ready.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QSlider;

namespace dravik {

class GameController;
class PrimaryButton;

/// The dialog's figures, taken once when it opens, and the chosen count.
struct TrainDialogState {
  double perSoldier = 0;  // millions
  std::int64_t manpower = 0;
  std::int64_t affordable = 0;
  std::int64_t maxN = 0;
  double speed = 1;      // of the 60-day training time
  bool byMoney = false;  // manpower is bought with money alone
  QString fieldText;
  std::int64_t count = 0;

  /// The figures for a country; the count starts at min(maxN, 200,000).
  static TrainDialogState make(double perSoldier, double freeManpower, double treasury, double trainingEffect,
                               bool byMoney);
  static TrainDialogState of(const GameController& controller);

  /// The count clamped to 0 … maxN, its digits in the field.
  void set(double value);
  /// A typed text: the count follows it (0 when it reads as nothing), the text stays as typed.
  void edit(const QString& text);
  /// The slider's divisions; 0 when no slider shows.
  int divisions() const;
  /// The count at a slider position of 0 … divisions(), rounded to the nearest thousand.
  std::int64_t atSlider(int position) const;
  /// The slider position nearest the count.
  int sliderPosition() const;
  /// The three chips: label and the count each sets.
  std::vector<std::pair<QString, std::int64_t>> chips() const;
  QString line() const;
  QString summary() const;
  int days() const;
  bool canTrain() const { return count > 0; }
};

/// The dialog's body. It closes its route with the chosen count.
class TrainDialog : public QWidget {
  Q_OBJECT

 public:
  TrainDialog(TrainDialogState state, std::function<void(std::int64_t)> train, QWidget* parent = nullptr);

  const TrainDialogState& state() const { return state_; }
  void set(double value);

 private:
  void show_();

  TrainDialogState state_;
  QLineEdit* field_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* summary_ = nullptr;
  PrimaryButton* train_ = nullptr;
  bool syncing_ = false;
};

/// Opens the dialog; a count above 0 while `context` is still shown is sent as "train".
void trainCustom(QWidget* context, GameController& controller);

}  // namespace dravik
