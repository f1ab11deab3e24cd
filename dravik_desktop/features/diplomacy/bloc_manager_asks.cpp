// What the bloc manager's flows ask and offer, read from the world when a button is pressed.
#include "features/diplomacy/bloc_manager_asks.h"

#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "game/game_controller.h"
#include "ui/icons.h"
#include "ui/number_input.h"

#include "engine/core/sim.h"
#include "engine/diplomacy/bloc_affairs.h"
#include "model/blocs.h"
#include "model/game_state.h"

namespace dravik {
namespace {

QString _askName(const GameState& s, std::int64_t country) {
  return qtext(s.nameOf(static_cast<int>(country)));
}

}  // namespace

ConfirmAsk blocLeaveAsk(const GameState& state, const Bloc& bloc) {
  // A single member must be the player, because confirmLeave checks the membership before asking.
  // That is why the text can speak to the player as the last one left.
  const bool alone = bloc.members.size() == 1;
  const QString name = qtext(bloc.name);
  ConfirmAsk ask;
  if (alone) {
    ask.title = QStringLiteral("حلّ ") + name + QStringLiteral("؟");
    ask.text = QStringLiteral(
        "أنت العضو الوحيد: ينتهي التكتل بانسحابك، وتستطيع بعدها تأسيس تكتل أو الانضمام إلى غيره.");
    ask.accept = QStringLiteral("حلّ التكتل");
  } else {
    ask.title = QStringLiteral("الانسحاب من ") + name + QStringLiteral("؟");
    ask.text = QStringLiteral("تخسر مزايا التكتل وتتراجع علاقتك بأعضائه قليلاً.");
    // The succession sentence is added when the player leads the bloc; any other member leaves the
    // leadership untouched.
    if (bloc.leader == state.player) ask.text += QStringLiteral(" تنتقل القيادة إلى أقوى عضو اقتصادياً.");
    ask.accept = QStringLiteral("انسحب");
  }
  ask.acceptColor = QColor::fromRgba(Kit::red);
  return ask;
}

// Wording only: the command is sent by the manager's kick_() after a yes.
ConfirmAsk blocKickAsk(const GameState& state, const Bloc& bloc, int member) {
  ConfirmAsk ask;
  ask.title = QStringLiteral("طرد ") + _askName(state, member) + QStringLiteral(" من ") + qtext(bloc.name) +
              QStringLiteral("؟");
  ask.text = QStringLiteral(
      "يخرج من التكتل فوراً وتصله رسالة بذلك. ولا يستطيع أي عضو في التكتل، وأنت منهم، مهاجمته مدة 24 ساعة "
      "حقيقية من "
      "لحظة الطرد، حتى لا يُطرد أحد ليُهاجَم. وتتراجع علاقتكما.");
  ask.accept = QStringLiteral("اطرده");
  ask.cancel = QStringLiteral("تراجع");
  ask.acceptColor = QColor::fromRgba(Kit::red);
  ask.icon = iconNamed("warning");
  ask.iconColor = QColor::fromRgba(Kit::amber);
  return ask;
}

std::optional<double> blocAmount(const QString& typed, double unit) {
  // "1,000" is a thousand and "1,5" one and a half: the shared reader tells them apart.
  const std::optional<double> number = readNumber(typed.trimmed());
  // Writing the test as !(x > 0) also turns away NaN, for which every comparison is false, along
  // with 0 and negative numbers. Infinity passes that test and is caught by isfinite.
  if (!number || !(*number > 0) || !std::isfinite(*number)) return std::nullopt;
  // The unit is a count of millions: "2.5" with a unit of 1'000 gives 2'500, which is two and a
  // half billion.
  return *number * unit;
}

std::vector<int> blocSupportMembers(const GameState& state, const Bloc& bloc) {
  std::vector<int> out;
  // The range is tested before the id is used as an index. With members {4, 9, 2} and country 9 no
  // longer alive, the result is {4, 2}.
  for (std::int64_t m : bloc.members)
    if (m >= 0 && m < state.n() && state.countries[static_cast<std::size_t>(m)].alive)
      out.push_back(static_cast<int>(m));
  return out;
}

std::vector<std::string> blocWarCandidates(const GameController& controller, const Bloc& bloc) {
  const BlocAffairs& affairs = controller.sim().blocAffairs();
  std::vector<std::string> out;
  // Ids are returned and not pointers, so the caller can look a bloc up again after its dialogs.
  // An empty result is normal when pacts cover all the others.
  for (const Bloc& other : controller.state().blocs)
    if (other.id != bloc.id && !affairs.pactStands(bloc, other)) out.push_back(other.id);
  return out;
}

}  // namespace dravik
