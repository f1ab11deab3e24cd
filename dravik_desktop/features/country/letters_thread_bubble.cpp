// The bubbles of a conversation and the sender labels of forum posts.
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "features/country/letters_sheet.h"
#include "features/country/letters_thread.h"
#include "features/country/letters_views.h"
#include "game/game_controller.h"
#include "game/letters_markers.h"
#include "game/online/online_session.h"
#include "ui/dialog_service.h"
#include "ui/flags.h"
#include "ui/format.h"
#include "ui/game_sheet.h"
#include "ui/kit_text.h"
#include "ui/link_copy.h"
#include "ui/navigator.h"
#include "ui/palette.h"
#include "ui/still_shown.h"
#include "ui/title_badge.h"
#include "ui/ui_clock.h"
#include "ui/widgets.h"

#include "data/world_atlas.h"
#include "engine/core/sim.h"
#include "engine/diplomacy/message_system.h"
#include "model/game_state.h"
#include "online/protocol.h"

namespace dravik {
namespace {

// Opaque ARGB, since the code reads these through QColor::fromRgba, which takes the alpha byte
// too.
constexpr unsigned int kBubbleLightBlue = 0xFF7DD3FC;
constexpr unsigned int kMineFill = 0xFF2E1F5E;
// Corner radii in pixels. A bubble has three round corners and one sharp one, picked in
// Bubble::paintEvent.
constexpr double kBubbleRound = 14;
constexpr double kBubbleSharp = 4;

// The atlas entry at index `country`, or null when the index is negative or past the end. Message
// senders can be something other than a country, so callers test the result. The pointer leads
// into the atlas's own list and is not to be kept.
const CountryDef* _countryDef(const GameState& s, std::int64_t country) {
  const auto& countries = s.atlasRef().countries;
  if (country < 0 || static_cast<std::size_t>(country) >= countries.size()) return nullptr;
  return &countries[static_cast<std::size_t>(country)];
}

// The country's atlas id, or an empty string when there is no such entry; letterSupporter relies
// on that empty string to stop early.
QString _atlasId(const GameState& s, std::int64_t country) {
  const CountryDef* def = _countryDef(s, country);
  return def ? qtext(def->id) : QString();
}

/// Wrapped text with a line height of 1.5 times its font; its own line breaks are kept. The text is a
/// writer's: each paragraph is isolated as the other quoted words are, so a Latin "hello?" keeps its "?"
/// at its end, on the sheet's leading side.
class BubbleText : public QWidget {
 public:
  BubbleText(QString text, QFont font, QColor color, QWidget* parent)
      : QWidget(parent), text_(std::move(text)), font_(std::move(font)), color_(std::move(color)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  const QString& text() const { return text_; }
  bool hasHeightForWidth() const override { return true; }
  // Measures with the same lay_ that paints, only without a painter, so the height given to the
  // layout and the lines drawn break at the same places. Rounding up keeps a fraction of a pixel
  // from being cut off.
  int heightForWidth(int width) const override { return static_cast<int>(std::ceil(lay_(width, nullptr))); }
  QSize sizeHint() const override {
    const QFontMetrics fm(font_);
    int widest = 0;
    // The natural width is that of the longest line as typed, plus two spare pixels, and at most
    // 560. A widest line of 300 gives 302; one of 900 gives 560, and the height is then that of
    // the wrapped text.
    for (const QString& line : text_.split(QLatin1Char('\n')))
      widest = std::max(widest, fm.horizontalAdvance(line));
    const int w = std::min(widest + 2, 560);
    return {w, heightForWidth(w)};
  }
  QSize minimumSizeHint() const override { return {40, lineHeight_()}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(color_);
    lay_(width(), &p);
  }

 private:
  // The font must have its size set in pixels, because pixelSize() is -1 for a font set in points.
  // A size of 14 gives a line of 21.
  int lineHeight_() const { return static_cast<int>(std::lround(font_.pixelSize() * 1.5)); }
  /// The height at `width`; with a painter, also draws the lines.
  double lay_(int width, QPainter* p) const {
    // Before the widget has a width there is nothing to wrap against: it counts as one line and
    // draws nothing.
    if (width <= 0) return lineHeight_();
    const double step = lineHeight_();
    // Half of what the line height leaves over, which centres the glyphs in their line: a font 17
    // high in a step of 21 starts 2 lower.
    const double lead = (step - QFontMetricsF(font_).height()) / 2;
    double y = 0;
    // Each paragraph gets a layout of its own, placed below the last one through `y`, because
    // QTextLayout does not break at a newline character by itself.
    for (const QString& paragraph : text_.split(QLatin1Char('\n'))) {
      QTextLayout layout(ownWords(paragraph), font_);
      // AlignLeading has the same value as AlignLeft, so it has to be resolved here to the right
      // side for a right-to-left widget.
      QTextOption option(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading));
      // A word wider than the bubble, such as a long link, is broken inside instead of running out
      // over the edge.
      option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      // The direction comes from the widget and not from the paragraph's first letters, so a Latin
      // paragraph does not switch sides within an Arabic conversation.
      option.setTextDirection(layoutDirection());
      layout.setTextOption(option);
      layout.beginLayout();
      int lines = 0;
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Lines are placed by their number times the fixed step, not by their own height, so a
        // glyph from a taller fallback font does not spread them apart.
        line.setPosition(QPointF(0, y + lead + lines * step));
        ++lines;
      }
      layout.endLayout();
      if (p) layout.draw(p, QPointF(0, 0));
      // A blank paragraph still takes one line. With a step of 21, the text "a", a blank line and
      // "b" come to 63.
      y += std::max(1, lines) * step;
    }
    return y;
  }

  QString text_;
  QFont font_;
  QColor color_;
};

/// The excerpt of an answered post: a light blue bar on its start side, the sender and two lines.
class QuoteBox : public QWidget {
 public:
  QuoteBox(const QuoteView& quote, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    // Both side margins are wider than the three pixel bar, so the words stay clear of it
    // whichever side it is painted on.
    column->setContentsMargins(10, 6, 8, 6);
    column->setSpacing(2);
    column->addWidget(new LineText(quote.sender, kitFont(12, 800), QColor::fromRgba(kBubbleLightBlue), this));
    column->addWidget(
        new ClampedText(ownWords(quote.text), kitFont(12, 500), QColor::fromRgba(Kit::grey), 2, this));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    p.setBrush(QColor::fromRgba(kBubbleLightBlue));
    // The bar is given as for left-to-right and mirrored when needed: in a box 200 wide its x of 0
    // becomes 197.
    const QRect bar = QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, 3, height()));
    p.drawRect(bar);
  }
};

/// The sender line of another country's post: a tap opens the actions on the country.
class SenderLine : public QAbstractButton {
 public:
  SenderLine(const BubbleView& v, QColor color, QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    line->addWidget(new CountryFlag(v.flag, 13, color, std::nullopt, this));
    auto* name = new LineText(v.sender, kitFont(12, 800), color, this);
    name->setObjectName(QStringLiteral("bubble-sender-name-") + QString::number(v.id));
    line->addWidget(name, 1);
    line->addWidget(new IconView(iconNamed("arrow_drop_down"), 16, color, this));
  }

 protected:
  // QAbstractButton leaves paintEvent pure virtual, so it needs a body; the flag, name and arrow
  // are child widgets that paint themselves.
  void paintEvent(QPaintEvent*) override {}
  QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }
};

/// What a long press waits on: the conversation's sheet, else the bubble. A new post draws the
/// bubbles afresh, so the bubble pressed may be gone while the menu or the question is open.
QWidget* _bubblePlace(QWidget* bubble) {
  QWidget* sheet = SheetRoute::of(bubble);
  return sheet ? sheet : bubble;
}

/// Asks whether to mute `from` and, on yes while `place` is shown, mutes its forum posts.
void _askMute(QWidget* context, QWidget* place, GameController& controller, std::int64_t from) {
  // The answer comes later, when the controller may be gone, so the callback holds a guarded
  // pointer and tests it.
  const QPointer<GameController> target(&controller);
  DialogService::current().confirm(
      context,
      {.title = QStringLiteral("كتم ") + qtext(controller.state().nameOf(static_cast<int>(from))) +
                QStringLiteral("؟"),
       .text = QStringLiteral("لن ترى منشوراتها في المنبر الدولي. يمكنك إلغاء الكتم من ملف الدولة."),
       .accept = QStringLiteral("كتم"),
       .cancel = QStringLiteral("تراجع")},
      whenShown(place, [target, from](bool yes) {
        if (!yes || !target) return;
        // A mute is the value 1 under a key made from the sender, so muting the same country twice
        // just writes the same value again.
        target->ownStats().set(muteKey(from), 1.0);
        target->refresh();
      }));
}

}  // namespace

// ---- Sender labels -------------------------------------------------------------------------------

std::optional<QString> playerAlias(const GameController& controller, std::int64_t country) {
  // Gives nothing when there is no online session, no round, no atlas entry, no name for the
  // country, or a name of blanks.
  const OnlineSession* session = controller.online().session();
  if (!session) return std::nullopt;
  const std::optional<RoundInfo> round = session->round();
  const CountryDef* def = _countryDef(controller.state(), country);
  if (!round || !def) return std::nullopt;
  // The round's names are keyed by atlas id, not by country index. `name` points into the local
  // `round`, so it is turned into a QString before that goes out of scope.
  const std::string* name = round->nm.get(def->id);
  if (!name) return std::nullopt;
  const QString alias = qtext(*name);
  // Trimming serves the test alone: a name of spaces is refused, while " Sam " is returned with
  // its spaces.
  if (alias.trimmed().isEmpty()) return std::nullopt;
  return alias;
}

bool letterSupporter(const GameController& controller, std::int64_t country) {
  const OnlineSession* session = controller.online().session();
  if (!session || !session->round()) return false;
  const std::string id = _atlasId(controller.state(), country).toStdString();
  // Without this stop, a country outside the atlas would be compared with the board by an empty
  // id.
  if (id.empty()) return false;
  const std::vector<LeaderEntry> board = session->board();
  return std::any_of(board.begin(), board.end(),
                     [&id](const LeaderEntry& r) { return r.country == id && r.supporter; });
}

QString forumSender(const GameController& controller, std::int64_t country) {
  const GameState& s = controller.state();
  QString label;
  if (country >= 0 && static_cast<std::size_t>(country) < s.countries.size() &&
      s.countries[static_cast<std::size_t>(country)].refugee)
    label = QStringLiteral("لاجئ سياسي - ");
  label += qtext(s.nameOf(static_cast<int>(country)));
  // The player tag appears in online play only. A country held by a player gets " · " and the
  // alias, or the general word for a player when playerAlias finds none.
  if (controller.online().session() && country >= 0 && s.isPlayer(static_cast<int>(country))) {
    const std::optional<QString> alias = playerAlias(controller, country);
    label += alias ? QStringLiteral(" · ") + *alias : QStringLiteral(" · لاعب");
  }
  return label;
}

// ---- The bubble's model --------------------------------------------------------------------------

std::optional<QuoteView> letterQuote(const GameController& controller, const LeaderMessage& m) {
  // A quote needs both the answered post's id and its text; with one of them absent the bubble has
  // no quote box.
  if (!m.replyTo || !m.replyText) return std::nullopt;
  // An answer that does not name the quoted sender is treated as quoting the owner.
  const std::int64_t from = m.replyFrom.value_or(kOwnerSender);
  if (from == kOwnerSender) {
    // An owner's post carries its signing name within its text. A scratch message with just the
    // sender and the quoted text lets adminPostParts split it as it does a whole post.
    LeaderMessage answered;
    answered.from = kOwnerSender;
    answered.text = *m.replyText;
    const PostParts parts = *MessageSystem::adminPostParts(answered);
    return QuoteView{qtext(parts.name), qtext(parts.text)};
  }
  return QuoteView{qtext(controller.state().nameOf(static_cast<int>(from))), qtext(*m.replyText)};
}

// Works out what a bubble shows and allows. `group` turns on sender lines and muting; `replyable`
// says whether the bubble was given a reply callback.
BubbleView bubbleView(const GameController& controller, const LeaderMessage& m, bool group, bool replyable) {
  const GameState& s = controller.state();
  BubbleView v{.id = m.id,
               .from = m.from,
               .mine = m.from == s.player,
               .owner = m.from == kOwnerSender,
               .quote = letterQuote(controller, m),
               .text = qtext(m.text),
               .date = Fmt::date(letterDayDate(controller, m.day))};
  // Owner posts return early, so canMute, hold and the country fields stay as BubbleView starts
  // them. The text is the part without the signing name, which goes to the sender line in a group.
  if (v.owner) {
    const PostParts parts = *MessageSystem::adminPostParts(m);
    v.text = qtext(parts.text);
    if (group) {
      v.senderLine = true;
      v.sender = qtext(parts.name);
      v.staff = parts.byOwner ? PlayerTitle::admin() : PlayerTitle::mod();
    }
    return v;
  }
  v.canMute = group && !v.mine && m.from >= 0;
  // With replies possible, the player's own bubbles answer a long press too. An own post then has
  // hold set and canMute not, so its menu offers just the reply; in a group without replies, only
  // other senders' bubbles react.
  v.hold = replyable || (group && !v.mine);
  if (group && !v.mine) {
    v.senderLine = true;
    v.flag = _atlasId(s, m.from);
    v.supporter = letterSupporter(controller, m.from);
    v.sender = forumSender(controller, m.from) + (v.supporter ? QStringLiteral(" · داعم ذهبي") : QString());
  }
  return v;
}

// ---- The bubble ----------------------------------------------------------------------------------

Bubble::Bubble(GameController& controller, LeaderMessage message, bool group,
               std::function<void(const LeaderMessage&)> reply, QWidget* parent)
    : QWidget(parent),
      controller_(&controller),
      message_(std::move(message)),
      group_(group),
      reply_(std::move(reply)) {
  // Built from the members, because the `message` and `reply` parameters have been moved from by
  // now. It is computed once: a bubble does not follow later changes, so new content needs a new
  // bubble.
  view_ = bubbleView(controller, message_, group_, static_cast<bool>(reply_));
  const BubbleView& v = view_;
  setObjectName(QStringLiteral("bubble-") + QString::number(v.id));
  setAttribute(Qt::WA_Hover);
  timer_ = UiClock::current().createTimer();
  // Runs when the press has lasted kHoldMs without a release or a context menu stopping the timer.
  timer_->onTimeout = [this] {
    held_ = true;
    longPressMenu();
  };

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 8, 12, 8);
  column->setSpacing(4);
  // Owner posts get a fixed line with a check mark and an optional staff badge; other countries'
  // posts get a line that can be tapped.
  if (v.senderLine && v.owner) {
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("bubble-sender-") + QString::number(v.id));
    auto* across = new QHBoxLayout(line);
    across->setContentsMargins(0, 0, 0, 0);
    across->setSpacing(5);
    across->addWidget(new IconView(iconNamed("verified"), 14, QColor::fromRgba(Kit::amber), line));
    across->addWidget(plainLabel(v.sender, 12, 800, QColor::fromRgba(Kit::amber), line));
    if (v.staff) {
      auto* badge = new TitleBadge(*v.staff, 9.5, line);
      badge->setObjectName(QStringLiteral("bubble-badge-") + QString::number(v.id));
      across->addWidget(badge);
    }
    across->addStretch(1);
    column->addWidget(line);
  } else if (v.senderLine) {
    // Amber for a supporter wins over the country's own colour; grey stands in when the sender has
    // no atlas entry.
    const CountryDef* def = _countryDef(controller.state(), v.from);
    const QColor color = v.supporter ? QColor::fromRgba(Kit::amber)
                         : def       ? GamePalette::country(*def)
                                     : QColor::fromRgba(Kit::grey);
    auto* line = new SenderLine(v, color, this);
    line->setObjectName(QStringLiteral("bubble-sender-") + QString::number(v.id));
    const QPointer<QWidget> self(this);
    const QPointer<GameController> target(&controller);
    // The sender is copied into the handler, and both the bubble and the controller are tested
    // before navigating.
    connect(line, &QAbstractButton::clicked, this, [self, target, from = v.from] {
      if (self && target) navigate(self, target, ShowCountryActions{.country = from});
    });
    column->addWidget(line);
  }
  if (v.quote) {
    auto* quote = new QuoteBox(*v.quote, this);
    quote->setObjectName(QStringLiteral("bubble-quote-") + QString::number(v.id));
    column->addWidget(quote);
  }
  auto* text = new BubbleText(v.text, kitFont(14, 500), Qt::white, this);
  text->setObjectName(QStringLiteral("bubble-text-") + QString::number(v.id));
  column->addWidget(text);
  // Link buttons are for owner posts alone, and look at the text that has already lost its signing
  // name.
  if (v.owner) column->addWidget(new LinkCopyButtons(v.text, this));
  QLabel* date = plainLabel(v.date, 10.5, 500, QColor::fromRgba(Kit::grey), this);
  date->setObjectName(QStringLiteral("bubble-date-") + QString::number(v.id));
  column->addWidget(date);
}

Bubble::~Bubble() = default;

void Bubble::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill, edge;
  if (view_.owner) {
    fill = QColor::fromRgba(Kit::amber);
    fill.setAlphaF(0.10);
    edge = QColor::fromRgba(Kit::amber);
    edge.setAlphaF(0.60);
  } else if (view_.mine) {
    fill = QColor::fromRgba(kMineFill);
    edge = QColor::fromRgba(Kit::violet);
    edge.setAlphaF(0.5);
  } else {
    fill = GamePalette::panel();
    edge = GamePalette::border();
  }
  // The player's own sit on the start side, every other on the end side; the bottom corner on
  // the bubble's own side is the sharp one.
  const bool startSide = view_.mine && !view_.owner;
  // In a right-to-left layout the player's own bubble sits on the right and has its bottom right
  // corner sharp, another's its bottom left. Left-to-right swaps the two.
  const bool sharpRight = startSide == (layoutDirection() == Qt::RightToLeft);
  // The half pixel inset puts the one pixel outline on whole pixels and keeps it inside the
  // widget.
  const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double br = sharpRight ? kBubbleSharp : kBubbleRound;
  const double bl = sharpRight ? kBubbleRound : kBubbleSharp;
  QPainterPath path;
  // The outline runs clockwise from the top left. Qt counts angles counter-clockwise from three
  // o'clock, so every corner sweeps -90, in a square twice its radius wide: 28 for a round corner,
  // 8 for the sharp one.
  path.moveTo(r.left() + kBubbleRound, r.top());
  path.lineTo(r.right() - kBubbleRound, r.top());
  path.arcTo(QRectF(r.right() - 2 * kBubbleRound, r.top(), 2 * kBubbleRound, 2 * kBubbleRound), 90, -90);
  path.lineTo(r.right(), r.bottom() - br);
  path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(r.left() + bl, r.bottom());
  path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(r.left(), r.top() + kBubbleRound);
  path.arcTo(QRectF(r.left(), r.top(), 2 * kBubbleRound, 2 * kBubbleRound), 180, -90);
  path.closeSubpath();
  p.setPen(QPen(edge, 1));
  p.setBrush(fill);
  p.drawPath(path);
}

void Bubble::mousePressEvent(QMouseEvent* event) {
  held_ = false;
  // The timer starts only for the left button and for a bubble that has something to offer on a
  // long press.
  if (event->button() == Qt::LeftButton && view_.hold) timer_->start(kHoldMs);
  QWidget::mousePressEvent(event);
}

void Bubble::mouseReleaseEvent(QMouseEvent* event) {
  // Letting go before the time is up cancels the long press, so a short tap opens nothing.
  timer_->stop();
  held_ = false;
  QWidget::mouseReleaseEvent(event);
}

void Bubble::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  // A long touch can also arrive as a context menu event; stopping the timer keeps the menu from
  // opening a second time.
  timer_->stop();
  if (view_.hold) longPressMenu();
}

void Bubble::longPressMenu() {
  if (!view_.hold || !controller_) return;
  // Without a reply callback muting is the one action left, so the question comes at once, with no
  // menu before it.
  if (!reply_) {
    if (view_.canMute) mute();
    return;
  }
  // Taken now, while the bubble surely exists, for use in the callback below.
  const QPointer<QWidget> place(_bubblePlace(this));
  const QPointer<GameController> target(controller_);
  const bool canMute = view_.canMute;
  showGameSheet(
      this,
      [canMute](SheetRoute& route) -> QWidget* {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("bubble-menu"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(8);
        const QPointer<SheetRoute> sheet(&route);
        // `add` captures by reference because it runs only while the box is being built. The
        // handler inside it outlives that, so it copies the guarded sheet and the answer.
        auto add = [&](const char* name, const char* icon, const QString& label, const QString& answer) {
          auto* row = new EraCardButton(
              [sheet, answer] {
                if (sheet) sheet->close(answer);
              },
              box);
          row->setObjectName(QString::fromLatin1(name));
          auto* line = new QHBoxLayout(row);
          line->setContentsMargins(14, 12, 14, 12);
          line->setSpacing(12);
          line->addWidget(new IconView(iconNamed(icon), 22, Qt::white, row));
          line->addWidget(plainLabel(label, 14.5, 700, Qt::white, row), 1);
          column->addWidget(row);
        };
        // The last argument is the answer the sheet closes with; it must match the strings
        // compared in the callback below.
        add("bubble-menu-reply", "reply", QStringLiteral("رد"), QStringLiteral("reply"));
        if (canMute)
          add("bubble-menu-mute", "volume_off", QStringLiteral("كتم هذه الدولة"), QStringLiteral("mute"));
        column->addStretch(1);
        return box;
      },
      0.3,
      [place, target, reply = reply_, message = message_](std::optional<QVariant> answer) {
        // No answer means the sheet was closed without a choice. The reply callback and message
        // were copied in, so nothing here touches the bubble.
        if (!answer || !stillShown(place) || !target) return;
        if (answer->toString() == QStringLiteral("reply")) {
          reply(message);
        } else if (answer->toString() == QStringLiteral("mute") && message.from >= 0) {
          // The conversation's place also serves as the dialog's context, since the bubble may
          // have been replaced by now.
          _askMute(place, place, *target, message.from);
        }
      });
}

void Bubble::mute() {
  // Checks the sender itself rather than relying on canMute, so a call from elsewhere cannot ask
  // about a sender that is not a country.
  if (!controller_ || message_.from < 0) return;
  _askMute(this, _bubblePlace(this), *controller_, message_.from);
}

}  // namespace dravik
