#include "features/panels/bases_sheet.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

#include "core/qt_text.h"
#include "features/game/act.h"
#include "features/game/game_controller.h"
#include "ui/dialog_service.h"

#undef slots
#include "data/world_atlas.h"
#include "engine/deploy_system.h"
#include "engine/game_command.h"
#include "engine/sim.h"
#include "engine/treaty_draft.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "model/wars.h"

namespace dravik {
namespace {

constexpr int kBaseTreatyYears = 5;
constexpr TreatyType kBaseTreaties[] = {TreatyType::baseRights, TreatyType::navalPort};

void _pickBase(QWidget* context, GameController& controller, int country, std::function<void()> done) {
  const GameState& s = controller.state();
  std::vector<int> provinces;
  QStringList names;
  for (const ProvinceState& p : s.provinces) {
    if (p.controller() != country) continue;
    provinces.push_back(p.index);
    names << qtext(s.atlasRef().provinces.at(static_cast<std::size_t>(p.index)).nameAr);
  }
  if (provinces.empty()) return done();
  const QPointer<QWidget> place(context);
  const QPointer<GameController> target(&controller);
  DialogService::current().choose(
      context, QStringLiteral("أين تُبنى القاعدة؟"), names,
      [place, target, provinces, done](std::optional<int> picked) {
        if (!picked || !place || !target) return done();
        const int province = provinces.at(static_cast<std::size_t>(*picked));
        std::vector<BaseKind> kinds;
        QStringList labels;
        for (BaseKind kind : allValues<BaseKind>()) {
          kinds.push_back(kind);
          labels << qtext(DeploySystem::baseLabel(kind));
        }
        DialogService::current().choose(
            place, QStringLiteral("نوع القاعدة"), labels, [place, target, province, kinds, done](std::optional<int> kind) {
              if (kind && place && target)
                runAct(place, *target, GameCommand::buildBase(province, kinds.at(static_cast<std::size_t>(*kind))));
              done();
            });
      });
}

}  // namespace

void startBaseAbroad(QWidget* context, GameController& controller, int country, std::function<void()> done) {
  if (!done) done = [] {};
  if (controller.sim().deploy().baseTreaty(controller.state().player, country))
    return _pickBase(context, controller, country, std::move(done));
  const OrderedMap<TreatyType, std::string> names = treatyNames();
  QStringList labels;
  for (TreatyType t : kBaseTreaties) labels << qtext(names.at(t));
  const QPointer<QWidget> place(context);
  const QPointer<GameController> target(&controller);
  DialogService::current().choose(context, QStringLiteral("أي معاهدة نطلب؟"), labels,
                                  [place, target, country, done](std::optional<int> picked) {
                                    if (picked && place && target) {
                                      const TreatyDraft draft{.type = kBaseTreaties[*picked],
                                                              .years = kBaseTreatyYears,
                                                              .terms = {}};
                                      runAct(place, *target, GameCommand::treaty(country, draft));
                                    }
                                    done();
                                  });
}

}  // namespace dravik
