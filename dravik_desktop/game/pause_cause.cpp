#include "game/pause_cause.h"

#include <string_view>

#include "core/qt_text.h"

#include "engine/core/event_system.h"
#include "engine/core/sim.h"
#include "model/game_state.h"
#include "rules/crises.h"
#include "rules/events.h"

namespace dravik {

namespace {

// A crisis tells each player its name first and asks for an answer on the world economy card.
bool startsACrisis(const SimNotice& notice) {
  if (notice.kind != NoticeKind::danger) return false;
  for (const CrisisDef& def : crisisDefs())
    if (std::string_view(notice.text).starts_with(def.name + "!")) return true;
  return false;
}

}  // namespace

QString pauseSwitchOf(const SimNotice& notice) {
  switch (notice.kind) {
    case NoticeKind::war:
      return QStringLiteral("w");
    case NoticeKind::event:
      return QStringLiteral("e");
    case NoticeKind::diplomacy:
      if (notice.topic == "diplomacy") return QStringLiteral("p");
      break;
    case NoticeKind::danger:
      // Armies lost, battles lost and strikes suffered are told at their province; an enemy massing on
      // our border is told as war news.
      if (startsACrisis(notice)) return QStringLiteral("e");
      if (notice.province || notice.topic == "war") return QStringLiteral("w");
      break;
    default:
      break;
  }
  return {};
}

bool pauseSwitchOn(const GameSettings& settings, const QString& key) {
  if (key == QLatin1String("w")) return settings.pauseMilitary;
  if (key == QLatin1String("e")) return settings.pauseEvents;
  if (key == QLatin1String("p")) return settings.pauseOffers;
  return true;
}

std::optional<PauseCause> pauseCauseOf(const SimNotice& notice, const GameSettings& settings) {
  if (!notice.pause) return std::nullopt;
  const QString key = pauseSwitchOf(notice);
  if (!pauseSwitchOn(settings, key)) return std::nullopt;
  return PauseCause{.text = qtext(notice.text), .key = key};
}

PauseCause waitingCardsCause(const Sim& sim) {
  const GameState& state = sim.state;
  PauseCause cause{.key = QStringLiteral("e")};
  if (state.pendingEvents.empty()) return cause;
  const PendingEvent& first = state.pendingEvents.front();
  if (const EventDef* def = sim.catalog ? sim.catalog->find(first.eventId) : nullptr)
    cause.text = qtext(
        sim.events().fillText(def->titleAr, static_cast<int>(first.country), EventSystem::contextFor(first)));
  return cause;
}

}  // namespace dravik
