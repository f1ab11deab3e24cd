#pragma once
// Military bases: ours abroad with their reinforcement and strikes, foreign
// ones on our soil with the ban on attacks and the closing, and the base
// buildings at home. Founding a base abroad asks the host for the treaty
// first, then for the kind and the place. Every change is a command.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "features/navy_air/bases_sheet_found_view.h"
#include "features/navy_air/bases_sheet_view.h"
#include "ui/navigator.h"

#include "model/battles.h"
#include "model/enums.h"

namespace dravik {

class GameController;
class LivePage;

// ---- The widgets -----------------------------------------------------------------------------------

class BasesSheet : public QWidget {
  Q_OBJECT

 public:
  explicit BasesSheet(GameController& controller, QWidget* parent = nullptr);

  const BasesView& view() const { return view_; }
  void rebuild();
  /// Chooses one of our armies and plans its move to the province.
  void sendArmyTo(QWidget* context, int province);
  void newBase();

 private:
  QWidget* build_();
  QWidget* homeRow_(const BaseRowView& r, const QString& key, QWidget* page);

  QPointer<GameController> controller_;
  BasesView view_;
  LivePage* scroll_ = nullptr;
};

/// The card of one of our bases abroad.
class AbroadBase : public QWidget {
  Q_OBJECT

 public:
  /// `opener`: the sheet that outlives its rebuilt cards; every flow runs and waits from it.
  AbroadBase(GameController& controller, QWidget* opener, const AbroadBaseView& view,
             std::function<void()> sendArmy, QWidget* parent = nullptr);

  void offerReinforcement(QWidget* context);
  void missileStrike(QWidget* context);
  void airStrike(QWidget* context, std::int64_t wing);

 private:
  void pick_(double zoom, MapPick pick, std::function<void(std::int64_t)> done);

  QPointer<GameController> controller_;
  QPointer<QWidget> opener_;
  AbroadBaseView view_;
};

/// The card of a foreign base on our soil.
class HostedBase : public QWidget {
  Q_OBJECT

 public:
  HostedBase(GameController& controller, QWidget* opener, const HostedBaseView& view,
             QWidget* parent = nullptr);

 private:
  void close_();

  QPointer<GameController> controller_;
  QPointer<QWidget> opener_;
  HostedBaseView view_;
};

/// The new-base sheet's body: the kind, the naval-port request and the place.
class NewBase : public QWidget {
  Q_OBJECT

 public:
  NewBase(GameController& controller, int host, std::vector<StrikeAim> places, QWidget* parent = nullptr);

  const NewBaseState& state() const { return state_; }
  const NewBaseView& view() const { return view_; }
  void choose(BaseKind kind);

 private:
  void rebuild_();

  QPointer<GameController> controller_;
  int host_;
  std::vector<StrikeAim> places_;
  NewBaseState state_;
  NewBaseView view_;
  LivePage* scroll_ = nullptr;
};

/// Opens the sheet at 0.92 of the window; `done` runs when it closes.
void showBasesSheet(QWidget* context, GameController& controller, std::function<void()> done = {});

/// The treaty question for the host; none when cancelled. A host without coast needs no question.
void pickBaseTreaty(QWidget* context, GameController& controller, int host,
                    std::function<void(std::optional<TreatyType>)> done);
/// The fee dialog and the treaty request; once the treaty stands it goes on with startBaseAbroad.
void askBaseRights(QWidget* context, GameController& controller, int host, TreatyType type,
                   std::function<void()> done = {});

/// Without a base treaty with the country, asks for one for a daily fee; with one, opens the
/// new-base sheet and sends the building command. `done` runs once when the flow is over.
void startBaseAbroad(QWidget* context, GameController& controller, int country,
                     std::function<void()> done = {});

void registerBasesSheet(Navigator& navigator);

}  // namespace dravik
