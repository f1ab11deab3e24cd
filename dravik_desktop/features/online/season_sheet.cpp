/*
 * Builds the season sheet from one snapshot, a SeasonView computed out of the simulation, the
 * online session and the latest board, laid out section by section in a single column. The whole
 * page is rebuilt when the controller reports a change and after each of the two server reads, so
 * the sections just read shown_ and state_. The invitation card is the exception: one instance
 * moves from page to page, which keeps its single read and its result. The functions outside the
 * class open the sheet, register it with the navigator and run the typed confirmation that ends
 * the start protection.
 */
#include "features/online/season_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/when_done.h"
#include "features/online/round_gold.h"
#include "features/online/season_invite_card.h"
#include "features/online/season_sheet_parts.h"
#include "features/online/server_cards.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/online/online_session.h"
#include "ui/counted.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/title_badge.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_board.h"
#include "engine/season/season_scoring.h"
#include "engine/season/season_system.h"
#include "engine/season/strategic_points.h"
#include "model/json_util.h"
#include "model/season_record.h"

namespace dravik {
namespace {

constexpr double kSeasonHeight = 0.92;

/// A rounded card, tinted and bordered as a row asks.
class TintCard : public QWidget {
 public:
  // An invalid QColor stands for "no wish": paintEvent then falls back to the era's card colour
  // for the fill or a faint white line for the border. Rows pass a default QColor() for this.
  TintCard(QColor tint, QColor border, QWidget* parent) : QWidget(parent), tint_(tint), border_(border) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset exceeds half of the wider pen (0.6 of 1.2), so neither border is clipped at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(border_.isValid() ? QPen(border_, 1.2) : QPen(withAlpha(0xFFFFFFFF, 0.06), 1));
    p.setBrush(tint_.isValid() ? tint_ : eraCardColor());
    p.drawRoundedRect(box, 12, 12);
  }

 private:
  QColor tint_;
  QColor border_;
};

}  // namespace

// Asks for a typed confirmation, then sends the endProtection command. done runs after a refusal,
// after a confirmation that came too late to act on, and after the act itself; it may be empty,
// which is checked before each call.
void dropProtection(QWidget* context, GameController& controller, std::function<void()> done) {
  // Shared because two callbacks need the same function: the dialog's answer and the continuation
  // of the act, which can outlive the dialog's callback.
  auto over = std::make_shared<std::function<void()>>(std::move(done));
  // The dialog is answered later, when the sheet or the game may already be gone, so both are held
  // weakly and tested again before use.
  const QPointer<QWidget> where(context);
  const QPointer<GameController> target(&controller);
  DialogService::current().confirmTyped(
      context, dropProtectionPoints(), QStringLiteral("إزالة الحماية نهائياً"),
      [where, target, over](bool confirmed) {
        // A confirmation counts only while the context is still shown and the controller still
        // exists; otherwise no command is sent, but the caller is still told that the matter is
        // over.
        if (!confirmed || !stillShown(where) || !target) {
          if (*over) (*over)();
          return;
        }
        // The act's bool is ignored: done means finished, not succeeded.
        runAct(where.data(), *target, GameCommand::endProtection).then([over](bool) {
          if (*over) (*over)();
        });
      },
      QStringLiteral("أزل حمايتي"));
}

// ---- The pieces of the sheet ---------------------------------------------------------------------

namespace {

/// One score line: the label in bold with its detail below, the points at the far side.
class GuideSheetLine : public QWidget {
 public:
  GuideSheetLine(const SeasonLineView& line, int index, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("season-line-") + QString::number(index));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(plainLabel(line.label, 13.5, 800, Qt::white, this));
    texts->addWidget(plainLabel(line.detail, 11.5, 500, argb(Kit::grey), this));
    row->addLayout(texts, 1);
    // A left-to-right mark keeps the sign before the figure inside the right-to-left line.
    QLabel* points =
        plainLabel(QChar(0x200E) + line.points, 14, 800, argb(line.positive ? Kit::green : Kit::red), this);
    points->setObjectName(QStringLiteral("season-line-points-") + QString::number(index));
    row->addWidget(points);
  }
};

/// The ten ways to earn points and the note on the level start.
class HowPoints : public QWidget {
 public:
  explicit HowPoints(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("season-how"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // Numbers the object names from 0 in the order howPointsLines() gives, so reordering that list
    // moves the names too.
    int i = 0;
    for (const HowPointsLine& line : howPointsLines()) {
      auto* row = new QHBoxLayout;
      row->setSpacing(8);
      row->addWidget(new IconView(iconNamed(line.icon), 16, argb(Kit::teal), this), 0, Qt::AlignTop);
      row->addWidget(wrappedLabel(line.text, 12.5, 600, 0xFFE2E8F0,
                                  QStringLiteral("season-how-") + QString::number(i++), this),
                     1);
      column->addLayout(row);
    }
    column->addWidget(wrappedLabel(
        QStringLiteral(
            "النقاط تُحسب من نقطة بدايتك أنت، والكل يبدأ بنفس الاقتصاد والسكان، وخزينة 1 تريليون دولار بلا "
            "ديون، ونفس البحث والجيش والمنشآت: لا أحد يبدأ أقوى من غيره مهما كانت دولته كبيرة أو صغيرة."),
        12, 700, Kit::amber, QStringLiteral("season-how-fair"), this));
  }
};

}  // namespace

// ---- The sheet ----------------------------------------------------------------------------------

SeasonSheet::SeasonSheet(GameController& controller, std::optional<OnlineApi> api, QWidget* parent)
    : QWidget(parent), controller_(&controller), api_(std::move(api)) {
  setObjectName(QStringLiteral("season"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Created before the first rebuild_, which reparents it without a null check. Without a session
  // it is given no routes, so it makes no read and stays hidden.
  invite_ = new InviteCard(controller, controller.online().session() ? api_ : std::nullopt, this);
  list_ = new LivePage(this);
  list_->setObjectName(QStringLiteral("season-list"));
  frame->addWidget(list_);
  // Runs before the first rebuild_ so that, with nothing to read, the announcement is already
  // settled when the page is first built. With reads under way, that first page shows what the
  // session and the simulation hold, and each answer rebuilds it.
  _loadAll();
  connect(&controller, &GameController::changed, this, &SeasonSheet::rebuild_);
  rebuild_();
}

// Starts the round and announcement reads side by side. They may finish in either order, and each
// one updates only its own part of state_, so neither waits for the other or undoes its result.
void SeasonSheet::_loadAll() {
  OnlineSession* session = controller_ ? controller_->online().session() : nullptr;
  if (!session || !api_) {
    // An empty object marks the announcement as settled with nothing in it, unlike the unset value
    // it has while a read is pending. This path neither counts a read nor emits readFinished.
    state_.announce = json::object{};
    return;
  }
  const QPointer<SeasonSheet> self(this);
  whenDone(api_->round(), this, [self](QFuture<RoundInfo> answer) {
    if (!self) return;
    try {
      // Replaces the board only on success. result() throws before the assignment when the read
      // failed, so a failure leaves the earlier value untouched.
      self->state_.board = answer.result().board;
    } catch (const OnlineException&) {
      // The session's board stays in use.
    }
    // Failures are counted as well, so readsDone_ reaches 2 once both reads have ended, whatever
    // their outcome. The signal comes after the rebuild, so a listener already finds the new page.
    ++self->readsDone_;
    self->rebuild_();
    Q_EMIT self->readFinished();
  });
  whenDone(api_->announce(), this, [self](QFuture<json::object> answer) {
    if (!self) return;
    try {
      self->state_.announce = answer.result();
    } catch (const OnlineException&) {
      // A failed read ends like an empty announcement: the prize card is left out and the rest of
      // the sheet still works.
      self->state_.announce = json::object{};
    }
    ++self->readsDone_;
    self->rebuild_();
    Q_EMIT self->readFinished();
  });
}

// Builds one ranking row from values the view has already prepared. The position is the suffix of
// its object names, so the row at position 3 is season-rank-3 and its points label is
// season-rank-points-3.
QWidget* SeasonSheet::rankRow_(const SeasonRankRow& row, QWidget* parent) {
  const QColor tint = row.own ? withAlpha(Kit::amber, 0.12) : QColor();
  // The player's own row wins over the prize border: at position 2 with a prize it gets the full
  // amber line, not the 0.3 one. The prize still shows in the amber place number and the gift
  // icon. A row with neither passes no colour and takes TintCard's default.
  const QColor border = row.own ? argb(Kit::amber) : row.prize ? withAlpha(Kit::amber, 0.3) : QColor();
  auto* card = new TintCard(tint, border, parent);
  const QString key = QString::number(row.position);
  card->setObjectName(QStringLiteral("season-rank-") + key);
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(10, 7, 10, 7);
  line->setSpacing(6);
  QLabel* place = plainLabel(key, 14, 800, argb(row.prize ? Kit::amber : Kit::grey), card);
  place->setObjectName(QStringLiteral("season-rank-place-") + key);
  place->setMinimumWidth(24);
  line->addWidget(place);
  if (row.supporter) {
    auto* badge = new IconView(iconNamed("workspace_premium"), 15, argb(Kit::amber), card);
    badge->setObjectName(QStringLiteral("season-rank-supporter-") + key);
    line->addWidget(badge);
  }
  QLabel* name = plainLabel(row.name + QStringLiteral(" · "), 13, 700,
                            row.supporter ? argb(Kit::amber) : Qt::white, card);
  name->setObjectName(QStringLiteral("season-rank-name-") + key);
  line->addWidget(name);
  line->addWidget(
      flagged(row.country, row.countryAr + (row.own ? QStringLiteral(" (أنت)") : QString()), 13, card));
  if (row.title) line->addWidget(new TitleBadge(*row.title, 10, card));
  line->addStretch(1);
  if (row.prize) {
    auto* gift = new IconView(iconNamed("card_giftcard"), 15, argb(Kit::amber), card);
    gift->setObjectName(QStringLiteral("season-rank-prize-") + key);
    line->addWidget(gift);
  }
  if (row.notEligible) {
    QLabel* out = plainLabel(QStringLiteral("خارج الجوائز "), 11, 600, argb(Kit::grey), card);
    out->setObjectName(QStringLiteral("season-rank-out-") + key);
    line->addWidget(out);
  }
  QLabel* points = plainLabel(row.points, 13.5, 800, Qt::white, card);
  points->setObjectName(QStringLiteral("season-rank-points-") + key);
  line->addWidget(points);
  return card;
}

// Builds one row of the bloc table, its object names ending in the bloc's place. Own membership
// and first place are marked separately: the player's own bloc at place 1 has the violet tint and
// border, yet keeps the amber number and the gift icon.
QWidget* SeasonSheet::blocRow_(const SeasonBlocRow& row, QWidget* parent) {
  const QColor tint = row.own ? withAlpha(Kit::violet, 0.14) : QColor();
  const QColor border = row.own ? argb(Kit::violet) : row.place == 1 ? withAlpha(Kit::amber, 0.3) : QColor();
  auto* card = new TintCard(tint, border, parent);
  const QString key = QString::number(row.place);
  card->setObjectName(QStringLiteral("season-bloc-") + key);
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(10, 7, 10, 7);
  line->setSpacing(8);
  line->addWidget(plainLabel(key, 14, 800, argb(row.place == 1 ? Kit::amber : Kit::grey), card));
  auto* strip = new RoundedFill(argb(row.color), 2.5, card);  // the narrow strip in the bloc's colour
  strip->setFixedWidth(5);
  line->addWidget(strip);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  auto* name = new LineText(row.name, 13.5, 800, Qt::white, card);
  name->setObjectName(QStringLiteral("season-bloc-name-") + key);
  texts->addWidget(name);
  auto* members = new QHBoxLayout;
  members->setSpacing(2);
  for (const QString& id : row.flags)
    members->addWidget(new CountryFlag(id, 13, argb(Kit::grey), std::nullopt, card));
  // Present only when the view has a text to add after the flags it chose to show; the count label
  // follows in either case.
  if (row.more) members->addWidget(plainLabel(*row.more, 11, 700, argb(Kit::grey), card));
  QLabel* count = plainLabel(QStringLiteral(" ") + row.count, 11, 600, argb(Kit::grey), card);
  count->setObjectName(QStringLiteral("season-bloc-count-") + key);
  members->addWidget(count);
  members->addStretch(1);
  texts->addLayout(members);
  line->addLayout(texts, 1);
  if (row.place == 1) line->addWidget(new IconView(iconNamed("card_giftcard"), 16, argb(Kit::amber), card));
  line->addWidget(plainLabel(row.score, 13.5, 800, Qt::white, card));
  return card;
}

// Recomputes the snapshot and replaces the whole page. It runs on every change signal and after
// each read, so it must stay repeatable: whatever has to survive a rebuild belongs in the sheet's
// members, not in the page's widgets.
void SeasonSheet::rebuild_() {
  // A late read or signal can arrive when the controller is gone or already disposed; its
  // simulation must not be touched then, and the old page stays as it is.
  if (!controller_ || controller_->disposed()) return;
  // Taken before any section is built, so all of them show the same moment. The share action also
  // reads shown_, at the time of the click.
  shown_ = seasonView(controller_->sim(), controller_->online().session(), state_.board);
  // The invitation card lives on; it leaves the old column before that goes.
  invite_->setParent(this);
  QVBoxLayout* column = nullptr;
  // column is filled in by this call; the sections below add to it, and body is the parent of
  // their widgets.
  QWidget* body = livePageColumn(QStringLiteral("season-page"), column, list_->place());

  // The calls add to the column from top to bottom, so their order is the order on the page.
  pointsCard_(body, column);
  actions_(body, column);
  earnings_(body, column);
  ranking_(body, column);
  // blocTable_ runs before the outer addWidget and puts the blocs note into the column itself. In
  // a blocs round the note therefore lands above the table.
  column->addWidget(blocTable_(body, column));
  column->addStretch(1);
  // Handed over last, once the page is complete.
  list_->setPage(body);
}

// The season's points, and why they do not count for a prize when they do not.
void SeasonSheet::pointsCard_(QWidget* body, QVBoxLayout* column) {
  // 1. The points.
  auto* head = new QWidget(body);
  auto* headColumn = new QVBoxLayout(head);
  headColumn->setContentsMargins(0, 0, 0, 0);
  auto* headRow = new QHBoxLayout;
  headRow->addWidget(new IconView(iconNamed("star"), 22, argb(Kit::amber), head));
  headRow->addWidget(plainLabel(QStringLiteral("نقاطك في هذا الموسم"), 12.5, 600, argb(Kit::grey), head), 1);
  QLabel* points = plainLabel(shown_.points, 28, 900, argb(Kit::amber), head);
  points->setObjectName(QStringLiteral("season-points"));
  headRow->addWidget(points);
  headColumn->addLayout(headRow);
  // Set only when the view has a reason why the points do not count for a prize; the red line then
  // sits below the figure inside the same card.
  if (shown_.notEligible)
    headColumn->addWidget(
        wrappedLabel(*shown_.notEligible, 12, 700, Kit::red, QStringLiteral("season-not-eligible"), head));
  column->addWidget(new GlassPanel(head, {.padding = 14, .border = withAlpha(Kit::amber, 0.35)}, body));
}

// What the player can do from here: share the rank, invite, the hall of fame, drop the start protection.
void SeasonSheet::actions_(QWidget* body, QVBoxLayout* column) {
  // 2. The rank share and 3. the invitation.
  const QPointer<SeasonSheet> self(this);
  auto* share = new GhostButton({.label = QStringLiteral("شارك ترتيبي مع أصدقائي"),
                                 .action =
                                     [self] {
                                       if (!self) return;
                                       // Read at the click through the guarded pointer instead of
                                       // being captured with the button, so the shared card
                                       // carries the figures of the latest rebuild.
                                       const SeasonView& v = self->shown_;
                                       shareAchievement(self, {.country = v.atlasId,
                                                               .title = v.shareHeadline,
                                                               .subtitle = v.countryAr,
                                                               .figures = v.shareFigures});
                                     },
                                 .icon = iconNamed("share")},
                                body);
  share->setObjectName(QStringLiteral("season-share"));
  column->addWidget(share);
  // Brings the card over from the sheet, where rebuild_ parked it, into the new page.
  invite_->setParent(body);
  column->addWidget(invite_);
  // Qt hides a widget whose parent changes, so a card that has its view must be shown again after
  // each rebuild. Before the answer, or without an invitation, it stays hidden; if the answer
  // comes later, build_ shows it.
  if (invite_->view()) invite_->show();

  // 4. The hall of fame.
  auto* hall = new GhostButton({.label = QStringLiteral("قاعة المشاهير: أبطال كل الجولات"),
                                .action =
                                    [self] {
                                      if (self) navigate(self, self->controller_.data(), ShowHallOfFame{});
                                    },
                                .icon = iconNamed("emoji_events"),
                                .color = argb(Kit::amber)},
                               body);
  hall->setObjectName(QStringLiteral("season-hall"));
  column->addWidget(hall);

  // 5. The start protection.
  if (shown_.protection) {
    auto* row = new QHBoxLayout;
    row->addWidget(new IconView(iconNamed("shield"), 18, argb(Kit::sky), body), 0, Qt::AlignTop);
    row->addWidget(
        wrappedLabel(*shown_.protection, 12.5, 600, Kit::sky, QStringLiteral("season-protection"), body), 1);
    column->addLayout(row);
    auto* drop = new GhostButton({.label = QStringLiteral("إزالة الحماية نهائياً"),
                                  .action =
                                      [self] {
                                        // The controller can go before the sheet does, so both are
                                        // checked before it is dereferenced.
                                        if (self && self->controller_)
                                          dropProtection(self, *self->controller_);
                                      },
                                  .icon = iconNamed("shield"),
                                  .color = argb(Kit::red)},
                                 body);
    drop->setObjectName(QStringLiteral("season-drop-protection"));
    column->addWidget(drop);
  }
}

// Where the points came from, the strategic sites, and how points are earned.
void SeasonSheet::earnings_(QWidget* body, QVBoxLayout* column) {
  // 6. Where the points came from.
  column->addWidget(
      new SectionTitle(QStringLiteral("من أين جاءت نقاطك"), iconNamed("insights"), nullptr, {}, body));
  // The index is the line's place in the view and ends up in its object name.
  for (std::size_t i = 0; i < shown_.lines.size(); ++i)
    column->addWidget(new GuideSheetLine(shown_.lines[i], static_cast<int>(i), body));

  // 7. The strategic sites.
  auto* sitesTitle = new SectionTitle(shown_.sitesTitle, iconNamed("place"), nullptr, argb(Kit::amber), body);
  sitesTitle->setObjectName(QStringLiteral("season-sites-title"));
  column->addWidget(sitesTitle);
  column->addWidget(
      wrappedLabel(shown_.sitesNote, 12, 500, Kit::grey, QStringLiteral("season-sites-note"), body));
  for (std::size_t i = 0; i < shown_.sites.size(); ++i) {
    const SeasonSiteView& site = shown_.sites[i];
    // The player's own sites stand out by weight and colour: 800 in amber against 500 in pale
    // grey.
    column->addWidget(wrappedLabel(site.text, 12.5, site.own ? 800 : 500, site.own ? Kit::amber : 0xFFE2E8F0,
                                   QStringLiteral("season-site-") + QString::number(i), body));
  }

  // 8. How points are earned.
  column->addWidget(
      new SectionTitle(QStringLiteral("كيف تكسب نقاطاً"), iconNamed("help_outline"), nullptr, {}, body));
  column->addWidget(new HowPoints(body));
}

// The prize announcement and the ranking.
void SeasonSheet::ranking_(QWidget* body, QVBoxLayout* column) {
  // 9. The prize announcement.
  if (state_.announce && announceHasPrizes(*state_.announce)) {
    auto* card = new AnnouncementCard(*state_.announce, body);
    card->setObjectName(QStringLiteral("season-announce"));
    column->addWidget(card);
  }

  // 10. The ranking.
  auto* rankingTitle =
      new SectionTitle(shown_.rankingTitle, iconNamed("leaderboard"), nullptr, argb(Kit::amber), body);
  rankingTitle->setObjectName(QStringLiteral("season-ranking-title"));
  column->addWidget(rankingTitle);
  column->addWidget(
      wrappedLabel(QStringLiteral("الأوائل العشرة من المنافسين على الجوائز يربحون في نهاية الجولة. ومن "
                                  "خسر كل أراضيه أو خرج من الجولة يُمسح من الترتيب."),
                   12, 500, Kit::grey, QStringLiteral("season-ranking-note"), body));
  // Rows appear in the order the view ranked them; nothing is sorted or cut here.
  for (const SeasonRankRow& row : shown_.ranking) column->addWidget(rankRow_(row, body));
}

// The blocs' table, with its note in a blocs round.
QWidget* SeasonSheet::blocTable_(QWidget* body, QVBoxLayout* column) {
  // 11. and 12. The blocs.
  if (shown_.blocsMode)
    column->addWidget(
        wrappedLabel(QStringLiteral("جولة تكتلات: جدول التكتلات هنا هو الذي يحدد الفائزين، وأعضاء أول 3 "
                                    "تكتلات ينالون أوسمتها."),
                     12.5, 700, Kit::teal, QStringLiteral("season-blocs-note"), body));
  auto* blocTable = new QWidget(body);
  blocTable->setObjectName(QStringLiteral("season-bloc-table"));
  auto* blocColumn = new QVBoxLayout(blocTable);
  blocColumn->setContentsMargins(0, 0, 0, 0);
  blocColumn->setSpacing(8);
  auto* blocsTitle =
      new SectionTitle(shown_.blocsTitle, iconNamed("hub"), nullptr, argb(Kit::violet), blocTable);
  blocsTitle->setObjectName(QStringLiteral("season-blocs-title"));
  blocColumn->addWidget(blocsTitle);
  // Both figures come from the scoring constants, so the explanation follows a change in the rules
  // without an edit to the text.
  blocColumn->addWidget(
      wrappedLabel(QStringLiteral("أقوى تكتل في نهاية الجولة يربح جائزة التكتلات. تُجمع نقاط أفضل ") +
                       QString::number(seasonScoring::kBlocCounted) +
                       QStringLiteral(" لاعبين في التكتل مع ") + seasonWhole(seasonScoring::kBlocPerMember) +
                       QStringLiteral(" نقطة لكل لاعب منهم، فلا يفوز تكتل بكثرة أعضائه وحدها."),
                   12, 500, Kit::grey, QStringLiteral("season-blocs-explain"), blocTable));
  // With no blocs the loop below adds nothing, so this hint is all that stands under the
  // explanation.
  if (shown_.blocs.empty()) {
    auto* hint =
        new EmptyHint(QStringLiteral("لا تكتلات للاعبين بعد. أسس تكتلاً من الدبلوماسية وادعُ اللاعبين إليه."),
                      iconNamed("hub"), blocTable);
    hint->setObjectName(QStringLiteral("season-blocs-empty"));
    blocColumn->addWidget(hint);
  }
  for (const SeasonBlocRow& row : shown_.blocs) blocColumn->addWidget(blocRow_(row, blocTable));
  return blocTable;
}

// Opens the season sheet over the context; done is handed on to showPanelSheet.
void showSeason(QWidget* context, GameController& controller, std::function<void()> done,
                std::optional<OnlineApi> api) {
  // Routes given by the caller win; otherwise they come from the session's link. Without a session
  // api stays as passed, and the sheet makes no reads. A session with an empty link still yields
  // routes, but the calls on them fail and the sheet falls back as for any failed read.
  if (OnlineSession* session = controller.online().session(); session && !api) api = sessionApi(*session);
  showPanelSheet(
      context, controller, kSeasonHeight,
      [api](GameController& game) {
        return namedGameSheet(QStringLiteral("season-sheet"), {.title = QStringLiteral("ترتيب الموسم"),
                                                               .icon = iconNamed("emoji_events"),
                                                               .iconColor = argb(Kit::amber),
                                                               .child = new SeasonSheet(game, api)});
      },
      std::move(done));
}

void registerSeasonSheet(Navigator& navigator) {
  // Passes no routes, so showSeason derives them from the session of the game it is opened for.
  addGameEntry<ShowSeason>(navigator, [](QWidget* window, GameController& controller, auto done) {
    showSeason(window, controller, done);
  });
}

}  // namespace dravik
