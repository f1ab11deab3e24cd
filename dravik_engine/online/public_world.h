#pragma once
// The cut of a world's saved form for an online round: the public world, the
// same for every player, with private figures, force compositions, private
// lists, secret treaties, private letters and per-player counters taken out;
// and one private part per player carrying back what that player may see of
// itself. The client lays a private part over the public world again.
//
// All of these work on the JSON of GameState::toJson and never change their
// input. A result owns its values (a Boost.JSON tree cannot share them), so a
// public world needs no further copy to be kept apart from the live world.
// A malformed input fails with std::invalid_argument (a part of the wrong
// kind) or std::out_of_range (a player outside the countries).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/json_fwd.h"
#include "model/run_jobs.h"

namespace dravik {

class StateEdits;

/// The public world of a full state.
json::object publicWorld(const json::object& full);
/// The same, its long lists written by jobs run by `run`: the current JSON
/// storage must take nodes from several threads at once (a JsonScratch's, or
/// the heap's), and full must not change until it returns.
json::object publicWorld(const json::object& full, const RunJobs& run);

/// jsonDiffSteps(publicWorld(last), publicWorld(full)), read from the two
/// full states: a record of the long lists equal in both is not cut, and a
/// key the public world passes on as it is is diffed where it lies. Jobs run
/// by `run` as publicWorld's; neither state may change until it returns.
json::array publicWorldDelta(const json::object& last, const json::object& full,
                             const RunJobs& run = RunJobs());

/// Entries of one list of the full state that the caller knows to be the
/// same in both states (1 by index), written from equal records: their diffs
/// are not looked for. Indices past its end are looked at as usual.
struct PwSameEntries {
  std::string_view key;
  const std::vector<char>* same = nullptr;
};
/// publicWorldDelta, skipping the entries `known` names.
json::array publicWorldDelta(const json::object& last, const json::object& full, const RunJobs& run,
                             const PwSameEntries& known);

/// The hashes of a full state's records in the lists a delta reads record
/// by record, taken by one delta for the next: a day changes few of the
/// thousands of treaties, armies and letters, and a record whose hash is the
/// one its place held in the last state is neither compared nor diffed.
struct PwRecordHashes {
  struct List {
    std::string key;
    std::vector<std::uint64_t> hashes;  // by the record's place in the list the delta reads
    bool filtered = false;              // a list the world shows some records of...
    std::vector<std::uint32_t> places;  // ...which stand at these places of the state's list
    // A list read record by record: each record's fields' hashes, in its order (none for a record not a map).
    std::vector<std::vector<std::uint64_t>> fields;
  };
  std::vector<List> lists;  // by the key's place in the full state; an empty key for a list not hashed
};
/// publicWorldDelta, skipping the records whose hashes are those `lastHashes`
/// holds for `last` (taken by the delta that read it as its full state),
/// and putting full's in `fullHashes`. Either may be null; a delta that fails
/// leaves fullHashes of no state.
json::array publicWorldDelta(const json::object& last, const json::object& full, const RunJobs& run,
                             const PwSameEntries& known, const PwRecordHashes* lastHashes,
                             PwRecordHashes* fullHashes);
/// The hash those lists' records are told by: kinds, keys, texts and the
/// numbers' bits in order, so equal trees hash alike and a tree that differs
/// from another in one value never does.
std::uint64_t pwRecordHash(const json::value& record);

/// What a record's public form does with one of its keys: keeps its value,
/// drops it, or writes a value of its own whatever the record holds.
enum class PwField { keep, drop, fixed };

/// How the public world writes a key of the full state: as it is; its list's
/// records each by `cut`, which does with their keys what `field` says (a
/// record that is not a map is copied); its list's records that `keep`
/// passes, as they are; or whole by _publicValue.
struct PwKeyForm {
  enum Kind { asIs, eachRecord, filtered, whole } kind = asIs;
  json::value (*cut)(const json::value&) = nullptr;
  PwField (*field)(std::string_view key) = nullptr;
  bool (*keep)(const json::value&) = nullptr;
};
PwKeyForm _publicKeyForm(std::string_view key, const json::value& value);
/// Fails with std::invalid_argument unless "countries" is a list of maps, as a public world needs.
void _checkCountries(const json::object& full);
/// The public world's value of the full state's key.
json::value _publicValue(const json::object& full, std::string_view key, const json::value& value);

/// The full state as one player may see its private lists: "player" set and
/// "proposals", "messages", "pending" and "intel" cut to the player's.
json::object stateFor(const json::object& full, int player);

/// One player's private part: "player", "ledger", "forces", "proposals",
/// "pending", "intel", "messages", "tally", "blog", "amail", "fut", "streaty".
json::object privatePart(const json::object& full, int player);

/// The "forces" of a private part: the hidden fields of the player's armies,
/// wings, fleets and bases by id, and its battles and operations whole.
json::object _ownForces(const json::object& full, int player);

/// The six force lists in their public form.
json::object _secretForces(const json::object& full);

/// The public outline of an operation: its forces, counters and log cleared.
json::object _opOutline(const json::object& operation);

/// A copy of a record without the given keys.
json::object _without(const json::object& record, std::initializer_list<std::string_view> keys);

/// Puts the hidden fields of the own forces back into an assembled state the
/// caller owns: own armies, wings, fleets and bases get their fields again by
/// id, own battles (by province/attacker/defender) and operations (by id)
/// replace their public forms. Records without a public counterpart are not
/// added; an empty forces map changes nothing.
void _restoreForces(json::object& state, const json::object& forces);
/// _restoreForces that keeps in edits what it changes, so that it can be undone.
void _restoreForces(json::object& state, const json::object& forces, StateEdits* edits);

}  // namespace dravik
