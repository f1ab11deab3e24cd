#pragma once
// The talents sheet: the free points, and one row per talent with its stars
// and its raise button. It follows the profile: every change rebuilds it.

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "ui/icons.h"

namespace dravik {

class ProfileService;
class SheetRoute;

struct TalentRowModel {
  QString id;
  QString title;
  QString text;  // "كل مستوى: " and one level's effect
  Icon icon;
  unsigned int colour = 0;
  int level = 0;
  bool canRaise = false;
};

struct TalentsModel {
  int freePoints = 0;
  QString pointsText;
  std::vector<TalentRowModel> rows;  // in the talents' order
};

TalentsModel talentsModel(const ProfileService& profile);

/// The sheet, at most 88 % of the window's height; `closed` runs when it closes. nullptr
/// (and nothing runs) when `context` has no overlay.
SheetRoute* showTalents(QWidget* context, ProfileService& profile, std::function<void()> closed = {});

/// The sheet's body; rebuilt on each change of the profile.
class Talents : public QWidget {
  Q_OBJECT

 public:
  explicit Talents(ProfileService& profile, QWidget* parent = nullptr);

 private:
  void rebuild_();

  ProfileService& profile_;
  QWidget* list_;
};

}  // namespace dravik
