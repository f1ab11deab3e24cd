#include "features/online/round_directory.h"

#include <QDebug>
#include <QHash>
#include <QPromise>

#include <algorithm>
#include <functional>

#include <boost/json.hpp>

#include "core/qt_text.h"
#include "core/server_text.h"
#include "features/online/online_prefs.h"

namespace dravik {
namespace {

constexpr int kMeTries = 2;

// Where each address of a list stands, so a server list merges in one pass however long it is.
using DirPlaces = QHash<QString, std::size_t>;

DirPlaces _dirPlaces(const std::vector<ServerEntry>& list) {
  DirPlaces places;
  for (std::size_t i = 0; i < list.size(); ++i) places.insert(list[i].address, i);
  return places;
}

// Adds the entries of one server list: a known address is replaced where it stands (the list may rename
// it), a new one goes at the end, named by its place when the list gives no name. A list is a server's
// to write: past kMaxServers its new entries are left out, or every player's client would ask each of
// them.
void _dirMerge(std::vector<ServerEntry>& list, DirPlaces& places, const json::array& items) {
  std::size_t left = 0;
  for (const json::value& item : items) {
    if (!item.is_object()) continue;
    const json::value* address = item.get_object().if_contains("address");
    if (!address || !address->is_string() || address->get_string().empty()) continue;
    ServerEntry entry;
    entry.address = qtext(std::string_view(address->get_string()));
    const auto same = places.constFind(entry.address);
    if (same == places.cend() && list.size() >= RoundDirectory::kMaxServers) {
      ++left;
      continue;
    }
    const json::value* name = item.get_object().if_contains("name");
    if (name && name->is_string() && !name->get_string().empty())
      entry.name = oneLineText(qtext(std::string_view(name->get_string())));
    else
      entry.name = qtext("جولة ") + QString::number(list.size() + 1);
    if (same != places.cend()) {
      list[*same] = std::move(entry);
    } else {
      places.insert(entry.address, list.size());
      list.push_back(std::move(entry));
    }
  }
  if (left)
    qWarning().noquote() << "online: a server list named" << left << "servers past the first"
                         << RoundDirectory::kMaxServers << "; they were left out";
}

struct DirServers {
  std::vector<ServerEntry> builtIn;
  std::vector<ServerEntry> list;
  DirPlaces places;
  std::size_t next = 0;
  QPromise<std::vector<ServerEntry>> promise;
};

void _dirAsk(const std::shared_ptr<DirServers>& s) {
  if (s->next >= s->builtIn.size()) {
    s->promise.addResult(s->list);
    s->promise.finish();
    return;
  }
  const ServerEntry& entry = s->builtIn[s->next++];
  QFuture<json::array> answer;
  try {
    answer = OnlineApi::at(entry.address).servers();
  } catch (const OnlineException&) {
    return _dirAsk(s);
  }
  answer.then([s](QFuture<json::array> done) {
    try {
      _dirMerge(s->list, s->places, done.result());
    } catch (const OnlineException&) {
      // A server that cannot tell its list leaves the list as it is.
    } catch (...) {
      s->promise.setException(std::current_exception());
      s->promise.finish();
      return;
    }
    _dirAsk(s);
  });
}

struct DirMe {
  std::shared_ptr<OnlinePrefs> prefs;
  OnlineApi api;
  QString address;
  std::int64_t round = 0;
  QString token;
  int left = kMeTries;
  QPromise<json::object> promise;

  void give(const json::object& view) {
    promise.addResult(view);
    promise.finish();
  }
};

void _dirAskMe(const std::shared_ptr<DirMe>& t) {
  t->api.me(t->token).then([t](QFuture<json::object> answer) {
    try {
      const json::object view = answer.result();
      t->prefs->saveMe(t->address, t->round, view);
      return t->give(view);
    } catch (const OnlineException& e) {
      if (e.status == 404) {
        t->prefs->saveMe(t->address, t->round, {});
        return t->give({});
      }
    } catch (...) {
    }
    if (--t->left > 0) return _dirAskMe(t);
    t->give(t->prefs->meFor(t->address, t->round));
  });
}

}  // namespace

struct DirLoad {
  std::vector<ServerEntry> servers;
  std::vector<std::optional<RoundListing>> places;
  std::size_t waiting = 0;
  std::size_t next = 0;  // the next server to ask
  std::function<void(std::size_t)> ask;
  std::exception_ptr fault;
  // What the player is told when no server answers: the failure that says most of what happened.
  std::optional<OnlineException> telling;
  QPromise<std::vector<RoundListing>> promise;

  // A server's own refusal says most, then an answer that could not be read, then silence; a server out
  // of reach says no more than the list's own text.
  static int rank(const OnlineException& e) {
    if (e.status) return 3;
    if (e.message == qtext(OnlineText::unclear)) return 2;
    return e.message == qtext(OnlineText::noAnswer) ? 1 : 0;
  }
  void heard(const OnlineException& e) {
    if (rank(e) > (telling ? rank(*telling) : 0)) telling = e;
  }

  // The value of one server's step into `out`; false, with the server let go, when it failed. A failure
  // that is not the server's own answer fails the whole load.
  template <class T>
  bool take(QFuture<T>& step, T& out) {
    try {
      out = step.result();
      return true;
    } catch (const OnlineException& e) {
      heard(e);
    } catch (...) {
      fault = std::current_exception();
    }
    serverDone();
    return false;
  }

  // One server has answered or been let go: the next in the list takes its turn.
  void serverDone() {
    if (next < servers.size()) ask(next++);
    settle();
  }

  void settle() {
    if (--waiting > 0) return;
    if (fault) {
      promise.setException(fault);
    } else {
      std::vector<RoundListing> found;
      for (auto& slot : places)
        if (slot) found.push_back(std::move(*slot));
      if (found.empty())
        promise.setException(
            std::make_exception_ptr(telling ? *telling : OnlineException(qtext(OnlineText::noServers))));
      else
        promise.addResult(std::move(found));
    }
    promise.finish();
  }
};

bool RoundListing::mine() const {
  if (!token) return false;
  auto isTrue = [this](const char* key) {
    const json::value* v = me.if_contains(key);
    return v && v->is_bool() && v->get_bool();
  };
  return isTrue("registered") || isTrue("playing") || me.contains("pendingAr");
}

std::vector<ServerEntry> RoundDirectory::builtInServers(const OnlinePrefs& prefs) {
  const QString address = prefs.officialAddress();
  if (address.isEmpty()) return {};
  return {ServerEntry{qtext("جولة 1"), address}};
}

RoundDirectory::RoundDirectory(std::shared_ptr<OnlinePrefs> prefs)
    : RoundDirectory(prefs, builtInServers(*prefs)) {}

RoundDirectory::RoundDirectory(std::shared_ptr<OnlinePrefs> prefs, std::vector<ServerEntry> builtIn)
    : prefs_(std::move(prefs)), builtIn_(std::move(builtIn)) {}

QFuture<std::vector<ServerEntry>> RoundDirectory::servers() const {
  auto s = std::make_shared<DirServers>();
  s->builtIn = builtIn_;
  s->list = builtIn_;
  s->places = _dirPlaces(s->list);
  s->promise.start();
  QFuture<std::vector<ServerEntry>> out = s->promise.future();
  _dirAsk(s);
  return out;
}

QFuture<std::vector<RoundListing>> RoundDirectory::load() const {
  auto state = std::make_shared<DirLoad>();
  state->promise.start();
  QFuture<std::vector<RoundListing>> out = state->promise.future();
  const RoundDirectory self = *this;
  servers().then([self, state](QFuture<std::vector<ServerEntry>> listed) {
    std::vector<ServerEntry> list;
    try {
      list = listed.result();
    } catch (...) {
      state->promise.setException(std::current_exception());
      state->promise.finish();
      return;
    }
    state->servers = std::move(list);
    state->places.resize(state->servers.size());
    state->waiting = state->servers.size() + 1;  // one more, let go once the first servers have been asked
    // A few servers at a time, each next one when one is done: the list is the servers' to write.
    state->ask = [self, weak = std::weak_ptr<DirLoad>(state)](std::size_t i) {
      if (const std::shared_ptr<DirLoad> s = weak.lock()) self.list_(s, i, s->servers[i]);
    };
    const std::size_t first = std::min(state->servers.size(), kAskedAtOnce);
    state->next = first;
    for (std::size_t i = 0; i < first; ++i) state->ask(i);
    state->settle();
  });
  return out;
}

void RoundDirectory::list_(const std::shared_ptr<DirLoad>& state, std::size_t slot,
                           const ServerEntry& entry) const {
  std::optional<OnlineApi> api;
  try {
    api = OnlineApi::at(entry.address);
  } catch (const OnlineException&) {
    return state->serverDone();
  }
  const RoundDirectory self = *this;
  api->round().then([self, state, entry, api = *api, slot](QFuture<RoundInfo> asked) {
    RoundInfo round;
    if (!state->take(asked, round)) return;
    const std::optional<QString> token = self.prefs_->tokenFor(entry.address, round.id);
    if (!token) {
      state->places[slot] = RoundListing{entry, api, round, token, {}};
      return state->serverDone();
    }
    self.accountFor(api, entry.address, round.id, *token)
        .then([state, entry, api, round, token, slot](QFuture<json::object> view) {
          json::object me;
          if (!state->take(view, me)) return;
          state->places[slot] = RoundListing{entry, api, round, token, std::move(me)};
          state->serverDone();
        });
  });
}

QFuture<json::object> RoundDirectory::accountFor(const OnlineApi& api, const QString& address,
                                                 std::int64_t round, const QString& token) const {
  auto tries = std::make_shared<DirMe>(DirMe{prefs_, api, address, round, token});
  tries->promise.start();
  QFuture<json::object> out = tries->promise.future();
  _dirAskMe(tries);
  return out;
}

}  // namespace dravik
