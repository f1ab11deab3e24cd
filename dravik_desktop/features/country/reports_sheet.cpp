/*
 * Builds plain row structs from the game state and the alert log, then shows them as a scrolling
 * list under two tabs. ourReports and topNews read the state and return values; ReportsSheet picks
 * between them by worldTab_ and turns the rows into ReportsSheetRow widgets. A press on a tab or
 * chip changes worldTab_ or group_ and rebuilds head and list, while the controller's changed
 * signal rebuilds the list alone. A row that carries a province gets an action that closes the
 * sheet and then moves the map. showReports marks the alerts read and opens the panel around all
 * this.
 */
#include "features/country/reports_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/feed_chip.h"
#include "features/game/game_hud.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/link_copy.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "model/game_state.h"
#include "rules/era.h"

namespace dravik {

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later. The return after it answers for a value that no case names, with the same look as
// politics, science and world.
RowLook newsLook(NewsKind kind) {
  switch (kind) {
    case NewsKind::war:
      return {iconNamed("local_fire_department"), Kit::red};
    case NewsKind::peace:
      return {iconNamed("flag"), Kit::green};
    case NewsKind::diplomacy:
      return {iconNamed("handshake"), Kit::violet};
    case NewsKind::economy:
      return {iconNamed("trending_up"), Kit::amber};
    case NewsKind::council:
      return {iconNamed("gavel"), Kit::violet};
    case NewsKind::military:
      return {iconNamed("shield"), Kit::red};
    case NewsKind::disaster:
      return {iconNamed("warning_amber"), Kit::amber};
    case NewsKind::politics:
    case NewsKind::science:
    case NewsKind::world:
      return {iconNamed("public"), Kit::sky};
  }
  return {iconNamed("public"), Kit::sky};
}

// Built on the first call and then shared, so the returned reference stays valid for the program's
// run. The order here is the order of the chips, and a key serves both as filter value and as the
// end of the chip's object name. A notice kind listed in no group would show up only while no
// filter is set.
const std::vector<ReportGroup>& reportGroups() {
  static const std::vector<ReportGroup> groups = {
      {QStringLiteral("war"),
       QStringLiteral("حرب وهجمات"),
       iconNamed("local_fire_department"),
       {NoticeKind::war, NoticeKind::danger}},
      {QStringLiteral("diplomacy"),
       QStringLiteral("دبلوماسية"),
       iconNamed("handshake"),
       {NoticeKind::diplomacy}},
      {QStringLiteral("economy"),
       QStringLiteral("اقتصاد وبناء"),
       iconNamed("construction"),
       {NoticeKind::construction, NoticeKind::production, NoticeKind::success}},
      {QStringLiteral("other"),
       QStringLiteral("أحداث"),
       iconNamed("bolt"),
       {NoticeKind::event, NoticeKind::info, NoticeKind::warning}},
  };
  return groups;
}

namespace {

// An absent, negative or too large index gives an empty string instead of reading outside the
// atlas.
QString reportsProvinceName(const GameState& state, std::optional<int> province) {
  const auto& provinces = state.atlasRef().provinces;
  if (!province || *province < 0 || static_cast<std::size_t>(*province) >= provinces.size()) return {};
  return qtext(provinces[static_cast<std::size_t>(*province)].nameAr);
}

/// A province the map can go to, or none.
std::optional<int> reportsPlace(const GameState& state, std::optional<std::int64_t> province) {
  // The range is checked on the 64-bit value, before the cast to int, so a huge id cannot wrap
  // round into a valid index. With 200 provinces, 199 passes, while 200 and -1 give none.
  if (!province || *province < 0 || static_cast<std::size_t>(*province) >= state.atlasRef().provinces.size())
    return std::nullopt;
  return static_cast<int>(*province);
}

QString reportsDate(const GameState& state, std::int64_t day) {
  return Fmt::date(dateOfDay(state.era, day));
}

// No group lets every kind through. Otherwise the kind must be listed under that key: "war" takes
// war and danger and turns economy's kinds away.
bool reportsInGroup(NoticeKind kind, const std::optional<QString>& group) {
  if (!group) return true;
  for (const ReportGroup& g : reportGroups())
    if (g.key == *group) return std::find(g.kinds.begin(), g.kinds.end(), kind) != g.kinds.end();
  // A key that no group has matches nothing, so the list comes out empty rather than unfiltered.
  return false;
}

}  // namespace

std::vector<ReportRow> ourReports(const GameState& state, const std::vector<AlertEntry>& log,
                                  const std::optional<QString>& group) {
  std::vector<ReportRow> rows;
  for (const AlertEntry& a : log) {
    // The notice is tested first because its kind is read through it; log entries without one make
    // no row.
    if (!a.notice || !reportsInGroup(a.notice->kind, group)) continue;
    const NoticeLook look = noticeLook(a.notice->kind);
    ReportRow row{.icon = iconNamed(look.icon),
                  .color = look.color,
                  .text = qtext(a.notice->text),
                  .secondary = Fmt::date(a.date)};
    // The name in the secondary line and the row's province are set together, so a row that names
    // a province is also one that can be pressed. An id outside the atlas leaves both out.
    if (const std::optional<int> p = reportsPlace(state, a.notice->province)) {
      row.secondary += QStringLiteral(" · ") + reportsProvinceName(state, p);
      row.province = p;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Returns three sections in a fixed order: programmes, wars, news. A section without rows is still
// returned, and the sheet then shows its empty text under the title.
std::vector<ReportSection> topNews(const GameState& state) {
  std::vector<ReportSection> sections;

  // Warheads and progress together; equal sums keep the world's order.
  std::vector<int> nuclear;
  for (int c = 0; c < state.n(); ++c) {
    const CountryState& k = state.countries[static_cast<std::size_t>(c)];
    // Countries no longer alive are left out, whatever they had built.
    if (k.alive && (k.nuclearProgress > 0 || k.warheads > 0)) nuclear.push_back(c);
  }
  // A warhead counts as 1 and progress adds its fraction: 2 warheads with no progress weigh 2.0
  // and come before a country without warheads at 0.6.
  auto weight = [&state](int c) {
    const CountryState& k = state.countries[static_cast<std::size_t>(c)];
    return static_cast<double>(k.warheads) + k.nuclearProgress;
  };
  // The comparison has to stay strict: with >= two equal countries would each come before the
  // other, which breaks the ordering the sort relies on.
  std::stable_sort(nuclear.begin(), nuclear.end(), [&weight](int a, int b) { return weight(a) > weight(b); });
  ReportSection programmes{
      .title = QStringLiteral("البرامج النووية (") + QString::number(nuclear.size()) + QStringLiteral(")"),
      .icon = iconNamed("science"),
      .empty = QStringLiteral("لا دولة بدأت برنامجاً نووياً.")};
  for (int c : nuclear) {
    const CountryState& k = state.countries[static_cast<std::size_t>(c)];
    // One warhead is enough to show the country as armed, and the percentage is then left out even
    // if progress is above 0.
    const bool armed = k.warheads > 0;
    // Progress is a fraction shown as a rounded whole percentage: 0.456 becomes 46%.
    QString text = qtext(state.nameOf(c)) +
                   (armed ? QStringLiteral(": تملك سلاحاً نووياً")
                          : QStringLiteral(": برنامج نووي قيد التنفيذ ") +
                                QString::number(std::llround(k.nuclearProgress * 100)) + QStringLiteral("%"));
    // Appended after either wording, so it can follow an armed country as well as one still
    // building.
    if (k.nuclearIllegal) text += QStringLiteral(" (رغم رفض مجلس الأمن)");
    programmes.rows.push_back(
        {.icon = iconNamed(armed ? "dangerous" : "science"),
         .color = armed ? Kit::red : Kit::amber,
         .text = text,
         .secondary = state.isPlayer(c) ? QStringLiteral("لاعب") : QStringLiteral("دولة يديرها الحاسوب")});
  }
  sections.push_back(std::move(programmes));

  // The title is left for later because it carries the count, which is known once inactive wars
  // have been skipped.
  ReportSection wars{.icon = iconNamed("local_fire_department"), .empty = QStringLiteral("لا حروب الآن.")};
  for (const War& w : state.wars) {
    if (!w.active) continue;
    // A war is shown by its two leaders alone; other members of either side are not named.
    wars.rows.push_back({.icon = iconNamed("local_fire_department"),
                         .color = Kit::red,
                         .text = qtext(state.nameOf(static_cast<int>(w.leaderA()))) + QStringLiteral(" ضد ") +
                                 qtext(state.nameOf(static_cast<int>(w.leaderD()))),
                         .secondary = QStringLiteral("منذ ") + reportsDate(state, w.startDay)});
  }
  wars.title = QStringLiteral("الحروب الجارية (") + QString::number(wars.rows.size()) + QStringLiteral(")");
  sections.push_back(std::move(wars));

  ReportSection news{.title = QStringLiteral("أهم أخبار العالم"),
                     .icon = iconNamed("newspaper"),
                     .empty = QStringLiteral("لا أخبار كبيرة بعد.")};
  for (const NewsItem& item : state.news) {  // newest first
    // The limit counts rows kept, not items looked at. Since the news runs from newest to oldest,
    // stopping at 30 rows leaves the newest ones that passed the importance test.
    if (news.rows.size() >= 30) break;
    if (item.importance < 2) continue;
    const RowLook look = newsLook(item.kind);
    ReportRow row{.icon = look.icon, .color = look.color, .text = qtext(item.titleAr)};
    // The body shares the headline's label on a line of its own; without a body no empty line is
    // added.
    if (!item.bodyAr.empty()) row.text += QLatin1Char('\n') + qtext(item.bodyAr);
    row.secondary = reportsDate(state, item.day);
    if (const std::optional<int> p = reportsPlace(state, item.province)) {
      row.secondary += QStringLiteral(" · ") + reportsProvinceName(state, p);
      row.province = p;
    }
    news.rows.push_back(std::move(row));
  }
  sections.push_back(std::move(news));
  return sections;
}

// ---- One row ------------------------------------------------------------------------------------

ReportsSheetRow::ReportsSheetRow(const ReportRow& row, std::function<void()> action, QWidget* parent)
    : QWidget(parent), color_(row.color), action_(std::move(action)) {
  // The body tests the member, not the parameter, which has been moved from by now. An empty
  // action means no hand cursor, no place icon and no response to a click.
  if (action_) setCursor(Qt::PointingHandCursor);
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(12, 10, 12, 10);
  line->setSpacing(10);
  line->addWidget(new IconView(row.icon, 20, QColor::fromRgba(row.color), this), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  QLabel* text = plainLabel(row.text, 13.5, 700, Qt::white, this);
  text->setWordWrap(true);
  texts->addWidget(text);
  // Only a letter of the game's administration carries links worth copying.
  if (row.text.contains(QStringLiteral("إدارة اللعبة")))
    texts->addWidget(new LinkCopyButtons(row.text, this));
  if (!row.secondary.isEmpty()) {
    QLabel* secondary = plainLabel(row.secondary, 11.5, 500, QColor::fromRgba(Kit::grey), this);
    secondary->setWordWrap(true);
    texts->addWidget(secondary);
  }
  // The texts take the spare width, which keeps the icon on one side and the place icon on the
  // other at their own size.
  line->addLayout(texts, 1);
  if (action_)
    line->addWidget(new IconView(iconNamed("place"), 20, QColor::fromRgba(row.color), this), 0,
                    Qt::AlignVCenter);
}

// Fill and border are the row's one colour at 8% and 40% opacity, so the kind is recognisable
// without drowning the white text.
void ReportsSheetRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill = QColor::fromRgba(color_);
  fill.setAlphaF(0.08);
  QColor border = QColor::fromRgba(color_);
  border.setAlphaF(0.4);
  p.setPen(QPen(border, 1));
  p.setBrush(fill);
  // The half pixel inset centres the 1 pixel pen on whole pixels, which keeps the straight edges
  // sharp and the right and bottom ones inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void ReportsSheetRow::mouseReleaseEvent(QMouseEvent* event) {
  // The base handler ignores the event, so a row without an action lets the release go on to its
  // parent.
  if (!action_) return QWidget::mouseReleaseEvent(event);
  // Releasing outside the row cancels the click. The action is the last thing done here, with no
  // member touched after it, because it may close the sheet that holds this row.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) action_();
}

// ---- The sheet ----------------------------------------------------------------------------------

namespace {

/// Takes a rebuilt part off the screen at once; it goes when the press that rebuilt it is over.
void reportsDrop(QWidget* old) {
  // Null on the first build, when there is no head and no list yet.
  if (!old) return;
  old->hide();
  // Without a parent the part leaves its old layout now, and deleteLater becomes what frees it.
  // Deleting it at once would destroy a chip while that chip's own callback is still running.
  old->setParent(nullptr);
  old->deleteLater();
}

}  // namespace

ReportsSheet::ReportsSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(14, 4, 14, 12);
  column_->setSpacing(10);
  scroll_ = new FeedScroll(this);
  scroll_->setObjectName(QStringLiteral("reports-scroll"));
  makeClearScroll(scroll_);
  column_->addWidget(scroll_, 1);
  // Alerts that arrive while the sheet is open are read as they come.
  connect(&controller, &GameController::changed, this, [this] {
    if (!controller_) return;
    controller_->alerts().markRead();
    rebuildList_();
  });
  // Has to follow the creation of column_ and scroll_, since the rebuild puts the head into one
  // and the list into the other.
  rebuild_();
}

// Makes the tabs and chips anew so that their selected look follows worldTab_ and group_, then
// refreshes the list. Callbacks of the chips it replaces call it, so they must do nothing with
// their own chip afterwards. group_ is kept while the world tab is open and applies again on
// return.
void ReportsSheet::rebuild_() {
  if (!controller_) return;
  reportsDrop(head_);
  head_ = new QWidget(this);
  auto* headColumn = new QVBoxLayout(head_);
  headColumn->setContentsMargins(0, 0, 0, 0);
  headColumn->setSpacing(10);
  auto* tabRow = new QHBoxLayout;
  tabRow->setSpacing(8);
  const struct {
    const char* name;
    const char* label;
    const char* icon;
    bool world;
  } tabs[] = {{"reports-tab-ours", "تقاريرنا", "description", false},
              {"reports-tab-world", "أهم الأخبار", "public", true}};
  for (const auto& t : tabs) {
    // Copied so that the callback holds its own value; the table and t are gone when the tab is
    // pressed.
    const bool world = t.world;
    auto* tab = new FeedChip(
        qtext(t.label), iconNamed(t.icon), worldTab_ == world,
        [this, world] {
          // A press on the open tab stops here and spares a rebuild.
          if (worldTab_ == world) return;
          worldTab_ = world;
          rebuild_();
        },
        head_);
    tab->setObjectName(QString::fromLatin1(t.name));
    tabRow->addWidget(tab, 1);
  }
  headColumn->addLayout(tabRow);
  if (!worldTab_) {
    auto* chips = new ChipWrap(6, head_);
    chips->setObjectName(QStringLiteral("reports-chips"));
    // Stands for an empty group_, so it is selected exactly when no filter is set.
    auto* all = new FeedChip(
        QStringLiteral("الكل"), {}, !group_,
        [this] {
          group_.reset();
          rebuild_();
        },
        chips);
    all->setObjectName(QStringLiteral("reports-chip-all"));
    for (const ReportGroup& g : reportGroups()) {
      const QString key = g.key;
      // An empty optional equals no key, so none of these chips is selected while the first one
      // is.
      auto* chip = new FeedChip(
          g.label, g.icon, group_ == key,
          [this, key] {
            group_ = key;
            rebuild_();
          },
          chips);
      chip->setObjectName(QStringLiteral("reports-chip-") + key);
    }
    headColumn->addWidget(chips);
  }
  // Index 0 puts the head above the scroll area, which was added to the column earlier.
  column_->insertWidget(0, head_);
  rebuildList_();
}

void ReportsSheet::rebuildList_() {
  if (!controller_) return;
  // takeWidget hands ownership back, so the old list has to be freed here. Leaving it to setWidget
  // would delete it on the spot, even if this rebuild came from a press inside it.
  reportsDrop(scroll_->takeWidget());
  auto* list = new QWidget;
  list->setObjectName(worldTab_ ? QStringLiteral("reports-world") : QStringLiteral("reports-ours"));
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (worldTab_)
    fillWorld_(column, list);
  else
    fillOurs_(column, list);
  // Takes up the height left over, so a few rows stay at the top instead of spreading out.
  column->addStretch(1);
  // Comes after the layout is filled, as QScrollArea expects, and gives the parentless list its
  // owner.
  scroll_->setWidget(list);
}

void ReportsSheet::fillOurs_(QVBoxLayout* column, QWidget* list) {
  const std::vector<ReportRow> rows = ourReports(controller_->state(), controller_->alerts().log(), group_);
  if (rows.empty()) {
    auto* hint = new EmptyHint(qtext(kNoReportsText), iconNamed("inbox"), list);
    hint->setObjectName(QStringLiteral("reports-empty"));
    column->addWidget(hint);
    return;
  }
  int index = 0;
  for (const ReportRow& r : rows) {
    std::function<void()> go;
    // The province is captured by value because rows ends with this method, long before a click.
    // Without a province go stays empty and the row is inert.
    if (r.province) go = [this, p = *r.province] { goTo_(p); };
    auto* row = new ReportsSheetRow(r, std::move(go), list);
    row->setObjectName(QStringLiteral("report-row-") + QString::number(index++));
    column->addWidget(row);
  }
}

void ReportsSheet::fillWorld_(QVBoxLayout* column, QWidget* list) {
  int section = 0;
  // Runs on through all the sections, so row names stay unique: if the first section has 3 rows,
  // the second starts at top-row-3.
  int index = 0;
  for (const ReportSection& s : topNews(controller_->state())) {
    auto* title = new SectionTitle(s.title, s.icon, nullptr, {}, list);
    title->setObjectName(QStringLiteral("top-section-") + QString::number(section));
    column->addWidget(title);
    if (s.rows.empty()) {
      auto* hint = new EmptyHint(s.empty, iconNamed("inbox"), list);
      hint->setObjectName(QStringLiteral("top-empty-") + QString::number(section));
      column->addWidget(hint);
    }
    for (const ReportRow& r : s.rows) {
      std::function<void()> go;
      if (r.province) go = [this, p = *r.province] { goTo_(p); };
      auto* row = new ReportsSheetRow(r, std::move(go), list);
      row->setObjectName(QStringLiteral("top-row-") + QString::number(index++));
      column->addWidget(row);
    }
    ++section;
  }
}

void ReportsSheet::goTo_(int province) {
  // Closing the route may destroy this sheet, so the controller is copied to a local pointer first
  // and no member is read after close.
  const QPointer<GameController> target = controller_;
  if (SheetRoute* route = SheetRoute::of(this)) route->close();
  // The controller may be gone by now as well; the local QPointer is null in that case.
  if (!target) return;
  target->selection().flyToProvince(province, 3);
  target->selection().selectProvince(province);
}

void showReports(QWidget* context, GameController& controller, std::function<void()> done) {
  // Covers the alerts that came before opening; the sheet's changed handler marks the later ones.
  controller.alerts().markRead();
  showPanelSheet(
      context, controller, 0.9,
      [](GameController& controller) -> QWidget* {
        return new GameSheet({.title = QStringLiteral("التقارير"),
                              .icon = iconNamed("description"),
                              .iconColor = QColor::fromRgba(Kit::amber),
                              .child = new ReportsSheet(controller)});
      },
      std::move(done));
}

}  // namespace dravik
