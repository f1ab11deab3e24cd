#include "model/council.h"

#include <algorithm>

#include "model/json_util.h"

namespace dravik {

namespace {

// A ballot map that may be left out; when present it must be an object.
OrderedMap<std::int64_t, std::int64_t> optBallots(const JsonIn& in, std::string_view key) {
  if (!in.has(key)) return {};
  const json::object& o = in.obj(key);
  return withPath(key, [&] { return intIntMapFromJson(o); });
}

}  // namespace

// ---- Resolution ----------------------------------------------------------------------------

json::object Resolution::toJson() const {
  json::object o(jsonStorage());
  o.reserve(19);
  o["id"] = id;
  o["t"] = toName(type);
  o["tg"] = target;
  o["p"] = proposer;
  o["d"] = day;
  o["w"] = orNull(warId);
  if (fixedTerm) o["ft"] = true;
  o["v"] = intIntMapToJson(votes);
  o["s"] = state;
  o["u"] = orNull(until);
  o["vb"] = orNull(vetoedBy);
  if (loanId) o["ln"] = *loanId;
  if (remedy) o["rm"] = *remedy;
  if (!measures.empty()) {
    json::array m(jsonStorage());
    for (const std::string& x : measures) m.emplace_back(x);
    o["m"] = std::move(m);
  }
  if (amount > 0) o["a"] = finiteOr0(amount);
  if (ref) o["rf"] = *ref;
  if (violation) o["vi"] = *violation;
  if (verdict) o["y"] = *verdict;
  // The nuclear mark is set with the verdict and saved, so it does not hang on
  // the wording of the verdict's reason and outlives a reload.
  if (nuclear) o["nu"] = true;
  return o;
}

Resolution Resolution::fromJson(const json::value& v) {
  JsonIn in(v);
  Resolution r;
  r.id = in.integer("id");
  r.type = in.enumeration<ResolutionType>("t");
  r.target = in.integer("tg");
  r.proposer = in.integer("p");
  r.day = in.integer("d");
  r.warId = in.optInteger("w");
  r.loanId = in.optInteger("ln");
  r.remedy = in.optText("rm");
  const json::array& measures = in.listOrEmpty("m");
  r.measures = withPath("m", [&] { return readTexts(measures); });
  r.amount = in.real("a", 0);
  r.ref = in.optInteger("rf");
  r.violation = in.optInteger("vi");
  r.votes = in.read("v", intIntMapFromJson);
  r.state = in.text("s");
  r.until = in.optInteger("u");
  r.vetoedBy = in.optInteger("vb");
  r.verdict = in.optText("y");
  r.fixedTerm = in.flag("ft");
  r.nuclear = in.flag("nu");
  return r;
}

// ---- CouncilViolation ----------------------------------------------------------------------

json::object CouncilViolation::toJson() const {
  json::object o(jsonStorage());
  o.reserve(8);
  o["id"] = id;
  o["d"] = day;
  o["v"] = violator;
  o["t"] = partner;
  o["r"] = resolutionId;
  o["m"] = measure;
  o["x"] = text;
  if (state != "open") o["s"] = state;
  return o;
}

CouncilViolation CouncilViolation::fromJson(const json::value& v) {
  JsonIn in(v);
  CouncilViolation c;
  c.id = in.integer("id");
  c.day = in.integer("d");
  c.violator = in.integer("v");
  c.partner = in.integer("t");
  c.resolutionId = in.integer("r");
  c.measure = in.text("m");
  c.text = in.text("x");
  c.state = in.text("s", "open");
  return c;
}

// ---- CouncilState --------------------------------------------------------------------------

std::vector<std::int64_t> CouncilState::members() const {
  std::vector<std::int64_t> out = permanent;
  for (const auto& [country, termEnd] : elected) out.push_back(country);
  return out;
}

bool CouncilState::isMember(std::int64_t country) const {
  return elected.contains(country) ||
         std::find(permanent.begin(), permanent.end(), country) != permanent.end();
}

json::object CouncilState::toJson() const {
  json::object o(jsonStorage());
  o.reserve(14);
  o["p"] = intsToJson(permanent);
  o["e"] = intIntMapToJson(elected);
  o["n"] = nextElection;
  o["r"] = recordsToJson(resolutions);
  if (playersOnly) o["pr"] = true;
  if (!seatBallots.empty()) o["b"] = intIntMapToJson(seatBallots);
  if (!permanentBallots.empty()) o["qb"] = intIntMapToJson(permanentBallots);
  if (!presidentBallots.empty()) o["pb"] = intIntMapToJson(presidentBallots);
  if (president >= 0) o["pz"] = president;
  if (!violations.empty()) o["vio"] = recordsToJson(violations);
  if (trucesUsed > 0) o["tu"] = trucesUsed;
  if (truceUntil >= 0) o["tr"] = truceUntil;
  if (electionFlag) o["el"] = true;
  if (vacated) o["va"] = true;
  return o;
}

CouncilState CouncilState::fromJson(const json::value& v) {
  JsonIn in(v);
  CouncilState c;
  c.permanent = in.read("p", readInts);
  c.elected = in.read("e", intIntMapFromJson);
  c.nextElection = in.integer("n");
  c.resolutions = in.records<Resolution>("r");
  c.playersOnly = in.boolean("pr", false);
  c.seatBallots = optBallots(in, "b");
  c.permanentBallots = optBallots(in, "qb");
  c.presidentBallots = optBallots(in, "pb");
  c.president = in.integer("pz", -1);
  c.violations = in.optRecords<CouncilViolation>("vio");
  c.trucesUsed = in.integer("tu", 0);
  c.truceUntil = in.integer("tr", -1);
  c.electionFlag = in.flag("el");
  c.vacated = in.flag("va");
  return c;
}

}  // namespace dravik
