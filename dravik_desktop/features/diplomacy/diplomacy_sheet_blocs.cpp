// The diplomacy sheet's blocs tab: the blocs we belong to and the others, each a card in its
// colour, and the founding dialog.
#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/diplomacy/diplomacy_sheet.h"
#include "features/diplomacy/proposal_card.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/services/audio_service.h"
#include "ui/dialog_actions.h"
#include "ui/dialog_route.h"
#include "ui/flags.h"
#include "ui/game_sheet.h"
#include "ui/live_page.h"
#include "ui/sheet_body.h"
#include "ui/still_shown.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

#include "model/game_state.h"

namespace dravik {

namespace {

/// A bloc's card: the era's card with a stripe of the bloc's colour on its start side.
class BlocCard : public QWidget {
 public:
  // The bloc's colour is converted once here and used for the stripe alone; the card's own fill is
  // asked for at each paint.
  BlocCard(unsigned int color, QWidget* parent) : QWidget(parent), color_(argb(color)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(eraCardColor());
    // The half-pixel inset keeps the smoothed edge of the rounded card inside the widget, where it
    // would otherwise be cut off.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setBrush(color_);
    // The stripe is described for a left-to-right layout and mirrored when the layout runs right
    // to left. On a card 200 wide it then covers x from 196 to 200 instead of 0 to 4. Starting at
    // 6 with 12 taken off the height leaves 6 pixels free at the top and bottom, clear of the
    // rounded corners.
    const QRect stripe = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 6, 4, height() - 12));
    p.drawRoundedRect(QRectF(stripe), 2, 2);
  }

 private:
  QColor color_;
};
}  // namespace

// ---- Blocs ---------------------------------------------------------------------------------------

QWidget* DiplomacySheet::blocs_(QWidget* place) {
  // Needs a live controller, as it is dereferenced without a test. The view is local to this call,
  // so whatever a button needs later must be copied out of it.
  const BlocsTabView view = blocsTabView(*controller_);
  QVBoxLayout* column = nullptr;
  QWidget* body = livePageColumn(QStringLiteral("dip-blocs"), column, place);
  auto* found = new PrimaryButton({.label = QStringLiteral("تأسيس تكتل جديد (50 نفوذ)"),
                                   .action = [this] { create(); },
                                   .icon = iconNamed("add_circle"),
                                   .color = argb(Kit::violet),
                                   .expand = true},
                                  body);
  found->setObjectName(QStringLiteral("dip-found"));
  column->addWidget(found);
  if (view.season) {
    auto* season = new GhostButton({.label = QStringLiteral("ترتيب التكتلات"),
                                    .action =
                                        [this] {
                                          // Checked at the moment of the tap, because the button
                                          // may outlive the controller and the QPointer turns null
                                          // when that is destroyed.
                                          if (controller_) navigate(this, controller_.data(), ShowSeason{});
                                        },
                                    .icon = iconNamed("leaderboard"),
                                    .expand = true},
                                   body);
    season->setObjectName(QStringLiteral("dip-season"));
    column->addWidget(season);
  }

  for (const BlocCardView& b : view.cards) column->addWidget(blocCard_(b, body));
  // Takes up the spare height, so a short list of cards stays at the top instead of spreading over
  // the page.
  column->addStretch(1);
  return body;
}

// Builds the card's common head, leader line and member list, then adds the one part that depends
// on standing. The standing and its labels were settled by blocsTabView, so no membership is
// worked out again here.
QWidget* DiplomacySheet::blocCard_(const BlocCardView& b, QWidget* body) {
  // The bloc's id ends every object name on the card, which keeps the names of different cards
  // apart so that a single button can be found.
  const QString key = qtext(b.id);
  auto* card = new BlocCard(b.color, body);
  card->setObjectName(QStringLiteral("dip-bloc-card-") + key);
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(18, 12, 18, 12);
  inner->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(diplomacyLabel(b.name, 15, 900, 0xFFFFFFFF, QStringLiteral("dip-bloc-name-") + key, card),
                  1);
  head->addWidget(new EffectChip(b.kind, false, true, card));
  inner->addLayout(head);
  inner->addWidget(
      diplomacyLabel(b.leaderLine, 12.5, 600, Kit::grey, QStringLiteral("dip-bloc-leader-") + key, card));
  inner->addWidget(
      diplomacyLabel(b.members, 12.5, 500, 0xFFCBD5E1, QStringLiteral("dip-bloc-members-") + key, card));
  // The button actions capture this copy by value. The view behind b is gone once blocs_ returns,
  // long before anyone taps, so capturing b by reference would leave them dangling.
  const std::string id = b.id;
  switch (b.standing) {
    case DipStanding::member: {
      auto* actions = new QHBoxLayout;
      actions->setSpacing(8);
      auto* manage =
          new PrimaryButton({.label = b.manageLabel,
                             .action =
                                 [this, id] {
                                   if (controller_)
                                     navigate(this, controller_.data(), ShowBlocManager{.bloc = id});
                                 },
                             .icon = iconNamed("settings"),
                             .color = argb(b.color),
                             .expand = true,
                             .compact = true},
                            card);
      manage->setObjectName(QStringLiteral("dip-manage-") + key);
      // The stretch of 1 gives the manage button the width left over by the leave button beside
      // it.
      actions->addWidget(manage, 1);
      auto* leave = new GhostButton({.label = QStringLiteral("الانسحاب"),
                                     .action = [this, id] { send_(GameCommand::leaveBloc(id)); },
                                     .icon = iconNamed("logout"),
                                     .color = argb(Kit::red),
                                     .compact = true},
                                    card);
      leave->setObjectName(QStringLiteral("dip-leave-") + key);
      actions->addWidget(leave);
      inner->addLayout(actions);
      break;
    }
    // A waiting applicant gets a line of text and no button, so a second request cannot be sent
    // from this card.
    case DipStanding::applicant:
      inner->addWidget(diplomacyLabel(QStringLiteral("طلبنا قيد الانتظار عند قيادة التكتل"), 12.5, 700,
                                      Kit::amber, QStringLiteral("dip-waiting-") + key, card));
      break;
    case DipStanding::outsider: {
      auto* join = new GhostButton({.label = b.joinLabel,
                                    .action = [this, id] { send_(GameCommand::requestJoin(id)); },
                                    .icon = iconNamed("group_add"),
                                    .expand = true,
                                    .compact = true},
                                   card);
      join->setObjectName(QStringLiteral("dip-join-") + key);
      inner->addWidget(join);
      break;
    }
  }
  return card;
}

void DiplomacySheet::create() {
  if (!controller_) return;
  // Shared because the radio rows write the choice and the closing callback reads it, both after
  // create has returned. It starts as the first kind offered, so confirming without touching the
  // rows founds a military bloc.
  auto kind = std::make_shared<std::string>(blocKindChoices().front().kind);
  auto* route = new DialogRoute(true, whenShown(this, [this, kind](const QVariant& value) {
                                  // Validity tells a confirmed close from one without a result. An
                                  // emptied name field still passes a valid string, so founding
                                  // goes ahead and blocFoundingCommand supplies the fallback name.
                                  if (value.isValid()) foundBloc(value.toString(), *kind);
                                }));
  route->setObjectName(QStringLiteral("dip-found-dialog"));
  QWidget* box = route->box();
  box->setFixedWidth(420);
  QBoxLayout* content = route->content();
  content->addWidget(plainLabel(QStringLiteral("تكتل جديد"), 17, 900, Qt::white, box));
  content->addSpacing(10);
  content->addWidget(plainLabel(QStringLiteral("الاسم"), 12.5, 600, argb(Kit::grey), box));
  auto* field = new QLineEdit(blocFoundingName(controller_->state()), box);
  field->setObjectName(QStringLiteral("dip-found-name"));
  field->setFont(kitFont(15, 700));
  content->addWidget(field);
  content->addSpacing(8);
  // Every row needs the icons of all rows, including those made after it. Sharing the list lets a
  // row's action see the complete set by the time it is tapped. The pointers do not own the icons;
  // each icon belongs to its row.
  auto radios = std::make_shared<std::vector<std::pair<std::string, IconView*>>>();
  for (const BlocKindChoice& choice : blocKindChoices()) {
    const std::string k = choice.kind;
    auto* row = new EraCardButton(
        [kind, radios, k] {
          *kind = k;
          // All icons are set on each tap, which keeps exactly one marked: picking "energy" checks
          // its icon and clears the previous one without having to remember which that was.
          for (const auto& [key, icon] : *radios)
            icon->setIcon(iconNamed(key == k ? "radio_button_checked" : "radio_button_unchecked"));
        },
        box);
    row->setObjectName(QStringLiteral("dip-found-kind-") + qtext(k));
    row->setText(choice.label);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 12, 8);
    line->setSpacing(10);
    auto* icon = new IconView(iconNamed(k == *kind ? "radio_button_checked" : "radio_button_unchecked"), 20,
                              argb(Kit::violet), row);
    radios->push_back({k, icon});
    line->addWidget(icon);
    line->addWidget(plainLabel(choice.label, 14, 700, Qt::white, row), 1);
    content->addWidget(row);
  }
  content->addSpacing(12);
  // The field is read when the confirm button is tapped, so the route closes with the name as last
  // edited. That value then reaches the callback given to the route above.
  addDialogActions(route, {.cancelName = QStringLiteral("dip-found-cancel"),
                           .confirm = {.label = QStringLiteral("تأسيس"),
                                       .action = [route, field] { route->close(field->text()); },
                                       .color = argb(Kit::violet)},
                           .confirmName = QStringLiteral("dip-found-ok")});
  // The name field is touched only if the dialog was really shown; the focus lets the player type
  // over the suggested name at once.
  if (showDialogRoute(this, route)) field->setFocus();
}

void DiplomacySheet::foundBloc(const QString& name, const std::string& kind) {
  // Tested again although create did so, since the controller can go away while the dialog is
  // open, and this method can also be called directly.
  if (!controller_) return;
  // The command is built from the state at confirmation, so the bloc's colour follows the day on
  // which the dialog is confirmed, not the day it was opened. The text is handed to send_ as its
  // success message.
  send_(blocFoundingCommand(controller_->state(), name, kind),
        QStringLiteral("تأسس التكتل! ادعُ الدول من ملفاتها."));
}

}  // namespace dravik
