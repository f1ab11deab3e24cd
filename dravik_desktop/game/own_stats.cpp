/*
 * Picks the client's own entries out of the world's statistics and carries them through the
 * profile as one JSON object per round and player. Both save and restore start from key(), so
 * neither does anything offline or before the round is known. savedJson_ remembers the text last
 * written or fully read back, and save compares against it.
 */
#include "game/own_stats.h"

#include <array>

#include "game/game_controller.h"
#include "game/online/online_session.h"
#include "game/services/profile_service.h"

#include <boost/json.hpp>

#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {

bool OwnStats::isOwn(std::string_view key) {
  static constexpr std::array<std::string_view, 3> kExact = {"mission", "missionsHidden", "missionStartDay"};
  // "ops" and "goal" end without an underscore, so the bare words match, and so does a longer key
  // such as "goal2".
  static constexpr std::array<std::string_view, 6> kPrefixes = {"ms_",   "mclr_", "ops",
                                                                "mute_", "opr_",  "goal"};
  for (std::string_view exact : kExact)
    if (key == exact) return true;
  for (std::string_view prefix : kPrefixes)
    if (key.starts_with(prefix)) return true;
  return false;
}

std::optional<QString> OwnStats::key() const {
  if (!game_.online().session()) return std::nullopt;
  const std::optional<RoundInfo> round = game_.online().session()->round();
  if (!round) return std::nullopt;
  return QString::number(round->id) + u'.' + QString::number(game_.sim_->state.player);
}

bool OwnStats::set(const std::string& key, double value) {
  if (!isOwn(key)) return false;
  game_.sim_->state.stats.insertOrAssign(key, value);
  return true;
}

bool OwnStats::clear(const std::string& key) {
  if (!isOwn(key)) return false;
  game_.sim_->state.stats.erase(key);
  return true;
}

void OwnStats::save() {
  const std::optional<QString> slot = key();
  if (!slot) return;
  json::object own;
  for (const auto& [name, value] : game_.sim_->state.stats)
    if (isOwn(name)) own[name] = value;
  const QString text = QString::fromStdString(json::serialize(own));
  if (text == savedJson_) return;
  savedJson_ = text;
  game_.profile().saveOwnStats(*slot, text);
}

void OwnStats::restore() {
  const std::optional<QString> slot = key();
  if (!slot) return;
  const std::optional<QString> text = game_.profile().ownStats(*slot);
  if (!text) return;
  // A damaged entry is read up to its first fault; the game opens either way.
  boost::system::error_code error;
  const json::value parsed = json::parse(text->toStdString(), error);
  if (error || !parsed.is_object()) return;
  for (const json::key_value_pair& entry : parsed.get_object()) {
    // Entries before the first value that is not a number stay restored:
    // {"goal":1,"ops":"x","mute_a":1} brings back only "goal". Text that does not parse at all
    // restores nothing.
    if (!entry.value().is_number()) return;
    game_.sim_->state.stats.insertOrAssign(std::string(entry.key()), entry.value().to_number<double>());
  }
  // Reached only after a full read, so a save that follows writes nothing while the own keys still
  // serialize to this text.
  savedJson_ = *text;
}

}  // namespace dravik
