#pragma once
// The 1200 campaign's first page: the parchment, the campaign's features, the
// difficulty, and the way on to the kingdoms' map once the 1200 set is loaded.
// The era and the 1200 look hold while the page exists.

#include <QAbstractButton>
#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "game/services/game_assets.h"
#include "model/enums.h"

class QVBoxLayout;

namespace dravik {

class ProfileService;

struct MedievalChip {
  Difficulty difficulty;
  QString label;
  bool chosen = false;
};

struct MedievalFeature {
  const char* icon;
  QString title;
  QString text;
};

struct MedievalStartModel {
  std::vector<MedievalChip> chips;  // easy, normal, hard, nightmare
  QString pickLabel;
  bool pickEnabled = false;
};

inline constexpr const char* kMedievalLoadingText = "تُرسم خريطة 1200…";
inline constexpr const char* kMedievalPickText = "اختر مملكتك على الخريطة";
/// The feature rows' text: 12.5 pixels, lines 1.5 of that apart.
inline constexpr double kMedievalFeatureTextSize = 12.5;
inline constexpr double kMedievalFeatureLineHeight = 1.5;

MedievalStartModel medievalStartModel(Difficulty difficulty, bool ready);
/// The six rows about the campaign, in order.
const std::vector<MedievalFeature>& medievalFeatures();

class MedievalStartScreen : public QWidget {
  Q_OBJECT

 public:
  using Loader = std::function<QFuture<GameAssetsPtr>()>;

  /// `load` gives the 1200 set; by default the run's own.
  explicit MedievalStartScreen(ProfileService& profile, Loader load = {}, QWidget* parent = nullptr);
  ~MedievalStartScreen() override;

  Difficulty difficulty() const { return difficulty_; }
  GameAssetsPtr assets() const { return assets_; }
  void setDifficulty(Difficulty difficulty);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void rebuild_();
  /// Marks the chosen chip in place: a rebuild emptied the page for a turn and threw a reader scrolled
  /// down to the chips back up.
  void markChips_();
  void pick_();

  ProfileService& profile_;
  Difficulty difficulty_ = Difficulty::normal;
  GameAssetsPtr assets_;
  QWidget* list_;
  std::vector<std::pair<Difficulty, QPointer<QAbstractButton>>> chips_;
};

}  // namespace dravik
