#include "model/operations.h"

#include <algorithm>

#include "model/json_util.h"
#include "rules/doctrines.h"

namespace dravik {

namespace {

// A saved set: its order kept, a repeated element read once.
std::vector<std::int64_t> readIdSet(const json::value& v) {
  std::vector<std::int64_t> out;
  for (std::int64_t id : readInts(v)) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  }
  return out;
}

}  // namespace

// ---- MilitaryOperation ---------------------------------------------------------------------

const DoctrineDef& MilitaryOperation::def() const {
  return doctrineDef(doctrine);
}
const PhaseDef* MilitaryOperation::current() const {
  return phaseAt(doctrine, phase);
}
double MilitaryOperation::prep() const {
  return operationPrep(suppression, fortBreak, airControl);
}

MilitaryOperation::MilitaryOperation(std::int64_t id, int owner, int defender, int target, Doctrine doctrine,
                                     std::string name, int startDay, std::vector<std::int64_t> armies,
                                     std::vector<std::int64_t> wings, std::vector<std::int64_t> fleets,
                                     UnitMap missiles)
    : id(id),
      owner(owner),
      defender(defender),
      target(target),
      doctrine(doctrine),
      name(std::move(name)),
      startDay(startDay),
      armies(std::move(armies)),
      wings(std::move(wings)),
      fleets(std::move(fleets)),
      missiles(std::move(missiles)) {}

void MilitaryOperation::note(int day, std::string_view text) {
  std::int64_t dayNumber = static_cast<std::int64_t>(day) - startDay + 1;
  std::string entry = "اليوم ";
  entry += std::to_string(dayNumber);
  entry += ": ";
  entry += text;
  log.push_back(std::move(entry));
  // A loaded log may already be longer than the limit; trim it to the limit all the same.
  if (log.size() > kLogLimit) log.erase(log.begin(), log.end() - kLogLimit);
}

json::object MilitaryOperation::toJson() const {
  json::object o(jsonStorage());
  o.reserve(23);
  o.emplace("id", id);
  o.emplace("o", owner);
  o.emplace("d", defender);
  o.emplace("t", target);
  o.emplace("doc", toName(doctrine));
  o.emplace("n", name);
  o.emplace("sd", startDay);
  o.emplace("ar", intsToJson(armies));
  o.emplace("w", intsToJson(wings));
  o.emplace("f", intsToJson(fleets));
  o.emplace("m", unitMapToJson(missiles));
  o.emplace("ph", phase);
  o.emplace("pd", phaseDay);
  o.emplace("st", toName(status));
  o.emplace("ed", endDay ? json::value(*endDay) : json::value(nullptr));
  o.emplace("sup", finiteOr0(suppression));
  o.emplace("fb", finiteOr0(fortBreak));
  o.emplace("ac", finiteOr0(airControl));
  o.emplace("so", sorties);
  o.emplace("pl", planesLost);
  o.emplace("mf", missilesFired);
  o.emplace("mh", missilesHit);
  o.emplace("log", textsToJson(log));
  return o;
}

MilitaryOperation MilitaryOperation::fromJson(const json::value& v) {
  JsonIn in(v);
  // Read in the order written: arguments are read in no set order.
  const std::int64_t id = in.integer("id");
  const int owner = in.int32("o");
  const int defender = in.int32("d");
  const int target = in.int32("t");
  const Doctrine doctrine = in.enumeration<Doctrine>("doc");
  std::string name = in.text("n");
  const int startDay = in.int32("sd");
  auto armies = in.read("ar", readInts);
  auto wings = in.read("w", readInts);
  auto fleets = in.read("f", readInts);
  MilitaryOperation op(id, owner, defender, target, doctrine, std::move(name), startDay, std::move(armies),
                       std::move(wings), std::move(fleets), in.read("m", unitMapFromJson));
  op.phase = in.int32("ph");
  op.phaseDay = in.int32("pd");
  op.status = in.enumeration<OpStatus>("st");
  if (in.has("ed")) op.endDay = in.int32("ed");
  op.suppression = in.real("sup");
  op.fortBreak = in.real("fb");
  op.airControl = in.real("ac");
  op.sorties = in.int32("so");
  op.planesLost = in.int32("pl");
  op.missilesFired = in.int32("mf");
  op.missilesHit = in.int32("mh");
  const json::array& log = in.listOrEmpty("log");
  op.log = withPath("log", [&] { return readTexts(log); });
  return op;
}

// ---- IntelOp -------------------------------------------------------------------------------

json::object IntelOp::toJson() const {
  json::object o(jsonStorage());
  o.reserve(5);
  o.emplace("id", id);
  o.emplace("o", owner);
  o.emplace("t", target);
  o.emplace("ty", toName(type));
  o.emplace("d", finiteOr0(daysLeft));
  return o;
}

IntelOp IntelOp::fromJson(const json::value& v) {
  JsonIn in(v);
  IntelOp op;
  op.id = in.integer("id");
  op.owner = in.int32("o");
  op.target = in.int32("t");
  op.type = in.enumeration<IntelOpType>("ty");
  op.daysLeft = in.real("d");
  return op;
}

// ---- CoalitionOperation --------------------------------------------------------------------

CoalitionOperation::CoalitionOperation(std::int64_t id, std::int64_t war, int organizer, int target,
                                       int launchDay, std::vector<int> participants)
    : id(id),
      war(war),
      organizer(organizer),
      target(target),
      launchDay(launchDay),
      participants(std::move(participants)) {}

json::object CoalitionOperation::toJson() const {
  json::object o(jsonStorage());
  o.reserve(10);
  o.emplace("id", id);
  o.emplace("w", war);
  o.emplace("o", organizer);
  o.emplace("t", target);
  o.emplace("l", launchDay);
  o.emplace("p", intsToJson(participants));
  o.emplace("d", done);
  if (!armies.empty()) o.emplace("a", intIntMapToJson(armies));
  if (!departed.empty()) o.emplace("dp", intsToJson(departed));
  if (!invited.empty()) o.emplace("i", intsToJson(invited));
  return o;
}

CoalitionOperation CoalitionOperation::fromJson(const json::value& v) {
  JsonIn in(v);
  // Read in the order written: arguments are read in no set order.
  const std::int64_t id = in.integer("id");
  const std::int64_t war = in.integer("w");
  const int organizer = in.int32("o");
  const int target = in.int32("t");
  const int launchDay = in.int32("l");
  CoalitionOperation op(id, war, organizer, target, launchDay, in.read("p", readInt32s));
  op.done = in.boolean("d");
  op.armies = in.read("a", intIntMapFromJson);
  op.departed = in.read("dp", readIdSet);
  op.invited = in.read("i", readInt32s);
  return op;
}

}  // namespace dravik
