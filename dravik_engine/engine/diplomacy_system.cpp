#include "engine/diplomacy_system.h"

#include <cmath>

#include "engine/unfinished.h"

namespace dravik {

DiplomacySystem::DiplomacySystem(Sim& sim) : sim_(sim) {}

double DiplomacySystem::acceptance([[maybe_unused]] int proposer, [[maybe_unused]] int addressee,
                                   [[maybe_unused]] const TreatyDraft& draft) const {
  // not yet: the chance that the addressee accepts the draft
  return 0;
}

std::string DiplomacySystem::answerMediation([[maybe_unused]] int country,
                                             [[maybe_unused]] const json::object& payload,
                                             [[maybe_unused]] bool accept) {
  // not yet: record the answer; both sides agreeing starts a 60-day ceasefire
  return std::string(kNotAvailableYet);
}

std::optional<std::string> DiplomacySystem::assignRole([[maybe_unused]] int country,
                                                       [[maybe_unused]] Bloc& bloc,
                                                       [[maybe_unused]] int member,
                                                       [[maybe_unused]] std::optional<std::int64_t> role) {
  // not yet: give a member a bloc role, or relieve it
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::blocAnnounce([[maybe_unused]] int country,
                                                         [[maybe_unused]] Bloc& bloc,
                                                         [[maybe_unused]] std::string_view text) {
  // not yet: post to the bloc
  return notAvailableYet();
}

void DiplomacySystem::cancelTreaty([[maybe_unused]] int country, [[maybe_unused]] Treaty& treaty) {
  // not yet: end the treaty today with its penalties and a breach grievance for the other party
}

std::optional<std::string> DiplomacySystem::condemn([[maybe_unused]] int country,
                                                    [[maybe_unused]] int target) {
  // not yet: a public condemnation
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::createBloc([[maybe_unused]] int country,
                                                       [[maybe_unused]] std::string_view name,
                                                       [[maybe_unused]] std::string_view kind) {
  // not yet: found a bloc led by the country with a fresh colour
  return notAvailableYet();
}

void DiplomacySystem::daily() {
  // not yet: keep base treaties, execute terms, end expired treaties and drop expired proposals
}

std::optional<std::string> DiplomacySystem::decideApplication([[maybe_unused]] int country,
                                                              [[maybe_unused]] Bloc& bloc,
                                                              [[maybe_unused]] int applicant,
                                                              [[maybe_unused]] bool accept) {
  // not yet: accept or turn down an application to the bloc
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::deleteRole([[maybe_unused]] int country,
                                                       [[maybe_unused]] Bloc& bloc,
                                                       [[maybe_unused]] std::int64_t role) {
  // not yet: remove a bloc role
  return notAvailableYet();
}

std::string DiplomacySystem::durationText([[maybe_unused]] TreatyType type, int years) const {
  // not yet: the real-time span after the years in an online round
  if (years < 1) return "دائمة حتى يلغيها أحد الطرفين";
  if (years == 1) return "سنة";
  if (years == 2) return "سنتان";
  return std::to_string(years) + (years > 10 ? " سنة" : " سنوات");
}

std::string DiplomacySystem::endPermanent([[maybe_unused]] int country, [[maybe_unused]] Treaty& treaty) {
  // not yet: first ask the other side, on a later call end the treaty alone with the breach penalty
  return std::string(kNotAvailableYet);
}

void DiplomacySystem::endTogether([[maybe_unused]] Treaty& treaty) {
  // not yet: end the treaty by consent today and tell the parties
}

void DiplomacySystem::hostClosesBase([[maybe_unused]] int host, [[maybe_unused]] Treaty& treaty) {
  // not yet: cancel the base treaty, apply the council penalty and send the guest's forces home
}

std::pair<bool, std::string> DiplomacySystem::invite([[maybe_unused]] Bloc& bloc,
                                                     [[maybe_unused]] int country) {
  // not yet: a human gets a join proposal, a computer country decides at once
  return {false, kNotAvailableYet};
}

void DiplomacySystem::joinBloc([[maybe_unused]] Bloc& bloc, [[maybe_unused]] int country) {
  // not yet: add the member, raise relations with the others, recompute trade efficiency
}

std::optional<std::string> DiplomacySystem::kick([[maybe_unused]] int country, [[maybe_unused]] Bloc& bloc,
                                                 [[maybe_unused]] int member) {
  // not yet: remove a member from the bloc
  return notAvailableYet();
}

void DiplomacySystem::leaveBloc([[maybe_unused]] Bloc& bloc, [[maybe_unused]] int country) {
  // not yet: the country leaves the bloc
}

void DiplomacySystem::liftSanction([[maybe_unused]] int country, [[maybe_unused]] int target) {
  // not yet: end the country's sanctions on the target
}

void DiplomacySystem::logTransfer([[maybe_unused]] int from, [[maybe_unused]] int to,
                                  [[maybe_unused]] std::string_view kind,
                                  [[maybe_unused]] std::string_view note, [[maybe_unused]] double amount) {
  // not yet: append to the world's transfer log, keeping the last 3000
}

std::optional<std::string> DiplomacySystem::mediate([[maybe_unused]] int country, [[maybe_unused]] War& war,
                                                    [[maybe_unused]] std::vector<int>& waitingFor) {
  // not yet: ask the sides whose consent is needed, or start the ceasefire at once
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::oneBloc([[maybe_unused]] int country,
                                                    [[maybe_unused]] const Bloc* joining) const {
  // not yet: online: refuse a second bloc, or one joined within 24 real hours of leaving another
  return std::nullopt;
}

std::pair<bool, std::string> DiplomacySystem::propose([[maybe_unused]] int country,
                                                      [[maybe_unused]] int other,
                                                      [[maybe_unused]] const TreatyDraft& draft) {
  // not yet: a human gets a proposal, a computer country decides at once
  return {false, kNotAvailableYet};
}

void DiplomacySystem::proposeTo([[maybe_unused]] std::string_view body, [[maybe_unused]] int from,
                                [[maybe_unused]] std::string_view title, [[maybe_unused]] int to,
                                [[maybe_unused]] ProposalType type,
                                [[maybe_unused]] const json::object& payload, [[maybe_unused]] int days) {
  // not yet: file the proposal unless the same one is pending, and tell the addressee
}

std::string DiplomacySystem::realSpanAr([[maybe_unused]] double minutes) {
  // not yet: days from 2880 minutes, hours from 90, else minutes, each in its Arabic form
  return std::to_string(std::llround(minutes)) + " دقيقة";
}

std::pair<bool, std::string> DiplomacySystem::requestJoin([[maybe_unused]] Bloc& bloc,
                                                          [[maybe_unused]] int country) {
  // not yet: apply to the bloc
  return {false, kNotAvailableYet};
}

void DiplomacySystem::sanction([[maybe_unused]] int country, [[maybe_unused]] int target) {
  // not yet: start the country's sanctions on the target
}

std::optional<std::string> DiplomacySystem::saveRole([[maybe_unused]] int country,
                                                     [[maybe_unused]] Bloc& bloc,
                                                     [[maybe_unused]] std::optional<std::int64_t> role,
                                                     [[maybe_unused]] std::string_view name,
                                                     [[maybe_unused]] const std::vector<BlocPower>& powers) {
  // not yet: create or change a bloc role
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::sendAid([[maybe_unused]] int country,
                                                    [[maybe_unused]] int receiver,
                                                    [[maybe_unused]] std::string_view reason,
                                                    [[maybe_unused]] double amount) {
  // not yet: transfer money aid
  return notAvailableYet();
}

Treaty& DiplomacySystem::sign([[maybe_unused]] int a, [[maybe_unused]] int b,
                              [[maybe_unused]] const TreatyDraft& draft) {
  // not yet: make the active treaty with its end day, violation checks, relations and news
  unfinishedRecord("DiplomacySystem::sign");
}

std::optional<std::string> DiplomacySystem::stateVisit([[maybe_unused]] int country,
                                                       [[maybe_unused]] int other) {
  // not yet: a state visit
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::supplyPriceError([[maybe_unused]] Good good,
                                                             [[maybe_unused]] double unitPrice) const {
  // not yet: refuse a unit price above 3 times the world price
  return notAvailableYet();
}

std::optional<std::string> DiplomacySystem::transferLead([[maybe_unused]] int country,
                                                         [[maybe_unused]] Bloc& bloc,
                                                         [[maybe_unused]] int member) {
  // not yet: hand the bloc's lead to a member
  return notAvailableYet();
}

void DiplomacySystem::weekly() {
  // not yet: weekly relation drift and reputation recovery
}

}  // namespace dravik
