// The menu's saved games: the list read from the saves folder, the sheet that opens or deletes one,
// and the opening of a save with the scenario set it was played with.
#include "features/menu/main_menu.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/menu/menu_views.h"
#include "features/menu/when_done.h"
#include "game/services/audio_service.h"
#include "game/services/background.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/map/map_camera.h"
#include "ui/map/map_geometry.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "model/game_state.h"

namespace dravik {
namespace {

// A row of the saves sheet: a tap anywhere but on its delete button opens the save.
class MainMenuTapRow : public QAbstractButton {
 public:
  // The callback is moved into the connection and lives as long as the row does. It is called
  // without a test, so it must not be empty.
  MainMenuTapRow(std::function<void()> onTap, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
      sfx(Sfx::tap);
      onTap();
    });
  }
  // The size comes from the layout that showSaves puts on the row after building it. Until then
  // there is none, and the hint is an invalid size.
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A pressed row is drawn a little brighter, 24 against 10 of 255, which is its only feedback
    // to the touch.
    painter.setBrush(QColor(255, 255, 255, isDown() ? 24 : 10));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
  }
};

template <class T, class Step>
void _savesWhenDone(QFuture<T> future, MainMenu* menu, Step step) {
  whenDone(std::move(future), menu, std::move(step));
}

}  // namespace

// Reads the list again and redraws the menu from it. In any other form the call does nothing, so a
// delete that finishes after the menu has moved on does not rebuild it.
void MainMenu::refreshSaves() {
  if (form() != Form::menu) return;
  saves_ = saveService_().list();
  rebuild_();
}

// Opens a save in two waits: first the scenario set it was played with, then the world file, which
// needs that set's atlas to be read. A failure in either is logged, shown as a toast and leaves
// the menu as it was.
void MainMenu::loadSave(const QString& slot) {
  if (form() != Form::menu) return;
  const auto summary =
      std::find_if(saves_.begin(), saves_.end(), [&](const SaveInfo& s) { return s.slot == slot; });
  // A slot that is not in the current list has no known scenario, so the menu's own set stands in
  // as an already finished future. The iterator is used only here; the later steps carry the slot
  // by value, as saves_ may be replaced meanwhile.
  QFuture<GameAssetsPtr> set = summary != saves_.end() ? services_.assetsFor(summary->scenario.toStdString())
                                                       : QtFuture::makeReadyFuture(assets_);
  auto failed = [this](const QString& cause) {
    qWarning().noquote() << "menu: the save could not be opened:" << cause;
    showToast(this, qtext(kSaveLoadFailedText), true);
  };
  _savesWhenDone(set, this, [this, slot, failed](QFuture<GameAssetsPtr> got) {
    GameAssetsPtr assets;
    try {
      // result() throws again whatever made the load fail, so it has to be read inside the try.
      assets = got.result();
    } catch (...) {
      failed(errorText(std::current_exception()));
      return;
    }
    // The set is captured by the next step as well, since the simulation needs its catalog and
    // openGame the set itself.
    _savesWhenDone(saveService_().load(slot, assets->atlas), this,
                   [this, assets, failed](QFuture<std::shared_ptr<GameState>> read) {
                     std::shared_ptr<GameState> state;
                     try {
                       state = read.result();
                     } catch (...) {
                       // A file that exists but cannot be read or decoded is refused like a missing one.
                       failed(errorText(std::current_exception()));
                       return;
                     }
                     // A null state is a failure without an exception: the read finished but found
                     // no world.
                     if (!state) {
                       failed(QStringLiteral("the slot has no world file"));
                       return;
                     }
                     // The state is moved out of the shared pointer rather than copied, so nothing
                     // may read it after this.
                     openGame(std::make_unique<Sim>(std::move(*state), assets->catalog), assets);
                   });
  });
}

void MainMenu::showSaves() {
  if (saves_.empty()) return;
  // The rows are worked out once and copied into the sheet's builder, so a refresh that replaces
  // saves_ cannot change them under an open sheet.
  const std::vector<SaveRow> rows = saveRows(saves_);
  // The sheet's callbacks run later, when the menu or the sheet may be gone. The QPointers turn
  // null then, and each is tested before use.
  QPointer<MainMenu> self(this);
  showGameSheet(
      this,
      [self, rows](SheetRoute& route) -> QWidget* {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("saves-list"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);
        QPointer<SheetRoute> sheet(&route);
        for (const SaveRow& row : rows) {
          auto* line = new MainMenuTapRow(
              [self, sheet, slot = row.slot] {
                // The sheet goes first, so a failure toast from loadSave appears over the menu and
                // not behind the list.
                if (sheet) sheet->close();
                if (self) self->loadSave(slot);
              },
              list);
          line->setObjectName(QStringLiteral("save-row-") + row.slot);
          auto* h = new QHBoxLayout(line);
          h->setContentsMargins(10, 8, 6, 8);
          h->setSpacing(12);
          h->addWidget(new IconView(iconNamed(row.icon), 24, argb(MenuColors::amber), line));
          auto* texts = new QVBoxLayout;
          texts->setSpacing(2);
          auto* title = plainLabel(row.title, 14, 700, Qt::white, line);
          title->setObjectName(QStringLiteral("save-title-") + row.slot);
          texts->addWidget(title);
          auto* subtitle = plainLabel(row.subtitle, 11, 500, argb(Kit::grey), line);
          subtitle->setObjectName(QStringLiteral("save-subtitle-") + row.slot);
          texts->addWidget(subtitle);
          h->addLayout(texts, 1);
          auto* remove = new GhostButton({.label = QString(),
                                          .action =
                                              [self, sheet, slot = row.slot] {
                                                if (!self) return;
                                                // At once, without asking; the sheet closes when it is done.
                                                _savesWhenDone(self->saveService_().remove(slot), self,
                                                               [self, sheet](QFuture<void>) {
                                                                 // The list is read again only after the removal has
                                                                 // finished; read earlier, it could still hold the
                                                                 // deleted save.
                                                                 if (sheet) sheet->close();
                                                                 self->refreshSaves();
                                                               });
                                              },
                                          .icon = iconNamed("delete_outline"),
                                          .compact = true},
                                         line);
          remove->setObjectName(QStringLiteral("save-delete-") + row.slot);
          h->addWidget(remove);
          // Lets a press on the texts reach the row beneath them. It must follow the creation of
          // the labels, because findChildren sees only those that exist by now.
          for (QLabel* label : line->findChildren<QLabel*>())
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
          column->addWidget(line);
        }
        // Takes up the spare height, so a short list keeps its rows at the top instead of
        // spreading them out.
        column->addStretch(1);
        return new GameSheet(
            {.title = qtext("الألعاب المحفوظة"), .icon = iconNamed("folder_open"), .child = list});
      },
      0.6);
}

}  // namespace dravik
