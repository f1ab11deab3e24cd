#pragma once
// The intelligence overview: the country's spying, counter-spying and cyber
// strength, its running operations with their odds, and how much it knows of
// the countries that matter to it. It starts nothing: a country's row opens
// its dossier, where operations are launched. The figures are those of the
// moment the sheet opened.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "ui/navigator.h"

namespace dravik {

class GameController;

struct IntelTileView {
  QString key;  // the tile's object name
  QString label;
  QString value;
  const char* icon;
  unsigned int color;
};

struct IntelOpRowView {
  QString title;  // "type ضد X"
  QString line;   // "متبقٍ … · فرصة N%"
};

struct IntelCountryRowView {
  int country = -1;
  QString flag;
  QString name;
  double fill = 0;  // knowledge / 100, 0 … 1
  QString percent;
};

struct IntelView {
  std::vector<IntelTileView> tiles;
  std::vector<IntelOpRowView> ops;  // the player's, in the world's order
  std::vector<IntelCountryRowView> watched;
};

/// The land neighbours, the other side of every active war of the player and the living countries
/// ranked 1 to 12, without the player, each once, best known first (equal ones in atlas order).
std::vector<int> watchedCountries(const GameController& controller);

IntelView intelView(const GameController& controller);

class IntelSheet : public QWidget {
  Q_OBJECT

 public:
  explicit IntelSheet(GameController& controller, QWidget* parent = nullptr);

  const IntelView& view() const { return view_; }

 private:
  IntelView view_;
};

/// Records the visit "intel" and opens the sheet at 0.9 of the window; `done` when it closes.
void showIntelSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

void registerIntelSheet(Navigator& navigator);

}  // namespace dravik
