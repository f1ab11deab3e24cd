#pragma once
// The one door through which an action changes the world. apply checks the
// acting country, finds the type's row in the command table, and the row reads
// its arguments through the readers below before it calls its handler. Every
// failure comes back as an answer with an Arabic text; nothing escapes apply.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/enum_table.h"
#include "model/enums.h"
#include "model/json_fwd.h"
#include "model/map_types.h"

namespace dravik {

class Sim;
struct AllyCall;
struct Army;
struct Bloc;
struct BuildingInstance;
struct GameCommand;
struct War;

/// The answer to one command.
struct CommandResult {
  bool ok = false;
  std::optional<std::string> msg;  // the client shows it when present and not empty

  static CommandResult done(std::optional<std::string> msg = std::nullopt);
  static CommandResult fail(std::string msg);
  /// Done with the success text when there is no refusal, else failed with the refusal.
  static CommandResult of(std::optional<std::string> refusal, std::optional<std::string> successText);
  bool operator==(const CommandResult&) const = default;
};

/// A refusal with its own Arabic text, thrown by the readers and the rows.
/// apply answers it without rebuilding the world index.
struct InvalidCommand : std::exception {
  explicit InvalidCommand(std::string message) : arabicMessage(std::move(message)) {}
  const char* what() const noexcept override { return arabicMessage.c_str(); }

  std::string arabicMessage;
};

/// An argument of the wrong kind; apply answers it with the generic text.
struct MalformedCommand : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A command's arguments as the rows read them. An absent key and a null value
/// are the same: the factories write null for an unset optional.
class CommandArgs {
 public:
  explicit CommandArgs(const json::object& args) : args_(args) {}

  /// The value under the key; null when absent.
  const json::value& operator[](std::string_view key) const;
  bool has(std::string_view key) const;

  /// On only for the JSON true.
  bool flag(std::string_view key) const;
  /// Must be a JSON text.
  std::string text(std::string_view key) const;
  /// Empty when absent; otherwise must be a JSON text.
  std::string optText(std::string_view key) const;
  /// The value's text form: a number its decimal text, absent the empty text.
  std::string anyText(std::string_view key) const;
  /// Must be the exact name of a value of E.
  template <class E>
  E name(std::string_view key) const {
    auto value = fromName<E>(textOf(key));
    if (!value) throw MalformedCommand("unknown name under " + std::string(key));
    return *value;
  }
  template <class E>
  std::optional<E> optName(std::string_view key) const {
    if (!has(key)) return std::nullopt;
    return name<E>(key);
  }
  /// None when absent; otherwise a number, cut toward zero as readInt cuts it.
  std::optional<std::int64_t> optNumber(std::string_view key) const;
  /// Must be a JSON number; no range check.
  double real(std::string_view key) const;
  /// 0 when absent; otherwise must be a JSON number.
  double optReal(std::string_view key) const;

 private:
  std::string_view textOf(std::string_view key) const;
  const json::object& args_;
};

class CommandExecutor {
 public:
  explicit CommandExecutor(Sim& sim);

  /// Runs the command for the acting country. Never throws.
  CommandResult apply(int country, const GameCommand& command);
  /// apply without its last net: answers every refusal, InvalidCommand and
  /// MalformedCommand included, and lets any other exception through, so a
  /// test can tell a refusal from a fault.
  CommandResult answer(int country, const GameCommand& command);
  /// The council's warning before a deal with a sanctioned partner, or none. Changes nothing.
  std::optional<std::string> dealWarning(int country, const GameCommand& command) const;

  Sim& sim() { return sim_; }

  // ---- argument readers ----
  // Each returns the checked value or throws InvalidCommand with its refusal;
  // a value of the wrong kind throws MalformedCommand.

  static constexpr std::int64_t kMaxCount = 1'000'000'000'000;

  /// A number cut toward zero; a non-finite number or one outside 64 bits is refused.
  static std::int64_t readInt(const json::value& v);
  /// readInt for the arguments handed on as int (options, choices, days, months).
  static int readInt32(const json::value& v);
  /// A finite number.
  static double readNum(const json::value& v);
  static std::int64_t readPositive(const json::value& v, std::int64_t max = kMaxCount);
  /// A finite number above 0; anything else, a non-number too, is refused.
  static double readMoney(const json::value& v);
  int readProvince(const json::value& v) const;
  /// A province the acting country owns (its occupier does not count).
  int readOwnProvince(int country, const json::value& v) const;
  const BuildingInstance& readBuilding(int province, const json::value& v) const;
  Army& readArmy(int country, const json::value& v) const;
  /// A living country.
  int readCountry(const json::value& v) const;
  /// A living country other than the acting one.
  int readOther(int country, const json::value& v) const;
  /// As readOther, but a political refugee may be written to, alive or not.
  int readLetterTo(int country, const json::value& v) const;
  /// The first bloc whose id is exactly the text.
  Bloc& readBloc(const json::value& v) const;
  /// An active war.
  War& readWar(const json::value& v) const;
  War& readMyWar(int country, const json::value& v) const;
  static WarGoalType readGoal(const json::value& v);
  /// Not a map: empty. Counts cut to integers, 0 or less dropped, capped at kMaxCount.
  static UnitMap readUnitMap(const json::value& v);
  /// Not a list: empty. Every element must be a number.
  static std::vector<std::int64_t> ints(const json::value& v);

  /// The Arabic summary of a call to allies.
  std::string allyCallText(const AllyCall& call) const;
  /// The country's name; the neutral-land text for an index outside the world.
  std::string nameOf(std::int64_t country) const;

 private:
  CommandResult _apply(int country, std::string_view type, const json::object& args);

  Sim& sim_;
};

}  // namespace dravik
