#pragma once
// The condition and effect types the event system understands. A catalogue
// naming any other type still loads (an unknown condition passes, an unknown
// effect does nothing), so the asset check and the loaders look here to catch
// a misspelt type before it makes an event fire everywhere.

#include <string>
#include <string_view>
#include <vector>

namespace dravik {

struct EventCatalog;

inline constexpr std::string_view kEventConditionTypes[] = {"terrain",
                                                            "coastal",
                                                            "landlocked",
                                                            "river",
                                                            "deposit",
                                                            "noDeposit",
                                                            "hasBuilding",
                                                            "atWar",
                                                            "atPeace",
                                                            "approvalBelow",
                                                            "approvalAbove",
                                                            "stabilityBelow",
                                                            "stabilityAbove",
                                                            "debtAbove",
                                                            "treasuryAbove",
                                                            "gov",
                                                            "income",
                                                            "minTech",
                                                            "hasNeighbor",
                                                            "neighborHostile",
                                                            "populationAbove",
                                                            "populationBelow",
                                                            "continent",
                                                            "corruptionAbove",
                                                            "unemploymentAbove",
                                                            "inflationAbove",
                                                            "inBloc",
                                                            "nuclear",
                                                            "isPlayer"};

inline constexpr std::string_view kEventEffectTypes[] = {"treasury",
                                                         "treasuryGdpPct",
                                                         "gdpPct",
                                                         "approval",
                                                         "stability",
                                                         "legitimacy",
                                                         "corruption",
                                                         "reputation",
                                                         "unemployment",
                                                         "inflation",
                                                         "relationsNeighbor",
                                                         "relationsAll",
                                                         "relationsBloc",
                                                         "influence",
                                                         "researchPoints",
                                                         "population",
                                                         "buildingDamage",
                                                         "discoverDeposit",
                                                         "unrest",
                                                         "militaryReadiness",
                                                         "manpower",
                                                         "priceShock",
                                                         "borderIncident",
                                                         "casusBelli",
                                                         "modifier",
                                                         "stock",
                                                         "refugees",
                                                         "news",
                                                         "throne",
                                                         "marry",
                                                         "heir"};

bool knownEventCondition(std::string_view type);
bool knownEventEffect(std::string_view type);

/// One line per fault the event system would pass over in silence: a condition or
/// effect whose "type" is missing or outside the vocabulary, a good, terrain,
/// building or branch name that names nothing, a price shock without a numeric
/// "pct", a chain to a missing event or past the choices
/// ("event drought: unknown condition type \"terain\"").
std::vector<std::string> eventCatalogFaults(const EventCatalog& catalog);
/// The same, for conditions alone: what a loader reports when it reads a catalogue.
std::vector<std::string> unknownEventConditions(const EventCatalog& catalog);

}  // namespace dravik
