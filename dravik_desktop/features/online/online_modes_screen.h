#pragma once
// The first online page: the seven play modes as cards. A mode with rounds
// opens the server hub of that mode; a mode still being built opens a page
// that only tells so and calls no server.

#include <QAbstractButton>
#include <QString>

#include <functional>

#include "features/online/online_mode.h"
#include "features/online/online_page.h"
#include "game/services/game_assets.h"

class QLabel;

namespace dravik {

class ProfileService;

inline constexpr const char* kSoonText =
    "هذا المود قيد التطوير ولم يبدأ بعد. سنعلن موعد أول جولة فيه حين يجهز.";

/// How a mode card is tinted: dimmer, without glow, for a mode still being built.
struct ModeCardLook {
  double fillAlpha;
  double borderAlpha;
  bool glow;
};
ModeCardLook modeCardLook(const OnlineMode& mode);

class ModeCard : public QAbstractButton {
  Q_OBJECT

 public:
  ModeCard(const OnlineMode& mode, std::function<void()> tap, QWidget* parent = nullptr);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  const OnlineMode& mode_;
  QLabel* subtitle_;
};

class SoonScreen : public OnlinePage {
  Q_OBJECT

 public:
  explicit SoonScreen(const OnlineMode& mode, QWidget* parent = nullptr);
};

class OnlineModesScreen : public OnlinePage {
  Q_OBJECT

 public:
  OnlineModesScreen(GameAssetsPtr assets, ProfileService& profile, QWidget* parent = nullptr);

  /// A card's tap: the placeholder for a mode still being built, else that mode's hub.
  void open(const OnlineMode& mode);

 private:
  GameAssetsPtr assets_;
  ProfileService& profile_;
};

/// `text` in at most `lines` lines of `width` in `font`, the last cut with an ellipsis when more would
/// follow.
QString clampLines(const QString& text, const QFont& font, int width, int lines);

}  // namespace dravik
