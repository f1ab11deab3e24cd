/*
 * Decides whether cancelling a treaty needs a question, words it for the path the cancellation
 * will take, and holds the command back until the answer. The first function only reads the game
 * state and returns nothing or a filled question; the second takes that result and runs the
 * callback at once or from the dialog's reply.
 */
#include "game/treaty_end.h"

#include <QPointer>
#include <QWidget>

#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/game_controller.h"
#include "ui/counted.h"
#include "ui/still_shown.h"

#include "engine/core/sim.h"
#include "engine/diplomacy/diplomacy_system.h"
#include "engine/diplomacy/treaty_terms.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// True only when the terms hold "bloc" as a boolean true; a missing key or a value of another type
// counts as false.
bool _fromBloc(const Treaty& treaty) {
  const json::value* bloc = treaty.terms.if_contains("bloc");
  return bloc && bloc->is_bool() && bloc->get_bool();
}

}  // namespace

// The paths are the command's, tried in its order; each names what that path costs.
std::optional<ConfirmAsk> treatyEndAsk(const GameController& controller, const Treaty& treaty) {
  const GameState& s = controller.state();
  const int player = s.player;
  const auto other = static_cast<int>(treaty.other(player));
  // The range check stands first, so an index outside the countries is never used for a lookup and
  // counts as no human partner.
  const bool human =
      other >= 0 && other < s.n() && s.isPlayer(other) && s.countries[static_cast<std::size_t>(other)].alive;
  if (!treaty.active || !human || _fromBloc(treaty) || (s.medieval() && treaty.type == TreatyType::vassal))
    return std::nullopt;

  const QString name = qtext(terms::treatyName(treaty.type));
  const QString partner = qtext(s.nameOf(other));
  // One flag picks both figures in the cost text: 12 points of reputation and 30 of relations for
  // these two types, 4 and 10 for the rest.
  const bool breach = treaty.type == TreatyType::defensePact || treaty.type == TreatyType::nonAggression;
  const QString cost = QStringLiteral("تنخفض سمعتنا ") + counted(breach ? 12 : 4, nouns::point) +
                       QStringLiteral(" وعلاقتنا بـ") + partner + QStringLiteral(" ") +
                       counted(breach ? 30 : 10, nouns::point) + QStringLiteral("، ويحق لـ") + partner +
                       QStringLiteral(" أن تقاضينا أمام المحكمة الدولية.");
  const QString sanction = qtext(controller.sim().diplomacy().breachPenaltyText(treaty.type));
  ConfirmAsk ask{.title = QStringLiteral("إلغاء معاهدة ") + name + QStringLiteral(" مع ") + partner,
                 .accept = QStringLiteral("ألغِ المعاهدة"),
                 .cancel = QStringLiteral("تراجع"),
                 .acceptColor = argb(Kit::red)};
  if (!treaty.endDay) {
    // Without an end day, "endBy" tells the first step from the second: unless it names the
    // player, he is only asking the partner to agree.
    if (terms::country(treaty.terms, "endBy") != player) {
      ask.text = QStringLiteral("المعاهدة الدائمة لا تنتهي إلا بموافقة الطرفين: يصل إلى ") + partner +
                 QStringLiteral(
                     " طلب إنهائها، فإن وافق انتهت بلا عقوبات على أحد. وإن رفض أو تأخر فإلغاؤها مرة "
                     "ثانية ينقضها من طرفنا وحدنا.");
      ask.accept = QStringLiteral("اطلب إنهاءها");
      // An invalid colour replaces the red set above, as this step breaks nothing yet.
      ask.acceptColor = QColor();
      return ask;
    }
    ask.text = QStringLiteral("نقضها الآن من طرف واحد يفرض علينا مجلس الأمن ") + sanction +
               QStringLiteral("، و") + cost;
    return ask;
  }
  // Only for side b of a treaty with an end day; side a gets the general text below.
  if (hostsBases(treaty.type) && treaty.b == player) {
    ask.text = QStringLiteral("تعود قوات ") + partner +
               QStringLiteral(" من القاعدة، ويفرض علينا مجلس الأمن ") + sanction + QStringLiteral("، و") +
               cost;
    return ask;
  }
  ask.text = QStringLiteral("إلغاؤها من طرف واحد له ثمن: ") + cost;
  return ask;
}

void askThenSend(QWidget* context, const std::optional<ConfirmAsk>& ask, std::function<void()> send) {
  if (!ask) {
    send();
    return;
  }
  // The reply may come after the widget is destroyed; the QPointer then reads null, where a raw
  // pointer would dangle.
  const QPointer<QWidget> self(context);
  DialogService::current().confirm(context, *ask, [self, send = std::move(send)](bool yes) {
    if (yes && stillShown(self)) send();
  });
}

}  // namespace dravik
