/*
 * Builds the grid of shortcut tiles: quickActions lists the shortcuts for the present state,
 * actionTile turns each into a clickable card, and QuickGrid places the cards by its own width. A
 * tap runs the action's open function, which goes to the screen bound to it when the list was
 * made. The list depends on whether the player is at war and on the unread counts, so a built grid
 * shows both as they were at that moment.
 */
#include "features/game/dashboard_quick_actions.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/tap_card.h"
#include "features/tutorial/tutorial_targets.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {
namespace {

constexpr unsigned int kPink = 0xFFF472B6;

}  // namespace

// ---- Quick actions --------------------------------------------------------------------------

int quickColumns(int width) {
  return width > 600 ? 6 : 4;
}

std::vector<QuickAction> quickActions(GameController& controller) {
  const GameState& state = controller.state();
  // Each screen has an entry type of its own, hence the generic lambda; the entry is copied in
  // because the function runs long after this call has returned.
  auto go = [](auto entry) {
    return [entry](QWidget* context, GameController& c) { navigate(context, &c, entry); };
  };
  std::vector<QuickAction> out = {
      {QStringLiteral("مشروع جديد"), QStringLiteral("add_business"), Kit::teal, go(ShowBuildings{.tab = 1})},
      {QStringLiteral("جيوشي"), QStringLiteral("groups"), Kit::red, go(ShowMilitarySheet{.tab = 2})},
      {QStringLiteral("تسليح"), QStringLiteral("precision_manufacturing"), Kit::red,
       go(ShowMilitarySheet{.tab = 1})},
      {QStringLiteral("البحث"), QStringLiteral("science"), Kit::sky, go(ShowResearchSheet{})},
      {QStringLiteral("الرسائل"), QStringLiteral("mail"), Kit::violet, go(ShowLetters{}),
       unreadLetters(controller) + unreadWorld(controller)},
      {QStringLiteral("سوق المواد"), QStringLiteral("storefront"), Kit::teal, go(ShowBazaar{})},
  };
  // One or the other is added, so the list has eight entries in war and in peace and the tile
  // numbers stay the same.
  if (state.atWarAny(state.player))
    out.push_back({QStringLiteral("الضربات"), QStringLiteral("rocket_launch"), Kit::red,
                   go(ShowMilitarySheet{.tab = 3})});
  else
    out.push_back({QStringLiteral("القوانين"), QStringLiteral("gavel"), kPink, go(ShowPoliticsSheet{})});
  out.push_back({QStringLiteral("كل شيء"), QStringLiteral("apps"), Kit::amber, go(ShowFeatureFinder{})});
  return out;
}

namespace {

/// The grid places its tiles for its own width, so a resize redraws the rows.
class QuickGrid : public QWidget {
 public:
  QuickGrid(std::vector<QWidget*> tiles, QWidget* parent) : QWidget(parent), tiles_(std::move(tiles)) {
    // The tiles are made without a parent; from here the grid owns and deletes them.
    for (QWidget* t : tiles_) t->setParent(this);
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    const int columns = quickColumns(width);
    // Rounds up so that a part-filled row counts: 8 tiles in 6 columns give (8 + 5) / 6 = 2 rows,
    // 2 * 82 + 8 = 172 pixels high.
    const int rows = (static_cast<int>(tiles_.size()) + columns - 1) / columns;
    return rows * kTile + std::max(0, rows - 1) * 8;
  }
  QSize sizeHint() const override { return {480, heightForWidth(480)}; }
  int columns() const { return quickColumns(width()); }

 protected:
  void resizeEvent(QResizeEvent*) override {
    const int columns = quickColumns(width());
    // The width left after the gaps is shared out as a fraction and rounded per tile, so rounding
    // errors do not add up along the row. At 480 pixels, (480 - 24) / 4 = 114.
    const double w = (width() - (columns - 1) * 8.0) / columns;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
      const int col = static_cast<int>(i) % columns;
      const int row = static_cast<int>(i) / columns;
      const double x = col * (w + 8);
      // Right to left mirrors the column: at 480 pixels column 1 has x = 122 and lands at 480 -
      // 122 - 114 = 244.
      const int left = rtl ? static_cast<int>(std::round(width() - x - w)) : static_cast<int>(std::round(x));
      tiles_[i]->setGeometry(left, row * (kTile + 8), static_cast<int>(std::round(w)), kTile);
    }
    // A new width can change the number of rows, so the parent layout is told to ask for the
    // height again.
    updateGeometry();
  }

 private:
  static constexpr int kTile = 82;
  std::vector<QWidget*> tiles_;
};

QWidget* actionTile(const QuickAction& a, int index, GameController& controller) {
  // Becomes null when the controller is destroyed, and a later tap then does nothing.
  const QPointer<GameController> target(&controller);
  const QColor color = QColor::fromRgba(a.color);
  auto* tile =
      new TapCard(nullptr, mixColor(eraCardColor(), color, 0.10), withAlpha(a.color, 0.25), nullptr, 12);
  tile->setGradient(eraCardColor());
  tile->setObjectName(QStringLiteral("quick-") + QString::number(index));
  tile->setAccessibleName(a.label);
  // Copied because the action belongs to a vector that is gone once quickActionsCard returns.
  auto open = a.open;
  tile->setTap([tile, target, open] {
    if (target) open(tile, *target);
  });
  auto* column = new QVBoxLayout(tile);
  column->setContentsMargins(4, 8, 4, 6);
  column->setSpacing(4);
  auto* square = new TapCard(nullptr, withAlpha(a.color, 0.18), QColor(), tile, 10);
  square->setFixedSize(40, 40);
  auto* squareLayout = new QHBoxLayout(square);
  squareLayout->setContentsMargins(8, 8, 8, 8);
  squareLayout->addWidget(new IconView(iconNamed(a.icon.toStdString()), 23, color, square));
  if (a.badge > 0) {
    // The badge is kept out of the square's layout so that it can overlap the icon, which is why
    // it is sized and moved by hand.
    QLabel* badge = plainLabel(QString::number(a.badge), 9.5, 900, Qt::black, square);
    badge->setObjectName(tile->objectName() + QStringLiteral("-badge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: #A78BFA; border-radius: 7px; padding: 0 3px;"));
    badge->adjustSize();
    badge->move(0, 0);
  }
  column->addWidget(square, 0, Qt::AlignHCenter);
  auto* label = new LineText(a.label, kitFont(11, 800), Qt::white, tile);
  label->setObjectName(tile->objectName() + QStringLiteral("-label"));
  column->addWidget(label, 0, Qt::AlignHCenter);
  return tile;
}

}  // namespace

QWidget* quickActionsCard(GameController& controller, QWidget* parent) {
  std::vector<QWidget*> tiles;
  const std::vector<QuickAction> actions = quickActions(controller);
  // The index becomes part of the object names, such as quick-4 and quick-4-badge, so reordering
  // the actions renames the tiles.
  for (std::size_t i = 0; i < actions.size(); ++i)
    tiles.push_back(actionTile(actions[i], static_cast<int>(i), controller));
  auto* grid = new QuickGrid(std::move(tiles), parent);
  grid->setObjectName(QStringLiteral("dashboard-quick"));
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  grid->setSizePolicy(policy);
  TutorialTargets::attach(grid, TutorialTargets::quick());
  return grid;
}

}  // namespace dravik
