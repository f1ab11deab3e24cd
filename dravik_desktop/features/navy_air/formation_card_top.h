#pragma once
// The head of a fleet's or an air wing's card: its icon, its title with a
// figure beside it and a grey line under them, every part named under the
// card's key so that a card can be found and read by its names.

#include <QString>

class QVBoxLayout;
class QWidget;

namespace dravik {

/// The top of a fleet or wing card, all names under `key`.
struct FormationCardTop {
  QString key;
  const char* icon = "";
  unsigned int color = 0;  // the icon's and the figure's
  QString title;           // named key + "-title"
  QString figure;          // beside the title, named key + figureSuffix
  QString figureSuffix;
  QString detail;  // a grey line under the head when not empty, named key + detailSuffix
  QString detailSuffix;
};
/// Names `card` after the top's key and lays out its head and detail line; gives the card's column
/// for the rest.
QVBoxLayout* formationCardTop(QWidget* card, const FormationCardTop& top);

}  // namespace dravik
