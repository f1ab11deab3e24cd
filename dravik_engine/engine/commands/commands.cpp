/*
 * Turns a command from a country into an answer, changing the world through the handler its table
 * row names. Control runs from apply through answer, which screens the country, to _apply, which
 * finds the row and hands its handler the executor and a CommandArgs view of the arguments. The
 * readers check argument values against the state held by the shared Sim and refuse by throwing,
 * and answer turns those throws into failed results. The world index is rebuilt once a handler has
 * returned, so index lookups such as readArmy's depend on that step having followed the previous
 * command.
 */
#include "engine/commands/commands.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/commands/command_table.h"
#include "engine/commands/deal_warning.h"
#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/war/war_system.h"
#include "model/json_util.h"

namespace dravik {

namespace {

constexpr char kBadValue[] = "قيمة غير صالحة";

// Static because operator[] returns a reference: a local null would be gone before the caller read
// it.
const json::value& nullValue() {
  static const json::value null;
  return null;
}

// The detail serves whoever catches the exception directly; answer drops it and gives the generic
// refusal.
[[noreturn]] void malformed(std::string_view what) {
  throw MalformedCommand(std::string(what));
}

/// The shortest decimal form of a real; a whole number without its fraction.
std::string realText(double x) {
  // Below 1e15 a whole double converts to int64 exactly, so 5.0 gives "5" and 2.5 falls through to
  // to_chars. The finite test comes first because infinity equals its own trunc.
  if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 1e15) {
    return std::to_string(static_cast<std::int64_t>(x));
  }
  // The shortest form of a double needs at most 24 characters, so 32 leave room.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, error == std::errc() ? end : buffer);
}

std::string joined(const std::vector<int>& countries, const CommandExecutor& executor) {
  std::string out;
  for (int c : countries) {
    if (!out.empty()) out += "، ";
    out += executor.nameOf(c);
  }
  return out;
}

}  // namespace

// ---- results ------------------------------------------------------------------------------

CommandResult CommandResult::done(std::optional<std::string> msg) {
  return CommandResult{.ok = true, .msg = std::move(msg)};
}

CommandResult CommandResult::fail(std::string msg) {
  return CommandResult{.ok = false, .msg = std::move(msg)};
}

// The refusal wins even when a success text is passed too, and an empty refusal still fails, since
// only its presence is tested.
CommandResult CommandResult::of(std::optional<std::string> refusal, std::optional<std::string> successText) {
  if (refusal) return fail(std::move(*refusal));
  return done(std::move(successText));
}

// ---- argument conventions ------------------------------------------------------------------

const json::value& CommandArgs::operator[](std::string_view key) const {
  // The reference points into the command's own JSON or to the shared null, so a lookup neither
  // copies nor throws for an unknown key.
  auto it = args_.find(key);
  return it == args_.end() ? nullValue() : it->value();
}

// Only null counts as missing: false, 0 and an empty text are all present.
bool CommandArgs::has(std::string_view key) const {
  return !(*this)[key].is_null();
}

// Lenient, unlike the other typed accessors: 1 or the text "true" reads as off and raises nothing.
bool CommandArgs::flag(std::string_view key) const {
  const json::value& v = (*this)[key];
  return v.is_bool() && v.get_bool();
}

// The view points into the command's JSON and is valid only as long as that is; text makes the
// copy for callers that keep it.
std::string_view CommandArgs::textOf(std::string_view key) const {
  const json::value& v = (*this)[key];
  if (!v.is_string()) malformed("not a text under " + std::string(key));
  return v.get_string();
}

std::string CommandArgs::text(std::string_view key) const {
  return std::string(textOf(key));
}

std::string CommandArgs::optText(std::string_view key) const {
  if (!has(key)) return {};
  return text(key);
}

// Booleans, lists and objects come back as their JSON text, so no kind is refused here.
std::string CommandArgs::anyText(std::string_view key) const {
  const json::value& v = (*this)[key];
  switch (v.kind()) {
    case json::kind::null:
      return {};
    case json::kind::string:
      return std::string(v.get_string());
    case json::kind::int64:
      return std::to_string(v.get_int64());
    case json::kind::uint64:
      return std::to_string(v.get_uint64());
    case json::kind::double_:
      return realText(v.get_double());
    default:
      return writeJson(v);
  }
}

// The test for absence must come first, because readInt treats null as malformed.
std::optional<std::int64_t> CommandArgs::optNumber(std::string_view key) const {
  if (!has(key)) return std::nullopt;
  return CommandExecutor::readInt((*this)[key]);
}

double CommandArgs::real(std::string_view key) const {
  const json::value& v = (*this)[key];
  if (!v.is_number()) malformed("not a number under " + std::string(key));
  return v.to_number<double>();
}

double CommandArgs::optReal(std::string_view key) const {
  if (!has(key)) return 0;
  return real(key);
}

// ---- the executor --------------------------------------------------------------------------

CommandExecutor::CommandExecutor(Sim& sim) : sim_(sim) {}

// The dravik:: prefix is needed: inside the class the bare name finds this member and hides the
// free function.
std::optional<std::string> CommandExecutor::dealWarning(int country, const GameCommand& command) const {
  return dravik::dealWarning(sim_, country, command);
}

CommandResult CommandExecutor::apply(int country, const GameCommand& command) {
  try {
    return answer(country, command);
  } catch (...) {
    // A fault of ours (a failed JSON cast, an index outside a list) is refused
    // like a malformed command; the fuzz test makes sure none is left.
    return CommandResult::fail("أمر غير صالح");
  }
}

CommandResult CommandExecutor::answer(int country, const GameCommand& command) {
  try {
    const GameState& state = sim_.state;
    // Checked before the index is used on the countries list.
    if (country < 0 || country >= state.n()) return CommandResult::fail("دولة غير صالحة");
    const CountryState& acting = state.countries[static_cast<std::size_t>(country)];
    if (!acting.alive) {
      if (!acting.refugee) return CommandResult::fail("دولة غير صالحة");
      // A leader without land may still post in the forum and write to leaders.
      const CommandRow* row = findCommandRow(command.t);
      // An unknown type gets the refugee refusal here too, so a refugee never reaches the
      // unknown-command answer.
      if (!row || !row->refugeeMay) {
        return CommandResult::fail(
            "أنت لاجئ سياسي: تستطيع الكتابة في المنبر ومراسلة القادة فقط حتى تُحرر أرضك");
      }
    }
    // The rebuild also follows a failure the handler returned, but a throw skips it. A handler
    // should therefore throw only before it has changed anything the index covers.
    CommandResult result = _apply(country, command.t, command.a);
    sim_.index.rebuild();
    return result;
  } catch (const InvalidCommand& e) {
    return CommandResult::fail(e.arabicMessage);
  } catch (const MalformedCommand&) {
    return CommandResult::fail("أمر غير صالح");
  }
}

CommandResult CommandExecutor::_apply(int country, std::string_view type, const json::object& args) {
  const CommandRow* row = findCommandRow(type);
  if (!row) return CommandResult::fail("أمر غير معروف: " + std::string(type));
  // The CommandArgs is a temporary around a reference, so a handler must not keep it beyond the
  // call.
  return row->run(*this, country, CommandArgs(args));
}

// ---- readers -------------------------------------------------------------------------------

std::int64_t CommandExecutor::readInt(const json::value& v) {
  switch (v.kind()) {
    case json::kind::int64:
      return v.get_int64();
    case json::kind::uint64:
      // Unsigned values above 9223372036854775807 would not fit the signed result.
      if (v.get_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        throw InvalidCommand(kBadValue);
      }
      return static_cast<std::int64_t>(v.get_uint64());
    case json::kind::double_: {
      // Converting a non-finite or out-of-range real would be undefined.
      double cut = std::trunc(v.get_double());
      // The bounds are uneven on purpose: -2^63 is a valid int64, while 2^63 is one past the
      // largest. A value such as -2.9 has already become -2.
      if (!std::isfinite(cut) || cut < -9223372036854775808.0 || cut >= 9223372036854775808.0) {
        throw InvalidCommand(kBadValue);
      }
      return static_cast<std::int64_t>(cut);
    }
    default:
      malformed("not a number");
  }
}

int CommandExecutor::readInt32(const json::value& v) {
  std::int64_t n = readInt(v);
  // Compared while still 64 bits wide, so 3000000000 is refused instead of wrapping to a negative
  // int.
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
    throw InvalidCommand(kBadValue);
  return static_cast<int>(n);
}

double CommandExecutor::readNum(const json::value& v) {
  if (!v.is_number()) malformed("not a number");
  double x = v.to_number<double>();
  if (!std::isfinite(x)) throw InvalidCommand(kBadValue);
  return x;
}

std::int64_t CommandExecutor::readPositive(const json::value& v, std::int64_t max) {
  std::int64_t n = readInt(v);
  if (n < 1 || n > max) throw InvalidCommand("كمية غير صالحة");
  return n;
}

double CommandExecutor::readMoney(const json::value& v) {
  // A non-number becomes 0 so that it gets the amount refusal below and not the malformed one.
  // Fractions such as 0.5 pass.
  double x = v.is_number() ? v.to_number<double>() : 0;
  if (!std::isfinite(x) || !(x > 0)) throw InvalidCommand("اكتب مبلغاً صحيحاً");
  return x;
}

int CommandExecutor::readProvince(const json::value& v) const {
  std::int64_t p = readInt(v);
  // The range test precedes the narrowing; otherwise 4294967296 could wrap to province 0.
  if (p < 0 || p >= static_cast<std::int64_t>(sim_.state.provinces.size()))
    throw InvalidCommand("إقليم غير موجود");
  return static_cast<int>(p);
}

int CommandExecutor::readOwnProvince(int country, const json::value& v) const {
  int p = readProvince(v);
  if (sim_.state.provinces[static_cast<std::size_t>(p)].owner != country) {
    throw InvalidCommand("هذا الإقليم ليس من أراضينا");
  }
  return p;
}

const BuildingInstance& CommandExecutor::readBuilding(int province, const json::value& v) const {
  auto& provinces = sim_.state.provinces;
  if (province < 0 || static_cast<std::size_t>(province) >= provinces.size())
    throw InvalidCommand("إقليم غير موجود");
  auto& buildings = provinces[static_cast<std::size_t>(province)].buildings;
  // The number is a position in the province's list, not an id, so it names a building only while
  // that list is unchanged.
  std::int64_t i = readInt(v);
  if (i < 0 || i >= static_cast<std::int64_t>(buildings.size())) throw InvalidCommand("المنشأة غير موجودة");
  return buildings[static_cast<std::size_t>(i)];
}

Army& CommandExecutor::readArmy(int country, const json::value& v) const {
  Army* army = sim_.index.armyById(readInt(v));
  // Another country's army gets the same answer as a missing one, so the refusal does not reveal
  // that it exists.
  if (!army || army->owner != country) throw InvalidCommand("الجيش غير موجود");
  return *army;
}

int CommandExecutor::readCountry(const json::value& v) const {
  std::int64_t c = readInt(v);
  const auto& countries = sim_.state.countries;
  if (c < 0 || c >= static_cast<std::int64_t>(countries.size()) ||
      !countries[static_cast<std::size_t>(c)].alive) {
    throw InvalidCommand("دولة غير موجودة");
  }
  return static_cast<int>(c);
}

int CommandExecutor::readOther(int country, const json::value& v) const {
  int c = readCountry(v);
  if (c == country) throw InvalidCommand("لا يمكن فعل ذلك مع دولتك");
  return c;
}

int CommandExecutor::readLetterTo(int country, const json::value& v) const {
  std::int64_t c = readInt(v);
  const auto& countries = sim_.state.countries;
  // Only refugees other than the sender take this way; everyone else goes through readOther, which
  // supplies the refusals for dead, unknown and own countries.
  if (c >= 0 && c < static_cast<std::int64_t>(countries.size()) && c != country &&
      countries[static_cast<std::size_t>(c)].refugee) {
    return static_cast<int>(c);
  }
  return readOther(country, v);
}

Bloc& CommandExecutor::readBloc(const json::value& v) const {
  // A value that is not a text ends in the same refusal as an unknown id, not as malformed.
  if (v.is_string()) {
    for (Bloc& bloc : sim_.state.blocs) {
      if (bloc.id == v.get_string()) return bloc;
    }
  }
  throw InvalidCommand("التكتل غير موجود");
}

War& CommandExecutor::readWar(const json::value& v) const {
  std::int64_t id = readInt(v);
  for (War& war : sim_.state.wars) {
    // An ended war and an id that never existed share one refusal.
    if (war.id == id && war.active) return war;
  }
  throw InvalidCommand("الحرب انتهت");
}

War& CommandExecutor::readMyWar(int country, const json::value& v) const {
  War& war = readWar(v);
  if (!war.involves(country)) throw InvalidCommand("لسنا طرفاً في هذه الحرب");
  return war;
}

WarGoalType CommandExecutor::readGoal(const json::value& v) {
  std::optional<WarGoalType> goal;
  if (v.is_string()) goal = fromName<WarGoalType>(v.get_string());
  if (!goal) throw InvalidCommand("هدف حرب غير صالح");
  return *goal;
}

UnitMap CommandExecutor::readUnitMap(const json::value& v) {
  UnitMap units;
  if (!v.is_object()) return units;
  for (const auto& entry : v.get_object()) {
    std::optional<UnitType> type = fromName<UnitType>(entry.key());
    // One unknown name rejects the whole map, even with a count of 0.
    if (!type) malformed("unknown unit type");
    if (!entry.value().is_number()) malformed("not a count");
    std::int64_t n = readInt(entry.value());
    // Tested after the cut toward zero, so 0.9 is dropped as well.
    if (n <= 0) continue;
    units.insertOrAssign(*type, std::min(n, kMaxCount));
  }
  return units;
}

std::vector<std::int64_t> CommandExecutor::ints(const json::value& v) {
  std::vector<std::int64_t> out;
  if (!v.is_array()) return out;
  for (const json::value& e : v.get_array()) {
    // One bad element rejects the list; otherwise order and duplicates are kept, and 1.9 becomes
    // 1.
    if (!e.is_number()) malformed("not a number in a list");
    out.push_back(readInt(e));
  }
  return out;
}

std::string CommandExecutor::allyCallText(const AllyCall& call) const {
  std::string out;
  // Adds one group and skips empty ones, so the separator stands only between groups that have
  // countries. With nobody in any group the text stays empty.
  auto phrase = [&](const std::vector<int>& countries, std::string_view before, std::string_view after) {
    if (countries.empty()) return;
    if (!out.empty()) out += " · ";
    out += before;
    out += joined(countries, *this);
    out += after;
  };
  phrase(call.joined, "انضم فوراً: ", "");
  phrase(call.asked, "وصل النداء إلى ", " وينتظر ردهم");
  phrase(call.refused, "رفض: ", "");
  phrase(call.alreadyIn, "في الحرب أصلاً: ", "");
  phrase(call.alliedToEnemy, "لن يقاتل حليفاً له: ", "");
  return out;
}

std::string CommandExecutor::nameOf(std::int64_t country) const {
  const GameState& state = sim_.state;
  // The 64-bit value is checked before the cast, and everything outside the list is mapped to -1.
  if (country < 0 || country >= state.n()) return state.nameOf(-1);
  return state.nameOf(static_cast<int>(country));
}

}  // namespace dravik
