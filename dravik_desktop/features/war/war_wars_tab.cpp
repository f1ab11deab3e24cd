/*
 * Shows the player's wars as cards, wars elsewhere with a mediation button and the ended wars as
 * plain lines, together with the peace and joint operation sheets that open from a card. The tab
 * reads the state once, in its constructor, and has no refresh of its own: the war room replaces
 * it with a new one. Each card keeps its own copy of its war, and its buttons either send a
 * command through runAct or open another screen. The peace sheet gathers the player's choices in a
 * draft, from which both the forecast on screen and the offer that is sent are derived.
 */
#include "features/war/war_wars_tab.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/war/war_wars_tab_parts.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/answer_context.h"
#include "ui/chip_wrap.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/navigator.h"
#include "ui/sheet_body.h"
#include "ui/toast.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "model/country_state.h"
#include "model/game_state.h"
#include "model/province_state.h"
#include "rules/era.h"

namespace dravik {
namespace {

/// The scrolling body of the peace sheet: rebuilt after a tick or a switch, while the
/// reparations slider only refreshes the lines that follow it, so a drag is never cut.
class PeaceBody : public QWidget {
 public:
  // The war and the setup are copies taken when the sheet opens, so the annexable provinces and
  // the reparations limit stay fixed while it is open; only the forecast is asked of the
  // controller again. The answer widget is the place for the command's result, because this body
  // goes away with the sheet.
  PeaceBody(GameController& controller, War war, PeaceSetup setup, QPointer<QWidget> answer,
            SheetRoute& route)
      : controller_(&controller),
        war_(std::move(war)),
        setup_(std::move(setup)),
        answer_(std::move(answer)),
        route_(&route) {
    setObjectName(QStringLiteral("peace-body"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    // Needs the frame layout above, to which rebuild adds the new scroll area.
    rebuild();
  }

  // Throws the whole content away and builds it again from draft_, which is a member and so
  // carries the player's choices across.
  void rebuild() {
    if (!controller_) return;
    if (content_) {
      // The caller is often a switch or check row inside this very content, still in the middle of
      // its callback, so it must not be deleted on the spot. Hiding and unparenting take it off
      // the screen and out of the layout now; deleteLater frees it once control is back in the
      // event loop.
      content_->hide();
      content_->setParent(nullptr);
      content_->deleteLater();
    }
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = scrollingColumn(column, 14, this);
    content_ = scroll;
    column->setSpacing(10);
    QWidget* body = column->parentWidget();

    // The callbacks below hold a guarded pointer and do nothing once the body is gone.
    QPointer<PeaceBody> self(this);
    auto* white = new SwitchRow({.title = QStringLiteral("سلام أبيض (العودة لحدود ما قبل الحرب)"),
                                 .on = draft_.white,
                                 .onChanged =
                                     [self](bool on) {
                                       if (!self) return;
                                       self->draft_.white = on;
                                       self->rebuild();
                                     }},
                                body);
    white->setObjectName(QStringLiteral("peace-white"));
    column->addWidget(white);

    // The old label went with the old content. A white peace makes no new one, and refresh_ takes
    // null to mean that there is no title to write.
    reparationsTitle_ = nullptr;
    // A white peace only leaves the term widgets out. The provinces, reparations and vassal choice
    // already made stay in draft_ and show again when the switch is turned off.
    if (!draft_.white) addTerms_(column, body);

    // This line and the chance with its meter exclude each other; both are created empty, and
    // refresh_ decides which one is seen.
    human_ = wrappedLabel(QString(), 14, 800, 0xFFFFFFFF, QStringLiteral("peace-human"), body);
    column->addWidget(human_);
    chance_ = plainLabel(QString(), 22, 900, Qt::white, body);
    chance_->setObjectName(QStringLiteral("peace-chance"));
    column->addWidget(chance_);
    // A fixed place for the meter: refresh_ makes a new bar each time, and the slot keeps it
    // between the chance and the send button.
    meterSlot_ = new QWidget(body);
    auto* meterLine = new QVBoxLayout(meterSlot_);
    meterLine->setContentsMargins(0, 0, 0, 0);
    column->addWidget(meterSlot_);
    // The former meter was a child of the discarded content; left set, this pointer would make
    // refresh_ remove a widget that is already on its way out.
    meter_ = nullptr;

    auto* send = new PrimaryButton({.label = QStringLiteral("إرسال العرض"),
                                    .action =
                                        [self] {
                                          if (self) self->send_();
                                        },
                                    .icon = iconNamed("send"),
                                    .color = argb(Kit::green),
                                    .expand = true},
                                   body);
    send->setObjectName(QStringLiteral("peace-send"));
    column->addWidget(send);
    column->addStretch(1);
    layout()->addWidget(scroll);
    // Runs last because it writes into the labels and the meter slot made above.
    refresh_();
  }

  const PeaceDraft& draft() const { return draft_; }

 private:
  /// The terms beyond a white peace: the provinces to annex, the reparations and the vassal switch.
  void addTerms_(QVBoxLayout* column, QWidget* body) {
    // The references into the state are used only while the rows are built; the callbacks keep the
    // province number instead.
    const GameState& state = controller_->state();
    QPointer<PeaceBody> self(this);
    auto* annexTitle = new SectionTitle(QStringLiteral("ضم أقاليم نحتلها"), iconNamed("flag"), nullptr,
                                        argb(Kit::green), body);
    annexTitle->setObjectName(QStringLiteral("peace-annex-title"));
    column->addWidget(annexTitle);
    if (setup_.annexable.empty()) {
      column->addWidget(wrappedLabel(QStringLiteral("لا نحتل أي إقليم حالياً."), 13, 500, Kit::grey,
                                     QStringLiteral("peace-no-land"), body));
    }
    for (int p : setup_.annexable) {
      // The tick comes from the draft, since these rows are new after every rebuild and remember
      // nothing themselves.
      const bool ticked = std::find(draft_.annex.begin(), draft_.annex.end(), p) != draft_.annex.end();
      auto* row =
          new CheckRow({.title = warProvinceName(state, p),
                        .subtitle = Fmt::people(state.provinces[static_cast<std::size_t>(p)].population),
                        .checked = ticked,
                        .onChanged =
                            [self, p](bool on) {
                              if (!self) return;
                              // The draft is updated before the rebuild, which reads it to draw
                              // the ticks and the forecast.
                              self->draft_.toggle(p, on);
                              self->rebuild();
                            }},
                       body);
      row->setObjectName(QStringLiteral("peace-annex-") + QString::number(p));
      column->addWidget(row);
    }
    auto* titleRow = new QWidget(body);
    auto* titleLine = new QHBoxLayout(titleRow);
    titleLine->setContentsMargins(0, 4, 0, 0);
    titleLine->setSpacing(8);
    titleLine->addWidget(new IconView(iconNamed("payments"), 18, argb(Kit::green), titleRow));
    // Created empty; refresh_ writes the text, so it follows the slider without this row being
    // built again.
    reparationsTitle_ = plainLabel(QString(), 14, 800, argb(Kit::green), titleRow);
    reparationsTitle_->setObjectName(QStringLiteral("peace-reparations-title"));
    titleLine->addWidget(reparationsTitle_, 1);
    column->addWidget(titleRow);
    auto* slider = new QSlider(Qt::Horizontal, body);
    slider->setObjectName(QStringLiteral("peace-reparations"));
    // The range must be set before the value, because a slider clamps its value to the present
    // range, 0 … 99 by default: a draft of 150 under a limit of 200 would otherwise come back as
    // 99. Both numbers are rounded to whole steps.
    slider->setRange(0, static_cast<int>(std::lround(setup_.maxReparations)));
    slider->setValue(static_cast<int>(std::lround(draft_.reparations)));
    // Connected only after the value is set, so restoring the draft neither writes a rounded value
    // back into it nor triggers a refresh before the widgets below exist.
    QObject::connect(slider, &QSlider::valueChanged, this, [self](int value) {
      if (!self) return;
      self->draft_.reparations = value;
      self->refresh_();
    });
    column->addWidget(slider);
    auto* vassal = new SwitchRow({.title = QStringLiteral("دولة تابعة"),
                                  .on = draft_.vassal,
                                  .onChanged =
                                      [self](bool on) {
                                        if (!self) return;
                                        self->draft_.vassal = on;
                                        self->rebuild();
                                      }},
                                 body);
    vassal->setObjectName(QStringLiteral("peace-vassal"));
    column->addWidget(vassal);
  }

  // Recomputes the forecast from the current draft and writes it into the existing widgets. It
  // runs at the end of every rebuild and on each slider step, so it must not replace anything the
  // slider depends on.
  void refresh_() {
    if (!controller_) return;
    const PeaceView view = peaceView(*controller_, war_, setup_, draft_);
    // Null during a white peace, when the terms are not shown.
    if (reparationsTitle_) reparationsTitle_->setText(view.reparationsTitle);
    // When the view has a human line, it stands alone and the chance and its meter are hidden;
    // otherwise it is the other way round. All three are set each time, because a changed draft
    // may switch from one to the other.
    human_->setVisible(view.humanLine.has_value());
    chance_->setVisible(!view.humanLine);
    meterSlot_->setVisible(!view.humanLine);
    if (view.humanLine) {
      human_->setText(*view.humanLine);
      // Leaves before the chance is read; a meter from an earlier refresh stays in its hidden
      // slot.
      return;
    }
    chance_->setText(view.chanceText);
    // The label's palette is copied, changed in one role and set again, so its other colours stay
    // as they were.
    QPalette palette = chance_->palette();
    palette.setColor(QPalette::WindowText, argb(view.chanceColor));
    chance_->setPalette(palette);
    // The meter takes its value and colour when it is constructed, so a new chance means a new
    // bar. The old one is hidden and unparented first, which keeps two bars from standing in the
    // slot until the deletion happens.
    if (meter_) {
      meter_->hide();
      meter_->setParent(nullptr);
      meter_->deleteLater();
    }
    meter_ = new MeterBar(view.chance, argb(view.meterColor), 8, meterSlot_);
    meter_->setObjectName(QStringLiteral("peace-chance-meter"));
    meterSlot_->layout()->addWidget(meter_);
  }

  void send_() {
    if (!controller_) return;
    // The command, the controller and the answer widget are put in locals before the sheet closes,
    // because closing may destroy this body. Nothing after the close may touch a member.
    const GameCommand command = GameCommand::offerPeace(war_.id, peaceTerms(draft_));
    QPointer<GameController> target = controller_;
    QPointer<QWidget> answer = answer_;
    if (route_) route_->close();
    // The answer widget may have gone while the sheet was open; runAct is then given null instead.
    if (target) runAct(answer ? answer.data() : nullptr, *target, command);
  }

  QPointer<GameController> controller_;
  // The war as it was when the sheet opened; send_ takes only its id for the command.
  War war_;
  PeaceSetup setup_;
  // The player's choices, the one thing here that outlives a rebuild.
  PeaceDraft draft_;
  QPointer<QWidget> answer_;
  QPointer<SheetRoute> route_;
  // The scroll area now on screen, null until the first rebuild. The label, slot and meter
  // pointers below refer to widgets inside it and are set anew with it.
  QWidget* content_ = nullptr;
  QLabel* reparationsTitle_ = nullptr;
  QLabel* human_ = nullptr;
  QLabel* chance_ = nullptr;
  QWidget* meterSlot_ = nullptr;
  MeterBar* meter_ = nullptr;
};

}  // namespace

// ---- The tab ------------------------------------------------------------------------------------

WarWarsTabWars::WarWarsTabWars(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller), view_(warsTabView(controller.state())) {
  // view_ is already filled from the state by the initializer list; everything below lays it out
  // once.
  setObjectName(QStringLiteral("war-wars"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  QVBoxLayout* column = nullptr;
  QScrollArea* scroll = scrollingColumn(column, 14, this);
  scroll->setObjectName(QStringLiteral("war-wars-scroll"));
  column->setSpacing(12);
  QWidget* body = column->parentWidget();
  const GameState& state = controller.state();

  if (view_.ours.empty()) {
    auto* hint = new EmptyHint(QStringLiteral("لسنا في حالة حرب. السلام أيضاً قوة."), iconNamed("flag"), body);
    hint->setObjectName(QStringLiteral("wars-empty"));
    column->addWidget(hint);
  }
  // The view holds only ids, so each war is looked up in the state it was made from. The result is
  // dereferenced directly, which requires every id in view_.ours to be present in state.wars.
  for (std::int64_t id : view_.ours) {
    const auto war =
        std::find_if(state.wars.begin(), state.wars.end(), [id](const War& w) { return w.id == id; });
    // The card takes its war by value, so it does not depend on the state's list staying in place.
    column->addWidget(new WarCard(controller, *war, body));
  }

  // The heading appears only when there are rows to go under it; the ended wars further down
  // follow the same rule.
  if (!view_.world.empty()) {
    auto* title = new SectionTitle(QStringLiteral("حروب في العالم"), iconNamed("public"), nullptr,
                                   argb(Kit::red), body);
    title->setObjectName(QStringLiteral("wars-world-title"));
    column->addWidget(title);
  }
  QPointer<QWidget> self(this);
  QPointer<GameController> target(&controller);
  for (const WorldWarRow& row : view_.world) {
    auto* box = new QWidget(body);
    const QString name = QStringLiteral("world-war-") + QString::number(row.war);
    box->setObjectName(name);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(new IconView(iconNamed("local_fire_department"), 22, argb(Kit::red), box));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(wrappedLabel(row.name, 14, 800, 0xFFFFFFFF, name + QStringLiteral("-name"), box));
    texts->addWidget(wrappedLabel(row.line, 12, 500, Kit::grey, name + QStringLiteral("-line"), box));
    line->addLayout(texts, 1);
    // The click comes after the loop has ended, so it captures the id by value and not the row.
    const std::int64_t id = row.war;
    // The 30 is fixed text in the label; the command itself carries nothing but the war's id.
    auto* mediate = new TextButton({.label = QStringLiteral("وساطة (30 نفوذ)"),
                                    .action =
                                        [self, target, id] {
                                          if (self && target)
                                            runAct(answerContext(self), *target, GameCommand::mediate(id));
                                        },
                                    .color = argb(Kit::sky),
                                    .compact = true},
                                   box);
    mediate->setObjectName(QStringLiteral("mediate-") + QString::number(id));
    line->addWidget(mediate);
    column->addWidget(new GlassPanel(box, {.padding = 12}, body));
  }

  if (!view_.ended.empty()) {
    auto* title =
        new SectionTitle(QStringLiteral("حروب منتهية"), iconNamed("history"), nullptr, argb(Kit::grey), body);
    title->setObjectName(QStringLiteral("wars-ended-title"));
    column->addWidget(title);
  }
  // The entries are bare texts without an id, so their object names use the position in the list:
  // the first is "ended-war-0".
  for (std::size_t i = 0; i < view_.ended.size(); ++i)
    column->addWidget(wrappedLabel(view_.ended[i], 12, 500, Kit::grey,
                                   QStringLiteral("ended-war-") + QString::number(i), body));
  column->addStretch(1);
  frame->addWidget(scroll);
}

// ---- A war card ---------------------------------------------------------------------------------

WarCard::WarCard(GameController& controller, War war, QWidget* parent)
    : QWidget(parent), controller_(&controller), war_(std::move(war)), view_(warCardView(controller, war_)) {
  // The initializer list builds view_ from the member war_, as the parameter has been moved from
  // by then; war_ must therefore stay declared ahead of view_ in the class.
  const QString name = QStringLiteral("war-card-") + QString::number(war_.id);
  setObjectName(name);
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  // Filled without a parent and handed to the GlassPanel at the end, which forms the visible
  // frame.
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(wrappedLabel(view_.title, 16, 900, 0xFFFFFFFF, name + QStringLiteral("-title"), box));
  column->addWidget(wrappedLabel(view_.goalLine, 12, 500, Kit::grey, name + QStringLiteral("-goal"), box));
  column->addWidget(wrappedLabel(view_.ourSide, 12.5, 700, Kit::amber, name + QStringLiteral("-ours"), box));
  column->addWidget(
      wrappedLabel(view_.enemySide, 12.5, 700, Kit::red, name + QStringLiteral("-enemies"), box));

  // One tone for both the score and its meter, so the number and the bar cannot disagree about
  // which way the war is going.
  const QColor tone = argb(view_.scoreGood ? Kit::green : Kit::red);
  auto* scoreRow = new QHBoxLayout;
  scoreRow->addWidget(plainLabel(QStringLiteral("مؤشر الحرب"), 13, 700, Qt::white, box), 1);
  QLabel* score = plainLabel(view_.scoreText, 15, 900, tone, box);
  score->setObjectName(name + QStringLiteral("-score"));
  scoreRow->addWidget(score);
  column->addLayout(scoreRow);
  auto* meter = new MeterBar(view_.meter, tone, 8, box);
  meter->setObjectName(name + QStringLiteral("-meter"));
  column->addWidget(meter);

  column->addWidget(statGrid_(name, box));

  QPointer<WarCard> self(this);
  QPointer<GameController> target(&controller);
  const std::int64_t id = war_.id;
  column->addWidget(orders_(box));
  // 1200 plans with its fleets and armies alone.
  auto* plan =
      new PrimaryButton({.label = isMedieval() ? QStringLiteral("خطة هجوم: الأسطول ثم الجيوش")
                                               : QStringLiteral("خطة هجوم: طيران ثم صواريخ ثم بحر ثم مشاة"),
                         .action =
                             [self, target] {
                               // The planner is opened without naming this war, just as from the
                               // ready operations tab.
                               if (self && target) navigate(self, target.data(), ShowOperationPlanner{});
                             },
                         .icon = iconNamed("military_tech"),
                         .color = argb(Kit::red),
                         .expand = true},
                        box);
  plan->setObjectName(QStringLiteral("war-plan-") + QString::number(id));
  column->addWidget(plan);
  frame->addWidget(new GlassPanel(box, {.padding = 14}, this));
}

/// The war's figures, a tile each.
QWidget* WarCard::statGrid_(const QString& name, QWidget* box) {
  // Icons belong to the figures by position, so the order must follow view_.stats.
  static constexpr const char* kStatIcons[] = {"personal_injury", "skull",         "flag",
                                               "warning",         "battery_alert", "military_tech"};
  std::vector<QWidget*> tiles;
  // The icon index wraps round, so a seventh figure (i = 6) would take the first icon again
  // instead of reading past the array. Colours alternate: amber for 0, 2 and 4, red for 1, 3 and
  // 5.
  for (std::size_t i = 0; i < view_.stats.size(); ++i) {
    auto* tile = new StatTile({.label = view_.stats[i].label,
                               .value = view_.stats[i].value,
                               .icon = iconNamed(kStatIcons[i % std::size(kStatIcons)]),
                               .color = argb(i % 2 == 0 ? Kit::amber : Kit::red)},
                              box);
    tile->setObjectName(name + QStringLiteral("-stat-") + QString::number(i));
    tiles.push_back(tile);
  }
  return new StatGrid(tiles, 130, box);
}

/// Peace, or a separate peace when another leads our side; the call to the allies and the joint operation.
QWidget* WarCard::orders_(QWidget* box) {
  QPointer<WarCard> self(this);
  QPointer<GameController> target(controller_);
  const std::int64_t id = war_.id;
  auto* buttons = new ChipWrap(8, box);
  // Only the leader of our side gets the peace sheet with its terms. Anyone else gets the separate
  // peace, which sends its command at once, with no sheet in between.
  if (view_.leads) {
    auto* peace = new PrimaryButton({.label = QStringLiteral("عرض سلام"),
                                     .action =
                                         [self] {
                                           if (self) self->_peace();
                                         },
                                     .icon = iconNamed("handshake"),
                                     .color = argb(Kit::green),
                                     .compact = true},
                                    buttons);
    peace->setObjectName(QStringLiteral("war-peace-") + QString::number(id));
  } else {
    auto* leave = new GhostButton({.label = QStringLiteral("سلام منفرد"),
                                   .action =
                                       [self, target, id] {
                                         if (self && target)
                                           runAct(answerContext(self), *target, GameCommand::leaveWar(id));
                                       },
                                   .icon = iconNamed("logout"),
                                   .color = argb(Kit::grey),
                                   .compact = true},
                                  buttons);
    leave->setObjectName(QStringLiteral("war-leave-") + QString::number(id));
  }
  // Offered to leader and follower alike, and sent straight away; the joint operation beside it
  // first asks for a target.
  auto* call = new GhostButton({.label = QStringLiteral("استدعاء الحلفاء"),
                                .action =
                                    [self, target, id] {
                                      if (self && target)
                                        runAct(answerContext(self), *target, GameCommand::callAllies(id));
                                    },
                                .icon = iconNamed("campaign"),
                                .color = argb(Kit::amber),
                                .compact = true},
                               buttons);
  call->setObjectName(QStringLiteral("war-call-") + QString::number(id));
  auto* joint = new GhostButton({.label = QStringLiteral("عملية مشتركة"),
                                 .action =
                                     [self] {
                                       if (self) self->_operation();
                                     },
                                 .icon = iconNamed("groups"),
                                 .color = argb(Kit::sky),
                                 .compact = true},
                                buttons);
  joint->setObjectName(QStringLiteral("war-joint-") + QString::number(id));
  return buttons;
}

void WarCard::_operation() {
  if (!controller_) return;
  // The targets are worked out at the moment of the tap, so they match the front as it stands then
  // and not as it was when the card was built.
  const std::vector<JointTargetRow> rows =
      jointTargetRows(controller_->state(), jointTargets(*controller_, war_));
  // Without a target there is nothing to choose, so a toast explains this and no sheet opens.
  if (rows.empty()) {
    showToast(this, QStringLiteral("لا توجد أقاليم معادية على خط الجبهة"), true);
    return;
  }
  QPointer<QWidget> self(this);
  QPointer<GameController> target = controller_;
  const std::int64_t war = war_.id;
  // The builder below is a copyable function object; the shared pointer lets all its copies use
  // one read-only list.
  auto shared = std::make_shared<const std::vector<JointTargetRow>>(rows);
  showGameSheet(
      this,
      [shared, self, target, war](SheetRoute& sheet) -> QWidget* {
        QVBoxLayout* column = nullptr;
        QScrollArea* scroll = scrollingColumn(column, 14);
        scroll->setObjectName(QStringLiteral("joint-targets"));
        column->setSpacing(8);
        QWidget* body = column->parentWidget();
        column->addWidget(wrappedLabel(
            QStringLiteral(
                "اختر الهدف، ثم جيوشك ويوم الهجوم. يُدعى حلفاؤك ليختاروا جيوشهم، وتصل كل الجيوش معاً."),
            12.5, 500, Kit::grey, QStringLiteral("joint-targets-help"), body));
        // The buttons outlive this builder call, so they keep a guarded pointer to the sheet
        // rather than the reference.
        QPointer<SheetRoute> route(&sheet);
        for (const JointTargetRow& row : *shared) {
          // Copied out of the row so that the tap handler holds the number itself.
          const int province = row.province;
          auto* button = new EraCardButton(
              [route, self, target, war, province] {
                // The sheet closes before the planner opens, and the navigation starts from the
                // card, since the tapped button belongs to the closing sheet. If the card has been
                // replaced in the meantime, the tap just closes the sheet.
                if (route) route->close();
                if (self && target)
                  navigate(self, target.data(), ShowCoalitionPlanner{.war = war, .province = province});
              },
              body);
          button->setObjectName(QStringLiteral("joint-target-") + QString::number(province));
          button->setText(row.title);
          button->setCursor(Qt::PointingHandCursor);
          auto* line = new QHBoxLayout(button);
          line->setContentsMargins(12, 10, 12, 10);
          line->setSpacing(10);
          line->addWidget(new IconView(iconNamed("my_location"), 22, argb(Kit::red), button));
          auto* texts = new QVBoxLayout;
          texts->setSpacing(2);
          texts->addWidget(new LineText(row.title, kitFont(14, 800), Qt::white, button));
          auto* sub = new LineText(row.subtitle, kitFont(12, 500), argb(Kit::grey), button);
          sub->setObjectName(button->objectName() + QStringLiteral("-sub"));
          texts->addWidget(sub);
          line->addLayout(texts, 1);
          column->addWidget(button);
        }
        column->addStretch(1);
        return namedGameSheet(QStringLiteral("joint-target-sheet"),
                              {.title = QStringLiteral("عملية مشتركة: اختر الهدف"),
                               .icon = iconNamed("groups"),
                               .iconColor = argb(Kit::red),
                               .child = scroll});
      },
      0.7);
}

void WarCard::_peace() {
  if (!controller_) return;
  const PeaceSetup setup = peaceSetup(*controller_, war_);
  // Looked up now, while the card surely exists: the wars tab is made anew when the game changes,
  // so the card may be gone by the time the offer is sent.
  QPointer<QWidget> answer(answerContext(this));
  // A local copy for the builder to capture; naming the member in the lambda would tie it to this
  // card instead.
  const War war = war_;
  const QString title =
      QStringLiteral("شروط السلام مع ") + qtext(controller_->state().nameOf(setup.enemyLeader));
  showPanelSheet(
      this, *controller_, 0.88, [answer, war, setup, title](GameController& game, SheetRoute& sheet) {
        // The body receives the sheet so that it can close it itself when the offer is sent.
        auto* body = new PeaceBody(game, war, setup, answer, sheet);
        return namedGameSheet(
            QStringLiteral("peace-sheet"),
            {.title = title, .icon = iconNamed("flag"), .iconColor = argb(Kit::green), .child = body});
      });
}

}  // namespace dravik
