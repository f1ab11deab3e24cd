/*
 * Turns what each dashboard card draws into a QByteArray, so that two readings can be compared as
 * plain bytes. Each function fills a local Key with fields in a fixed order and returns its bytes;
 * nothing is kept between calls. Where a view or list builder exists, such as nationView or
 * visibleOps, the key reads through it instead of choosing fields itself. Operations, letters,
 * armies and projects are written as a full count and then the first few entries. A field newly
 * drawn by a card must be written here too, or a change in it leaves the bytes equal.
 */
#include "features/game/dashboard_keys.h"

#include <QDataStream>

#include <algorithm>
#include <string>
#include <type_traits>

#include "features/economy/world_economy_sheet.h"
#include "features/game/advisor.h"
#include "features/game/dashboard_cards.h"
#include "features/war/operation_sheet.h"
#include "game/game_controller.h"
#include "game/harm_card.h"
#include "game/letters_markers.h"
#include "ui/format.h"

#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "engine/economy/build_commands.h"
#include "engine/economy/crisis_system.h"
#include "engine/war/combat_system.h"
#include "model/game_state.h"
#include "model/operations.h"
#include "model/proposals.h"
#include "rules/era.h"

namespace dravik {
namespace {

// Bytes written in order; each value is one field of what a card shows.
class Key {
 public:
  Key() : out_(&bytes_, QIODevice::WriteOnly) {}
  // QDataStream writes the length before the data, so "ab" then "c" and "a" then "bc" give
  // different bytes.
  Key& operator<<(const std::string& s) {
    out_ << QByteArray::fromStdString(s);
    return *this;
  }
  // Enums and integers, bool and size_t among them, are widened to eight bytes; other types, such
  // as QString or double, need a QDataStream operator of their own.
  template <typename T>
  Key& operator<<(const T& value) {
    if constexpr (std::is_enum_v<T>)
      out_ << static_cast<qint64>(value);
    else if constexpr (std::is_integral_v<T>)
      out_ << static_cast<qint64>(value);
    else
      out_ << value;
    return *this;
  }
  // Chosen over the template for an Icon, and writes the codepoint alone: two icons with the same
  // codepoint count as equal.
  Key& operator<<(Icon icon) { return *this << static_cast<int>(icon.codepoint); }
  QByteArray bytes() const { return bytes_; }

 private:
  // Declared before out_, which writes into it through a pointer; members are constructed in the
  // order of declaration.
  QByteArray bytes_;
  QDataStream out_;
};

}  // namespace

QByteArray finderKey() {
  return (Key() << isMedieval()).bytes();
}

// The view holds its money and power figures as finished text, so a move too small to alter the
// text keeps the key equal.
QByteArray nationKey(GameController& controller) {
  const NationView v = nationView(controller);
  Key k;
  k << v.online << v.id << v.name << v.rank << v.leader << v.gdp << v.growth << v.treasury << v.balance
    << v.approval << v.power << v.readiness << v.approved;
  return k.bytes();
}

QByteArray roundKey(GameController& controller) {
  const RoundView v = roundView(controller);
  Key k;
  // The has_value flags keep an absent line apart from one that is present but empty.
  k << v.line1 << v.line2 << v.line3 << v.offline << v.leader.has_value() << v.leader.value_or(QString())
    << v.gold.has_value() << v.gold.value_or(QString());
  return k.bytes();
}

QByteArray exileKey(const GameController& controller) {
  // The player must be a valid index into countries here; no check is made.
  const GameState& s = controller.state();
  return (Key() << s.nameOf(s.countries[static_cast<std::size_t>(s.player)].exileHost)).bytes();
}

QByteArray assistantKey(const std::vector<QString>& roles) {
  Key k;
  for (const QString& r : roles) k << r;
  return k.bytes();
}

QByteArray missionsKey(GameController& controller) {
  return (Key() << missionsText(controller)).bytes();
}

QByteArray opsKey(const GameController& controller) {
  const GameState& s = controller.state();
  const std::vector<const MilitaryOperation*> ops = visibleOps(s);
  Key k;
  // With five operations running, the count covers all five while the loop describes the first
  // three, so the end of the fifth still changes the key.
  k << ops.size();
  for (std::size_t i = 0; i < ops.size() && i < 3; ++i) {
    const OperationCardView v =
        operationCardView(controller, *ops[i], ops[i]->owner != s.player, false, true);
    k << v.id << QString::fromLatin1(v.icon) << v.color << v.title << v.subtitle << v.status << v.current
      << v.log << v.mapButton << v.nextButton << v.cancelButton << v.target;
    for (const PhaseDef& p : v.phases) k << p.phase << p.days << p.aim;
  }
  return k.bytes();
}

QByteArray worldEconomyKey(const GameController& controller) {
  const WorldEconomyCardView v = worldEconomyCardView(controller);
  Key k;
  k << v.world;
  for (const EconomyPill& p : v.pills) k << p.label << p.value << p.color;
  for (const Crisis* crisis : controller.sim().crisis().active()) {
    const CrisisCardView c = crisisCardView(controller, *crisis, true);
    k << c.id << c.kind << c.name << c.days << c.description << c.answer.has_value()
      << c.answer.value_or(QString()) << c.choose;
  }
  return k.bytes();
}

QByteArray alertKey(const Advice& a) {
  Key k;
  k << a.id << a.level << a.title << a.text << a.actionLabel << a.focus << a.icon
    << a.buildCategory.has_value() << a.buildCategory.value_or(QString());
  return k.bytes();
}

QByteArray harmKey(const GameController& controller) {
  Key k;
  for (const Harm& h : harmsFor(controller)) k << h.icon << h.title << h.effect << h.advice << h.actionLabel;
  return k.bytes();
}

QByteArray inboxKey(const GameController& controller) {
  const GameState& s = controller.state();
  const InboxItems items = inboxItems(s);
  Key k;
  // The totals cover letters and proposals past the third, whose text is not written.
  k << items.pending.size() << items.unread.size() << unreadLetters(controller);
  for (std::size_t i = 0; i < items.pending.size() && i < 3; ++i) k << items.pending[i]->title;
  for (std::size_t i = 0; i < items.unread.size() && i < 3; ++i)
    k << items.unread[i]->from << s.nameOf(static_cast<int>(items.unread[i]->from)) << items.unread[i]->text;
  return k.bytes();
}

QByteArray quickKey(GameController& controller) {
  Key k;
  // The open function cannot be streamed; a shortcut that leads elsewhere shows up through its
  // label, as when war replaces the laws tile with the strikes tile.
  for (const QuickAction& a : quickActions(controller)) k << a.label << a.icon << a.color << a.badge;
  return k.bytes();
}

QByteArray warsKey(const GameController& controller) {
  const GameState& s = controller.state();
  Key k;
  // The score as the card writes it: the exact figure moves every day of a war, the written one seldom.
  for (const War* war : s.warsOf(s.player))
    k << war->name << war->onAttackerSide(s.player) << wholeText(war->score);
  return k.bytes();
}

QByteArray armiesKey(GameController& controller) {
  const GameState& s = controller.state();
  Key k;
  int own = 0;
  for (const Army& a : s.armies) {
    if (a.owner != s.player) continue;
    // The counter moves on even for armies that are skipped: with seven own armies, five are
    // described and own ends at 7.
    if (own++ >= 5) continue;
    // The organisation in the card's whole percent: at war it moves a little every day.
    k << a.id << a.name << a.province << a.seaTarget << (a.path.empty() ? -1 : a.path.back())
      << wholeText(a.organization * 100) << controller.sim().combat().inBattle(a);
  }
  k << own << std::count_if(s.bases.begin(), s.bases.end(), [&](const ForeignBase& b) {
    return b.owner == s.player;
  });
  return k.bytes();
}

QByteArray projectsKey(GameController& controller) {
  const CountryState& c = ownCountry(controller);
  const BuildCommands& build = controller.sim().build();
  Key k;
  k << c.construction.size() << build.busy(c) << build.constructionCapacity(c);
  for (std::size_t i = 0; i < c.construction.size() && i < 4; ++i) {
    const ConstructionProject& p = c.construction[i];
    k << p.type << p.province << p.days << p.totalDays;
  }
  return k.bytes();
}

QByteArray monthKey(const GameController& controller) {
  const std::vector<CountrySnapshot>& history = ownCountry(controller).history;
  Key k;
  k << (controller.online().session() != nullptr) << history.size();
  // The test comes before the subtraction because size() is unsigned: 30 snapshots start at index
  // 6, while 10 start at 0 instead of wrapping round.
  for (std::size_t i = history.size() > 24 ? history.size() - 24 : 0; i < history.size(); ++i) {
    const CountrySnapshot& h = history[i];
    k << h.gdp << h.treasury << h.approval << h.militaryPower << h.score << h.rank;
  }
  return k.bytes();
}

QByteArray worldChatKey(GameController& controller) {
  const GameState& s = controller.state();
  const std::vector<LeaderMessage> thread = controller.sim().messages().worldThread();
  Key k;
  int shown = 0;
  for (auto m = thread.rbegin(); m != thread.rend() && shown < 3; ++m) {
    // Muted senders are passed over before the count goes up, so they take none of the three
    // places.
    if (s.stat("mute_" + std::to_string(m->from)) == 1) continue;
    ++shown;
    k << m->from << (m->from >= 0 ? s.nameOf(static_cast<int>(m->from)) : std::string()) << m->text;
  }
  k << s.player << unreadWorld(controller);
  return k.bytes();
}

QByteArray newsKey(const GameController& controller) {
  const GameState& s = controller.state();
  Key k;
  int index = 0;
  for (auto n = s.news.begin(); n != s.news.end() && index < 5; ++n, ++index)
    k << n->titleAr << n->importance;
  return k.bytes();
}

}  // namespace dravik
