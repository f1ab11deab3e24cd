/*
 * Shows and switches an army's duty to defend allies while its player is away. The free functions
 * turn the game state into a plain view of texts and a command, and the box draws that view once
 * in its constructor. The box does not listen to the controller: flipping the switch sends a
 * command, and a new state appears only when the owner builds a new box.
 */
#include "features/war/ally_guard_box.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPointer>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/supply_box.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "ui/answer_context.h"
#include "ui/navigator.h"
#include "ui/widgets.h"

#include "model/country_state.h"
#include "model/forces.h"
#include "model/game_state.h"

namespace dravik {

// Walks the countries by index, so the names keep list order. One tie is enough, and a country
// with both a pact and a shared bloc is still listed once.
QStringList allyNames(const GameState& state) {
  QStringList names;
  const int player = state.player;
  for (int c = 0; c < state.n(); ++c) {
    if (c == player || !state.countries[static_cast<std::size_t>(c)].alive) continue;
    if (state.hasTreaty(player, c, TreatyType::defensePact) || state.sameMilitaryBloc(player, c))
      names << qtext(state.nameOf(c));
  }
  return names;
}

QString alliesLine(const QStringList& names) {
  if (names.isEmpty())
    return QStringLiteral(
        "ليس لنا حلفاء الآن: الحليف دولة بيننا وبينها معاهدة دفاع مشترك أو تكتل عسكري واحد.");
  // Names beyond the limit are only counted: 8 allies give six names and a tail saying 2 others,
  // while exactly 6 give no tail.
  QString line = QStringLiteral("حلفاؤنا الآن: ") + names.mid(0, kAlliesNamed).join(QStringLiteral("، "));
  if (names.size() > kAlliesNamed)
    line += QStringLiteral(" و") + QString::number(names.size() - kAlliesNamed) + QStringLiteral(" غيرهم");
  return line;
}

AllyGuardView allyGuardView(const GameController& controller, const Army& army) {
  AllyGuardView view;
  view.on = army.allyGuard;
  view.subtitle = view.on
                      ? QStringLiteral("جاهز: إن هوجم حليف وأنت غير متصل يتحرك هذا الجيش وحده للدفاع عنه")
                      : QStringLiteral("فعّله ليخرج هذا الجيش للدفاع عن حليف يُهاجَم، فقط حين تكون غير متصل");
  view.allies = alliesLine(allyNames(controller.state()));
  // Carries the opposite of the present flag, so it must be built from the same army state as
  // view.on.
  view.toggle = GameCommand::allyGuard(army.id, !view.on);
  return view;
}

AllyGuardBox::AllyGuardBox(GameController& controller, const Army& army, QWidget* parent)
    : QWidget(parent), view_(allyGuardView(controller, army)) {
  setObjectName(QStringLiteral("ally-guard-box"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  QPointer<GameController> target(&controller);
  QPointer<QWidget> self(this);
  // The id is copied because the switch's callback runs long after the constructor, when the army
  // reference may no longer hold.
  const std::int64_t id = army.id;
  auto* guard = flagSwitch(
      {.title = QStringLiteral("مساندة الحلفاء أثناء غيابي"),
       .subtitle = view_.subtitle,
       .on = view_.on,
       .color = argb(Kit::sky)},
      [self, target, id](bool on) {
        // Sends the value the switch reports instead of inverting the stored view. Both guarded
        // pointers are tested because the box or the controller may be gone by then.
        if (self && target) runAct(answerContext(self), *target, GameCommand::allyGuard(id, on));
      },
      this);
  guard->setObjectName(QStringLiteral("ally-guard-switch"));
  column->addWidget(guard);
  column->addWidget(
      wrappedLabel(view_.allies, 11.5, 500, Kit::grey, QStringLiteral("ally-guard-allies"), this));
  auto* help = new TextButton({.label = QStringLiteral("كيف يعمل هذا الخيار؟"),
                               .action =
                                   [self, target] {
                                     if (self)
                                       navigate(self, target.data(),
                                                ShowHelpSheet{.topic = QStringLiteral("allyGuard")});
                                   },
                               .icon = iconNamed("help_outline"),
                               .color = argb(Kit::sky),
                               .compact = true},
                              this);
  help->setObjectName(QStringLiteral("ally-guard-help"));
  column->addWidget(help, 0, Qt::AlignLeading);
}

void AllyGuardBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor color = argb(Kit::sky);
  p.setPen(QPen(withOpacity(color, 0.35), 1));
  p.setBrush(withOpacity(color, 0.07));
  // The half-pixel inset centres the 1-pixel border inside the widget; drawn on the bare
  // rectangle, its outer half would be cut off.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace dravik
