#include "support/panel_walk.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextItem>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/kelvora_app.h"
#include "game/game_controller.h"
#include "support/ui_harness.h"
#include "ui/dialog_route.h"
#include "ui/game_sheet.h"
#include "ui/icons.h"
#include "ui/kit_label.h"
#include "ui/navigator.h"
#include "ui/page_stack.h"
#include "ui/spaced_text.h"
#include "ui/toggle_rows.h"
#include "ui/underlined_tab.h"
#include "ui/widgets.h"

namespace dravik::test {
namespace {

// The icon font's glyphs sit in the private use area.
bool _iconGlyph(char16_t c) {
  return c >= 0xE000 && c <= 0xF8FF;
}

void _keepIcon(PanelSight& sight, char16_t icon) {
  if (std::find(sight.icons.begin(), sight.icons.end(), icon) == sight.icons.end())
    sight.icons.push_back(icon);
}

// One run of text as painted: where it starts on the device, its baseline, and its letters in the
// order they stand on screen from left to right.
struct PlacedRun {
  double left = 0;
  double baseline = 0;
  QString shown;
};

// Paints nothing and keeps every text run and icon glyph it is asked to draw, and where each run lands.
class RecordingEngine final : public QPaintEngine {
 public:
  explicit RecordingEngine(PanelSight& sight) : QPaintEngine(QPaintEngine::AllFeatures), sight_(sight) {}
  bool begin(QPaintDevice*) override {
    transform_ = QTransform();
    return true;
  }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  const std::vector<PlacedRun>& runs() const { return runs_; }
  Type type() const override { return QPaintEngine::User; }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawRects(const QRectF*, int) override {}
  void drawRects(const QRect*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}

  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    // The marks that steer the order draw nothing and are left out; a right-to-left run holds its
    // letters in reading order, and on screen they stand the other way.
    static const QRegularExpression marks(
        QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    QString shown = item.text();
    shown.remove(marks);
    if (item.renderFlags() & QTextItem::RightToLeft) std::reverse(shown.begin(), shown.end());
    const QPointF start = transform_.map(at);
    runs_.push_back({start.x(), start.y(), shown});
    QString text;
    for (QChar c : item.text()) {
      if (_iconGlyph(c.unicode())) {
        _keepIcon(sight_, c.unicode());
      } else {
        text += c;
      }
    }
    text = text.trimmed();
    if (!text.isEmpty() && std::find(sight_.texts.begin(), sight_.texts.end(), text) == sight_.texts.end())
      sight_.texts.push_back(text);
  }

 private:
  PanelSight& sight_;
  QTransform transform_;
  std::vector<PlacedRun> runs_;
};

class RecordingDevice final : public QPaintDevice {
 public:
  RecordingDevice(PanelSight& sight, QSize size) : engine_(sight), size_(size) {}
  ~RecordingDevice() override = default;
  QPaintEngine* paintEngine() const override { return &engine_; }
  const std::vector<PlacedRun>& runs() const { return engine_.runs(); }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth:
        return size_.width();
      case PdmHeight:
        return size_.height();
      case PdmWidthMM:
        return size_.width() * 254 / 960;
      case PdmHeightMM:
        return size_.height() * 254 / 960;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmNumColors:
        return 0x7fffffff;
      case PdmDepth:
        return 32;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  mutable RecordingEngine engine_;
  QSize size_;
};

}  // namespace

QString seenText(QWidget* w) {
  if (w->size().isEmpty()) return {};
  PanelSight scratch;
  RecordingDevice device(scratch, w->size());
  w->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
  std::vector<PlacedRun> runs = device.runs();
  std::stable_sort(runs.begin(), runs.end(), [](const PlacedRun& a, const PlacedRun& b) {
    const long la = std::lround(a.baseline), lb = std::lround(b.baseline);
    return la != lb ? la < lb : a.left < b.left;
  });
  QString out;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0 && std::lround(runs[i].baseline) != std::lround(runs[i - 1].baseline)) out += u'\n';
    out += runs[i].shown;
  }
  return out;
}

namespace {

// The text of each visible control below `root`, each control and text once.
void _readControls(PanelSight& sight, QWidget* root) {
  std::vector<QWidget*> all{root};
  for (QWidget* w : root->findChildren<QWidget*>()) all.push_back(w);
  for (QWidget* w : all) {
    if (!w->isVisibleTo(root)) continue;
    const bool textual =
        qobject_cast<QLabel*>(w) || qobject_cast<LineText*>(w) || qobject_cast<SpacedText*>(w);
    auto* label = qobject_cast<QLabel*>(w);
    // A label that shows a picture has no text to read.
    if (label && (label->pixmap().isNull() == false || label->movie())) continue;
    const QString text = drawnText(*w);
    if (text.isEmpty() && !textual) continue;
    const auto same = [&](const ShownText& s) { return s.control == w->objectName() && s.text == text; };
    if (std::any_of(sight.shown.begin(), sight.shown.end(), same)) continue;
    auto* line = qobject_cast<LineText*>(w);
    sight.shown.push_back({.panel = sight.panel,
                           .control = w->objectName(),
                           .text = text,
                           .seen = seenText(w),
                           .lineText = line != nullptr,
                           .narrowerThanText = line && line->width() < line->sizeHint().width()});
  }
}

void _paintInto(PanelSight& sight, QWidget* w) {
  if (!w->isVisible() || w->size().isEmpty()) return;
  RecordingDevice device(sight, w->size());
  observeIconPaints([&sight](Icon icon) { _keepIcon(sight, icon.codepoint); });
  w->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
  observeIconPaints({});
}

// The routes and pages a panel opened over `page`.
std::vector<QWidget*> _opened(KelvoraApp& app, QWidget* page) {
  std::vector<QWidget*> out;
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) out.push_back(s);
  for (DialogRoute* d : app.findChildren<DialogRoute*>()) out.push_back(d);
  if (app.pages().top() != page && app.pages().top() != app.pages().root()) out.push_back(app.pages().top());
  return out;
}

std::vector<UnderlinedTab*> _tabs(const std::vector<QWidget*>& roots) {
  std::vector<UnderlinedTab*> out;
  for (QWidget* root : roots)
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
      if (auto* tab = dynamic_cast<UnderlinedTab*>(b); tab && tab->isVisible() && tab->isEnabled())
        out.push_back(tab);
  return out;
}

void _closeOpened(KelvoraApp& app, QWidget* page) {
  for (SheetRoute* s : app.findChildren<SheetRoute*>()) s->close();
  for (DialogRoute* d : app.findChildren<DialogRoute*>()) d->close();
  while (app.pages().top() != page && app.pages().depth() > 1 && app.pages().pop()) {
  }
  runFrame();
  runDeferredDeletes();
}

// The window as <panel>-<step>.png in DRAVIK_SHOT_DIR, when that is set.
void _shoot(KelvoraApp& app, const std::string& panel, std::size_t step) {
  const QByteArray shots = qgetenv("DRAVIK_SHOT_DIR");
  if (shots.isEmpty()) return;
  QDir().mkpath(QString::fromLocal8Bit(shots));
  app.grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') + QString::fromStdString(panel) + u'-' +
                  QString::number(step) + QStringLiteral(".png"));
}

// What the screens now open show, with every tab pressed in turn.
PanelSight _seeOpened(const std::string& panel, KelvoraApp& app, QWidget* page) {
  PanelSight sight = sightOf(panel, nullptr);
  std::size_t step = 0;
  auto look = [&] {
    _shoot(app, panel, step++);
    for (QWidget* root : _opened(app, page)) {
      PanelSight part = sightOf(panel, root);
      for (QString& t : part.texts)
        if (std::find(sight.texts.begin(), sight.texts.end(), t) == sight.texts.end())
          sight.texts.push_back(t);
      for (char16_t i : part.icons) _keepIcon(sight, i);
      for (ShownText& t : part.shown)
        if (std::none_of(sight.shown.begin(), sight.shown.end(),
                         [&](const ShownText& s) { return s.control == t.control && s.text == t.text; })) {
          t.look = step - 1;
          sight.shown.push_back(std::move(t));
        }
    }
  };
  look();
  const std::size_t tabs = _tabs(_opened(app, page)).size();
  for (std::size_t i = 0; i < tabs; ++i) {
    const std::vector<UnderlinedTab*> now = _tabs(_opened(app, page));
    if (i >= now.size()) break;
    now[i]->click();
    runFrame();
    look();
  }
  return sight;
}

}  // namespace

QString drawnText(const QWidget& w) {
  if (auto* kit = qobject_cast<const KitLabel*>(&w)) return kit->drawnText();
  if (auto* label = qobject_cast<const QLabel*>(&w)) return label->text();
  // The kit's own controls draw their text through its isolating of numbers; the toolkit's do not.
  const bool kitDrawn = dynamic_cast<const KitButton*>(&w) || dynamic_cast<const ChoiceChip*>(&w) ||
                        dynamic_cast<const SwitchRow*>(&w) || dynamic_cast<const CheckRow*>(&w) ||
                        dynamic_cast<const UnderlinedTab*>(&w);
  if (auto* button = qobject_cast<const QAbstractButton*>(&w))
    return kitDrawn ? isolatedNumbers(button->text()) : button->text();
  if (auto* line = qobject_cast<const LineText*>(&w)) return isolatedNumbers(line->text());
  if (auto* spaced = qobject_cast<const SpacedText*>(&w)) return isolatedNumbers(spaced->text());
  return {};
}

PanelSight sightOf(const std::string& panel, QWidget* root) {
  PanelSight sight{.panel = panel, .texts = {}, .icons = {}, .shown = {}};
  if (!root) return sight;
  _readControls(sight, root);
  _paintInto(sight, root);
  // A scrolled list is seen whole, not only its part in the viewport.
  for (QScrollArea* area : root->findChildren<QScrollArea*>())
    if (area->isVisible() && area->widget()) _paintInto(sight, area->widget());
  return sight;
}

std::vector<PanelSight> walkPanels(KelvoraApp& app, QWidget* page, GameController& controller,
                                   Navigator& navigator, const std::vector<WalkStop>& stops) {
  std::vector<PanelSight> out;
  for (std::string_view name : navigator.registeredNames()) {
    navigator.openWithDefaults(name, page, &controller);
    runFrame();
    out.push_back(_seeOpened(std::string(name), app, page));
    _closeOpened(app, page);
  }
  for (PanelSight& sight : walkStops(app, page, stops)) out.push_back(std::move(sight));
  return out;
}

std::vector<PanelSight> walkStops(KelvoraApp& app, QWidget* page, const std::vector<WalkStop>& stops) {
  std::vector<PanelSight> out;
  for (const WalkStop& stop : stops) {
    stop.open(page);
    runFrame();
    out.push_back(_seeOpened(stop.panel, app, page));
    _closeOpened(app, page);
  }
  return out;
}

std::vector<WalkFinding> check(const std::vector<PanelSight>& walk, const std::vector<WalkRule>& rules) {
  std::vector<WalkFinding> out;
  for (const PanelSight& sight : walk)
    for (const WalkRule& rule : rules) {
      if (rule.refusesText)
        for (const QString& t : sight.texts)
          if (rule.refusesText(t)) out.push_back({sight.panel, rule.name, t});
      if (rule.refusesIcon)
        for (char16_t i : sight.icons)
          if (rule.refusesIcon(i))
            out.push_back(
                {sight.panel,
                 rule.name,
                 rule.iconName ? rule.iconName(i) : QStringLiteral("icon U+") + QString::number(i, 16),
                 {}});
      if (rule.faultsIn)
        for (const ShownText& shown : sight.shown)
          for (const QString& fault : rule.faultsIn(shown))
            out.push_back(
                {sight.panel, rule.name, fault + QStringLiteral(" «") + shown.text + u'»', shown.control});
    }
  return out;
}

std::string describe(const std::vector<WalkFinding>& findings) {
  std::ostringstream out;
  for (const WalkFinding& f : findings) {
    out << f.panel;
    if (!f.control.isEmpty()) out << " · " << f.control.toStdString();
    out << " [" << f.rule << "] " << f.seen.toStdString() << '\n';
  }
  return out.str();
}

}  // namespace dravik::test
