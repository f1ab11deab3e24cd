/*
 * Shows the state of the player's own politics and sends its law and reform commands. politicsView
 * and its helpers turn the game state into texts, fills and ready-made commands, and the widgets
 * draw from those. PoliticsSheet::u runs at construction and on each GameController::changed: it
 * builds a fresh page with the meters and notices, then gives LivePage a function that adds the
 * laws and reforms through fillBelow_. Taps end in _polSend, which checks that sheet and
 * controller still exist before it runs the command.
 */
#include "features/country/politics_sheet.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/act.h"
#include "game/game_controller.h"
#include "game/game_sheet_panel.h"
#include "ui/chip_wrap.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/help_button.h"
#include "ui/live_page.h"
#include "ui/navigator_game_entry.h"
#include "ui/toggle_rows.h"
#include "ui/widgets.h"

#include "engine/core/sim.h"
#include "engine/politics/names.h"
#include "engine/politics/politics_system.h"
#include "model/country_state.h"
#include "model/enum_table.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "rules/laws.h"
#include "rules/traits.h"

namespace dravik {
namespace {

// The junta takes power by a coup, never by a reform.
constexpr std::string_view kJunta = "military";

// The player index must be valid: at() throws for one past the end, and a negative index becomes a
// huge one and throws too. The reference points into the live state, so use it within the call and
// do not store it.
const CountryState& _polOwn(const GameController& controller) {
  const GameState& state = controller.state();
  return state.countries.at(static_cast<std::size_t>(state.player));
}

// Rounds halves away from zero: 62.4 gives 62 and 62.5 gives 63.
QString _polWhole(double x) {
  return QString::number(std::lround(x));
}

QString _polFactionLabel(Faction faction) {
  switch (faction) {
    case Faction::military:
      return QStringLiteral("المؤسسة العسكرية");
    case Faction::business:
      return QStringLiteral("رجال الأعمال");
    case Faction::workers:
      return QStringLiteral("العمال والنقابات");
    case Faction::farmers:
      return QStringLiteral("المزارعون");
    case Faction::youth:
      return QStringLiteral("الشباب");
    case Faction::technocrats:
      return QStringLiteral("التكنوقراط");
    case Faction::traditional:
      return QStringLiteral("الوجهاء التقليديون");
  }
  return {};
}

// Each limit belongs to the better colour: 50 is green, 30 is amber. The raw number is compared,
// not the rounded text, so 49.6 is amber.
unsigned int _polMood(double support) {
  if (support >= 50) return Kit::green;
  if (support >= 30) return Kit::amber;
  return Kit::red;
}

// For ids only: each byte becomes one character, which would garble Arabic text in UTF-8. The
// length is passed because a string_view need not end in a null.
QString _polName(std::string_view id) {
  return QString::fromLatin1(id.data(), static_cast<qsizetype>(id.size()));
}

}  // namespace

// ---- The view model ------------------------------------------------------------------------------

std::vector<ApprovalDriverView> approvalDrivers(const OrderedMap<std::string, double>& breakdown) {
  // The rows keep the order of the breakdown.
  std::vector<ApprovalDriverView> rows;
  for (const auto& [label, value] : breakdown) {
    // Small influences are left out: 0.4 is dropped, while 0.5 and -0.5 stay. Written as a
    // negation so that NaN, which fails every comparison, is dropped as well.
    if (!(std::abs(value) >= 0.5)) continue;
    // Only the plus has to be added, since QString::number writes the minus itself: 2.34 becomes
    // "+2.3" and -3 becomes "-3.0".
    rows.push_back({.label = qtext(label),
                    .value = (value >= 0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', 1),
                    .good = value >= 0});
  }
  return rows;
}

std::optional<QString> coupWarning(double risk) {
  // No warning for zero, a negative value or NaN. The risk is a share per month, so 0.034 reads as
  // 3%.
  if (!(risk > 0)) return std::nullopt;
  return QStringLiteral("⚠ خطر انقلاب ") + _polWhole(100 * risk) +
         QStringLiteral("% شهرياً: الجيش غير راضٍ والشرعية منخفضة.");
}

// Builds the rows of one law from the player's current choice and the era. Only rows that can be
// chosen get a cost, a command and a success text.
LawCardView lawCardView(const GameController& controller, const LawDef& law) {
  const CountryState& country = _polOwn(controller);
  const int current = country.lawOption(law);
  LawCardView card{.law = _polName(law.id), .name = qtext(law.name)};
  for (std::size_t i = 0; i < law.options.size(); ++i) {
    const LawOption& option = law.options[i];
    const int index = static_cast<int>(i);
    // The option in force stays listed even if the era does not offer it, so the card always shows
    // where the country stands. Skipped options do not shift the others: with 1 left out, the rows
    // carry 0 and 2, the positions in law.options that the command needs.
    if (index != current && !offeredIn(option, controller.state().era)) continue;
    LawOptionView row{.index = index,
                      .name = qtext(option.name),
                      .effect = qtext(option.effect),
                      .current = index == current,
                      .warOnly = option.wartimeOnly};
    // The row in force keeps its cost and command empty; LawRow then shows no price and LawCard
    // connects no click.
    if (!row.current) {
      row.cost = _polWhole(option.influenceCost);
      row.command = GameCommand::law(law.id, index);
      row.success = QStringLiteral("صدر القانون: ") + row.name;
    }
    card.options.push_back(std::move(row));
  }
  return card;
}

PoliticsView politicsView(const GameController& controller) {
  const GameState& state = controller.state();
  const CountryState& c = _polOwn(controller);
  // May be null for a government without a definition; the header then ends after the separator,
  // and the description and the election notice are left out.
  const GovernmentDef* form = governmentDef(c.government);
  PoliticsView view;
  view.header = qtext(leaderTitle(c.government)) + u' ' + qtext(c.leader) + QStringLiteral(" · ") +
                (form ? qtext(form->name) : QString());
  if (form) view.description = qtext(form->description);

  // Values run from 0 to 100 and fills from 0 to 1: an approval of 62.4 fills 0.624 and reads 62%.
  // The order is tied to kMeterColors in u(), which colours the meters by position.
  view.meters = {
      {QStringLiteral("الرضا الشعبي"), c.approval / 100, _polWhole(c.approval) + u'%'},
      {QStringLiteral("الاستقرار"), c.stability / 100, _polWhole(c.stability)},
      {QStringLiteral("الشرعية"), c.legitimacy / 100, _polWhole(c.legitimacy)},
      {QStringLiteral("الفساد"), c.corruption / 100, _polWhole(c.corruption)},
      {QStringLiteral("السمعة الدولية"), c.reputation / 100, _polWhole(c.reputation)},
  };

  // Elections are announced only outside an online session, for a form of government that holds
  // them, and once a day is set. form is tested before it is read. The chance is a share, so 0.573
  // reads as 57%.
  if (!controller.online().session() && form && form->electionYears > 0 && c.election > 0)
    view.election = QStringLiteral("الانتخابات القادمة: ") + Fmt::date(dateOfDay(state.era, c.election)) +
                    QStringLiteral("\nفرصة الفوز الآن: ") +
                    _polWhole(100 * PoliticsSystem::electionChance(c)) + u'%';

  const PoliticsSystem& politics = controller.sim().politics();
  // Stays empty when there is no risk, and the page then has no coup notice at all.
  view.coup = coupWarning(politics.coupRisk(c));
  view.drivers = approvalDrivers(politics.approvalBreakdown(c));

  for (Faction faction : allValues<Faction>()) {
    // Support is looked up by the enum's index, so c.factions needs a slot for each Faction value.
    // A support of 42 fills 0.42 and is amber.
    const double support = c.factions[enumIndex(faction)];
    view.factions.push_back({.label = _polFactionLabel(faction),
                             .fill = support / 100,
                             .value = _polWhole(support),
                             .color = _polMood(support)});
  }

  // Rounded down, unlike the other figures, so the title never promises influence the country
  // lacks: 49.7 reads as 49.
  view.lawsTitle = QStringLiteral("القوانين (النفوذ المتاح: ") +
                   QString::number(static_cast<long long>(std::floor(c.influence))) + u')';
  for (const LawDef& law : lawDefs()) view.laws.push_back(lawCardView(controller, law));

  for (const auto& [id, def] : governmentDefs()) {
    // Offers neither the form already in force nor the junta.
    if (id == c.government || id == kJunta) continue;
    view.reforms.push_back(
        {.government = qtext(id), .name = qtext(def.name), .command = GameCommand::reform(id)});
  }
  return view;
}

namespace {

/// One option of a law: the radio mark, name and effect, the cost and the flame of a war-only option.
class LawRow : public QAbstractButton {
 public:
  LawRow(const LawOptionView& option, QWidget* parent) : QAbstractButton(parent), current_(option.current) {
    // Not drawn, as paintEvent paints only the ground and the labels show the words; it gives the
    // button a name for accessibility tools.
    setText(option.name);
    setCursor(option.current ? Qt::ArrowCursor : Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(10, 7, 10, 7);
    line->setSpacing(8);
    const QColor mark = argb(option.current ? Kit::sky : Kit::grey);
    line->addWidget(
        new IconView(iconNamed(option.current ? "radio_button_checked" : "radio_button_unchecked"), 18, mark,
                     this),
        0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    QLabel* name = plainLabel(option.name, 13.5, 800, Qt::white, this);
    name->setWordWrap(true);
    texts->addWidget(name);
    QLabel* effect = plainLabel(option.effect, 11.5, 500, argb(Kit::grey), this);
    effect->setWordWrap(true);
    texts->addWidget(effect);
    line->addLayout(texts, 1);
    if (option.warOnly) {
      line->addWidget(new IconView(iconNamed("local_fire_department"), 16, argb(Kit::red), this), 0,
                      Qt::AlignTop);
    }
    // Missing on the option in force, so that row ends without a price.
    if (option.cost) {
      line->addWidget(plainLabel(*option.cost, 12.5, 800, argb(Kit::violet), this), 0, Qt::AlignTop);
    }
  }

  bool current() const { return current_; }
  QSize sizeHint() const override { return layout()->sizeHint(); }
  bool hasHeightForWidth() const override { return true; }
  // The labels wrap, so a narrower row needs more height; the layout works it out for the width
  // given.
  int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the outline from being cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (current_) {
      p.setPen(QPen(withAlpha(Kit::sky, 0.7), 1.2));
      p.setBrush(withAlpha(Kit::sky, 0.14));
    } else {
      p.setPen(Qt::NoPen);
      // The row in force has no pressed look, since a tap on it does nothing.
      p.setBrush(isDown() ? withAlpha(Kit::grey, 0.16) : withAlpha(Kit::grey, 0.06));
    }
    p.drawRoundedRect(box, 9, 9);
  }

 private:
  bool current_;
};

/// A box with a coloured frame around its column.
class PolBox : public QWidget {
 public:
  // strength is the opacity of the frame alone; the fill stays at 8% whatever the caller passes.
  PolBox(unsigned int color, double strength, QWidget* parent)
      : QWidget(parent), color_(color), strength_(strength) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withAlpha(color_, strength_), 1.2));
    p.setBrush(withAlpha(color_, 0.08));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  }

 private:
  unsigned int color_;
  double strength_;
};

void _polSend(const QPointer<QWidget>& answers, const QPointer<GameController>& controller,
              const GameCommand& command, const QString& success) {
  // A tap can arrive after the sheet or the controller has been destroyed; the guarded pointers
  // are then null and nothing is sent.
  if (answers && controller) runAct(answers, *controller, command, {.success = success});
}

}  // namespace

// ---- The law card --------------------------------------------------------------------------------

LawCard::LawCard(GameController& controller, const LawDef& law, QWidget* answers, QWidget* parent)
    : QWidget(parent) {
  // Read once: the card does not follow the game by itself, and u() brings in a new page with new
  // cards when something changes.
  const LawCardView card = lawCardView(controller, law);
  setObjectName(QStringLiteral("law-") + card.law);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  column->addWidget(plainLabel(card.name, 14, 800, Qt::white, this));
  const QPointer<QWidget> place(answers);
  const QPointer<GameController> target(&controller);
  for (const LawOptionView& option : card.options) {
    auto* row = new LawRow(option, this);
    row->setObjectName(QStringLiteral("law-") + card.law + u'-' + QString::number(option.index));
    // The option in force has no command, so its row stays unconnected.
    if (option.command) {
      // Copied because card is local to this constructor, while the click comes long after it has
      // returned.
      const GameCommand command = *option.command;
      const QString success = option.success;
      // With the card as context object, the connection ends when the card is destroyed.
      connect(row, &QAbstractButton::clicked, this,
              [place, target, command, success] { _polSend(place, target, command, success); });
    }
    column->addWidget(row);
  }
}

// ---- The sheet's body ----------------------------------------------------------------------------

PoliticsSheet::PoliticsSheet(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("politics"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  scroll_ = new LivePage(this);
  scroll_->setObjectName(QStringLiteral("politics-scroll"));
  frame->addWidget(scroll_);
  // Connected with the sheet as receiver, so Qt drops the connection when the sheet is destroyed.
  connect(&controller, &GameController::changed, this, &PoliticsSheet::u);
  // Fills the sheet at once, without waiting for the first change; scroll_ must exist by now.
  u();
}

namespace {

/// A tinted notice box: the coming election, or the threat of a coup.
QWidget* _polNotice(const QString& text, unsigned int tint, double share, int weight, unsigned int color,
                    const QString& name, QWidget* page) {
  // The box takes the given name and its label the same name with "-text" added, so both can be
  // found on the page.
  auto* box = new PolBox(tint, share, page);
  box->setObjectName(name);
  auto* inside = new QVBoxLayout(box);
  inside->setContentsMargins(12, 10, 12, 10);
  inside->addWidget(wrappedLabel(text, 13, weight, color, name + QStringLiteral("-text"), box));
  return box;
}

/// What moves the people's approval, each line with its sign's colour.
QWidget* _polDrivers(const PoliticsView& view, QWidget* page) {
  auto* drivers = new QWidget(page);
  drivers->setObjectName(QStringLiteral("politics-drivers"));
  auto* driverColumn = new QVBoxLayout(drivers);
  driverColumn->setContentsMargins(0, 0, 0, 0);
  driverColumn->setSpacing(4);
  for (const ApprovalDriverView& d : view.drivers) {
    auto* line = new QHBoxLayout;
    // The stretch of 1 gives the label the spare width and lines the values up at the far edge.
    line->addWidget(plainLabel(d.label, 13, 500, Qt::white, drivers), 1);
    line->addWidget(plainLabel(d.value, 13, 800, argb(d.good ? Kit::green : Kit::red), drivers));
    driverColumn->addLayout(line);
  }
  return drivers;
}

/// The constitutional reforms open to us, one chip each.
ChipWrap* _polReforms(const PoliticsView& view, const QPointer<QWidget>& place,
                      const QPointer<GameController>& target, QWidget* page) {
  auto* chips = new ChipWrap(8, page);
  chips->setObjectName(QStringLiteral("politics-reforms"));
  for (const ReformChipView& r : view.reforms) {
    // The tap comes after the view has gone, so the chip keeps its own copy of the command.
    const GameCommand command = r.command;
    auto* chip = new ChoiceChip(
        {.label = r.name,
         .onTap = [place, target,
                   command] { _polSend(place, target, command, QStringLiteral("تم الإصلاح الدستوري")); },
         .color = argb(Kit::amber)},
        chips);
    chip->setObjectName(QStringLiteral("reform-") + r.government);
  }
  return chips;
}

}  // namespace

// Rebuilds from the state each time and keeps nothing from the page before, so no widget can show
// an old value. The upper part is built here; laws and reforms, which need many more widgets, are
// left to the fill.
void PoliticsSheet::u() {
  // Two separate cases: the controller may be destroyed, or still exist but already be disposed.
  if (!controller_ || controller_->disposed()) return;
  GameController& controller = *controller_;
  PoliticsView view = politicsView(controller);
  auto* page = new QWidget(scroll_->place());
  page->setObjectName(QStringLiteral("politics-page"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(14, 6, 14, 18);
  column->setSpacing(10);

  column->addWidget(wrappedLabel(view.header, 16, 800, 0xFFFFFFFF, QStringLiteral("politics-header"), page));
  column->addWidget(
      wrappedLabel(view.description, 12, 500, Kit::grey, QStringLiteral("politics-description"), page));

  // Matched to view.meters by position, so corruption, the fourth, is red. The modulo keeps the
  // index in range if meters are added: a sixth would be green again.
  static constexpr unsigned int kMeterColors[] = {Kit::green, Kit::sky, Kit::violet, Kit::red, Kit::amber};
  for (std::size_t i = 0; i < view.meters.size(); ++i) {
    const PoliticsMeterView& m = view.meters[i];
    auto* meter = new MeterRow(m.label, m.fill, m.value, argb(kMeterColors[i % 5]), {}, page);
    meter->setObjectName(QStringLiteral("politics-meter-") + QString::number(i));
    column->addWidget(meter);
  }

  if (view.election)
    column->addWidget(_polNotice(*view.election, Kit::sky, 0.45, 700, 0xFFFFFFFF,
                                 QStringLiteral("politics-election"), page));
  if (view.coup)
    column->addWidget(
        _polNotice(*view.coup, Kit::red, 0.8, 800, 0xFFFCA5A5, QStringLiteral("politics-coup"), page));

  column->addWidget(new SectionTitle(QStringLiteral("ما الذي يحرك رضا الشعب؟"), iconNamed("insights"),
                                     nullptr, argb(Kit::sky), page));
  column->addWidget(_polDrivers(view, page));

  column->addWidget(new SectionTitle(QStringLiteral("الفئات المؤثرة"), iconNamed("groups"), nullptr,
                                     argb(Kit::violet), page));
  for (std::size_t i = 0; i < view.factions.size(); ++i) {
    const FactionView& f = view.factions[i];
    auto* meter = new MeterRow(f.label, f.fill, f.value, argb(f.color), {}, page);
    meter->setObjectName(QStringLiteral("politics-faction-") + QString::number(i));
    column->addWidget(meter);
  }

  // Has to be in the column before the fill runs, because fillBelow_ adds its widgets through
  // AboveStretch.
  column->addStretch(1);
  // Moved into the fill, which a day's rebuild runs at once: not copied for it.
  scroll_->setPage(page, [this, page, view = std::move(view)] {
    // The fill may run after u() has returned, so the controller is checked again here. The view
    // now belongs to this function, and u() must not read it any more.
    if (controller_ && !controller_->disposed()) fillBelow_(page, view);
  });
}

// The caller must have checked controller_, which is dereferenced here without a test.
void PoliticsSheet::fillBelow_(QWidget* page, const PoliticsView& view) {
  GameController& controller = *controller_;
  AboveStretch below(page);
  const auto add = [&below](QWidget* w) { below.add(w); };
  auto* lawsTitle = new SectionTitle(view.lawsTitle, iconNamed("gavel"), nullptr, argb(Kit::amber), page);
  lawsTitle->setObjectName(QStringLiteral("politics-laws-title"));
  add(lawsTitle);
  for (const LawDef& law : lawDefs()) {
    // The sheet, not the card, is passed as the place for answers: a command may change the game
    // and so replace the page that holds this card, while the sheet stays. The card reads the
    // state for itself, at the time of the fill.
    auto* card = new LawCard(controller, law, this, page);
    add(new GlassPanel(card, {.padding = 0}, page));
  }

  add(new SectionTitle(QStringLiteral("إصلاح دستوري"), iconNamed("account_balance"), nullptr,
                       argb(Kit::amber), page));
  add(wrappedLabel(qtext(kReformNote), 12, 500, Kit::grey, QStringLiteral("politics-reform-note"), page));
  // The sheet and the controller become guarded pointers here, so a chip tapped too late sends
  // nothing.
  add(_polReforms(view, this, &controller, page));
}

void showPoliticsSheet(QWidget* context, GameController& controller, std::function<void()> done) {
  // Noted on each call, before the sheet is built.
  controller.guide().visit(QStringLiteral("politics"));
  showPanelSheet(
      context, controller, 0.92,
      [](GameController& controller) -> QWidget* {
        // Created inside the builder, together with the sheet that receives it, so each opening
        // has a button of its own.
        auto* help = new HelpButton(QStringLiteral("approval"));
        help->setObjectName(QStringLiteral("politics-help"));
        return namedGameSheet(QStringLiteral("politics-sheet"), {.title = QStringLiteral("السياسة الداخلية"),
                                                                 .icon = iconNamed("account_balance"),
                                                                 .iconColor = argb(0xFFF472B6),
                                                                 .child = new PoliticsSheet(controller),
                                                                 .actions = {help}});
      },
      std::move(done));
}

void registerPoliticsSheet(Navigator& navigator) {
  addGameEntry<ShowPoliticsSheet>(navigator, showPoliticsSheet);
}

}  // namespace dravik
