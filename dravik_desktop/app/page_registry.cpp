/*
 * Keeps a table of named sample pages, each a name with a function that builds the widget under a
 * given parent. Simple controls are stacked by a shared column helper, while sheets, dialogs and
 * overlays are built directly on the parent. The table is made once, on the first call, and holds
 * only functions, so a widget comes into being when an entry's function is run, and each run
 * builds a new one. Sample callbacks do nothing, so pressing a control changes no state.
 */
#include "app/page_registry.h"

#include <QLabel>
#include <QVBoxLayout>

#include <initializer_list>
#include <memory>

#include "app/placeholder_page.h"
#include "core/theme/color_mix.h"
#include "ui/celebration.h"
#include "ui/confirm_typed.h"
#include "ui/count_tap.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/link_copy.h"
#include "ui/strike_animation.h"
#include "ui/toast.h"
#include "ui/widgets.h"

namespace dravik {
namespace {

// A page holding sample controls, top to bottom.
QWidget* _column(QWidget* parent, std::initializer_list<QWidget*> controls) {
  // The parent owns the page; with a null parent the caller does.
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  // The controls arrive without a parent. The layout already belongs to the page, so adding them
  // makes the page their owner and they are deleted with it.
  for (QWidget* control : controls) column->addWidget(control);
  // Takes up the spare height, so the controls stay together at the top instead of spreading over
  // the page.
  column->addStretch(1);
  return page;
}

// Returns the same widget, so a control can be named in the middle of a braced list.
QWidget* _named(QWidget* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// The icon and the change line are the same for every tile; only the label and the value differ.
// The text is read as UTF-8 because the labels are Arabic literals.
StatTile* _tile(const char* label, const char* value) {
  return new StatTile({.label = QString::fromUtf8(label),
                       .value = QString::fromUtf8(value),
                       .icon = iconNamed("payments"),
                       .sub = QStringLiteral("+2.1%")});
}

}  // namespace

const std::vector<PageEntry>& pageRegistry() {
  static const std::vector<PageEntry> entries = {
      {"placeholder", [](QWidget* parent) -> QWidget* { return new PlaceholderPage(parent); }},
      {"game-sheet",
       [](QWidget* parent) -> QWidget* {
         auto* body = new QLabel(QStringLiteral("body"));
         body->setObjectName(QStringLiteral("sample-body"));
         // Stops QLabel from guessing the format and treating the text as rich text.
         body->setTextFormat(Qt::PlainText);
         return new GameSheet({.title = QStringLiteral("title"), .icon = Icons::publicIcon, .child = body},
                              parent);
       }},
      {"toast",
       [](QWidget* parent) -> QWidget* {
         return new Toast(
             QStringLiteral("text"), false, [] {}, parent);
       }},
      {"buttons",
       [](QWidget* parent) {
         // The second button is given no action, the others an empty one, so the page shows both
         // cases side by side.
         return _column(parent, {new PrimaryButton({.label = QStringLiteral("ابدأ"),
                                                    .action = [] {},
                                                    .icon = iconNamed("play_arrow"),
                                                    .expand = true}),
                                 new PrimaryButton({.label = QStringLiteral("معطّل"), .compact = true}),
                                 new GhostButton({.label = QStringLiteral("رجوع"),
                                                  .action = [] {},
                                                  .icon = iconNamed("arrow_back")})});
       }},
      {"stat-grid",
       [](QWidget* parent) {
         return _column(parent, {new StatGrid({_tile("الخزينة", "1.2 مليار $"), _tile("السكان", "45.3 مليون"),
                                               _tile("الجيش", "120,000")},
                                              140)});
       }},
      {"meters",
       [](QWidget* parent) {
         // The fraction 0.62 and the text 62% are separate arguments, so a change to one must be
         // repeated in the other.
         return _column(parent, {new MeterBar(0.4, argb(Kit::green), 6),
                                 new MeterRow(QStringLiteral("الاستقرار"), 0.62, QStringLiteral("62%"),
                                              argb(Kit::sky), iconNamed("balance"))});
       }},
      {"chips-and-titles",
       [](QWidget* parent) {
         return _column(parent, {new SectionTitle(QStringLiteral("الاقتصاد"), iconNamed("trending_up")),
                                 new EffectChip(QStringLiteral("+5 استقرار"), true),
                                 new EffectChip(QStringLiteral("-3 ثقة"), false),
                                 new EffectChip(QStringLiteral("بلا أثر"), false, true),
                                 new CountryDot(argb(0xFF22C55E))});
       }},
      {"frames",
       [](QWidget* parent) {
         return _column(parent, {new GlassPanel(new EmptyHint(QStringLiteral("لا شيء هنا بعد")))});
       }},
      {"sparkline",
       [](QWidget* parent) {
         return _column(parent, {new Sparkline({3, 5, 4, 8, 7}, argb(Kit::sky), 40, true)});
       }},
      {"count-tap",
       [](QWidget* parent) {
         return _column(parent, {_named(new CountTap({.value = 12,
                                                      .maximum = 500,
                                                      .dialogTitle = QStringLiteral("عدد الوحدات"),
                                                      .showMaximum = true}),
                                        "sample-count")});
       }},
      {"count-dialog",
       [](QWidget* parent) -> QWidget* {
         // The dialog itself is the sample, starting at 12 with a limit of 40. The answer is
         // dropped, including the empty optional.
         return askCount(parent, QStringLiteral("عدد الوحدات"), 12, 40, [](std::optional<qint64>) {});
       }},
      {"confirm-typed",
       [](QWidget* parent) -> QWidget* {
         return confirmTyped(parent, {QStringLiteral("لا رجعة في هذا."), QStringLiteral("ستخسر ما بنيت.")},
                             QStringLiteral("تأكيد"), [](bool) {});
       }},
      {"link-copy",
       [](QWidget* parent) {
         // One link has a scheme and the other starts with www, and punctuation follows each
         // directly, so the sample also covers where a link ends.
         return _column(
             parent,
             {new LinkCopyButtons(QStringLiteral("انضم: https://example.org/a، أو www.example.org."))});
       }},
      {"celebration",
       [](QWidget* parent) -> QWidget* {
         auto* page = new QWidget(parent);
         // The notifier is a child of the page because the overlay takes it by reference and it
         // has to outlive this function.
         auto* notifier = new CelebrationNotifier(page);
         new CelebrationOverlay(*notifier, page);
         // Set after the overlay exists, so the celebration reaches it as a change of value.
         notifier->setValue(std::make_shared<const Celebration>(
             Celebration{QStringLiteral("إنجاز"), QStringLiteral("ارتقيت في الترتيب"),
                         iconNamed("emoji_events"), argb(Kit::amber)}));
         return page;
       }},
      {"strike-animation", [](QWidget* parent) { return _column(parent, {new StrikeAnimation(30, 12)}); }},
  };
  return entries;
}

}  // namespace dravik
