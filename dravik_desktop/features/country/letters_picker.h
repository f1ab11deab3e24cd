#pragma once
// The country picker: the living countries matching a search, people's countries first, and the sheet
// that lists them for a letter's or a command's choice of country.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QScrollArea;
class QVBoxLayout;

namespace dravik {

class GameController;
class SheetRoute;

struct PickerRowView {
  int country = -1;
  QString flag;
  QString name;
  bool playerTag = false;
  QString subtitle;  // government title, leader, rank
  QString relation;
  unsigned int relationColor = 0;
};

/// The living countries but the player's matching the trimmed query, people's countries first,
/// each group by rank (unranked last, equal ranks in atlas order).
std::vector<PickerRowView> pickerRows(const GameController& controller, const QString& query);

struct CountryPickerState {
  QString query;
};

class CountryPicker : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kBatch = 40;

  CountryPicker(GameController& controller, SheetRoute& route, QWidget* parent = nullptr);

  const CountryPickerState& state() const { return state_; }

 private:
  void rebuild_();
  void more_();

  QPointer<GameController> controller_;
  QPointer<SheetRoute> route_;
  CountryPickerState state_;
  std::vector<PickerRowView> rows_;
  std::size_t shown_ = 0;
  QScrollArea* scroll_ = nullptr;
  QVBoxLayout* list_ = nullptr;
};

/// The picker at 0.85 of the window; `done` gets the chosen country, or none when it closes.
void pickCountry(QWidget* context, GameController& controller, const QString& title,
                 std::function<void(std::optional<std::int64_t>)> done);

}  // namespace dravik
