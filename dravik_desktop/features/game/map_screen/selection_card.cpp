/*
 * Shows the selected province as a card: a heading, a line of figures, a memorial where there is a
 * nuclear scar, and chips for what can be done there. selectionCardModel reads the controller into
 * plain data, and rebuild turns that data into a fresh body each time it is called. A chip's click
 * goes to run_, which opens a sheet through navigate or changes the selected army. The model is a
 * snapshot, so a change in the game or the selection shows only after the next rebuild. The
 * heading measures and shortens its own text, because it mixes several fonts in one line.
 */
#include "features/game/map_screen/selection_card.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/navy_air/nuclear_memorial.h"
#include "game/game_controller.h"
#include "ui/chip_wrap.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/navigator.h"
#include "ui/toast.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/agreement.h"
#include "engine/core/sim.h"
#include "engine/core/world_index.h"
#include "model/game_state.h"
#include "rules/era.h"
#include "ui/counted.h"

namespace dravik {
namespace {

constexpr int kArmyButtons = 3;

// A negative or out-of-range country gets the neutral-land text, so callers may pass a holder or
// owner without checking it first.
QString nameOf(const WorldAtlas& atlas, int country) {
  if (country < 0 || static_cast<std::size_t>(country) >= atlas.countries.size())
    return QStringLiteral("أرض محايدة");
  return QString::fromStdString(atlas.countries[static_cast<std::size_t>(country)].nameAr);
}

QColor neutralDot() {
  return argb(isMedieval() ? 0xFFB8A57E : 0xFF5B6472);
}

}  // namespace

// Returns none when nothing is selected or the selection is no index into the province list, and
// the card then stays empty. The order in which actions are pushed is the order of the chips.
std::optional<SelectionCardModel> selectionCardModel(const GameController& controller) {
  const std::optional<int> selected = controller.selection().selectedProvince();
  const GameState& state = controller.state();
  if (!selected || *selected < 0 || static_cast<std::size_t>(*selected) >= state.provinces.size())
    return std::nullopt;
  const int p = *selected;
  const WorldAtlas& atlas = state.atlasRef();
  const ProvinceDef& def = atlas.provinces[static_cast<std::size_t>(p)];
  const ProvinceState& province = state.provinces[static_cast<std::size_t>(p)];
  const int player = state.player;
  const int holder = province.controller();
  // A scar rules out both sending an army here and building, and brings up the memorial instead.
  const bool scarred = province.nuclearScar.has_value();

  SelectionCardModel m;
  m.province = p;
  m.holder = holder;
  if (holder >= 0 && static_cast<std::size_t>(holder) < atlas.countries.size())
    m.holderId = QString::fromStdString(atlas.countries[static_cast<std::size_t>(holder)].id);
  m.name = QString::fromStdString(def.nameAr);
  m.holderName = nameOf(atlas, holder);
  // The holder's name already stands in the heading, so the note adds the owner, the country the
  // land belonged to before the occupation.
  if (province.occupier >= 0)
    m.occupiedNote = QStringLiteral(" (محتل — الأصل ") + nameOf(atlas, province.owner) + QStringLiteral(")");
  m.figures = Fmt::people(province.population) + QStringLiteral(" نسمة · ") + Fmt::count(def.area) +
              QStringLiteral(" كم مربع · ") +
              counted(static_cast<long long>(province.buildings.size()), nouns::facility);
  m.memorial = scarred;

  const Army* army = controller.selection().selectedArmy();
  // Sending needs a selected army of the player's that stands elsewhere; a foreign army can be
  // selected too, but gets no such chip.
  if (army && army->owner == player && army->province != p && !scarred)
    m.actions.push_back(
        {.kind = CardAction::Kind::send,
         .label = QStringLiteral("إرسال ") + QString::fromStdString(army->name) + QStringLiteral(" إلى هنا"),
         .icon = iconNamed("near_me"),
         .army = army->id});
  // Pushed without a condition, so a card that has a model has at least this chip.
  m.actions.push_back({.kind = CardAction::Kind::details,
                       .label = QStringLiteral("تفاصيل"),
                       .icon = iconNamed("info_outline")});
  if (holder == player && province.occupier < 0 && !scarred)
    m.actions.push_back({.kind = CardAction::Kind::build,
                         .label = QStringLiteral("بناء"),
                         .icon = iconNamed("construction"),
                         .color = Kit::teal});
  int ours = 0;
  for (const Army& a : controller.sim().index.armiesAt(p)) {
    // Foreign armies are passed over before the count, so they use up none of the places.
    if (a.owner != player) continue;
    // The count is compared before it grows: with five armies of the player's here, the first
    // three see 0, 1 and 2 and get a chip, and the fourth sees 3 and ends the loop.
    if (ours++ == kArmyButtons) break;
    const bool chosen = army && army->id == a.id;
    m.actions.push_back({.kind = CardAction::Kind::army,
                         .label = QString::fromStdString(a.name),
                         .icon = iconNamed("shield"),
                         .color = chosen ? Kit::amber : Kit::sky,
                         .army = a.id});
  }
  if (holder >= 0 && holder != player)
    m.actions.push_back({.kind = CardAction::Kind::dossier,
                         .label = m.holderName,
                         .icon = iconNamed("flag"),
                         .color = Kit::violet,
                         .country = holder});
  return m;
}

// ---- the heading -------------------------------------------------------------------------------

CardHeading::CardHeading(std::vector<Span> spans, QWidget* parent)
    : QWidget(parent), spans_(std::move(spans)) {
  setObjectName(QStringLiteral("card-heading"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString CardHeading::text() const {
  QString all;
  for (const Span& s : spans_) all += s.text;
  return all;
}

// Width of the first `characters` characters of all spans together, each measured in its own font.
// With spans of 5 and 8 characters and a request for 7, the first gives all 5, the second gives 2,
// and the remainder of -6 ends the loop. The ellipsis is measured in the font of the last span
// reached, the one paintEvent draws it in.
double CardHeading::widthOf_(int characters, bool ellipsis) const {
  double w = 0;
  const QFont* last = nullptr;
  for (const Span& s : spans_) {
    if (characters <= 0) break;
    w += QFontMetricsF(s.font).horizontalAdvance(s.text.left(characters));
    characters -= static_cast<int>(s.text.size());
    last = &s.font;
  }
  if (ellipsis && last) w += QFontMetricsF(*last).horizontalAdvance(QStringLiteral("…"));
  return w;
}

int CardHeading::fitting_(int width) const {
  const int all = static_cast<int>(text().size());
  // The whole text is tried without an ellipsis first, so a heading that just fits isn't cut to
  // make room for one.
  if (widthOf_(all, false) <= width) return all;
  // Drops one character at a time, with the ellipsis counted in, and ends at 0 when even a single
  // character is too wide.
  int n = all;
  while (n > 0 && widthOf_(n, true) > width) --n;
  return n;
}

QString CardHeading::shownText() const {
  const int n = fitting_(width());
  const QString all = text();
  return n == all.size() ? all : all.left(n) + QStringLiteral("…");
}

QSize CardHeading::sizeHint() const {
  int h = 0;
  for (const Span& s : spans_) h = std::max(h, QFontMetrics(s.font).height());
  // Asks for the uncut width, rounded up: rounding down could leave the widget a fraction too
  // narrow and cut a text that should fit.
  return {static_cast<int>(std::ceil(widthOf_(static_cast<int>(text().size()), false))), h};
}

QSize CardHeading::minimumSizeHint() const {
  // The small minimum lets a layout squeeze the heading below its text's width; fitting_ then
  // shortens what is drawn.
  return {40, sizeHint().height()};
}

void CardHeading::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setLayoutDirection(layoutDirection());
  double ascent = 0;
  double descent = 0;
  for (const Span& s : spans_) {
    const QFontMetricsF m(s.font);
    ascent = std::max(ascent, m.ascent());
    descent = std::max(descent, m.descent());
  }
  // One baseline serves all spans, so large and small fonts sit on the same line. With a height of
  // 30, an ascent of 14 and a descent of 6, it lies at (30 - 20) / 2 + 14 = 19.
  const double baseline = (height() - ascent - descent) / 2 + ascent;
  const bool rtl = isRightToLeft();
  int left = fitting_(width());
  const bool cut = left < static_cast<int>(text().size());
  double cursor = rtl ? width() : 0;
  for (std::size_t i = 0; i < spans_.size() && left > 0; ++i) {
    const Span& s = spans_[i];
    QString piece = s.text.left(left);
    left -= static_cast<int>(s.text.size());
    // The budget is used up in this span, so the ellipsis belongs here. A cut that falls exactly
    // on a span's end leaves 0 and also puts it here, since the loop stops before the next span.
    if (cut && left <= 0) piece += QStringLiteral("…");
    const double w = QFontMetricsF(s.font).horizontalAdvance(piece);
    p.setFont(s.font);
    p.setPen(s.color);
    // drawText takes the left end of the text. Right to left, the cursor marks the right end of
    // the free space, so the piece's width is taken off first.
    p.drawText(QPointF(rtl ? cursor - w : cursor, baseline), piece);
    cursor += rtl ? -w : w;
  }
}

// ---- the card ----------------------------------------------------------------------------------

SelectionCard::SelectionCard(GameController& controller, QWidget* parent)
    : QWidget(parent), controller_(&controller) {
  setObjectName(QStringLiteral("selection-card"));
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  rebuild();
}

// Replaces the whole body rather than updating it. Without a selection or a controller the old
// body goes and no new one comes.
void SelectionCard::rebuild() {
  model_ = controller_ ? selectionCardModel(*controller_) : std::nullopt;
  if (body_) {
    // Hidden and detached at once, so the old body takes no room beside the new one, but deleted
    // later: the click of one of its own chips may have led here and still be running.
    body_->hide();
    body_->setParent(nullptr);
    body_->deleteLater();
    body_ = nullptr;
  }
  if (!model_) return;
  const SelectionCardModel& m = *model_;

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  column->addLayout(heading_(m, content));

  QLabel* figures = plainLabel(m.figures, 11, 500, argb(Kit::grey), content);
  figures->setObjectName(QStringLiteral("card-figures"));
  column->addWidget(figures);

  if (m.memorial && controller_) {
    // The index was checked when the model was built at the top of this same rebuild.
    const ProvinceState& site = controller_->state().provinces[static_cast<std::size_t>(m.province)];
    if (site.nuclearScar) {
      auto* memorial = new NuclearMemorial(controller_->state(), *site.nuclearScar, true, content);
      memorial->setObjectName(QStringLiteral("card-memorial"));
      column->addWidget(memorial);
    }
  }

  column->addWidget(actions_(m, content));

  body_ = new GlassPanel(content, {.padding = 12, .radius = 14}, this);
  layout()->addWidget(body_);
  // Shown at once, so the card's height counts it when the screen places it.
  body_->show();
}
// The holder's flag or a neutral dot, the heading, and the close button that clears the selection.
QHBoxLayout* SelectionCard::heading_(const SelectionCardModel& m, QWidget* content) {
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  if (m.holder < 0) {
    auto* dot = new CountryDot(neutralDot(), 12, content);
    dot->setObjectName(QStringLiteral("card-neutral-dot"));
    head->addWidget(dot);
  } else {
    auto* flag = new CountryFlag(m.holderId, 16, argb(0xFF64748B), std::nullopt, content);
    flag->setObjectName(QStringLiteral("card-flag"));
    head->addWidget(flag);
  }
  std::vector<CardHeading::Span> spans = {
      {m.name, kitFont(15, 900), Qt::white},
      {QStringLiteral("  ") + m.holderName, kitFont(12, 600), argb(Kit::grey)}};
  if (!m.occupiedNote.isEmpty()) spans.push_back({m.occupiedNote, kitFont(11, 700), argb(Kit::red)});
  // The stretch gives the heading all the width that the flag and the close button leave.
  head->addWidget(new CardHeading(std::move(spans), content), 1);
  auto* close = new IconButton(Icons::close, 18, content);
  close->setObjectName(QStringLiteral("card-close"));
  close->setToolTip(QStringLiteral("إغلاق"));
  const QPointer<GameController> target = controller_;
  connect(close, &QAbstractButton::clicked, close, [target] {
    if (!target) return;
    target->selection().selectArmy(std::nullopt);
    // Tested again, because clearing the army runs first and the controller may be gone after it.
    if (target) target->selection().selectProvince(std::nullopt);
  });
  head->addWidget(close);
  return head;
}

// The card's actions, as chips that run them.
QWidget* SelectionCard::actions_(const SelectionCardModel& m, QWidget* content) {
  auto* actions = new ChipWrap(6, content);
  actions->setObjectName(QStringLiteral("card-actions"));
  for (const CardAction& a : m.actions) {
    // The chip keeps a guarded pointer and its own copy of the action, so it depends neither on
    // the card outliving it nor on the model, which a rebuild replaces.
    const QPointer<SelectionCard> self(this);
    auto run = [self, a] {
      if (self) self->run_(a);
    };
    const ButtonOptions options{.label = a.label,
                                .action = run,
                                .icon = a.icon,
                                .color = a.color ? argb(a.color) : QColor(),
                                .compact = true};
    QWidget* button = a.kind == CardAction::Kind::send
                          ? static_cast<QWidget*>(new PrimaryButton(options, actions))
                          : new GhostButton(options, actions);
    // Indexed by the kind's numeric value, so the names must stay in the order of the enum, and a
    // new kind needs an entry here.
    static constexpr const char* kNames[] = {"card-send", "card-details", "card-build", "card-army",
                                             "card-dossier"};
    QString name = QString::fromLatin1(kNames[static_cast<int>(a.kind)]);
    // Several army chips can stand side by side, so the id keeps their names apart: army 7 becomes
    // card-army-7.
    if (a.kind == CardAction::Kind::army) name += QLatin1Char('-') + QString::number(a.army);
    button->setObjectName(name);
  }
  return actions;
}

// The action says what to do, while the province comes from the card's current model.
void SelectionCard::run_(const CardAction& action) {
  if (!controller_ || !model_) return;
  GameController* c = controller_.data();
  const std::int64_t province = model_->province;
  switch (action.kind) {
    case CardAction::Kind::send:
      navigate(this, c, ShowDeploySheet{.army = action.army, .dest = province});
      break;
    case CardAction::Kind::details:
      navigate(this, c, ShowProvinceSheet{.province = province});
      break;
    case CardAction::Kind::build:
      navigate(this, c, ShowProvinceSheet{.province = province, .openBuild = true});
      break;
    case CardAction::Kind::army:
      // The first tap on an army's chip selects it, and a tap while it is selected opens its
      // sheet.
      if (c->selection().selectedArmyId() == action.army) {
        navigate(this, c, ShowArmySheet{.army = action.army});
      } else {
        // The toast first: selecting rebuilds the card, and the toast finds its window through this view.
        showToast(this, QStringLiteral("اختر إقليماً على الخريطة لتحريك ") + action.label);
        c->selection().selectArmy(action.army);
      }
      break;
    case CardAction::Kind::dossier:
      navigate(this, c, ShowCountrySheet{.country = action.country});
      break;
  }
}

}  // namespace dravik
