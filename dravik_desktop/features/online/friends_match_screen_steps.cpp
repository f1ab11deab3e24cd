// The friends match page's steps: the explanation, the host-or-join choice, the host's setup and running
// panel, the joining panel, and the finished match's card.

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/qt_text.h"
#include "core/theme/accent_colors.h"
#include "core/theme/color_mix.h"
#include "features/online/friends_match_screen.h"
#include "features/online/friends_match_screen_parts.h"
#include "ui/flags.h"
#include "ui/icons.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {

// The panel is returned without a parent, so it belongs to nobody until the caller puts it in a
// layout, which then takes it over. matchCard_ hands its panel back the same way.
QWidget* FriendsMatchScreen::explain_() {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(matchText(qtext("بدون سيرفر: موبايل واحد يستضيف"), 15, 900, Qt::white, inner));
  static const char* const kSteps[] = {
      "كونوا على نفس الواي فاي، أو شغّل نقطة الاتصال (Hotspot) وخلي صديقك يتصل فيها.",
      "واحد منكم يضغط \"استضافة مباراة\" ويختار دولته والسرعة والمدة.",
      "التاني يضغط \"الانضمام لصديق\" ويكتب العنوان الظاهر عند المستضيف.",
      "كل واحد بيختار دولة، والذكاء الاصطناعي بيدير باقي العالم. اللي بيتصدر بالنهاية بيفوز!",
  };
  // Numbering starts at 1 and goes up as each disc is made, so the numbers follow the order of
  // kSteps: the first text gets 1 and the fourth gets 4. Adding or moving a text needs no other
  // change here.
  int n = 1;
  for (const char* step : kSteps) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* disc = matchText(QString::number(n++), 12, 900, QColor(0x0B, 0x12, 0x20), inner);
    disc->setAlignment(Qt::AlignCenter);
    disc->setFixedSize(22, 22);
    // setStyleSheet replaces the whole sheet, so the new rules are appended to whatever matchText
    // has put there; setting them alone would drop its styling. The radius of 11 is half of the
    // fixed 22 pixels, which turns the square label into a circle; change both together.
    disc->setStyleSheet(disc->styleSheet() + QStringLiteral(" background: #38bdf8; border-radius: 11px;"));
    row->addWidget(disc, 0, Qt::AlignTop);
    row->addWidget(matchText(qtext(step), 12.5, 500, QColor(0xE2, 0xE8, 0xF0), inner), 1);
    column->addLayout(row);
  }
  auto* panel = new GlassPanel(inner, GlassPanel::Options{.color = QColor(255, 255, 255, 14)});
  panel->setObjectName(QStringLiteral("friends-explain"));
  return panel;
}

// Both cards only move the page to another step. Nothing is hosted or searched for until startHost
// or find runs from the step that follows.
QWidget* FriendsMatchScreen::chooser_() {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* host = new BigChoice("wifi_tethering", qtext("استضافة مباراة"),
                             qtext("موبايلك يصير هو السيرفر، وصديقك يتصل فيه."), argb(Kit::amber), box);
  host->setObjectName(QStringLiteral("friends-host"));
  connect(host, &QAbstractButton::clicked, this, [this] { setStep_(FriendsStep::host); });
  auto* join = new BigChoice("group_add", qtext("الانضمام لصديق"),
                             qtext("صديقك استضاف مباراة؟ اكتب العنوان اللي ظاهر عنده."), argb(Kit::sky), box);
  join->setObjectName(QStringLiteral("friends-join"));
  connect(join, &QAbstractButton::clicked, this, [this] { setStep_(FriendsStep::join); });
  column->addWidget(host);
  column->addWidget(join);
  return box;
}

// Shared by the host's setup and by matchAndPlay_, so the country can still be changed once a
// match is running or found. The name comes ready from the view; a click only opens the picker.
QWidget* FriendsMatchScreen::countryTile_(const FriendsMatchView& v) {
  auto* tile = new MainMenuTapRow(body_);
  tile->setObjectName(QStringLiteral("friends-country"));
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  row->addWidget(new IconView(iconNamed("flag"), 26, argb(Kit::amber), tile));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(matchText(qtext("دولتك"), 12, 600, argb(Kit::grey), tile));
  auto* name = matchText(v.countryName, 17, 900, Qt::white, tile);
  name->setObjectName(QStringLiteral("friends-country-name"));
  texts->addWidget(name);
  row->addLayout(texts, 1);
  row->addWidget(matchText(qtext("تغيير"), 14, 800, argb(Kit::amber), tile));
  // seal() marks the children that exist at the moment it is called, so it has to come after the
  // last addWidget. A label added below this line would not be made transparent to the mouse like
  // the rest of the row.
  tile->seal();
  connect(tile, &QAbstractButton::clicked, this, [this] { openPicker_(); });
  // The padding is 0 because the tile brings its own margins of 14 and 12. Padding in the panel
  // instead would leave a rim around the tile that does not react to clicks.
  auto* panel = new GlassPanel(tile, GlassPanel::Options{.padding = 0});
  return panel;
}

QWidget* FriendsMatchScreen::hostSetup_(const FriendsMatchView& v) {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(countryTile_(v));
  column->addWidget(new SectionTitle(qtext("سرعة الزمن"), iconNamed("speed"), nullptr, {}, box));
  // A row of choice chips: picking one keeps its index in `chosen` and redraws the page.
  const auto chipRow = [this, box, column](const auto& options, int& chosen, const QString& name) {
    // The options can be any array whose entries have a label, since only std::size and
    // options[i].label are used. The row is added to the setup column at the point of the call, so
    // the order of the chipRow calls is the order on the page.
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (int i = 0; i < static_cast<int>(std::size(options)); ++i) {
      auto* chip = new Chip(qtext(options[i].label), i == chosen, box);
      // The index fills the %1 of the name, so the third speed chip is called friends-speed-2.
      chip->setObjectName(name.arg(i));
      // `chosen` is captured by reference and written long after chipRow has returned. That holds
      // because both calls pass an int inside state_, which lives as long as the page; a local
      // variable passed here would dangle by the time of the click.
      connect(chip, &QAbstractButton::clicked, this, [this, &chosen, i] {
        // The index is stored before the rebuild because the new chips compare i with it to decide
        // which one is filled. The rebuild also matters when the chosen chip is clicked again: a
        // checkable button unchecks itself on that click, while the stored index stays the same.
        chosen = i;
        rebuild_();
      });
      row->addWidget(chip);
    }
    column->addLayout(row);
  };
  // state_.speed is a position in kFriendsSpeeds, not a speed, and state_.length is likewise a
  // position in kFriendsLengths. Reordering either table changes what a stored index means.
  chipRow(kFriendsSpeeds, state_.speed, QStringLiteral("friends-speed-%1"));
  auto* description = matchText(v.speedDescription, 12, 500, argb(Kit::grey), box);
  description->setObjectName(QStringLiteral("friends-speed-text"));
  column->addWidget(description);
  column->addWidget(new SectionTitle(qtext("مدة المباراة"), iconNamed("timer"), nullptr, {}, box));
  chipRow(kFriendsLengths, state_.length, QStringLiteral("friends-length-%1"));
  auto* estimate = matchText(v.estimate, 13, 700, argb(Kit::sky), box);
  estimate->setObjectName(QStringLiteral("friends-estimate"));
  column->addWidget(estimate);
  // While the view does not allow a start, the button gets an empty function in place of the
  // action, so a click on it cannot reach startHost. The search and play buttons are switched off
  // in the same way.
  auto* start =
      new PrimaryButton({.label = v.startLabel,
                         .action = v.startEnabled ? std::function<void()>([this] { startHost(); }) : nullptr,
                         .icon = iconNamed("play_arrow"),
                         .expand = true},
                        box);
  start->setObjectName(QStringLiteral("friends-start"));
  column->addWidget(start);
  // Going back from the setup changes the step and nothing else, unlike the back button of
  // joinPanel_, which also drops the server it had found.
  auto* back =
      new TextButton({.label = qtext("رجوع"), .action = [this] { setStep_(FriendsStep::choose); }}, box);
  back->setObjectName(QStringLiteral("friends-back"));
  column->addWidget(back, 0, Qt::AlignHCenter);
  return box;
}

// Shows the address for friends on top, then the same card, country tile and play button a joining
// friend gets, and last the button that ends the match. There is no back button here; stopHost is
// the way out that this panel offers.
QWidget* FriendsMatchScreen::hostRunning_(const FriendsMatchView& v) {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto* ready = new Tinted(argb(Kit::amber), 0.25, box);
  ready->setObjectName(QStringLiteral("friends-host-box"));
  auto* inner = new QVBoxLayout(ready);
  inner->setContentsMargins(16, 14, 16, 14);
  inner->setSpacing(8);
  inner->addWidget(matchText(qtext("المباراة جاهزة! خلي صديقك يكتب هالعنوان:"), 14, 800, Qt::white, ready));
  // Without a network there is no address to give out, so a warning takes the place of the whole
  // copy row. The play and stop buttons below are built in either case.
  if (v.box.noNetwork) {
    auto* none = matchText(qtext(FriendsText::noNetwork), 13, 700, argb(Kit::red), ready);
    none->setObjectName(QStringLiteral("friends-no-network"));
    inner->addWidget(none);
  } else {
    auto* copy = new MainMenuTapRow(ready);
    copy->setObjectName(QStringLiteral("friends-address"));
    auto* row = new QHBoxLayout(copy);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* address = matchText(v.box.main, 26, 900, argb(Kit::amber), copy);
    address->setObjectName(QStringLiteral("friends-address-text"));
    // Keeps the address on a single line at this large size, so it is not broken in the middle
    // while a friend reads it off the screen.
    address->setWordWrap(false);
    // This stretch and the equal one after the icon share the free width, which centres the
    // address and its icon while the whole row stays clickable.
    row->addStretch(1);
    row->addWidget(address);
    row->addWidget(new IconView(iconNamed("content_copy"), 20, argb(Kit::amber), copy));
    row->addStretch(1);
    copy->seal();
    // The text is copied into the handler because `v` is only a reference to the caller's view and
    // need not exist any more when the click comes. Only the main address is put on the clipboard;
    // the others below are just shown.
    connect(copy, &QAbstractButton::clicked, this, [this, text = v.box.main] {
      QGuiApplication::clipboard()->setText(text);
      showToast(this, qtext(FriendsText::copied));
    });
    inner->addWidget(copy);
    if (!v.box.others.isEmpty()) {
      auto* others = matchText(v.box.others, 12, 500, argb(Kit::grey), ready);
      others->setObjectName(QStringLiteral("friends-other-addresses"));
      others->setAlignment(Qt::AlignCenter);
      inner->addWidget(others);
    }
  }
  inner->addWidget(matchText(qtext("خلي الشاشة مفتوحة واللعبة شغالة: موبايلك هو السيرفر."), 12, 500,
                             argb(Kit::grey), ready));
  column->addWidget(ready);

  matchAndPlay_(column, v, qtext("ادخل اللعبة"), box);
  auto* stop = new GhostButton({.label = qtext("إنهاء المباراة"),
                                .action = [this] { stopHost(); },
                                .icon = iconNamed("stop_circle"),
                                .color = argb(Kit::red),
                                .expand = true},
                               box);
  stop->setObjectName(QStringLiteral("friends-stop"));
  column->addWidget(stop);
  return box;
}

// Built in two stages: the address field and search button are there from the start, and the match
// section joins them once the view reports a found match.
QWidget* FriendsMatchScreen::joinPanel_(const FriendsMatchView& v) {
  auto* box = new QWidget(body_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  // address_ is pointed at the new field on each build of this panel, so code that reads it must
  // not keep an older pointer to the field.
  address_ = matchField(QStringLiteral("friends-address-field"),
                        qtext("مثال: ") + QStringLiteral("192.168.1.5:8080"), box);
  // These hints only steer an on-screen keyboard towards address characters without automatic
  // capitals. They do not check the input, so other text can still be typed or pasted.
  address_->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
  // The field is a new widget each time and would come up empty; addressText_ carries the address
  // over from one build to the next.
  address_->setText(addressText_);
  connect(address_, &QLineEdit::returnPressed, this, [this] { find(); });
  column->addWidget(matchLabelled(qtext("عنوان صديقك"), iconNamed("wifi"), address_, box));
  auto* search =
      new GhostButton({.label = v.searchLabel,
                       .action = v.searchEnabled ? std::function<void()>([this] { find(); }) : nullptr,
                       .icon = iconNamed("search"),
                       .expand = true},
                      box);
  search->setObjectName(QStringLiteral("friends-search"));
  column->addWidget(search);
  if (v.matchFound) {
    matchAndPlay_(column, v, qtext("انضم والعب"), box);
  }
  auto* back = new TextButton({.label = qtext("رجوع"),
                               .action =
                                   [this] {
                                     // Polling stops before api_ is cleared, so that no poll is
                                     // left running for a server the page has let go. The known
                                     // server and its round are cleared before the step changes,
                                     // so the chooser is not entered with the old match still in
                                     // state_.
                                     stopPoll_();
                                     api_.reset();
                                     state_.serverKnown = false;
                                     state_.round.reset();
                                     setStep_(FriendsStep::choose);
                                   }},
                              box);
  back->setObjectName(QStringLiteral("friends-back"));
  column->addWidget(back, 0, Qt::AlignHCenter);
  return box;
}

// The match's card, the country tile and the play button, as the host and a joining friend both see them.
void FriendsMatchScreen::matchAndPlay_(QVBoxLayout* column, const FriendsMatchView& v,
                                       const QString& playLabel, QWidget* box) {
  // The card is optional. Without one the column simply starts with the country tile, and the play
  // button still follows, enabled or not as the view says.
  if (v.card) column->addWidget(matchCard_(*v.card));
  column->addWidget(countryTile_(v));
  auto* play =
      new PrimaryButton({.label = playLabel,
                         .action = v.playEnabled ? std::function<void()>([this] { playMatch(); }) : nullptr,
                         .icon = iconNamed("sports_esports"),
                         .expand = true},
                        box);
  play->setObjectName(QStringLiteral("friends-play"));
  column->addWidget(play);
}

QWidget* FriendsMatchScreen::matchCard_(const MatchCardView& card) {
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  head->addWidget(new IconView(iconNamed("groups"), 20, argb(Kit::sky), inner));
  auto* players = matchText(card.players, 14, 900, Qt::white, inner);
  players->setObjectName(QStringLiteral("friends-card-players"));
  head->addWidget(players, 1);
  head->addWidget(matchText(card.remaining, 12, 600, argb(Kit::grey), inner));
  column->addLayout(head);
  column->addWidget(matchText(card.dayLine, 11.5, 500, argb(Kit::grey), inner));
  // An empty string means there is no such line to show, so the label is left out instead of
  // taking up a blank row.
  if (!card.empty.isEmpty()) {
    auto* empty = matchText(card.empty, 13, 600, QColor(0xE2, 0xE8, 0xF0), inner);
    empty->setObjectName(QStringLiteral("friends-card-empty"));
    column->addWidget(empty);
  }
  // Rows are named from 0, in the order of card.rows: the first player is friends-card-row-0.
  int n = 0;
  for (const MatchCardRow& r : card.rows) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* dot = new QWidget(inner);
    dot->setFixedSize(8, 8);
    // The radius of 4 is half of the 8 pixel square, which makes a round dot: green for a player
    // who is online, grey otherwise. name() writes the colour as #rrggbb, the form a style sheet
    // takes, and leaves out any alpha.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;")
                           .arg(argb(r.online ? Kit::green : Kit::grey).name()));
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto* who = matchText(r.who, 13, 600, Qt::white, inner);
    who->setObjectName(QStringLiteral("friends-card-row-%1").arg(n++));
    row->addWidget(who, 1);
    row->addWidget(matchText(r.points, 13, 900, argb(Kit::amber), inner));
    column->addLayout(row);
  }
  // White with an alpha of 14 out of 255, about 5 percent, so the panel is only a faint lightening
  // of what lies behind it.
  auto* panel = new GlassPanel(inner, GlassPanel::Options{.color = QColor(255, 255, 255, 14)});
  panel->setObjectName(QStringLiteral("friends-match-card"));
  return panel;
}
}  // namespace dravik
