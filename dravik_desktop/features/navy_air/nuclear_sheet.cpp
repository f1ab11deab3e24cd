/*
 * Shows the player's nuclear programme and sends its three commands: asking for the permit,
 * starting the programme and striking. nuclearView turns the game state into texts and flags, and
 * NuclearSheet builds its page from that view alone, replacing the page whenever the controller
 * reports a change. Button presses go back to the live state through startProgram and
 * pickNuclearTarget, which may pass through dialogs before a command is run. Those answers arrive
 * later, so the callbacks hold guarded pointers and look the sheet and controller up again.
 */
#include "features/navy_air/nuclear_sheet.h"

#include <QBoxLayout>
#include <QCoreApplication>

#include <chrono>
#include <cmath>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/strikes_panel.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "game/services/audio_service.h"
#include "ui/answer_context.h"
#include "ui/dialog_route.h"
#include "ui/dialog_service.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/later.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/still_shown.h"
#include "ui/widgets.h"

#include "engine/commands/game_command.h"
#include "engine/core/sim.h"
#include "engine/navy_air/nuclear_system.h"
#include "model/council.h"
#include "model/game_state.h"
#include "rules/units.h"

namespace dravik {
namespace {

constexpr unsigned int kYellow = 0xFFFACC15;
// In this file the amount serves the texts only, both as the price of a warhead and as the
// treasury limit. Whether building has stalled is decided by NuclearSystem, so changing the number
// here changes the wording and not the rule.
constexpr double kStallTreasury = 50000;
constexpr double kProgrammeCost = 1000000;

QString _minutes(double minutes) {
  // Minutes are rounded to a whole number before conversion, at 60,000,000 microseconds each: 1.6
  // becomes 2 and then 120,000,000.
  return remainingText(
      std::chrono::microseconds(static_cast<std::int64_t>(std::llround(minutes)) * 60'000'000));
}

/// The fixed explanation of the rules, online or not, with the programme's length and the warhead interval.
QString _rules(const GameState& state) {
  const bool online = state.settings.online;
  const bool realTime = state.settings.minutesPerDay > 0;
  // A pace of zero or less is read as 1, because the durations below are divided by it.
  const double pace = state.settings.pace > 0 ? state.settings.pace : 1;
  QString t = QStringLiteral("1) حقق كل الشروط أولاً، ثم اطلب إذن مجلس الأمن");
  t += online ? QStringLiteral(
                    " الذكي، وهو يقرر فوراً: يمنحه للدولة التي يهاجمها عدة لاعبين، ويرفضه لمن علاقاته بالعالم "
                    "سيئة أو "
                    "يشن حروباً عدوانية")
              : QStringLiteral(" ويصوّت الأعضاء");
  // The level, the uranium and the later figures are written into the text, not read from the
  // rules. If the conditions behind programBlocker change, this wording has to be changed with
  // them.
  t += QStringLiteral(".\n2) يحتاج البرنامج بحث الطاقة مستوى ") + QStringLiteral("5") +
       QStringLiteral("، ومحطة طاقة نووية، ومركز أبحاث متقدم، و") + QStringLiteral("1000") +
       QStringLiteral(" طن يورانيوم في المخزون للتخصيب، و") + Fmt::money(kProgrammeCost) +
       QStringLiteral("، ويستغرق ");
  // With a real-time clock the length shrinks as pace grows: pace 2 gives 5760 / 2 = 2880 minutes,
  // and 1440 / 2 = 720 for each warhead. Without one, fixed game days are shown and pace plays no
  // part.
  t += realTime ? _minutes(std::round(5760 / pace)) : QStringLiteral("1095 يوماً");
  t += QStringLiteral(".\n3) بعدها يُصنع رأس نووي كل ");
  t += realTime ? _minutes(std::round(1440 / pace)) : QStringLiteral("120 يوماً");
  t += QStringLiteral(" بتكلفة ") + Fmt::money(kStallTreasury) +
       QStringLiteral(". وإن انهار اقتصادك ونزلت الخزينة تحت ") + Fmt::money(kStallTreasury);
  t += QStringLiteral(
      " يتوقف بناء البرنامج وصنع الرؤوس حتى تتعافى، كما تتوقف مصانع السلاح حين لا تكفي الخزينة لثمن "
      "الصاروخ.\n"
      "4) الصواريخ الإقليمية تحمل الرأس إلى مداها فقط، والصاروخ العابر للقارات يصل إلى أي مكان في العالم.\n"
      "إن بنيته رغم رفض المجلس: تنهار سمعتك، تسوء علاقتك بكل الدول، ");
  // The penalty differs by mode: online the sanctions are described as immediate, offline as a
  // draft put to the council.
  t += online
           ? QStringLiteral(
                 "ويفرض عليك المجلس فوراً عقوبات (تجارة، مال، سلاح) 15 يوماً حقيقياً، وكل عقوبة أخرى يفرضها "
                 "عليك بسبب "
                 "البرنامج تبقى مدتها كاملة أيضاً. لا يرفعها تصويت، بل أمر الإدارة فقط، وأمرها يلغي برنامجك")
           : QStringLiteral("ويُطرح فوراً مشروع عقوبات ضدك");
  t += QStringLiteral(
      ".\nالسلاح النووي يردع: الدول تتجنب مهاجمة من يملكه. أما استخدامه فكارثة: يقتل معظم السكان ويحوّل الأرض "
      "إلى "
      "منطقة رمادية لا يعيش فيها أحد إلى نهاية الجولة، ويجعل العالم كله عدوك. في الأونلاين يفرض مجلس الأمن "
      "فوراً "
      "كل العقوبات، ويخصم 5000 نقطة من ترتيب الموسم.");
  return t;
}

// Only the player's own request counts; a pending permit for another country must not lock the
// button.
bool _permitPending(const GameState& state) {
  for (const Resolution& r : state.council.resolutions)
    if (r.type == ResolutionType::nuclearPermit && r.target == state.player && r.state == "pending")
      return true;
  return false;
}

/// A one-action dialog over a dark red box: the strike refusal.
void _refusal(QWidget* context, const QString& text) {
  showStrikeNotice(context,
                   {.name = QStringLiteral("nuclear-refusal"),
                    .icon = "block",
                    .iconSize = 36,
                    .iconColor = Kit::amber,
                    .title = QStringLiteral("لا يمكن استهداف هذا الهدف بالنووي"),
                    .titleSize = 16,
                    .fill = NuclearSheet::kWarningFill},
                   text);
}

}  // namespace

NuclearView nuclearView(const GameController& controller) {
  const GameState& state = controller.state();
  // The index is used without a bounds check, so the view may be built only while state.player
  // names a real country.
  const CountryState& own = state.countries[static_cast<std::size_t>(state.player)];
  const NuclearSystem& nuclear = controller.sim().nuclear();
  const double np = own.nuclearProgress;
  const std::int64_t nw = own.warheads;
  NuclearView v;
  // Progress of exactly 0 means not begun and 1 means finished, so the meter is shown strictly
  // between the two.
  v.building = np > 0 && np < 1;
  v.progress = np;
  if (nw >= 1)
    v.status = QStringLiteral("قوة نووية: ") + Fmt::count(static_cast<double>(nw)) +
               QStringLiteral(" رأس نووي · ") +
               Fmt::count(static_cast<double>(own.depotCount(UnitType::icbm))) +
               QStringLiteral(" صاروخ عابر للقارات");
  else if (v.building)
    v.status = QStringLiteral("البرنامج قيد الإنشاء: ") + QString::number(std::lround(np * 100)) +
               QStringLiteral("%");
  else if (own.nuclearPermit)
    v.status = QStringLiteral("لديك إذن مجلس الأمن، ولم يبدأ البرنامج");
  else
    v.status = QStringLiteral("لا يوجد برنامج نووي");
  // A finished arsenal of 30 no longer costs anything, so it cannot stall.
  const bool asked = v.building || (np >= 1 && nw < 30);
  // Without a programme the stall is not even asked about, so a poor treasury alone brings no
  // message. An empty stall text tells build_ to leave the line out.
  if (asked && nuclear.stalled(state.player))
    v.stall = QStringLiteral("متوقف: الخزينة أقل من ") + Fmt::money(kStallTreasury) +
              QStringLiteral("، فلا يتقدم البرنامج ولا تُصنع رؤوس حتى تتعافى الخزينة.");
  v.illegal = own.nuclearIllegal;
  // The breach is tested before the permit, so a country with both flags set still reads as being
  // in breach.
  v.legality = v.illegal           ? QStringLiteral("برنامجك قائم دون إذن مجلس الأمن: العالم يعتبره خرقاً.")
               : own.nuclearPermit ? QStringLiteral("برنامجك شرعي بإذن مجلس الأمن.")
                                   : QStringLiteral("أي برنامج نووي يحتاج موافقة مجلس الأمن أولاً.");
  v.rules = _rules(state);

  v.permitShown = !own.nuclearPermit && np == 0;
  const bool pending = _permitPending(state);
  // A pending request keeps the button on the page but disables it, and the label then gives the
  // reason.
  v.permitEnabled = v.permitShown && !pending;
  v.permitLabel =
      pending ? QStringLiteral("طلبك قيد التصويت في المجلس")
              : QStringLiteral("اطلب إذن مجلس الأمن (") + QStringLiteral("40") + QStringLiteral(" نفوذ)");
  // Before the programme begins this button appears with or without a permit. Lacking one, the
  // permit button stands above it, and this one turns red and names the sanctions.
  v.startShown = np == 0;
  v.startGreen = own.nuclearPermit;
  if (v.startShown) {
    // A blocker disables the button and its reason becomes the label, so the player reads on the
    // button itself what is still needed.
    const std::optional<std::string> blocker = nuclear.programBlocker(state.player);
    v.startEnabled = !blocker;
    v.startLabel = blocker             ? qtext(*blocker)
                   : own.nuclearPermit ? QStringLiteral("ابدأ البرنامج النووي")
                                       : QStringLiteral("ابدأ البرنامج رغم المجلس (عقوبات!)");
  }
  v.strikeShown = nw > 0;
  return v;
}

// ---- The sheet ----------------------------------------------------------------------------------

NuclearSheet::NuclearSheet(GameController& controller, QWidget* context, QWidget* parent)
    : QWidget(parent), controller_(&controller), context_(context) {
  setObjectName(QStringLiteral("nuclear"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("nuclear-scroll"));
  frame->addWidget(scroll_);
  // Passing this as the receiver ends the connection with the sheet, so a later change cannot call
  // into a destroyed one.
  connect(&controller, &GameController::changed, this, &NuclearSheet::rebuild);
  // The signal comes only with the next change, so the first page has to be built by hand.
  rebuild();
}

void NuclearSheet::rebuild() {
  if (!controller_) return;
  // The view must be refreshed before build_ runs, since build_ reads view_ and not the game
  // state.
  view_ = nuclearView(*controller_);
  scroll_->setPage(build_());
}

QWidget* NuclearSheet::build_() {
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("nuclear-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 10, 14, 18);
  column->setSpacing(10);
  // Button actions capture this guarded pointer instead of this, and test it on each press,
  // because they can be called when the sheet is already gone.
  QPointer<NuclearSheet> self(this);

  auto* status = new QWidget;
  auto* lines = new QVBoxLayout(status);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(8);
  lines->addWidget(wrappedLabel(view_.status, 16, 900, kYellow, QStringLiteral("nuclear-status"), status));
  if (view_.building) {
    auto* meter = new MeterBar(view_.progress, QColor::fromRgba(kYellow), 8, status);
    meter->setObjectName(QStringLiteral("nuclear-progress"));
    lines->addWidget(meter);
  }
  if (!view_.stall.isEmpty())
    lines->addWidget(wrappedLabel(view_.stall, 12.5, 700, Kit::red, QStringLiteral("nuclear-stall"), status));
  lines->addWidget(wrappedLabel(view_.legality, 12.5, view_.illegal ? 700 : 500,
                                view_.illegal ? Kit::red : Kit::grey, QStringLiteral("nuclear-legality"),
                                status));
  column->addWidget(new GlassPanel(status, {.padding = 12, .border = QColor::fromRgba(kYellow)}, page));

  column->addWidget(new SectionTitle(QStringLiteral("كيف يعمل"), iconNamed("info"), nullptr, {}, page));
  column->addWidget(wrappedLabel(view_.rules, 12.5, 500, 0xFFCBD5E1, QStringLiteral("nuclear-rules"), page));

  if (view_.permitShown) {
    // The function stays empty while a request is pending, so the button is created with no action
    // to run.
    std::function<void()> ask;
    if (view_.permitEnabled)
      ask = [self] {
        if (self && self->controller_)
          runAct(answerContext(self), *self->controller_, GameCommand::nukeRequest);
      };
    auto* permit = new PrimaryButton({.label = view_.permitLabel,
                                      .action = ask,
                                      .icon = iconNamed("gavel"),
                                      .color = argb(Kit::violet),
                                      .expand = true},
                                     page);
    permit->setObjectName(QStringLiteral("nuclear-permit"));
    column->addWidget(permit);
  }
  if (view_.startShown) {
    std::function<void()> start;
    if (view_.startEnabled)
      start = [self] {
        if (self) self->startProgram();
      };
    auto* button = new GhostButton({.label = view_.startLabel,
                                    .action = start,
                                    .icon = iconNamed("science"),
                                    .color = argb(view_.startGreen ? Kit::green : Kit::red),
                                    .expand = true},
                                   page);
    button->setObjectName(QStringLiteral("nuclear-start"));
    column->addWidget(button);
  }
  if (view_.strikeShown) {
    auto* strike = new PrimaryButton({.label = QStringLiteral("ضربة نووية"),
                                      .action =
                                          [self] {
                                            if (self) self->pickNuclearTarget();
                                          },
                                      .icon = iconNamed("dangerous"),
                                      .color = argb(Kit::red),
                                      .expand = true},
                                     page);
    strike->setObjectName(QStringLiteral("nuclear-strike"));
    column->addWidget(strike);
  }
  column->addStretch(1);
  return page;
}

// With a permit the command goes out at once; without one the player must first accept the listed
// penalties. Both ways end in the same send.
void NuclearSheet::startProgram() {
  if (!controller_) return;
  GameController& controller = *controller_;
  QPointer<NuclearSheet> self(this);
  // send may run long after this method has returned, once the dialog is answered, so it captures
  // only self and fetches the controller again instead of using the local reference.
  auto send = [self] {
    if (self && self->controller_) runAct(answerContext(self), *self->controller_, GameCommand::nukeProgram);
  };
  // The permit is read from the live state, not from view_, so the choice between sending and
  // warning rests on the value at the moment of the press.
  if (controller.state().countries[static_cast<std::size_t>(controller.state().player)].nuclearPermit)
    return send();
  const bool online = controller.state().settings.online;
  DialogService::current().confirm(
      this,
      {.title = QStringLiteral("تحدي مجلس الأمن؟"),
       .text =
           online
               ? QStringLiteral(
                     "بدء البرنامج دون إذن: -25 سمعة، -20 علاقة مع كل دول العالم، وعقوبات من مجلس الأمن فوراً "
                     "(تجارة، مال، سلاح) لمدة 15 يوماً حقيقياً لا يرفعها إلا أمر الإدارة، وأمرها يلغي برنامجك. "
                     "هل أنت متأكد؟")
               : QStringLiteral(
                     "بدء البرنامج دون إذن: -25 سمعة، -20 علاقة مع كل دول العالم، ومشروع عقوبات ضدك فوراً. هل "
                     "أنت متأكد؟"),
       .accept = QStringLiteral("نعم، ابدأ"),
       .cancel = QStringLiteral("تراجع"),
       .acceptColor = argb(Kit::red),
       .icon = iconNamed("warning"),
       .iconColor = argb(Kit::red),
       .fill = argb(kWarningFill)},
      whenShown(this, [send](bool yes) {
        if (yes) send();
      }));
}

// The strike passes through four steps: pick a province, check that it may be struck, confirm,
// then run the command. Leaving at any step before the last sends nothing.
void NuclearSheet::pickNuclearTarget() {
  if (!controller_) return;
  QPointer<NuclearSheet> self(this);
  // The widget that opened the sheet may have been destroyed meanwhile; the sheet itself then
  // serves as the starting point.
  QWidget* from = context_ ? context_.data() : this;
  navigate(
      from, controller_.data(), PickStrikeTarget{.title = QStringLiteral("هدف الضربة النووية")},
      whenShown(this, [self](std::optional<StrikeAim> place) {
        if (!place || !self || !self->controller_) return;
        GameController& controller = *self->controller_;
        const int province = static_cast<int>(place->province);
        // The check comes before the warning, so the player is not asked to confirm a strike that
        // would be refused. The reason is shown in a notice and the flow ends there.
        if (const auto refusal = controller.sim().nuclear().canStrike(controller.state().player, province))
          return _refusal(self, qtext(*refusal));
        DialogService::current().confirm(
            self,
            {.title = QStringLiteral("ضربة نووية على ") + place->name + QStringLiteral("؟"),
             .text = QStringLiteral(
                 "سيموت معظم سكانها وتُمحى منشآتها وجيوشها، وتبقى أرضاً رمادية لا يعيش فيها أحد. كل دول "
                 "العالم ستعاديك وتملك مبرراً لحربك، وتُفرض عليك العقوبات، وإن كان العدو نووياً قد يرد "
                 "بالمثل. في الأونلاين: كل عقوبات مجلس الأمن فوراً و-5000 نقطة من ترتيب الموسم."),
             .accept = QStringLiteral("أطلق"),
             .cancel = QStringLiteral("تراجع"),
             .acceptColor = argb(Kit::red),
             .icon = iconNamed("dangerous"),
             .iconColor = argb(Kit::red),
             .fill = argb(kWarningFill)},
            whenShown(self, [self, province](bool yes) {
              // The sheet or the controller can disappear while the question is open, so both are
              // tested again after the answer.
              if (!yes || !self || !self->controller_) return;
              // The launch sound plays before the result is known, while the explosion waits for a
              // successful one. A failed command is therefore heard as a launch without an
              // explosion.
              sfx(Sfx::launch);
              // The application object as context makes the continuation run on the main thread,
              // where widgets have to be used. The delayed sound captures nothing, so it does not
              // touch the sheet when its time comes.
              runAct(answerContext(self), *self->controller_, GameCommand::nuclearStrike(province))
                  .then(QCoreApplication::instance(), whenShown(self, [self](bool ok) {
                          if (ok && self) runLater(self->window(), kExplosionMs, [] { sfx(Sfx::explosion); });
                        }));
            }));
      }));
}

void showNuclearSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // The builder below keeps a guarded pointer to the opener, not the raw one. If the opener is
  // gone by the time the panel is built, the sheet receives null and pickNuclearTarget falls back
  // on the sheet.
  const QPointer<QWidget> from(context);
  showPanelSheet(
      context, controller, 0.9,
      [from](GameController& controller) -> QWidget* {
        return namedGameSheet(QStringLiteral("nuclear-sheet"), {.title = QStringLiteral("البرنامج النووي"),
                                                                .icon = iconNamed("warning"),
                                                                .iconColor = QColor::fromRgba(kYellow),
                                                                .child = new NuclearSheet(controller, from)});
      },
      std::move(done));
}

// Ties the ShowNuclearSheet request to the function above, so this has to run before anything
// navigates to the sheet by that type.
void registerNuclearSheet(Navigator& navigator) {
  addGameEntry<ShowNuclearSheet>(navigator, showNuclearSheet);
}

}  // namespace dravik
