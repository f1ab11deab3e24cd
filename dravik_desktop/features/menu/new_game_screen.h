#pragma once
// The first step of a new modern campaign: one of the six scenarios and a
// difficulty, then the country selection on the map.

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/services/game_assets.h"
#include "model/enums.h"
#include "ui/icons.h"

class QButtonGroup;

namespace dravik {

class ProfileService;

struct DifficultyText {
  Difficulty difficulty;
  const char* label;
  const char* explanation;
};

/// The four difficulties in order, with their labels and explanations; the 1200 start uses them too.
const std::array<DifficultyText, 4>& difficultyTexts();
const DifficultyText& difficultyText(Difficulty difficulty);

struct ScenarioCard {
  std::string id;
  QString title;
  QString description;
  Icon icon;
  bool chosen = false;
};

struct NewGameModel {
  std::vector<ScenarioCard> cards;  // in the scenario table's order
  Difficulty difficulty = Difficulty::normal;
  QString explanation;
};

NewGameModel newGameModel(std::string_view scenario, Difficulty difficulty);

class NewGameScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kButtonLabel = "اختيار الدولة على الخريطة";

  /// The assets and the profile are only passed on to the country selection.
  NewGameScreen(GameAssetsPtr assets, ProfileService& profile, QWidget* parent = nullptr);

  const std::string& scenario() const { return scenario_; }
  Difficulty difficulty() const { return difficulty_; }

  void choose(std::string scenario);
  void setDifficulty(Difficulty difficulty);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild_();
  /// The chosen difficulty's segment and explanation, in place: a rebuild emptied the page for a turn
  /// and threw a reader scrolled down to the chips back up.
  void showDifficulty_();
  void chooseCountry_();

  GameAssetsPtr assets_;
  ProfileService& profile_;
  std::string scenario_ = "world2026";
  Difficulty difficulty_ = Difficulty::normal;
  QWidget* list_;
  std::vector<std::pair<Difficulty, QPointer<QAbstractButton>>> segments_;
  QPointer<QLabel> explanation_;
};

}  // namespace dravik
