#pragma once
// The player's inflation: the rate now and the one it heads for, the causes
// that make up that rate (each leading to the sheet where it is treated), and
// three direct measures: a price freeze, an absorption of liquidity and the way
// to the monetary laws. The engine keeps the rules and their limits; the sheet
// only reads, and each measure goes through runAct.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "ui/navigator.h"

namespace dravik {

class GameController;
class LivePage;
struct InflationCause;

/// Where a tap on a cause leads.
enum class CauseOpens { nothing, politics, food, fuel, power };

struct InflationCauseView {
  QString key;
  QString title;
  QString remedy;
  QString share;  // "+2.0%", "-1.0%"
  unsigned int color = 0;
  CauseOpens opens = CauseOpens::nothing;

  bool operator==(const InflationCauseView&) const = default;
};

InflationCauseView inflationCauseView(const InflationCause& cause);

struct InflationActionView {
  QString title;
  QString description;
  std::optional<QString> status;
  QString label;
  bool enabled = false;

  bool operator==(const InflationActionView&) const = default;
};

struct InflationSheetView {
  QString now;
  unsigned int nowColor = 0;
  QString target;
  bool rising = false;
  unsigned int targetColor = 0;
  QString note;
  std::vector<InflationCauseView> causes;
  InflationActionView freeze;
  InflationActionView absorb;
  InflationActionView laws;

  bool operator==(const InflationSheetView&) const = default;
};

InflationSheetView inflationSheetView(const GameController& controller);

class InflationSheet : public QWidget {
  Q_OBJECT

 public:
  explicit InflationSheet(GameController& controller, QWidget* parent = nullptr);

  /// One measure box, `name` + "-box"; its button `name` is disabled without an action.
  static QWidget* measureBox(const InflationActionView& view, std::function<void()> action,
                             const QString& name, QWidget* parent);
  /// One cause row, a button where the cause has a sheet to open.
  QWidget* causeRow(QWidget* context, const InflationCauseView& cause);

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  LivePage* page_ = nullptr;
};

/// Opens "التضخم" at 0.9 of the window; `done` when it closes.
void showInflationSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerInflationSheet(Navigator& navigator);

}  // namespace dravik
