#pragma once
// The scrolling column of cards between the top bar and the dock. Every change
// of the controller decides again which cards show and in which order; a card
// whose content is the same as at the last change is kept as it stands, the
// others are built anew in their place.

#include <QByteArray>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace dravik {

class GameController;
class NewsTicker;
struct Advice;

class Dashboard : public QScrollArea {
  Q_OBJECT

 public:
  explicit Dashboard(GameController& controller, QWidget* parent = nullptr);

  void rebuild();
  /// The object names of the cards in order, gaps left out.
  QStringList cardNames() const;
  NewsTicker* ticker() const { return ticker_; }

  /// One place of the column: a gap, or a card with what it shows (none: built anew every time).
  struct Place {
    int gap = 0;
    QString name;
    std::optional<QByteArray> key;
    std::function<QWidget*(QWidget* column)> build;
  };

 private:
  struct Shown {
    QString name;
    QByteArray key;
    QPointer<QWidget> card;
  };
  std::vector<Place> plan_();
  /// Lays the column out as `plan`, keeping the cards whose key is unchanged.
  void place_(const std::vector<Place>& plan);

  QPointer<GameController> controller_;
  std::vector<Shown> shown_;
  QWidget* column_ = nullptr;
  NewsTicker* ticker_ = nullptr;
};

/// One advice as a tile in its level's colour; a tap or its action opens where it is fixed.
QWidget* alertTile(GameController& controller, const Advice& advice, const QString& name, QWidget* parent);

/// The advice that get an alert tile: the first three that are not tips, else the first tip.
std::vector<Advice> alertAdvice(const std::vector<Advice>& advice);

/// The card of a government whose whole land is occupied.
QWidget* exileCard(GameController& controller, QWidget* parent);
/// The card of an online player who helps rule another player's country.
QWidget* assistantCard(GameController& controller, const std::vector<QString>& roles, QWidget* parent);

/// The Arabic names of the known roles, each once, joined with "، ".
QString rolesText(const std::vector<QString>& roles);

/// The sheet "أهداف القائد" at 0.7 of the window; `done` when it closes.
void showGoalsSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

}  // namespace dravik
