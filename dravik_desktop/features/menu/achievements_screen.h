#pragma once
// The commander's record: the rank and its progress, experience and
// campaigns, every achievement with its state and points, and the flags of
// the countries won with. Read from the profile when built.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

#include "game/services/game_assets.h"
#include "ui/icons.h"

namespace dravik {

class ProfileService;
struct WorldAtlas;

struct AchievementRow {
  QString id;
  QString name;
  QString description;
  Icon icon;
  QString points;  // "+" and the points
  bool unlocked = false;
};

struct AchievementsModel {
  QString rank;      // "الرتبة: " and the rank
  double meter = 0;  // 0 … 1 through the rank
  QString line;      // experience · campaigns
  QString title;     // unlocked / catalogue
  std::vector<AchievementRow> rows;
  QString flagsTitle;
  QStringList flags;  // the countries' names, in the order won
};

inline constexpr double kLockedOpacity = 0.45;

/// `atlas` names the flags; none (or an id it lacks) shows the bare id.
AchievementsModel achievementsModel(std::int64_t xp, std::int64_t campaigns, const QStringList& unlocked,
                                    const QStringList& flags, const WorldAtlas* atlas);
/// The same, from a profile; none reads as a new one.
AchievementsModel achievementsModel(const ProfileService* profile, const WorldAtlas* atlas);

class AchievementsScreen : public QWidget {
  Q_OBJECT

 public:
  AchievementsScreen(const ProfileService* profile, GameAssetsPtr assets, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace dravik
