#include "features/online/season_sheet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "features/game/sheet_body.h"
#include "features/menu/when_done.h"
#include "features/online/online_session.h"
#include "features/online/round_gold.h"
#include "features/online/server_cards.h"
#include "features/online/sheet_column.h"
#include "ui/counted.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/game_sheet_panel.h"
#include "ui/icons.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/title_badge.h"
#include "ui/widgets.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/bloc_board.h"
#include "engine/game_command.h"
#include "engine/season_scoring.h"
#include "engine/season_system.h"
#include "engine/sim.h"
#include "engine/strategic_points.h"
#include "engine/title_view.h"
#include "model/json_util.h"
#include "model/season_record.h"

namespace dravik {
namespace {

constexpr double kSeasonHeight = 0.92;
constexpr std::size_t kPrizePlaces = 10;
constexpr std::size_t kBlocFlags = 12;

QString _seasonWhole(double x) { return QString::number(std::isfinite(x) ? std::llround(x) : 0); }

/// A value of the invitation record as the server wrote it.
QString _inviteShown(const json::object& o, std::string_view key, const char* fallback) {
  const json::value* v = o.if_contains(key);
  if (!v || v->is_null()) return QString::fromUtf8(fallback);
  if (v->is_string()) return qtext(std::string_view(v->get_string()));
  if (v->is_int64()) return QString::number(v->get_int64());
  if (v->is_uint64()) return QString::number(v->get_uint64());
  if (v->is_double()) return QString::number(v->get_double());
  if (v->is_bool()) return v->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
  return QString::fromStdString(json::serialize(*v));
}

/// A number of the record taken as an integer, else the default.
qint64 _inviteWhole(const json::object& o, std::string_view key, qint64 fallback) {
  const json::value* v = o.if_contains(key);
  if (!v || !isJsonNumber(*v)) return fallback;
  const double d = jsonReal(*v);
  return std::isfinite(d) && std::abs(d) < 1e15 ? static_cast<qint64>(std::trunc(d)) : fallback;
}

const char* _siteKind(StrategicKind kind) {
  switch (kind) {
    case StrategicKind::strait:
      return "مضيق";
    case StrategicKind::capital:
      return "عاصمة تاريخية";
    case StrategicKind::mine:
      break;
  }
  return "منجم نادر";
}

/// The site's kind and name; the atlas names most straits with the word already ("مضيق هرمز"), and
/// it is not said twice.
QString _siteLabel(const StrategicPoint& site) {
  const QString kind = qtext(_siteKind(site.kind));
  const QString name = qtext(site.name);
  // A strait named for what it is ("قناة السويس", "المضائق التركية") takes no kind word either.
  const bool saysKind = name.startsWith(kind + u' ') ||
                        (site.kind == StrategicKind::strait &&
                         (name.startsWith(qtext("قناة ")) || name.startsWith(qtext("المضائق ")) ||
                          name.startsWith(qtext("ممر "))));
  return saysKind ? name : kind + u' ' + name;
}

/// A rounded card, tinted and bordered as a row asks.
class _TintCard : public QWidget {
 public:
  _TintCard(QColor tint, QColor border, QWidget* parent) : QWidget(parent), tint_(tint), border_(border) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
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

// ---- The view -----------------------------------------------------------------------------------

SeasonView seasonView(Sim& sim, const OnlineSession* session, const std::optional<std::vector<LeaderEntry>>& fullBoard) {
  SeasonView view;
  const GameState& state = sim.state;
  const WorldAtlas& atlas = sim.atlas();
  const int player = state.player;
  const bool hasCountry = player >= 0 && static_cast<std::size_t>(player) < atlas.countries.size();
  if (hasCountry) {
    view.atlasId = qtext(atlas.countries[static_cast<std::size_t>(player)].id);
    view.countryAr = qtext(atlas.countries[static_cast<std::size_t>(player)].nameAr);
  } else {
    view.countryAr = QStringLiteral("أرض محايدة");
  }
  SeasonSystem& season = sim.season();
  const SeasonRecord* record = hasCountry ? season.of(player) : nullptr;

  double total = 0;
  if (hasCountry) {
    for (const SeasonLine& line : season.breakdown(player)) {
      total += line.points;
      const bool positive = !(line.points < 0);
      view.lines.push_back({.label = qtext(line.label),
                            .detail = qtext(line.detail),
                            .points = (positive ? QStringLiteral("+") : QString()) + _seasonWhole(line.points),
                            .positive = positive});
    }
  }
  view.points = Fmt::count(total);
  if (record && !record->eligible)
    view.notEligible = QStringLiteral("انضممت بعد نافذة التسجيل: تلعب خارج المنافسة على الجوائز");
  if (hasCountry && season.protectionLeft(player) >= 1) {
    view.protection = QStringLiteral("حماية البداية: متبقٍ ") + qtext(season.protectionText(player)) +
                      (season.realTime() ? QStringLiteral(" بالوقت الحقيقي") : QString()) +
                      QStringLiteral(". خلالها لا يستطيع أحد مهاجمتك، ولا تستطيع إعلان الحرب على أي دولة. "
                                     "استغلها للبناء والاستعداد.");
  }

  // The strategic sites.
  StrategicPoints& strategic = sim.strategic();
  std::size_t held = 0;
  for (const StrategicPoint& site : strategic.points()) {
    const int holder = strategic.holder(site);
    const bool known = holder >= 0 && static_cast<std::size_t>(holder) < atlas.countries.size();
    const bool own = hasCountry && holder == player;
    held += own;
    view.sites.push_back(
        {.text = _siteLabel(site) + QStringLiteral(" · ") +
                 _seasonWhole(site.points) + QStringLiteral(" نقطة يومياً · ") +
                 (known ? qtext(atlas.countries[static_cast<std::size_t>(holder)].nameAr) : QStringLiteral("لا أحد")),
         .own = own});
  }
  view.sitesTitle = QStringLiteral("المواقع الاستراتيجية (") + QString::number(held) + QStringLiteral(" بيدك)");
  view.sitesNote = QStringLiteral("من يمسك مضيقاً (") + _seasonWhole(seasonScoring::kStraitPoints) +
                   QStringLiteral(" نقطة) أو عاصمة تاريخية (") + _seasonWhole(seasonScoring::kCapitalPoints) +
                   QStringLiteral(") أو منجماً نادراً (") + _seasonWhole(seasonScoring::kMinePoints) +
                   QStringLiteral(") ينال نقاطها كل يوم حقيقي ما دام يمسكها. تظهر على الخريطة بنجمة ذهبية للعواصم "
                                  "وجوهرة بنفسجية للمناجم.");

  // The ranking: the full board once read, else the session's.
  const std::optional<RoundInfo> round = session ? session->round() : std::nullopt;
  const std::vector<LeaderEntry> sessionBoard = !fullBoard && round ? round->board : std::vector<LeaderEntry>{};
  const std::vector<LeaderEntry>& board = fullBoard ? *fullBoard : sessionBoard;
  view.players = std::max(static_cast<int>(board.size()), round ? round->players : 0);
  view.rankingTitle = QStringLiteral("الترتيب (") + counted(view.players, nouns::player) + u')';
  std::size_t eligibleSeen = 0;
  std::optional<std::size_t> ownAt;
  view.ranking.reserve(board.size());
  for (std::size_t i = 0; i < board.size(); ++i) {
    const LeaderEntry& e = board[i];
    if (e.eligible) ++eligibleSeen;
    SeasonRankRow row;
    row.position = static_cast<int>(i) + 1;
    row.prize = e.eligible && eligibleSeen <= kPrizePlaces;
    row.notEligible = !e.eligible;
    row.supporter = e.supporter;
    row.own = hasCountry && !e.country.empty() && qtext(e.country) == view.atlasId;
    if (row.own && !ownAt) ownAt = i;
    row.name = qtext(e.name);
    row.country = qtext(e.country);
    row.countryAr = qtext(e.countryAr);
    if (const std::optional<int> index = atlas.indexOf(std::string_view(e.country)))
      row.title = topTitleOf(sim, *index);
    row.points = Fmt::count(e.points);
    view.ranking.push_back(std::move(row));
  }
  view.blocsMode = round && round->mode == "blocs";

  // The share card.
  view.shareHeadline = ownAt ? QStringLiteral("المركز ") + QString::number(*ownAt + 1) + QStringLiteral(" من ") +
                                   counted(view.players, nouns::player)
                             : QStringLiteral("أنافس على صدارة الجولة");
  view.shareFigures = {
      {QStringLiteral("النقاط"), view.points},
      {QStringLiteral("الأقاليم"), QString::number(hasCountry ? sim.index.controlled(player).size() : 0)},
      {QStringLiteral("معارك رابحة"), QString::number(record ? record->battlesWon : 0)},
  };

  // The blocs.
  const std::vector<BlocStanding> standings = BlocBoard(sim).standings();
  view.blocsTitle = QStringLiteral("ترتيب التكتلات (") + QString::number(standings.size()) + QStringLiteral(")");
  for (const BlocStanding& standing : standings) {
    const Bloc& bloc = *standing.bloc;
    SeasonBlocRow row;
    row.place = standing.place;
    row.color = static_cast<unsigned int>(bloc.color);
    row.own = hasCountry && std::find(bloc.members.begin(), bloc.members.end(), player) != bloc.members.end();
    row.name = qtext(bloc.name) + (row.own ? QStringLiteral(" (تكتلك)") : QString());
    const std::size_t shownFlags = std::min(kBlocFlags, standing.members.size());
    for (std::size_t i = 0; i < shownFlags; ++i) {
      const int c = standing.members[i];
      if (c >= 0 && static_cast<std::size_t>(c) < atlas.countries.size())
        row.flags.push_back(qtext(atlas.countries[static_cast<std::size_t>(c)].id));
    }
    if (standing.members.size() > kBlocFlags)
      row.more = QStringLiteral("+") + QString::number(standing.members.size() - kBlocFlags);
    row.count = counted(static_cast<long long>(standing.members.size()), nouns::player);
    if (bloc.members.size() > standing.members.size())
      row.count += QStringLiteral(" · ") + otherCountries(static_cast<long long>(bloc.members.size() - standing.members.size()));
    row.score = Fmt::count(standing.score);
    view.blocs.push_back(std::move(row));
  }
  return view;
}

std::optional<InviteView> inviteView(const std::optional<json::object>& invite) {
  if (!invite) return std::nullopt;
  const json::object& o = *invite;
  InviteView view;
  view.code = _inviteShown(o, "code", "");
  if (const json::value* code = o.if_contains("code"); code && !code->is_string()) view.code.clear();
  const QString gold = QString::number(_inviteWhole(o, "gold", 0));
  const QString days = QString::number(_inviteWhole(o, "days", 3));
  view.text = QStringLiteral("يكتب صديقك رمزك عند التسجيل في هذه الجولة، وبعد ") + days +
              QStringLiteral(" أيام لعب يربح كل واحد منكما ") + gold + QStringLiteral(" ذهب. دعوت ") +
              _inviteShown(o, "invited", "0") + QStringLiteral(" · استلمت جائزة ") + _inviteShown(o, "paid", "0");
  view.shareText = QStringLiteral("العب معي «زنتار»: قُد دولة، ابنِ اقتصادها وجيشها وتحالفاتها، ونافس على جوائز "
                                  "حقيقية. سجّل في الجولة بالرمز ") +
                   view.code + QStringLiteral(" لنربح معاً ") + gold + QStringLiteral(" ذهب.");
  return view;
}

bool announceHasPrizes(const json::object& announcement) {
  const json::value* prizes = announcement.if_contains("prizes");
  return prizes && prizes->is_array() && !prizes->get_array().empty();
}

std::vector<HowPointsLine> howPointsLines() {
  using namespace seasonScoring;
  const auto n = [](double x) { return _seasonWhole(x); };
  return {
      {"trending_up", QStringLiteral("كل 1% نمو في ناتجك المحلي منذ بدايتك: ") + n(kPerGrowthPercent) + QStringLiteral(" نقاط")},
      {"map", QStringLiteral("كل إقليم تكسبه: ") + n(kPerProvinceWon) + QStringLiteral(" نقطة (وتخسر ") +
                  n(kPerProvinceLost) + QStringLiteral(" لكل إقليم تفقده)")},
      {"local_fire_department", QStringLiteral("كل معركة تربحها: ") + n(kPerBattle) + QStringLiteral(" نقطة")},
      {"military_tech", QStringLiteral("كل عملية عسكرية ناجحة: ") + n(kPerOperation) + QStringLiteral(" نقطة")},
      {"handshake", QStringLiteral("كل معاهدة: ") + n(kPerTreaty) + QStringLiteral(" (حتى ") + n(kTreatyCap) +
                        QStringLiteral(")، وكل قرار تقترحه ويُقر في المجلس: ") + n(kPerResolution)},
      {"science", QStringLiteral("كل مستوى بحث جديد: ") + n(kPerResearchLevel) + QStringLiteral(" نقطة")},
      {"sentiment_satisfied", QStringLiteral("كل يوم يكون فيه شعبك راضياً (60%+) ومستقراً (55+): نقطة لكل 10 أيام")},
      {"account_balance", QStringLiteral("كل عاصمة دولة أخرى بيدك: ") + n(kPerForeignCapital) + QStringLiteral(" نقطة ما دامت لك")},
      {"diamond", QStringLiteral("كل كنز من كنوز الأحداث العالمية تأخذه أولاً: ") + n(kPerTreasure) + QStringLiteral(" نقطة")},
      {"warning", QStringLiteral("احتلال عاصمتك يخصم نصف نقطة كل يوم")},
  };
}

QStringList dropProtectionPoints() {
  return {QStringLiteral("بمجرد إزالة الحماية لا تعود إليك أبداً، حتى لو أعادت الإدارة الحماية للجميع أو بقي منها وقت."),
          QStringLiteral("يصبح بإمكان أي لاعب ليس عليه حماية أن يعلن الحرب عليك ويهاجمك فوراً."),
          QStringLiteral("وتستطيع أنت أيضاً إعلان الحرب على أي لاعب ليس عليه حماية."),
          QStringLiteral("اللاعبون الذين ما زالوا تحت الحماية لا تستطيع مهاجمتهم ولا يستطيعون مهاجمتك.")};
}

void dropProtection(QWidget* context, GameController& controller, std::function<void()> done) {
  auto over = std::make_shared<std::function<void()>>(std::move(done));
  const QPointer<QWidget> where(context);
  const QPointer<GameController> target(&controller);
  DialogService::current().confirmTyped(
      context, dropProtectionPoints(), QStringLiteral("إزالة الحماية نهائياً"),
      [where, target, over](bool confirmed) {
        if (!confirmed || !stillShown(where) || !target) {
          if (*over) (*over)();
          return;
        }
        runAct(where.data(), *target, GameCommand::endProtection).then([over](bool) {
          if (*over) (*over)();
        });
      },
      QStringLiteral("أزل حمايتي"));
}

// ---- The pieces of the sheet ---------------------------------------------------------------------

namespace {

/// One score line: the label in bold with its detail below, the points at the far side.
class _Line : public QWidget {
 public:
  _Line(const SeasonLineView& line, int index, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("season-line-") + QString::number(index));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(plainLabel(line.label, 13.5, 800, Qt::white, this));
    texts->addWidget(plainLabel(line.detail, 11.5, 500, argb(Kit::grey), this));
    row->addLayout(texts, 1);
    // A left-to-right mark keeps the sign before the figure inside the right-to-left line.
    QLabel* points = plainLabel(QChar(0x200E) + line.points, 14, 800, argb(line.positive ? Kit::green : Kit::red), this);
    points->setObjectName(QStringLiteral("season-line-points-") + QString::number(index));
    row->addWidget(points);
  }
};

/// The ten ways to earn points and the note on the level start.
class _HowPoints : public QWidget {
 public:
  explicit _HowPoints(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("season-how"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    int i = 0;
    for (const HowPointsLine& line : howPointsLines()) {
      auto* row = new QHBoxLayout;
      row->setSpacing(8);
      row->addWidget(new IconView(iconNamed(line.icon), 16, argb(Kit::teal), this), 0, Qt::AlignTop);
      row->addWidget(wrappedLabel(line.text, 12.5, 600, 0xFFE2E8F0, QStringLiteral("season-how-") + QString::number(i++),
                                  this),
                     1);
      column->addLayout(row);
    }
    column->addWidget(wrappedLabel(
        QStringLiteral("النقاط تُحسب من نقطة بدايتك أنت، والكل يبدأ بنفس الاقتصاد والسكان، وخزينة 1 تريليون دولار بلا "
                       "ديون، ونفس البحث والجيش والمنشآت: لا أحد يبدأ أقوى من غيره مهما كانت دولته كبيرة أو صغيرة."),
        12, 700, Kit::amber, QStringLiteral("season-how-fair"), this));
  }
};

}  // namespace

_InviteCard::_InviteCard(GameController& controller, std::optional<OnlineApi> api, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("season-invite"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  OnlineSession* session = controller.session();
  if (!session || !api) {
    answered_ = true;
    hide();
    return;
  }
  hide();
  const QPointer<_InviteCard> self(this);
  whenDone(api->me(session->token()), this, [self](QFuture<json::object> answer) {
    if (!self) return;
    try {
      const json::object reply = answer.result();
      const json::value* invite = reply.if_contains("invite");
      if (invite && invite->is_object()) self->view_ = inviteView(invite->get_object());
    } catch (const OnlineException&) {
      // No card: the invitation only adds to the sheet.
    }
    self->answered_ = true;
    self->build_();
  });
}

void _InviteCard::build_() {
  if (!view_) return;
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto* head = new QHBoxLayout;
  head->addWidget(new IconView(iconNamed("card_giftcard"), 20, argb(Kit::teal), body));
  head->addWidget(plainLabel(QStringLiteral("ادعُ أصدقاءك"), 14.5, 800, Qt::white, body), 1);
  column->addLayout(head);
  QLabel* code = plainLabel(view_->code, 20, 800, argb(Kit::teal), body);
  code->setObjectName(QStringLiteral("season-invite-code"));
  QFont font = code->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
  code->setFont(font);
  code->setTextInteractionFlags(Qt::TextSelectableByMouse);
  code->setAlignment(Qt::AlignCenter);
  column->addWidget(code);
  column->addWidget(wrappedLabel(view_->text, 12, 500, Kit::grey, QStringLiteral("season-invite-text"), body));
  const QString text = view_->shareText;
  auto* send = new GhostButton({.label = QStringLiteral("أرسل الدعوة"),
                                .action = [text] { shareText(text); },
                                .icon = iconNamed("share"),
                                .color = argb(Kit::teal)},
                               body);
  send->setObjectName(QStringLiteral("season-invite-send"));
  column->addWidget(send);
  auto* panel = new GlassPanel(body, {.padding = 14, .border = withAlpha(Kit::teal, 0.4)}, this);
  layout()->addWidget(panel);
  show();
}

// ---- The sheet ----------------------------------------------------------------------------------

_Season::_Season(GameController& controller, std::optional<OnlineApi> api, QWidget* parent)
    : QWidget(parent), controller_(&controller), api_(std::move(api)) {
  setObjectName(QStringLiteral("season"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  invite_ = new _InviteCard(controller, controller.session() ? api_ : std::nullopt, this);
  _loadAll();
  connect(&controller, &GameController::changed, this, &_Season::rebuild_);
  rebuild_();
}

void _Season::_loadAll() {
  OnlineSession* session = controller_ ? controller_->session() : nullptr;
  if (!session || !api_) {
    state_.announce = json::object{};
    return;
  }
  const QPointer<_Season> self(this);
  whenDone(api_->round(), this, [self](QFuture<RoundInfo> answer) {
    if (!self) return;
    try {
      self->state_.board = answer.result().board;
    } catch (const OnlineException&) {
      // The session's board stays in use.
    }
    ++self->readsDone_;
    self->rebuild_();
    emit self->readFinished();
  });
  whenDone(api_->announce(), this, [self](QFuture<json::object> answer) {
    if (!self) return;
    try {
      self->state_.announce = answer.result();
    } catch (const OnlineException&) {
      self->state_.announce = json::object{};
    }
    ++self->readsDone_;
    self->rebuild_();
    emit self->readFinished();
  });
}

QWidget* _Season::rankRow_(const SeasonRankRow& row, QWidget* parent) {
  const QColor tint = row.own ? withAlpha(Kit::amber, 0.12) : QColor();
  const QColor border = row.own ? argb(Kit::amber) : row.prize ? withAlpha(Kit::amber, 0.3) : QColor();
  auto* card = new _TintCard(tint, border, parent);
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
  QLabel* name = plainLabel(row.name + QStringLiteral(" · "), 13, 700, row.supporter ? argb(Kit::amber) : Qt::white, card);
  name->setObjectName(QStringLiteral("season-rank-name-") + key);
  line->addWidget(name);
  line->addWidget(flagged(row.country, row.countryAr + (row.own ? QStringLiteral(" (أنت)") : QString()), 13, card));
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

QWidget* _Season::blocRow_(const SeasonBlocRow& row, QWidget* parent) {
  const QColor tint = row.own ? withAlpha(Kit::violet, 0.14) : QColor();
  const QColor border = row.own ? argb(Kit::violet) : row.place == 1 ? withAlpha(Kit::amber, 0.3) : QColor();
  auto* card = new _TintCard(tint, border, parent);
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
  for (const QString& id : row.flags) members->addWidget(new CountryFlag(id, 13, argb(Kit::grey), std::nullopt, card));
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

void _Season::rebuild_() {
  if (!controller_ || controller_->disposed()) return;
  shown_ = seasonView(controller_->sim(), controller_->session(), state_.board);
  // The invitation card lives on; it leaves the old column before that goes.
  invite_->setParent(this);
  QVBoxLayout* column = freshSheetColumn(content_, this, QStringLiteral("season-list"));
  QWidget* body = column->parentWidget();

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
  if (shown_.notEligible)
    headColumn->addWidget(wrappedLabel(*shown_.notEligible, 12, 700, Kit::red, QStringLiteral("season-not-eligible"), head));
  column->addWidget(new GlassPanel(head, {.padding = 14, .border = withAlpha(Kit::amber, 0.35)}, body));

  // 2. The rank share and 3. the invitation.
  const QPointer<_Season> self(this);
  auto* share = new GhostButton({.label = QStringLiteral("شارك ترتيبي مع أصدقائي"),
                                 .action =
                                     [self] {
                                       if (!self) return;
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
  invite_->setParent(body);
  column->addWidget(invite_);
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
    row->addWidget(wrappedLabel(*shown_.protection, 12.5, 600, Kit::sky, QStringLiteral("season-protection"), body), 1);
    column->addLayout(row);
    auto* drop = new GhostButton({.label = QStringLiteral("إزالة الحماية نهائياً"),
                                  .action =
                                      [self] {
                                        if (self && self->controller_) dropProtection(self, *self->controller_);
                                      },
                                  .icon = iconNamed("shield"),
                                  .color = argb(Kit::red)},
                                 body);
    drop->setObjectName(QStringLiteral("season-drop-protection"));
    column->addWidget(drop);
  }

  // 6. Where the points came from.
  column->addWidget(new SectionTitle(QStringLiteral("من أين جاءت نقاطك"), iconNamed("insights"), nullptr, {}, body));
  for (std::size_t i = 0; i < shown_.lines.size(); ++i)
    column->addWidget(new _Line(shown_.lines[i], static_cast<int>(i), body));

  // 7. The strategic sites.
  auto* sitesTitle = new SectionTitle(shown_.sitesTitle, iconNamed("place"), nullptr, argb(Kit::amber), body);
  sitesTitle->setObjectName(QStringLiteral("season-sites-title"));
  column->addWidget(sitesTitle);
  column->addWidget(wrappedLabel(shown_.sitesNote, 12, 500, Kit::grey, QStringLiteral("season-sites-note"), body));
  for (std::size_t i = 0; i < shown_.sites.size(); ++i) {
    const SeasonSiteView& site = shown_.sites[i];
    column->addWidget(wrappedLabel(site.text, 12.5, site.own ? 800 : 500, site.own ? Kit::amber : 0xFFE2E8F0,
                                   QStringLiteral("season-site-") + QString::number(i), body));
  }

  // 8. How points are earned.
  column->addWidget(new SectionTitle(QStringLiteral("كيف تكسب نقاطاً"), iconNamed("help_outline"), nullptr, {}, body));
  column->addWidget(new _HowPoints(body));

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
  column->addWidget(wrappedLabel(QStringLiteral("الأوائل العشرة من المنافسين على الجوائز يربحون في نهاية الجولة. ومن "
                                                "خسر كل أراضيه أو خرج من الجولة يُمسح من الترتيب."),
                                 12, 500, Kit::grey, QStringLiteral("season-ranking-note"), body));
  for (const SeasonRankRow& row : shown_.ranking) column->addWidget(rankRow_(row, body));

  // 11. and 12. The blocs.
  if (shown_.blocsMode)
    column->addWidget(wrappedLabel(QStringLiteral("جولة تكتلات: جدول التكتلات هنا هو الذي يحدد الفائزين، وأعضاء أول 3 "
                                                  "تكتلات ينالون أوسمتها."),
                                   12.5, 700, Kit::teal, QStringLiteral("season-blocs-note"), body));
  auto* blocTable = new QWidget(body);
  blocTable->setObjectName(QStringLiteral("season-bloc-table"));
  auto* blocColumn = new QVBoxLayout(blocTable);
  blocColumn->setContentsMargins(0, 0, 0, 0);
  blocColumn->setSpacing(8);
  auto* blocsTitle = new SectionTitle(shown_.blocsTitle, iconNamed("hub"), nullptr, argb(Kit::violet), blocTable);
  blocsTitle->setObjectName(QStringLiteral("season-blocs-title"));
  blocColumn->addWidget(blocsTitle);
  blocColumn->addWidget(wrappedLabel(QStringLiteral("أقوى تكتل في نهاية الجولة يربح جائزة التكتلات. تُجمع نقاط أفضل ") +
                                         QString::number(seasonScoring::kBlocCounted) + QStringLiteral(" لاعبين في التكتل مع ") +
                                         _seasonWhole(seasonScoring::kBlocPerMember) +
                                         QStringLiteral(" نقطة لكل لاعب منهم، فلا يفوز تكتل بكثرة أعضائه وحدها."),
                                     12, 500, Kit::grey, QStringLiteral("season-blocs-explain"), blocTable));
  if (shown_.blocs.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لا تكتلات للاعبين بعد. أسس تكتلاً من الدبلوماسية وادعُ اللاعبين إليه."),
                               iconNamed("hub"), blocTable);
    hint->setObjectName(QStringLiteral("season-blocs-empty"));
    blocColumn->addWidget(hint);
  }
  for (const SeasonBlocRow& row : shown_.blocs) blocColumn->addWidget(blocRow_(row, blocTable));
  column->addWidget(blocTable);
  column->addStretch(1);

}

void showSeason(QWidget* context, GameController& controller, std::function<void()> done, std::optional<OnlineApi> api) {
  if (OnlineSession* session = controller.session(); session && !api) api = sessionApi(*session);
  const QPointer<GameController> target(&controller);
  showGameSheetThen(
      context,
      [target, api](SheetRoute&) -> QWidget* {
        if (!target) return new QWidget;
        return namedGameSheet(QStringLiteral("season-sheet"), {.title = QStringLiteral("ترتيب الموسم"),
                                                               .icon = iconNamed("emoji_events"),
                                                               .iconColor = argb(Kit::amber),
                                                               .child = new _Season(*target, api)});
      },
      kSeasonHeight, [done = std::move(done)] {
        if (done) done();
      });
}

void registerSeasonSheet(Navigator& navigator) {
  addGameEntry<ShowSeason>(navigator, [](QWidget* window, GameController& controller, auto done) {
    showSeason(window, controller, done);
  });
}

}  // namespace dravik
