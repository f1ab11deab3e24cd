/*
 * Shows the commander's record: rank with a progress bar, the achievements and the collected
 * flags. The data passes through a plain model first: one overload reads the profile, the other
 * turns the bare values into finished texts, and the screen only lays them out. The model is built
 * once in the constructor, so later changes to the profile appear only on a newly created screen.
 */
#include "features/menu/achievements_screen.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/services/profile_service.h"
#include "ui/chip_wrap.h"
#include "ui/page_stack.h"
#include "ui/palette.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "rules/achievements.h"

namespace dravik {
// Needs no profile and no widgets, only values, so the same input gives the same texts. `atlas`
// may be null; it is used only to name the flags.
AchievementsModel achievementsModel(std::int64_t xp, std::int64_t campaigns, const QStringList& unlocked,
                                    const QStringList& flags, const WorldAtlas* atlas) {
  AchievementsModel m;
  m.rank = qtext("الرتبة: ") + qtext(commanderRank(xp));
  const auto [inside, span] = rankProgress(xp);
  // A span of 0 leaves nothing to divide by and is drawn as a full bar. Otherwise 30 points inside
  // a span of 120 give 0.25; without the casts the integer division would give 0.
  m.meter = span == 0 ? 1.0 : static_cast<double>(inside) / static_cast<double>(span);
  m.line = QString::number(xp) + qtext(" نقطة خبرة · ") + QString::number(campaigns) + qtext(" حملة");
  const auto& defs = achievementDefs();
  // The first number is the length of the unlocked list, not a count of matching rows. The two
  // agree as long as the list holds each id once and only ids that have a definition.
  m.title =
      qtext("الإنجازات ") + QString::number(unlocked.size()) + qtext(" / ") + QString::number(defs.size());
  // Rows follow the order of the definitions, locked ones included, whatever the order in which
  // they were unlocked.
  for (const AchievementDef& def : defs) {
    const QString id = qtext(def.id);
    m.rows.push_back({.id = id,
                      .name = qtext(def.name),
                      .description = qtext(def.description),
                      .icon = iconFor(def.icon),
                      .points = qtext("+") + QString::number(def.points),
                      .unlocked = unlocked.contains(id)});
  }
  m.flagsTitle = qtext("مجموعة الأعلام (") + QString::number(flags.size()) + qtext(")");
  for (const QString& id : flags) {
    // The id is the fallback: it is shown as it stands when there is no atlas or the atlas has no
    // such country. A flag is therefore never dropped, and the number in the title matches the
    // chips.
    QString name = id;
    if (atlas) {
      const auto found = std::find_if(atlas->countries.begin(), atlas->countries.end(),
                                      [&](const CountryDef& c) { return qtext(c.id) == id; });
      if (found != atlas->countries.end()) name = qtext(found->nameAr);
    }
    m.flags.push_back(name);
  }
  return m;
}

// Without a profile the page still works: zero points, zero campaigns, every achievement locked
// and no flags.
AchievementsModel achievementsModel(const ProfileService* profile, const WorldAtlas* atlas) {
  if (!profile) return achievementsModel(0, 0, {}, {}, atlas);
  return achievementsModel(profile->xp(), profile->campaigns(), profile->unlocked(), profile->flags(), atlas);
}

// Both `profile` and `assets` may be null. They are needed only while the model is built; the
// widgets work from its texts, and the click handler uses neither.
AchievementsScreen::AchievementsScreen(const ProfileService* profile, GameAssetsPtr assets, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("achievements"));
  const AchievementsModel m = achievementsModel(profile, assets ? assets->atlas.get() : nullptr);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto* bar = new QWidget(this);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(8, 8, 16, 8);
  auto* back = new IconButton(iconNamed("arrow_forward"), 24, bar);
  back->setObjectName(QStringLiteral("achievements-back"));
  // The stack is looked up at the click because the screen may not have been placed in one during
  // construction. Outside a stack the button does nothing.
  connect(back, &QAbstractButton::clicked, this, [this] {
    if (PageStack* stack = PageStack::of(this)) stack->pop();
  });
  barRow->addWidget(back);
  barRow->addWidget(plainLabel(qtext("سجل القائد"), 19, 800, Qt::white, bar), 1);
  page->addWidget(bar);

  auto* scroll = new QScrollArea(this);
  makeClearScroll(scroll);
  // Created without a parent; the scroll area takes ownership when it receives the list at the end
  // of the constructor.
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(16, 8, 16, 24);
  column->setSpacing(10);

  auto* rankBody = new QWidget;
  auto* rankColumn = new QVBoxLayout(rankBody);
  rankColumn->setContentsMargins(0, 0, 0, 0);
  rankColumn->setSpacing(8);
  auto* rank = plainLabel(m.rank, 20, 900, Qt::white, rankBody);
  rank->setObjectName(QStringLiteral("achievements-rank"));
  rankColumn->addWidget(rank);
  auto* meter = new MeterBar(m.meter, argb(Kit::amber), 7, rankBody);
  meter->setObjectName(QStringLiteral("achievements-meter"));
  rankColumn->addWidget(meter);
  auto* line = plainLabel(m.line, 12, 500, argb(Kit::grey), rankBody);
  line->setObjectName(QStringLiteral("achievements-line"));
  rankColumn->addWidget(line);
  column->addWidget(new GlassPanel(rankBody, {.radius = 14}, list));

  auto* title = new SectionTitle(m.title, iconNamed("emoji_events"), nullptr, {}, list);
  title->setObjectName(QStringLiteral("achievements-title"));
  column->addWidget(title);
  for (const AchievementRow& r : m.rows) {
    auto* row = new QWidget(list);
    row->setObjectName(QStringLiteral("achievement-") + r.id);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(12);
    h->addWidget(new IconView(r.icon, 30, argb(r.unlocked ? Kit::amber : Kit::grey), row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(plainLabel(r.name, 14, 700, Qt::white, row));
    auto* description = plainLabel(r.description, 12, 500, argb(Kit::grey), row);
    description->setWordWrap(true);
    texts->addWidget(description);
    h->addLayout(texts, 1);
    h->addWidget(plainLabel(r.points, 14, 800, argb(Kit::amber), row));
    // The effect covers the whole row, so the amber points and white name fade together with the
    // icon. The row takes ownership of the effect, and unlocked rows get none.
    if (!r.unlocked) {
      auto* faded = new QGraphicsOpacityEffect(row);
      faded->setOpacity(kLockedOpacity);
      row->setGraphicsEffect(faded);
    }
    column->addWidget(row);
  }
  auto* flagsTitle = new SectionTitle(m.flagsTitle, iconNamed("flag"), nullptr, {}, list);
  flagsTitle->setObjectName(QStringLiteral("achievements-flags-title"));
  column->addWidget(flagsTitle);
  auto* note = plainLabel(qtext("انتصر بأي دولة لتضيف علمها إلى مجموعتك."), 12, 500, argb(Kit::grey), list);
  note->setWordWrap(true);
  column->addWidget(note);
  auto* flags = new ChipWrap(6, list);
  flags->setObjectName(QStringLiteral("achievements-flags"));
  // The chips are not stored or added to a layout here: being children of the wrap is what places
  // them in it and frees them with it.
  for (const QString& name : m.flags) new EffectChip(name, true, false, flags);
  column->addWidget(flags);
  // Takes up the spare height when the content is shorter than the view, so the rows stay together
  // at the top.
  column->addStretch(1);
  // Set last, once the list has its layout and its contents, so the scroll area receives a
  // complete widget.
  scroll->setWidget(list);
  page->addWidget(scroll, 1);
}

// Paints the backdrop for the whole page, behind the bar and the list.
void AchievementsScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), GamePalette::oceanDeep());
}

}  // namespace dravik
