/*
 * Shows the commander's talents in a sheet and lets free points be spent on them. talentsModel
 * reads the profile into plain rows, and Talents builds its widgets from those. A press on "+"
 * goes to the profile, and the page redraws when the profile reports a change, so no widget keeps
 * count of the points itself. Rows and header are replaced at each redraw rather than updated.
 */
#include "features/menu/talents_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "game/services/profile_service.h"
#include "game/services/talents.h"
#include "ui/game_sheet.h"
#include "ui/haptics.h"
#include "ui/layout_reset.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// A box in faint amber with an amber edge: the free points.
class PointsBox : public QWidget {
 public:
  explicit PointsBox(const TalentsModel& m, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("talents-header"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new IconView(iconNamed("stars"), 34, argb(Kit::amber), this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* points = plainLabel(m.pointsText, 17, 900, argb(Kit::amber), this);
    points->setObjectName(QStringLiteral("talents-points"));
    texts->addWidget(points);
    auto* note = plainLabel(
        qtext("تحصل على نقطة مع كل رتبة جديدة. المواهب تبدأ بها كل حملة جديدة (لا تُطبق في الأونلاين ولا "
              "تحدي اليوم)."),
        12, 500, argb(Kit::grey), this);
    note->setWordWrap(true);
    texts->addWidget(note);
    row->addLayout(texts, 1);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(withOpacity(argb(Kit::amber), 0.5), 1));
    painter.setBrush(withOpacity(argb(Kit::amber), 0.12));
    // Half a pixel of inset puts the centre of the 1 pixel pen at 0.5, so the edge fills the
    // outermost pixel row instead of being cut in half.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
  }
};

// The round "+" in the talent's colour.
class RaiseButton : public QAbstractButton {
 public:
  RaiseButton(QColor colour, QWidget* parent) : QAbstractButton(parent), colour_(colour) {
    setFixedSize(40, 40);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so the disc and the plus sign fade together when the button is
    // disabled.
    painter.setOpacity(isEnabled() ? 1.0 : 0.3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour_);
    painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    paintIcon(painter, QRectF(rect()), iconNamed("add"), 24, Qt::black);
  }

 private:
  QColor colour_;
};

}  // namespace

// One talent: its tile, its texts and stars, and its "+".
class TalentRow : public QWidget {
 public:
  TalentRow(const TalentRowModel& m, std::function<void()> raise, QWidget* parent)
      : QWidget(parent), colour_(argb(m.colour)), level_(m.level) {
    setObjectName(QStringLiteral("talent-") + m.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    auto* tile = new IconView(m.icon, 26, colour_, this);
    tile->setFixedSize(46, 46);
    row->addWidget(tile, 0, Qt::AlignTop);
    // The icon view shows only the icon; paintEvent needs its place to draw the tinted square
    // behind it.
    tile_ = tile;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(plainLabel(m.title, 14, 900, Qt::white, this));
    auto* text = plainLabel(m.text, 11.5, 500, argb(Kit::grey), this);
    text->setWordWrap(true);
    texts->addWidget(text);
    auto* stars = new QHBoxLayout;
    stars->setSpacing(2);
    // Stars below the level are filled: level 2 fills stars 0 and 1 and leaves star 2 an outline.
    // The row has three stars whatever ProfileService::kTalentMaxLevel says, so a change to that
    // limit needs one here too.
    for (int i = 0; i < 3; ++i) {
      auto* star = new IconView(iconNamed(i < m.level ? "star" : "star_border"), 18,
                                i < m.level ? colour_ : argb(Kit::grey), this);
      star->setObjectName(QStringLiteral("talent-star-%1-%2").arg(m.id).arg(i));
      stars->addWidget(star);
    }
    stars->addStretch(1);
    texts->addLayout(stars);
    row->addLayout(texts, 1);
    auto* plus = new RaiseButton(colour_, this);
    plus->setObjectName(QStringLiteral("talent-raise-") + m.id);
    // A disabled button emits no clicked signal, so raise runs only on rows the model marked as
    // raisable.
    plus->setEnabled(m.canRaise);
    connect(plus, &QAbstractButton::clicked, this, [raise = std::move(raise)] { raise(); });
    row->addWidget(plus, 0, Qt::AlignVCenter);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The edge is stronger from the first level on, which sets begun talents apart from untouched
    // ones.
    painter.setPen(QPen(withOpacity(colour_, level_ >= 1 ? 0.6 : 0.2), 1));
    painter.setBrush(eraCardColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(colour_, 0.16));
    // The tile is a direct child, so its geometry is already in this row's coordinates. A parent
    // paints before its children, which leaves the icon on top of the square.
    painter.drawRoundedRect(QRectF(tile_->geometry()), 12, 12);
  }

 private:
  QColor colour_;
  int level_;
  QWidget* tile_ = nullptr;
};

// The free points are shared by all talents: with one point left, each row below the top level can
// be raised; with none, no row can. A talent at the top level stays closed however many points are
// free.
TalentsModel talentsModel(const ProfileService& profile) {
  TalentsModel m;
  m.freePoints = profile.talentPointsFree();
  m.pointsText = qtext("نقاط متاحة: ") + QString::number(m.freePoints);
  for (const TalentDef& t : talentDefs()) {
    const int level = profile.talentLevel(t.id);
    m.rows.push_back({.id = t.id,
                      .title = t.title,
                      .text = qtext("كل مستوى: ") + t.text,
                      .icon = Icon{t.icon},
                      .colour = t.color,
                      .level = level,
                      .canRaise = m.freePoints >= 1 && level < ProfileService::kTalentMaxLevel});
  }
  return m;
}

// The profile is held by reference and must outlive this widget.
Talents::Talents(ProfileService& profile, QWidget* parent) : QWidget(parent), profile_(profile) {
  setObjectName(QStringLiteral("talents"));
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  makeClearScroll(scroll);
  list_ = new QWidget;
  // Has to precede rebuild_, which takes the layout from list_ without a null check.
  new QVBoxLayout(list_);
  scroll->setWidget(list_);
  box->addWidget(scroll);
  // Changes made elsewhere redraw the page as well, not just those from its own "+". With this
  // widget as the context, the connection ends when the widget is destroyed.
  connect(&profile_, &ProfileService::changed, this, [this] { rebuild_(); });
  rebuild_();
}

void Talents::rebuild_() {
  const TalentsModel m = talentsModel(profile_);
  // The old rows may hold the "+" that asked for this: they go after the event.
  auto* column = static_cast<QVBoxLayout*>(list_->layout());
  // Empties the column but keeps the layout itself, which is filled again below.
  clearLayout(column);
  column->setContentsMargins(12, 8, 12, 16);
  column->setSpacing(8);
  column->addWidget(new PointsBox(m, list_));
  for (const TalentRowModel& row : m.rows) {
    // The lambda copies the id, since row refers into the local model and the press comes long
    // after this method has returned.
    column->addWidget(new TalentRow(
        row,
        [this, id = row.id] {
          // The vibration confirms a successful upgrade only. There is no rebuild call here,
          // because the redraw hangs on the profile's changed signal.
          if (profile_.upgradeTalent(id)) haptic(Haptic::heavy);
        },
        list_));
  }
  column->addStretch(1);
}

// The builder captures the profile by reference, so the profile must live as long as the sheet.
// The sheet's result is dropped: closed learns only that the sheet has gone.
SheetRoute* showTalents(QWidget* context, ProfileService& profile, std::function<void()> closed) {
  return showGameSheet(
      context,
      [&profile](SheetRoute&) -> QWidget* {
        return new GameSheet({.title = qtext("مواهب القائد"),
                              .icon = iconNamed("auto_awesome"),
                              .iconColor = argb(Kit::amber),
                              .child = new Talents(profile)});
      },
      0.88,
      [closed = std::move(closed)](std::optional<QVariant>) {
        // Callers may pass an empty function, and calling one would throw.
        if (closed) closed();
      });
}

}  // namespace dravik
