#pragma once
// The first screen and the one every game returns to. It loads the world data,
// the profile and the save list behind a splash, then shows over a drifting
// world map the emblem, the rank card and the entries in two levels: the mode
// choice, then the offline entries. It opens saved games, the daily challenge
// and every new game, and refreshes its save list whenever it is on top again.

#include <QDate>
#include <QFuture>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "features/menu/main_menu_model.h"
#include "game/services/game_assets.h"
#include "game/services/save_service.h"

class QScrollArea;
class QStackedLayout;

namespace dravik {

class MapCamera;
class MapGeometry;
class PageStack;
class ProfileService;
class Sim;

/// What the menu loads from and starts; the program's own unless a test gives others.
struct MenuServices {
  std::function<QFuture<GameAssetsPtr>()> modernAssets;
  std::function<QFuture<GameAssetsPtr>(std::string_view scenario)> assetsFor;
  std::function<ProfileService&()> profile;
  QString savesFolder;
  std::function<QDate()> today;
  std::function<void()> startAudio;

  static MenuServices standard();
};

inline constexpr const char* kLoadFailedText = "تعذر تحميل بيانات العالم: ";
inline constexpr const char* kSaveLoadFailedText = "تعذر تحميل الحفظ";

class MainMenu : public QWidget {
  Q_OBJECT

 public:
  enum class Form { splash, failed, menu };

  explicit MainMenu(MenuServices services = MenuServices::standard(), QWidget* parent = nullptr);
  ~MainMenu() override;

  Form form() const;
  bool offline() const { return offline_; }
  const std::vector<SaveInfo>& saves() const { return saves_; }
  GameAssetsPtr assets() const { return assets_; }
  ProfileService* profile() const { return profile_; }
  MapCamera* camera() const { return camera_.get(); }
  const QString& loadError() const { return loadError_; }

  /// Shows the offline entries (true) or the mode choice.
  void setOffline(bool offline);

  void loadAssets();
  void refreshSaves();
  void loadSave(const QString& slot);
  /// Shows the game and, once it is left, lists the saves afresh; `assets` none: the modern set.
  void openGame(std::unique_ptr<Sim> sim, GameAssetsPtr assets = {});
  void daily();
  void showSaves();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ready_();
  void rebuild_();
  void run_(MenuCommand command);
  QWidget* buildColumn_();
  QWidget* entryControl_(const MenuEntry& entry, QWidget* columnHolder);
  void watchStack_();
  SaveService saveService_() const;

  MenuServices services_;
  GameAssetsPtr assets_;
  ProfileService* profile_ = nullptr;
  std::vector<SaveInfo> saves_;
  QString loadError_;
  std::unique_ptr<MapCamera> camera_;
  std::shared_ptr<const MapGeometry> geometry_;
  bool offline_ = false;
  bool shortPage_ = false;  // the column was built without the emblem, for a window too short to show it
  MainMenuModel model_;

  QStackedLayout* forms_;
  QWidget* splash_;
  QWidget* failed_ = nullptr;
  QWidget* page_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QPointer<PageStack> stack_;
};

}  // namespace dravik
