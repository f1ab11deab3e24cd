/*
 * Fetches the list of past rounds from the online server and shows each as a card in a sheet.
 * showHallOfFame opens the sheet around a HallSheet, whose constructor asks loadHall for the raw
 * JSON and passes the answer through hallView, which turns it into finished lines of text. show_
 * draws whatever the widget's flags and cards say at that moment, so they must be set before it is
 * called. loaded() is emitted once the outcome is on screen, whether that is cards, a failure or a
 * missing server address.
 */
#include "features/online/hall_sheet.h"

#include <QBoxLayout>
#include <QPointer>
#include <QProgressBar>

#include <boost/json.hpp>

#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/when_done.h"
#include "features/online/online_answer_fields.h"
#include "features/online/online_prefs.h"
#include "features/online/sheet_column.h"
#include "game/game_sheet_panel.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/sheet_body.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

constexpr double kHallHeight = 0.92;

// A missing key and a value of another type both give null, so callers treat them alike as "no
// list". The pointer leads into `o` itself and is valid only while that object lives unchanged.
const json::array* _hallList(const json::object& o, std::string_view key) {
  const json::value* v = o.if_contains(key);
  return v && v->is_array() ? &v->get_array() : nullptr;
}

}  // namespace

// Entries of the wrong type are skipped, not treated as errors, so one odd entry does not cost the
// whole list. Cards keep the order of the reply; nothing is sorted here.
std::vector<HallCardView> hallView(const json::array& rounds) {
  std::vector<HallCardView> cards;
  for (const json::value& entry : rounds) {
    if (!entry.is_object()) continue;
    const json::object& r = entry.get_object();
    HallCardView card;
    const QString ended = answerShown(r, "ended");
    // section() keeps what stands before the first T, which is the date part of an ISO time stamp.
    // Text without a T is kept whole.
    card.title = answerShown(r, "name", QStringLiteral("جولة")) + QStringLiteral(" · ") +
                 ended.section(QLatin1Char('T'), 0, 0);
    if (const json::array* top = _hallList(r, "top")) {
      // Counts only the entries that are shown, so a skipped one does not use up a medal: for a
      // player, a bare number and another player, the two players get gold and silver. From the
      // third on, every entry gets bronze.
      std::size_t j = 0;
      for (const json::value& t : *top) {
        if (!t.is_object()) continue;
        const json::object& p = t.get_object();
        const QString medal = j == 0   ? QStringLiteral("🥇")
                              : j == 1 ? QStringLiteral("🥈")
                                       : QStringLiteral("🥉");
        card.top.push_back(medal + QStringLiteral(" ") + answerShown(p, "name") + QStringLiteral(" (") +
                           answerShown(p, "countryAr") + QStringLiteral(") · ") + answerShown(p, "score") +
                           QStringLiteral(" نقطة"));
        ++j;
      }
    }
    // card.bloc stays unset unless the reply holds an object here, and show_ then leaves the line
    // out. A missing or null leader only shortens the line to the bloc's name.
    if (const json::value* bloc = r.if_contains("bloc"); bloc && bloc->is_object()) {
      const json::object& b = bloc->get_object();
      QString text = QStringLiteral("👑 أقوى تكتل: ") + answerShown(b, "name");
      if (const json::value* leader = b.if_contains("leader"); leader && !leader->is_null())
        text += QStringLiteral(" بقيادة ") + answerShown(b, "leader");
      card.bloc = std::move(text);
    }
    if (const json::array* battles = _hallList(r, "battles")) {
      for (const json::value& b : *battles) {
        if (!b.is_object()) continue;
        const json::object& o = b.get_object();
        card.battles.push_back(QStringLiteral("⚔️ ") + answerShown(o, "a") + QStringLiteral(" ضد ") +
                               answerShown(o, "d") + QStringLiteral(" في ") + answerShown(o, "place") +
                               QStringLiteral(" (") + answerShown(o, "lost") + QStringLiteral(" قطعة سقطت)"));
      }
    }
    cards.push_back(std::move(card));
  }
  return cards;
}

// Without an api, one is made from the saved official address. An OnlineException from that step
// is returned as a failed future, so the caller meets a bad address and a failed request in the
// same place.
QFuture<json::array> loadHall(std::optional<OnlineApi> api) {
  if (!api) {
    try {
      api = OnlineApi::at(OnlinePrefs::load()->officialAddress());
    } catch (const OnlineException& e) {
      return QtFuture::makeExceptionalFuture<json::array>(std::make_exception_ptr(e));
    }
  }
  // If the request fails this step is skipped and the error passes on to the returned future. A
  // reply without a "rounds" list becomes an empty array, so the sheet says there is nothing yet
  // instead of reporting a failure.
  return api->hall().then([](const json::object& reply) {
    const json::array* rounds = _hallList(reply, "rounds");
    return rounds ? *rounds : json::array{};
  });
}

HallSheet::HallSheet(std::optional<OnlineApi> api, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("hall"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // The saved address is read only when no api was given. With neither there is nobody to ask, so
  // no request is made and the hint is drawn at once.
  if (!api && OnlinePrefs::load()->officialAddress().isEmpty()) {
    needsServer_ = true;
    pending_ = false;
    show_();
    // Queued so that loaded() comes after the constructor has returned; emitted right here, it
    // would be gone before anyone could connect to the new object.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<HallSheet>(this)] {
          if (self) Q_EMIT self->loaded();
        },
        Qt::QueuedConnection);
    return;
  }
  show_();
  const QPointer<HallSheet> self(this);
  // The answer can arrive after the sheet has been closed, so the widget is reached through a
  // QPointer, which turns null when it is destroyed.
  whenDone(loadHall(std::move(api)), this, [self](QFuture<json::array> answer) {
    if (!self) return;
    try {
      // result() throws again the error stored in the future, so a failed request ends up in the
      // catch below and sets failed_.
      self->cards_ = hallView(answer.result());
    } catch (const std::exception&) {
      self->failed_ = true;
    }
    // Cleared on success and failure alike, and before show_, which tests pending_ first and would
    // otherwise draw the spinner again.
    self->pending_ = false;
    self->show_();
    Q_EMIT self->loaded();
  });
}

void HallSheet::show_() {
  QVBoxLayout* column = freshSheetColumn(content_, this, QStringLiteral("hall-list"));
  QWidget* body = column->parentWidget();
  if (pending_) {
    auto* spinner = new QProgressBar(body);
    spinner->setObjectName(QStringLiteral("hall-spinner"));
    // A range of 0 to 0 turns the bar into a busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(120, 4);
    // Together with the stretch at the end of the method this centres the spinner vertically. The
    // other states have only the last stretch, which keeps them at the top.
    column->addStretch(1);
    column->addWidget(spinner, 0, Qt::AlignHCenter);
  } else if (needsServer_) {
    auto* hint = new EmptyHint(qtext(kHallNoServerText), iconNamed("dns"), body);
    hint->setObjectName(QStringLiteral("hall-no-server"));
    column->addWidget(hint);
  } else if (failed_) {
    auto* hint = new EmptyHint(qtext(kHallFailedText), iconNamed("wifi_off"), body);
    hint->setObjectName(QStringLiteral("hall-failed"));
    column->addWidget(hint);
  } else if (cards_.empty()) {
    auto* hint = new EmptyHint(qtext(kHallEmptyText), iconNamed("emoji_events"), body);
    hint->setObjectName(QStringLiteral("hall-empty"));
    column->addWidget(hint);
  } else {
    for (std::size_t i = 0; i < cards_.size(); ++i) {
      const HallCardView& card = cards_[i];
      // The card's index goes into the object names, with the line's index after it where lines
      // repeat: the first battle of the second card is hall-battle-1-0.
      const QString key = QString::number(i);
      auto* inner = new QWidget(body);
      auto* lines = new QVBoxLayout(inner);
      lines->setContentsMargins(0, 0, 0, 0);
      lines->setSpacing(4);
      lines->addWidget(
          wrappedLabel(card.title, 14.5, 800, Kit::amber, QStringLiteral("hall-title-") + key, inner));
      for (std::size_t j = 0; j < card.top.size(); ++j)
        lines->addWidget(wrappedLabel(
            card.top[j], 13, 800, 0xFFFFFFFF,
            QStringLiteral("hall-top-") + key + QStringLiteral("-") + QString::number(j), inner));
      if (card.bloc)
        lines->addWidget(
            wrappedLabel(*card.bloc, 12.5, 700, 0xFFE2E8F0, QStringLiteral("hall-bloc-") + key, inner));
      for (std::size_t j = 0; j < card.battles.size(); ++j)
        lines->addWidget(wrappedLabel(
            card.battles[j], 11.5, 500, Kit::grey,
            QStringLiteral("hall-battle-") + key + QStringLiteral("-") + QString::number(j), inner));
      auto* panel = new GlassPanel(inner, {.padding = 12, .border = withAlpha(Kit::amber, 0.45)}, body);
      panel->setObjectName(QStringLiteral("hall-card-") + key);
      column->addWidget(panel);
    }
  }
  column->addStretch(1);
}

void showHallOfFame(QWidget* context, std::function<void()> done, std::optional<OnlineApi> api) {
  showGameSheetThen(
      context,
      [api](SheetRoute&) -> QWidget* {
        return namedGameSheet(QStringLiteral("hall-sheet"), {.title = QStringLiteral("قاعة المشاهير"),
                                                             .icon = iconNamed("emoji_events"),
                                                             .iconColor = argb(Kit::amber),
                                                             .child = new HallSheet(api)});
      },
      kHallHeight,
      [done = std::move(done)] {
        // `done` may be empty, and calling an empty std::function throws.
        if (done) done();
      });
}

void registerHallSheet(Navigator& navigator) {
  navigator.add<ShowHallOfFame>([](const NavCall& call, const ShowHallOfFame&, NavDone<ShowHallOfFame> done) {
    showHallOfFame(call.window, done);
  });
}

}  // namespace dravik
