// menushots <folder> [assets]: shows the menu screens offscreen on the real
// atlas, as a player would see them, and saves each as a PNG to look at by
// eye: the main menu with the gift card, the country selection with a
// country's dossier and its search sheet, the commander's record, the talents
// sheet, the 1200 start with a question in its look and its kingdoms' map, and the share card.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_setup.h"
#include "app/kelvora_app.h"
#include "features/menu/achievements_screen.h"
#include "features/menu/country_select_screen.h"
#include "features/menu/main_menu.h"
#include "features/menu/medieval_start_screen.h"
#include "features/menu/talents_screen.h"
#include "game/services/profile_service.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/game_sheet.h"
#include "ui/page_stack.h"
#include "ui/share_card.h"

#include "shots/real_assets.h"

#include "data/world_atlas.h"
#include "data/world_geometry.h"
#include "rules/events.h"

namespace {

void settle() {
  for (int i = 0; i < 6; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool shoot(QWidget& window, const QString& file) {
  settle();
  return dravik::shots::saveImage(window.grab().toImage(), file, "menushots");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: menushots <folder> [assets]\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString assetsDir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(DRAVIK_ASSETS_DIR);
  QDir().mkpath(out);
  dravik::setupApplication();

  const std::shared_ptr<dravik::GameAssets> modern = dravik::shots::loadModernAssets(assetsDir, "menushots");
  if (!modern) return 1;
  dravik::GameAssetsPtr assets = modern;
  dravik::AssetLoader loader(dravik::AssetLoader::folderReader(assetsDir));

  QTemporaryDir dir;
  dravik::ProfileService profile(
      std::make_unique<QSettings>(dir.path() + QStringLiteral("/p.ini"), QSettings::IniFormat));
  profile.addXp(1200);

  dravik::MenuServices services{.modernAssets = [assets] { return QtFuture::makeReadyFuture(assets); },
                                .assetsFor = [&loader](std::string_view) { return loader.medieval(); },
                                .profile = [&profile]() -> dravik::ProfileService& { return profile; },
                                .savesFolder = dir.path() + QStringLiteral("/saves"),
                                .today = [] { return QDate(2026, 3, 7); },
                                .startAudio = {}};
  dravik::KelvoraApp window([services] { return new dravik::MainMenu(services); });
  window.resize(900, 860);
  window.show();
  settle();
  dravik::PageStack& pages = window.pages();
  if (auto* menu = qobject_cast<dravik::MainMenu*>(pages.root())) menu->setOffline(true);
  if (!shoot(window, out + QStringLiteral("/main-menu.png"))) return 1;
  auto closeSheets = [&window] {
    for (dravik::SheetRoute* sheet : window.findChildren<dravik::SheetRoute*>()) sheet->close();
    settle();
  };

  auto* select = new dravik::CountrySelectScreen(assets, profile, "world2026", dravik::Difficulty::normal);
  pages.push(select);
  if (!shoot(window, out + QStringLiteral("/country-select-hint.png"))) return 1;
  const int egypt = assets->atlas->indexById.at("EGY");
  select->tapProvince(assets->atlas->countries[static_cast<std::size_t>(egypt)].capitalProvince);
  if (!shoot(window, out + QStringLiteral("/country-select-dossier.png"))) return 1;
  window.resize(420, 860);
  if (!shoot(window, out + QStringLiteral("/country-select-dossier-narrow.png"))) return 1;
  window.resize(900, 860);
  select->openSearch();
  settle();
  if (auto* field = window.findChild<QLineEdit*>(QStringLiteral("search-field")))
    field->setText(QStringLiteral("ال"));
  if (!shoot(window, out + QStringLiteral("/country-select-search.png"))) return 1;
  closeSheets();
  pages.pushAndRemoveUntilRoot(new dravik::AchievementsScreen(&profile, assets));
  if (!shoot(window, out + QStringLiteral("/achievements.png"))) return 1;
  pages.pop();
  settle();
  dravik::showTalents(pages.top(), profile);
  if (!shoot(window, out + QStringLiteral("/talents.png"))) return 1;
  closeSheets();
  pages.push(new dravik::MedievalStartScreen(profile, [&loader] { return loader.medieval(); }));
  for (int i = 0; i < 200 && !loader.medieval().isFinished(); ++i) {
    QThreadPool::globalInstance()->waitForDone(50);
    settle();
  }
  if (!shoot(window, out + QStringLiteral("/medieval-start.png"))) return 1;
  if (auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("medieval-scroll")))
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
  if (!shoot(window, out + QStringLiteral("/medieval-start-bottom.png"))) return 1;
  // A question in the 1200 look: the gold-framed box over the start page.
  dravik::DialogService::current().confirm(pages.top(),
                                           {.title = QStringLiteral("اعتلِ عرش فرنسا؟"),
                                            .text = QStringLiteral("تبدأ الحملة في الأول من يناير سنة 1200."),
                                            .accept = QStringLiteral("اعتلِ العرش")},
                                           [](bool) {});
  if (!shoot(window, out + QStringLiteral("/dialog-1200.png"))) return 1;
  for (dravik::DialogRoute* d : window.findChildren<dravik::DialogRoute*>()) d->close();
  settle();
  const dravik::GameAssetsPtr kingdoms = loader.medieval().result();
  auto* throne =
      new dravik::CountrySelectScreen(kingdoms, profile, "medieval1200", dravik::Difficulty::normal);
  pages.push(throne);
  settle();
  const int cairo = assets->atlas->countries[static_cast<std::size_t>(egypt)].capitalProvince;
  throne->tapProvince(cairo);
  if (!shoot(window, out + QStringLiteral("/country-select-1200.png"))) return 1;
  pages.pop();
  pages.pop();
  // Twice: the closed 1200 page gives the era back one frame after it goes.
  settle();
  settle();
  dravik::shareAchievement(pages.top(),
                           {.country = QStringLiteral("EGY"),
                            .title = QStringLiteral("مصر"),
                            .subtitle = QStringLiteral("المركز 2 من 40 لاعب"),
                            .figures = {{QStringLiteral("النقاط"), QStringLiteral("1200")},
                                        {QStringLiteral("الأقاليم"), QStringLiteral("31")},
                                        {QStringLiteral("معارك رابحة"), QStringLiteral("7")}},
                            .address = QStringLiteral("https://zentar.example")},
                           {}, {});
  if (!shoot(window, out + QStringLiteral("/share-dialog.png"))) return 1;
  if (auto* card = window.findChild<dravik::ShareCard*>())
    card->render(3).save(out + QStringLiteral("/share-card-3x.png"));
  return 0;
}
