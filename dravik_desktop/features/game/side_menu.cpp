/*
 * Fills the game's side drawer with a header and a list of rows, read from the game each time it
 * is shown or rebuilt while visible. Each row is reduced to a string of its look; when the strings
 * match the last ones the list is left alone, otherwise widgets with equal looks are reused and
 * the rest are made or dropped. Taps on entries and on the header's search button share one path,
 * which closes the drawer first and runs the action on the next turn of the event loop.
 */
#include "features/game/side_menu.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <map>
#include <utility>

#include "features/game/dashboard_cards.h"
#include "features/game/game_hud_top.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "game/services/asset_folder.h"
#include "game/services/audio_service.h"
#include "game/services/profile_service.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/layout_reset.h"
#include "ui/navigator.h"
#include "ui/page_stack.h"
#include "ui/toast.h"
#include "ui/wax_seal.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

constexpr unsigned int kModernPanel = 0xFF0B1424;
constexpr unsigned int kMedievalPanel = 0xFF22160C;

/// A red pill with the badge text, at the end of its entry.
QLabel* badgePill(const QString& text, QWidget* parent) {
  QLabel* pill = plainLabel(text, 10.5, 800, Qt::white, parent);
  pill->setAlignment(Qt::AlignCenter);
  pill->setMinimumWidth(20);
  pill->setFixedHeight(18);
  pill->setStyleSheet(QStringLiteral("background: #EF4444; border-radius: 9px; padding: 0 6px;"));
  return pill;
}

// A button that paints just its hover and press highlight; the icon, label and badge are child
// widgets in its layout. The highlight depends on the pointer, so entering and leaving ask for a
// repaint.
class SideEntry : public QAbstractButton {
 public:
  explicit SideEntry(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(42);
    // A long label wraps within the drawer instead of widening the entry past it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // The size comes from the layout inside, as the button's own text is set but not painted.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(200, 42); }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!isDown() && !underMouse()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, isDown() ? 28 : 14));
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 10, 10);
  }
  void enterEvent(QEnterEvent*) override { update(); }
  void leaveEvent(QEvent*) override { update(); }
};

}  // namespace

GameSideMenu::GameSideMenu(GameController& controller, std::function<void()> close, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      medieval_(controller.state().era == Era::medieval),
      close_(std::move(close)) {
  setObjectName(QStringLiteral("game-side-menu"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  headerBox_ = new QWidget(this);
  headerBox_->setObjectName(QStringLiteral("side-header"));
  new QHBoxLayout(headerBox_);
  column->addWidget(headerBox_);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("side-scroll"));
  makeClearScroll(scroll_);
  auto* inner = new QWidget(scroll_);
  list_ = new QVBoxLayout(inner);
  list_->setContentsMargins(8, 4, 8, 16);
  list_->setSpacing(0);
  scroll_->setWidget(inner);
  column->addWidget(scroll_, 1);
  // The widget is not visible yet, so this does nothing now; the first fill comes from showEvent.
  rebuild();
}

void GameSideMenu::rebuild() {
  if (isVisible()) fill_();
}

// Each opening reads the world and the preferences afresh; a hidden menu is not kept current.
void GameSideMenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  fill_();
}

namespace {

/// What a row shows; a row whose look is unchanged keeps its widget across rebuilds.
QString lookOf(const SideMenuRow& row, int heading) {
  switch (row.kind) {
    case SideMenuRow::Kind::heading:
      // The heading's number is part of its look because its object name and top margin depend on
      // it: the same label moving from first to second place gets a new widget.
      return QStringLiteral("h%1|").arg(heading) + row.label;
    case SideMenuRow::Kind::divider:
      return QStringLiteral("d");
    case SideMenuRow::Kind::entry:
      break;
  }
  return QStringLiteral("e|") + row.key + QLatin1Char('|') + row.label + QLatin1Char('|') + row.badge +
         QLatin1Char('|') + QString::number(row.icon.codepoint) +
         (row.enabled ? QStringLiteral("|on") : QStringLiteral("|off"));
}

}  // namespace

void GameSideMenu::fill_() {
  if (!controller_) return;
  GameController& controller = *controller_;
  const SideMenuHeader h = sideMenuHeader(controller);
  const QPixmap emblem(assetFolder() + QLatin1Char('/') + QLatin1String(kEmblemAsset));
  // The header is rebuilt on its first fill, when either text changes, or when the emblem starts
  // or stops loading, which swaps the picture and the globe.
  if (!headerShown_ || h.country != header_.country || h.subtitle != header_.subtitle ||
      emblem.isNull() != headerGlobe_) {
    header_ = h;
    headerShown_ = true;
    headerGlobe_ = emblem.isNull();
    fillHeader_(emblem);
  }

  // The list: rows that look as before keep their widgets, so a day or a change of speed neither
  // redraws nor moves what the reader is looking at; only new or changed rows are made.
  const QPointer<GameSideMenu> self(this);
  // The callback may outlive this menu, hence the guarded pointer. It stores the new leaving state
  // and rebuilds, so the next set of rows is made with it.
  const std::vector<SideMenuRow> rows =
      sideMenuRows(controller, {.leaving = leaving_, .leavingChanged = [self](bool leaving) {
                                  if (!self) return;
                                  self->leaving_ = leaving;
                                  self->rebuild();
                                }});
  std::vector<QString> looks;
  looks.reserve(rows.size());
  int headings = 0;
  for (const SideMenuRow& row : rows)
    looks.push_back(lookOf(row, row.kind == SideMenuRow::Kind::heading ? headings++ : 0));
  if (looks == looks_) return;

  // Emptying the list can shorten the scroll range and pull the position back, so it is read first
  // and restored once the rows are in place.
  const int at = scroll_->verticalScrollBar()->value();
  std::multimap<QString, QWidget*> kept;
  // Deleting an item leaves its widget alive under the inner parent. Spacings and the closing
  // stretch have no widget, so they vanish here and are added again by placeRows_.
  while (QLayoutItem* item = list_->takeAt(0)) {
    if (QWidget* w = item->widget()) kept.emplace(w->property("look").toString(), w);
    delete item;
  }
  placeRows_(rows, looks, kept);
  // A removed row may hold the press that changed the world.
  for (const auto& entry : kept) {
    QWidget* w = entry.second;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
  }
  looks_ = std::move(looks);
  scroll_->verticalScrollBar()->setValue(at);
}
// Lays the rows out in order: a row that looks as before takes its kept widget, any other is made anew.
void GameSideMenu::placeRows_(const std::vector<SideMenuRow>& rows, const std::vector<QString>& looks,
                              std::multimap<QString, QWidget*>& kept) {
  QWidget* inner = list_->parentWidget();
  int headings = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SideMenuRow& row = rows[i];
    QWidget* w = nullptr;
    // A match is taken out of the map so that one widget cannot serve two rows. Dividers all share
    // the look "d", which is why the map allows equal keys.
    if (const auto same = kept.find(looks[i]); same != kept.end()) {
      w = same->second;
      kept.erase(same);
    }
    switch (row.kind) {
      case SideMenuRow::Kind::heading: {
        if (!w) {
          QLabel* title = plainLabel(row.label, 12, 800, QColor::fromRgba(Kit::amber), inner);
          title->setObjectName(QStringLiteral("side-heading-") + QString::number(headings));
          title->setContentsMargins(8, headings > 0 ? 14 : 6, 8, 4);
          w = title;
        }
        // Counted for reused headings too, to keep the numbers in step with those used for the
        // looks.
        ++headings;
        list_->addWidget(w);
        break;
      }
      case SideMenuRow::Kind::divider: {
        if (!w) {
          auto* line = new QFrame(inner);
          line->setObjectName(QStringLiteral("side-divider"));
          line->setFixedHeight(1);
          // The theme's divider: the outline variant, brown in 1200.
          line->setProperty("divider", true);
          w = line;
        }
        list_->addSpacing(10);
        list_->addWidget(w);
        list_->addSpacing(6);
        break;
      }
      case SideMenuRow::Kind::entry:
        list_->addWidget(w ? w : entry_(row, inner));
        break;
    }
    // A divider adds three items, spacing, line and spacing, so its widget is second to last.
    // After one heading and one divider the list holds 4 items and the line is at index 2, which
    // is 4 - 2; the other kinds add one item, the last.
    w = list_->itemAt(list_->count() - (row.kind == SideMenuRow::Kind::divider ? 2 : 1))->widget();
    w->setProperty("look", looks[i]);
    // Shown now, not on the next turn, so the list keeps its height and the scroll its place.
    w->show();
  }
  // Added after the loop, since the index above counts back from the end of the list.
  list_->addStretch(1);
}

void GameSideMenu::fillHeader_(const QPixmap& emblem) {
  // The constructor gave the box this horizontal layout, so the cast holds; clearing empties it
  // but keeps it in place.
  auto* head = static_cast<QHBoxLayout*>(headerBox_->layout());
  clearLayout(head);
  head->setContentsMargins(16, 18, 12, 12);
  head->setSpacing(10);
  if (!emblem.isNull()) {
    auto* image = new QLabel(headerBox_);
    image->setTextFormat(Qt::PlainText);
    image->setObjectName(QStringLiteral("side-emblem"));
    // The picture keeps its proportions within the square: one of 80 by 40 becomes 40 by 20.
    image->setPixmap(emblem.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setFixedSize(40, 40);
    head->addWidget(image);
  } else {
    auto* globe = new IconView(iconNamed("public"), 40, QColor::fromRgba(Kit::amber), headerBox_);
    globe->setObjectName(QStringLiteral("side-emblem"));
    head->addWidget(globe);
  }
  auto* names = new QVBoxLayout;
  names->setSpacing(2);
  QLabel* country = plainLabel(header_.country, 17, 900, Qt::white, headerBox_);
  country->setObjectName(QStringLiteral("side-country"));
  names->addWidget(country);
  QLabel* kind = plainLabel(header_.subtitle, 12.5, 600, QColor::fromRgba(Kit::grey), headerBox_);
  kind->setObjectName(QStringLiteral("side-kind"));
  names->addWidget(kind);
  head->addLayout(names, 1);
  auto* search = new HudIcon(
      iconNamed("search"), Kit::amber, QStringLiteral("ابحث عن أي ميزة"),
      [this] { tap(rowTo(ShowFeatureFinder{})); }, 0, headerBox_);
  search->setObjectName(QStringLiteral("side-search"));
  head->addWidget(search, 0, Qt::AlignTop);
  // Covers the direct items; the two labels sit in the nested column, whose item has no widget of
  // its own.
  for (int i = 0; i < head->count(); ++i)
    if (QWidget* w = head->itemAt(i)->widget()) w->show();
}

QWidget* GameSideMenu::entry_(const SideMenuRow& row, QWidget* parent) {
  auto* button = new SideEntry(parent);
  button->setObjectName(QStringLiteral("side-") + row.key);
  button->setText(row.label);
  button->setAccessibleName(row.label);
  button->setProperty("badge", row.badge);
  button->setEnabled(row.enabled);
  auto* line = new QHBoxLayout(button);
  line->setContentsMargins(10, 6, 10, 6);
  line->setSpacing(12);
  // In the medieval era the seal has one fixed color, so the row's own color is not used and a
  // disabled entry is told by its grey label.
  if (medieval_) {
    line->addWidget(new WaxSeal(row.icon, kSealSize, QColor::fromRgba(kSealColor), button));
  } else {
    QColor tint = QColor::fromRgba(row.color);
    if (!row.enabled) tint.setAlphaF(0.4F);
    line->addWidget(new IconView(row.icon, 22, tint, button));
  }
  QLabel* label =
      plainLabel(row.label, 14, 700, row.enabled ? QColor(Qt::white) : QColor::fromRgba(Kit::grey), button);
  label->setWordWrap(true);
  line->addWidget(label, 1);
  if (!row.badge.isEmpty()) {
    QLabel* pill = badgePill(row.badge, button);
    pill->setObjectName(QStringLiteral("side-") + row.key + QStringLiteral("-badge"));
    line->addWidget(pill, 0, Qt::AlignVCenter);
  }
  // Copied because the rows are local to fill_, while the button can be clicked long after it
  // returns.
  const SideMenuRow::Action action = row.action;
  connect(button, &QAbstractButton::clicked, this, [this, action] { tap(action); });
  return button;
}

// Closes the drawer, then runs the action once the click has been fully handled, so the action may
// open a page or change the world without the pressed button still being on the call stack.
void GameSideMenu::tap(SideMenuRow::Action action) {
  if (close_) close_();
  const QPointer<GameSideMenu> self(this);
  const QPointer<GameController> controller = controller_;
  // The timer is tied to the application rather than the menu, so the pointers are checked when it
  // fires: if the menu or the controller is gone by then, or the action is empty, nothing runs.
  QTimer::singleShot(0, QCoreApplication::instance(), [self, controller, action = std::move(action)] {
    if (!self || !controller || !action) return;
    action(self, *controller);
  });
}

void GameSideMenu::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(medieval_ ? kMedievalPanel : kModernPanel));
}

}  // namespace dravik
