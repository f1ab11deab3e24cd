#pragma once
// What the round lobby shows, computed from its last check, the saved token
// and country and a UTC moment: the state, the action that fits it, the round
// card, the leader board's rows and the past rounds' lines.

#include <QString>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <vector>

#include "features/online/server_cards.h"
#include "model/json_fwd.h"
#include "online/protocol.h"
#include "online/utc_time.h"

namespace dravik {

enum class LobbyState {
  loading,
  notAvailable,
  maintenance,
  updateRequired,
  registration,
  registered,
  lateRegistration,
  playing,
  openJoining,
  closed,
};

struct LobbyInputs {
  std::optional<RoundInfo> round;
  bool busy = false;
  bool failed = false;  // the last check could not read the round
  json::object version;
  std::optional<QString> token;    // saved for this server and the round's id
  std::optional<QString> country;  // saved with it
  std::optional<QString> recovery;
};

/// The one button of the action block and what stands above it.
struct LobbyAction {
  enum class Kind { registration, play, join, closed };
  Kind kind = Kind::closed;
  QString key;  // the button's control key; empty for the closed notice
  QString label;
  const char* icon = "";
  bool enabled = false;
  bool recoveryBox = false;
  QString registeredLine;  // the green box of a registered player; empty: none
  QString closedText;      // the closed notice
};

struct LobbyView {
  LobbyState state = LobbyState::loading;
  bool spinner = false;
  bool nameField = false;    // open joining without a token
  bool recoverLink = false;  // a round known, no token
  GateKind gate = GateKind::none;
  std::optional<LobbyAction> action;  // with a round shown and no gate
};

/// A round taking players at once, each with a drawn country: no registration phase and no registration end.
bool openJoining(const RoundInfo& round);
LobbyView lobbyView(const LobbyInputs& in, UtcTime now);

struct RoundCardModel {
  QString header;
  QString count;
  double fill = 0;
  unsigned int color = 0;
  QString timeLine;
  QString dayLine;
};
RoundCardModel roundCardModel(const RoundInfo& round, UtcTime now);

/// How often an open lobby asks the server whether its round moved on (the owner started, ended or
/// replaced it) without the player's refresh.
inline constexpr int kLobbyPollMs = 20000;
/// The round as `fresh` tells it is in another state than the one the lobby shows: another round, another
/// phase, other times or counts. The board's points and the game day alone do not count.
bool lobbyRoundMoved(const RoundInfo& shown, const RoundInfo& fresh);
/// A round's real length: whole days as the round card says them, a shorter or uneven one as a span.
QString roundLengthText(std::chrono::microseconds length);

struct LeaderRowModel {
  QString position;
  unsigned int positionColor = 0;
  QString name;
  bool supporter = false;
  QString countryId;
  QString countryAr;
  QString rankText;  // " · المرتبة العالمية #" and the rank
  bool online = false;
  QString points;
};
LeaderRowModel leaderRowModel(int position, const LeaderEntry& entry);

/// The lines of the last five past rounds, newest first; history entries come oldest first.
QStringList historyLines(const json::array& history);

inline constexpr const char* kEmptyBoardText = "لم ينضم أحد بعد. كن أول قائد في هذه الجولة!";
inline constexpr const char* kNoNameText = "اكتب اسمك كقائد أولاً";

}  // namespace dravik
