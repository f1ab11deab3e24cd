#pragma once
// The play modes of online rounds, one constant row each, in the order of the
// play-modes screen's cards; the notice card a mode shows above its rounds;
// and the background the online screens share.

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>
#include <string_view>

#include "ui/icons.h"

namespace dravik {

struct OnlineMode {
  std::string_view id;  // as rounds carry it (RoundInfo::mode)
  std::string_view title;
  std::string_view subtitle;
  std::string_view icon;  // icon name
  unsigned int color;
  std::string_view notice;  // empty: none
  bool soon;                // no rounds yet

  bool hasNotice() const { return !notice.empty(); }
};

/// The seven modes, in card order.
const std::array<OnlineMode, 7>& onlineModes();
/// The mode with this id; the first ("sim") for any other id.
const OnlineMode& modeById(std::string_view id);
/// The online screens' background: the 1200 look's while the era is medieval.
QColor onlineBackground();

/// A mode's notice in a card tinted with its colour; only for a mode that has one.
class ModeNotice : public QWidget {
  Q_OBJECT

 public:
  explicit ModeNotice(const OnlineMode& mode, QWidget* parent = nullptr);
  /// An information icon for "challenge", the mode's own for every other.
  static Icon iconOf(const OnlineMode& mode);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  unsigned int color_;
};

}  // namespace dravik
