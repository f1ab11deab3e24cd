// Adopting the round server's states, and the statistics keys that belong to
// the client: carried from each world to the next and kept in the profile per
// round and player, so they survive a restart.
#include <array>
#include <string_view>
#include <utility>

#include "game/game_controller.h"
#include "game/pending_mirror.h"
#include "game/online/online_session.h"
#include "game/services/profile_service.h"

#include <boost/json.hpp>

#include "engine/sim.h"
#include "model/events_state.h"
#include "model/game_state.h"

namespace dravik {

bool GameController::isOwn(std::string_view key) {
  static constexpr std::array<std::string_view, 3> kExact = {"mission", "missionsHidden", "missionStartDay"};
  static constexpr std::array<std::string_view, 6> kPrefixes = {"ms_", "mclr_", "ops", "mute_", "opr_", "goal"};
  for (std::string_view exact : kExact)
    if (key == exact) return true;
  for (std::string_view prefix : kPrefixes)
    if (key.starts_with(prefix)) return true;
  return false;
}

std::optional<QString> GameController::ownKey() const {
  if (!session_) return std::nullopt;
  const std::optional<RoundInfo> round = session_->round();
  if (!round) return std::nullopt;
  return QString::number(round->id) + u'.' + QString::number(sim_->state.player);
}

bool GameController::setOwnStat(const std::string& key, double value) {
  if (!isOwn(key)) return false;
  sim_->state.stats.insertOrAssign(key, value);
  return true;
}

bool GameController::clearOwnStat(const std::string& key) {
  if (!isOwn(key)) return false;
  sim_->state.stats.erase(key);
  return true;
}

void GameController::replaceState(GameState state, std::vector<SimNotice> notices) {
  if (disposed_) return;
  for (const auto& [key, value] : sim_->state.stats)
    if (isOwn(key)) state.stats.insertOrAssign(key, value);

  sim_ = std::make_unique<Sim>(std::move(state), sim_->catalog);
  if (selection_.army_ && !sim_->index.armyById(*selection_.army_)) selection_.army_.reset();
  ++revision_;

  for (SimNotice& n : notices) alerts_.receive(sim_->state.date(), std::make_shared<const SimNotice>(std::move(n)));
  alerts_.trimToasts();

  // The server resends today's and yesterday's news with every state; the item on show is skipped.
  const GameState& world = sim_->state;
  for (const NewsItem& item : world.news) {
    if (item.importance < 3 || item.day < world.day - 1) continue;
    if (breaking_ && item.titleAr == breaking_->titleAr) continue;
    breaking_ = std::make_shared<const NewsItem>(item);
    breakingAt_ = revision_;
    break;
  }

  lastControlHash_ = controlHash(world);
  ++mapVersion_;
  guide_.check();
  saveOwnStats();
  Q_EMIT changed();
}

void GameController::saveOwnStats() {
  const std::optional<QString> key = ownKey();
  if (!key) return;
  json::object own;
  for (const auto& [name, value] : sim_->state.stats)
    if (isOwn(name)) own[name] = value;
  const QString text = QString::fromStdString(json::serialize(own));
  if (text == ownStatsJson_) return;
  ownStatsJson_ = text;
  profile_.saveOwnStats(*key, text);
}

void GameController::restoreOwnStats() {
  const std::optional<QString> key = ownKey();
  if (!key) return;
  const std::optional<QString> text = profile_.ownStats(*key);
  if (!text) return;
  // A damaged entry is read up to its first fault; the game opens either way.
  boost::system::error_code error;
  const json::value parsed = json::parse(text->toStdString(), error);
  if (error || !parsed.is_object()) return;
  for (const json::key_value_pair& entry : parsed.get_object()) {
    if (!entry.value().is_number()) return;
    sim_->state.stats.insertOrAssign(std::string(entry.key()), entry.value().to_number<double>());
  }
  ownStatsJson_ = *text;
}

void dropAnsweredEvent(GameController& controller, const PendingEvent& pending) {
  if (!controller.session() || controller.disposed()) return;
  if (std::erase(controller.sim_->state.pendingEvents, pending) == 0) return;
  controller.refresh();
}

}  // namespace dravik
