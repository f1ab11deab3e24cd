#pragma once
// The dossier of one country: leader and government, online titles, the
// leader's own words, the relation with us, eight key figures, strengths and
// weaknesses, traits, riches, blocs and our treaties with it. Another
// country's dossier ends with what we can do toward it (diplomacy,
// intelligence, war); our own ends with our identity line. What another
// country's dossier shows is filtered by what we may know of it: our
// intelligence in a single-player game, the secrecy of online rounds.
// The sheet follows the game live and acts only through commands.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "features/country/country_sheet_model.h"
#include "ui/dialog_service.h"
#include "ui/navigator.h"

class QVBoxLayout;

#include "engine/commands/game_command.h"
#include "model/enums.h"

namespace dravik {

class GameController;
class LivePage;

/// The dossier's body, rebuilt on every change of the controller.
class CountrySheet : public QWidget {
  Q_OBJECT

 public:
  CountrySheet(GameController& controller, int country, QWidget* parent = nullptr);

  int country() const { return country_; }
  void rebuild();

  /// The editor of our own description; a text saved goes out as "bio".
  void editBio();
  /// Asks to confirm one operation, then sends "intel".
  void confirmOp(const DossierIntelView& op);
  /// The war declaration: asks canDeclare again, then the dialog, then "declare".
  void declareWar();

 private:
  void _bio(QWidget* page, QVBoxLayout* column, const DossierBioView& bio);
  void _treaties(QWidget* page, QVBoxLayout* column, const std::vector<DossierTreatyView>& treaties);
  void _actions(QWidget* page, QVBoxLayout* column, const DossierActionsView& actions);
  void _press(const DossierButtonView& button);
  void _send(const GameCommand& command, std::optional<QString> success);

  QPointer<GameController> controller_;
  int country_;
  LivePage* scroll_ = nullptr;
};

/// Opens the dossier of a country at 0.92 of the window; `done` when it closes.
void showCountrySheet(QWidget* context, GameController& controller, int country,
                      std::function<void()> done = {});

void registerCountrySheet(Navigator& navigator);

}  // namespace dravik
