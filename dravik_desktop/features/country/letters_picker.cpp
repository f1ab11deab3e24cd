// The sheet that picks one other living country from a searchable list.
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/letters_sheet.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/politics/names.h"
#include "model/game_state.h"

namespace dravik {

// Collects the indices of the matching countries, sorts those, and only then builds the rows, so
// no text is made for a country left out. It relies on a country's index being its position in
// both the state's list and the atlas, since the later steps look both up by it.
std::vector<PickerRowView> pickerRows(const GameController& controller, const QString& query) {
  const GameState& s = controller.state();
  const WorldAtlas& atlas = s.atlasRef();
  const QString q = query.trimmed();
  const bool online = controller.online().session() != nullptr;
  std::vector<int> picked;
  for (const CountryState& c : s.countries) {
    if (!c.alive || c.index == s.player) continue;
    // Also drops a negative index, which turns into a huge value in the cast. The name lookup
    // below depends on this check coming first.
    if (static_cast<std::size_t>(c.index) >= atlas.countries.size()) continue;
    // A plain substring of the Arabic name; an empty query lets every country through.
    if (!q.isEmpty() && !qtext(atlas.countries[static_cast<std::size_t>(c.index)].nameAr).contains(q))
      continue;
    picked.push_back(c.index);
  }
  // Unranked countries (rank 0, before the first ranking) after the ranked ones; ties keep atlas order.
  const auto rankKey = [&s](int c) {
    // Maps rank 0 to the largest value, so ranks 3, 0, 1 come out as 1, 3, 0.
    const std::int64_t rank = s.countries[static_cast<std::size_t>(c)].rank;
    return rank > 0 ? rank : std::numeric_limits<std::int64_t>::max();
  };
  // Player countries come first whatever their rank: one ranked 40 stands above a non-player
  // country ranked 1. Rank decides only within each of the two groups.
  std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) {
    const bool pa = s.isPlayer(a), pb = s.isPlayer(b);
    if (pa != pb) return pa;
    return rankKey(a) < rankKey(b);
  });

  std::vector<PickerRowView> rows;
  rows.reserve(picked.size());
  for (int c : picked) {
    const CountryState& state = s.countries[static_cast<std::size_t>(c)];
    const CountryDef& def = atlas.countries[static_cast<std::size_t>(c)];
    // Rounded once and used for both the number and its colour, so the two agree: 19.6 shows as 20
    // in green, 19.4 as 19 in grey, and -19.5 as -20 in red.
    const long relation = std::lround(s.relation(s.player, c));
    rows.push_back({.country = c,
                    .flag = qtext(def.id),
                    .name = qtext(def.nameAr),
                    .playerTag = online && s.isPlayer(c),
                    .subtitle = qtext(leaderTitle(state.government)) + QLatin1Char(' ') +
                                qtext(state.leader) + QStringLiteral(" · الترتيب #") +
                                QString::number(state.rank),
                    .relation = QString::number(relation),
                    .relationColor = relation >= 20    ? Kit::green
                                     : relation <= -20 ? Kit::red
                                                       : Kit::grey});
  }
  return rows;
}

namespace {

/// One candidate: flag, name (and the player tag), leader and rank, and the relation at the end.
QWidget* _pickerRow(const PickerRowView& r, std::function<void()> choose, QWidget* parent) {
  auto* row = new EraCardButton(std::move(choose), parent);
  // Named by country index, not by place in the list, so a row keeps its name whatever the search
  // or order. The names of its parts are built from this one.
  row->setObjectName(QStringLiteral("picker-row-") + QString::number(r.country));
  row->setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(12, 8, 12, 8);
  line->setSpacing(10);
  auto* flag = new CountryFlag(r.flag, 20, QColor::fromRgba(Kit::grey), std::nullopt, row);
  flag->setObjectName(row->objectName() + QStringLiteral("-flag"));
  line->addWidget(flag);
  auto* middle = new QVBoxLayout;
  middle->setSpacing(2);
  auto* head = new QHBoxLayout;
  head->setSpacing(6);
  head->addWidget(new LineText(r.name, kitFont(14, 800), Qt::white, row));
  if (r.playerTag) {
    auto* tag = new PlayerTag(row);
    tag->setObjectName(row->objectName() + QStringLiteral("-player"));
    head->addWidget(tag);
  }
  head->addStretch(1);
  middle->addLayout(head);
  auto* subtitle = new LineText(r.subtitle, 11.5, 500, QColor::fromRgba(Kit::grey), row);
  subtitle->setObjectName(row->objectName() + QStringLiteral("-subtitle"));
  middle->addWidget(subtitle);
  line->addLayout(middle, 1);
  QLabel* relation = plainLabel(r.relation, 14, 800, QColor::fromRgba(r.relationColor), row);
  relation->setObjectName(row->objectName() + QStringLiteral("-relation"));
  line->addWidget(relation);
  return row;
}

}  // namespace

CountryPicker::CountryPicker(GameController& controller, SheetRoute& route, QWidget* parent)
    : QWidget(parent), controller_(&controller), route_(&route) {
  setObjectName(QStringLiteral("country-picker"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 4, 14, 12);
  column->setSpacing(10);
  QLineEdit* field = addSearchBox(column, this, QStringLiteral("picker-search-box"),
                                  QStringLiteral("picker-search"), QStringLiteral("ابحث عن دولة"));
  connect(field, &QLineEdit::textChanged, this, [this](const QString& text) {
    state_.query = text.trimmed();
    rebuild_();
  });
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("picker-scroll"));
  makeClearScroll(scroll_);
  column->addWidget(scroll_, 1);
  // Rows are added as the list nears its end.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // The next batch is added within 200 of the end: with a maximum of 1000, from 800 on.
    if (value >= scroll_->verticalScrollBar()->maximum() - 200) more_();
  });
  connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
    // Needed beside the handler above because a list too short to scroll never changes its value.
    // Its maximum is 0, and 0 >= -200 holds, so batches keep coming until the list reaches well
    // past the view or the rows run out.
    if (scroll_->verticalScrollBar()->value() >= maximum - 200) more_();
  });
  // Runs last because it needs scroll_ in place.
  rebuild_();
}

void CountryPicker::rebuild_() {
  // With the controller gone the list is simply empty.
  rows_ = controller_ ? pickerRows(*controller_, state_.query) : std::vector<PickerRowView>{};
  // shown_ counts into rows_, so it starts over whenever rows_ is replaced.
  shown_ = 0;
  // The taken list is this method's to delete; it is hidden now because the deletion waits for the
  // event loop.
  if (QWidget* old = scroll_->takeWidget()) {
    old->hide();
    old->deleteLater();
  }
  auto* list = new QWidget;
  list->setObjectName(QStringLiteral("picker-list"));
  list_ = new QVBoxLayout(list);
  list_->setContentsMargins(0, 0, 0, 0);
  list_->setSpacing(6);
  list_->addStretch(1);
  // Must come before more_, which takes the parent of the new rows from scroll_->widget().
  scroll_->setWidget(list);
  more_();
}

void CountryPicker::more_() {
  if (!list_ || shown_ >= rows_.size()) return;
  QWidget* list = scroll_->widget();
  // The last batch is cut to the rows that are left.
  const std::size_t end = std::min(rows_.size(), shown_ + kBatch);
  // Each row's press captures this guarded pointer and the country's number by value. It must not
  // refer into rows_, which the next search replaces, and once the route is gone the press does
  // nothing.
  const QPointer<SheetRoute> route = route_;
  for (; shown_ < end; ++shown_) {
    const int country = rows_[shown_].country;
    // Before the closing stretch.
    list_->insertWidget(list_->count() - 1, _pickerRow(
                                                rows_[shown_],
                                                [route, country] {
                                                  if (route) route->close(QVariant(country));
                                                },
                                                list));
  }
}

void pickCountry(QWidget* context, GameController& controller, const QString& title,
                 std::function<void(std::optional<std::int64_t>)> done) {
  showPanelChoice(
      context, controller, 0.85,
      [title](GameController& game, SheetRoute& sheet) {
        return new GameSheet({.title = title,
                              .icon = iconNamed("flag"),
                              .iconColor = QColor::fromRgba(Kit::violet),
                              .child = new CountryPicker(game, sheet)});
      },
      [done](std::optional<QVariant> value) {
        std::optional<std::int64_t> chosen;
        // No value, or one that does not convert to a number, leaves the choice empty. Country 0
        // is a real choice, so callers must test the optional itself and not compare with 0.
        if (value && value->canConvert<int>()) chosen = value->toInt();
        // Called for an empty choice as well, so the caller also learns that nothing was picked.
        if (done) done(chosen);
      });
}

}  // namespace dravik
