#pragma once
// The quick actions toward another country: its leader, rank and relation
// with us, and large tiles for what is done most often toward it. Every tile
// closes this sheet first and then opens its target in its place. The sheet
// shows the state of the moment it opened.

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/navigator.h"

namespace dravik {

class GameController;

enum class ActionTile {
  letter,
  treaty,
  sendArmy,
  allyAid,
  spy,
  access,
  transfer,
  warRoom,
  showOnMap,
  dossier
};

struct ActionTileView {
  ActionTile tile{};
  QString label;
  const char* icon = "";
  unsigned int color = 0;
};

struct CountryActionsView {
  QString title;  // the Arabic name
  QString flag;   // the country id
  QString leaderLine;
  QString relationLine;
  unsigned int relationColor = 0;
  std::vector<ActionTileView> tiles;
};

/// One of our armies offered for sending.
struct ArmyChoiceView {
  std::int64_t army = 0;
  QString name;
  QString line;  // "N قطعة · في <province>"
};

inline constexpr const char* kNoArmies = "ليس لدينا جيوش: جنّد جيشاً من قسم الجيش أولاً";

/// Red at war or below −20, green from 20, grey between.
unsigned int relationLineColor(bool atWar, double relation);
CountryActionsView countryActionsView(const GameController& controller, int country, bool inThread);
/// Every army of ours, at sea too, in the world's order.
std::vector<ArmyChoiceView> armyChoices(const GameController& controller);

/// One tile: the icon above the label on a tint of its colour.
class CountryActionsActionTile : public QAbstractButton {
  Q_OBJECT

 public:
  CountryActionsActionTile(const ActionTileView& tile, std::function<void()> tap, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ActionTileView tile_;
};

class CountryActionsActions : public QWidget {
  Q_OBJECT

 public:
  CountryActionsActions(GameController& controller, int country, bool inThread, QWidget* parent = nullptr);

  const CountryActionsView& view() const { return view_; }

 private:
  /// Closes this sheet, then runs the tile's action from the window that held it.
  void go_(ActionTile tile);

  QPointer<GameController> controller_;
  int country_;
  CountryActionsView view_;
};

/// Our operations against the country, each with its odds; a chosen one is confirmed, then sent.
void spyOn(QWidget* context, GameController& controller, int country);
/// No army: an error toast; one: its deployment toward the country at once; more: which one first.
void sendArmyToCountry(QWidget* context, GameController& controller, int country);
/// The map at the country's anchor province, framed on the whole country.
void showCountryOnMap(QWidget* context, GameController& controller, int country);

/// Opens the sheet at 0.62 of the window; our own country shows nothing. `done` when it closes.
void showCountryActions(QWidget* context, GameController& controller, int country, bool inThread = false,
                        std::function<void()> done = {});

void registerCountryActions(Navigator& navigator);

}  // namespace dravik
