#pragma once
// The card of the selected province on the map: who holds it, its figures,
// and the actions that start from it (send the selected army here, details,
// build, pick one of our armies standing here, the holder's dossier). It reads
// the controller on every rebuild; orders are given by the panels it opens.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "ui/icons.h"

class QHBoxLayout;

namespace dravik {

class GameController;

/// One button of the card's action row.
struct CardAction {
  enum class Kind { send, details, build, army, dossier };
  Kind kind;
  QString label;
  Icon icon;
  unsigned int color = 0;  // 0: the button's default
  std::int64_t army = 0;   // send and army
  int country = -1;        // dossier
};

struct SelectionCardModel {
  int province = -1;
  int holder = -1;       // the occupier when there is one, else the owner; -1: nobody
  QString holderId;      // the holder's atlas id; empty for nobody
  QString name;          // the province's Arabic name
  QString holderName;    // "أرض محايدة" for nobody
  QString occupiedNote;  // " (محتل — الأصل " + the owner's name + ")" when occupied, else empty
  QString figures;
  bool memorial = false;  // the province carries a nuclear scar
  std::vector<CardAction> actions;
};

/// The card of the controller's selected province; none while nothing is selected.
std::optional<SelectionCardModel> selectionCardModel(const GameController& controller);

/// The heading line: spans of their own size and colour, cut with an ellipsis at the logical end.
class CardHeading : public QWidget {
  Q_OBJECT

 public:
  struct Span {
    QString text;
    QFont font;
    QColor color;
  };

  explicit CardHeading(std::vector<Span> spans, QWidget* parent = nullptr);

  /// The whole text, uncut.
  QString text() const;
  /// The text as drawn at the present width: whole, or cut and ended with "…".
  QString shownText() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  /// The characters that fit in `width` with the ellipsis after them; all of them when the whole fits.
  int fitting_(int width) const;
  double widthOf_(int characters, bool ellipsis) const;

  std::vector<Span> spans_;
};

class SelectionCard : public QWidget {
  Q_OBJECT

 public:
  explicit SelectionCard(GameController& controller, QWidget* parent = nullptr);

  const std::optional<SelectionCardModel>& model() const { return model_; }
  void rebuild();

 private:
  QHBoxLayout* heading_(const SelectionCardModel& m, QWidget* content);
  QWidget* actions_(const SelectionCardModel& m, QWidget* content);
  void run_(const CardAction& action);

  QPointer<GameController> controller_;
  std::optional<SelectionCardModel> model_;
  QWidget* body_ = nullptr;
};

}  // namespace dravik
