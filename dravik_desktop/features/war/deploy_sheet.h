#pragma once
// Moving one land army anywhere in the world, in three steps: the country,
// the place in it, then the way (land, sea or air) as the engine plans it.
// A way barred for want of military access offers the request on the spot;
// the country dossier asks for access through the same two operations.

#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/war/deploy_system.h"

class QVBoxLayout;

namespace dravik {

class GameController;
class GameState;
class Navigator;
class SheetRoute;
struct Army;

/// "لاعب حقيقي" for a country led by a person in an online round, else "فرصة N%": the rounded chance
/// that the country takes a five-year military-access treaty from us.
QString accessChance(const GameController& controller, int country);
/// "فرصة N%" of a chance 0 … 1, rounded to a whole percent.
QString accessChanceText(double chance);

/// Proposes a five-year military-access treaty to the country. A refusal is the engine's error toast;
/// after a success, while `context` is shown, one toast tells how it went (granted, sent to a person,
/// or turned down). Completes with the command's success.
QFuture<bool> requestAccess(QWidget* context, GameController& controller, int country);

// ---- The planner ----------------------------------------------------------------------------------

/// What the caller opens the planner with.
struct Deploy {
  QPointer<GameController> controller;
  std::int64_t army = 0;
  std::optional<int> dest;
  QPointer<QWidget> context;  // the screen below, for the map pick
};

/// The planner's body: its choices survive every rebuild on the game's notifications.
class DeployState : public QWidget {
  Q_OBJECT

 public:
  DeployState(Deploy deploy, SheetRoute* route, QWidget* parent = nullptr);

  int country() const { return country_; }
  std::optional<int> destination() const { return destination_; }
  const QString& search() const { return search_; }
  /// 2 with a destination, else 1 with a country, else 0.
  int step() const;

  void chooseCountry(int country);
  void chooseDestination(int province);
  /// Back to an earlier step: 0 forgets the country and the destination, 1 the destination.
  void back(int step);
  void setSearch(const QString& text);
  void rebuild();
  /// Asks for the whole sheet, whatever the step: the steps do not jump in height.
  QSize sizeHint() const override;

  /// The army, looked up again; nullptr once it is gone.
  const Army* liveArmy() const;

 private:
  QWidget* _countries(const Army& army);
  QWidget* _cities(const Army& army);
  QWidget* _options(const Army& army);
  void _fillCountries(const Army& army);
  void _go(const Army& army, int destination, DeployMode mode);
  void _pickOnMap(int country);
  void _ask(int country);

  Deploy deploy_;
  QPointer<SheetRoute> route_;
  int country_ = -1;
  std::optional<int> destination_;
  QString search_;
  QVBoxLayout* frame_ = nullptr;
  QWidget* shown_ = nullptr;
  QVBoxLayout* countryList_ = nullptr;
};

/// Opens the planner at most 0.92 of the window high: on the ways when `dest` is given, else on the
/// countries. `done` runs once it is closed.
void showDeploySheet(QWidget* context, GameController& controller, std::int64_t army,
                     std::optional<std::int64_t> dest = std::nullopt, std::function<void()> done = {});

void registerDeploySheet(Navigator& navigator);

}  // namespace dravik
