#include "ui/overlay_openings.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace dravik {
namespace {

// Watches the marked widgets and the layers, and opens each layer again when either moves.
class Openings : public QObject {
 public:
  static Openings& instance() {
    static auto* openings = new Openings;
    return *openings;
  }

  void mark(QWidget* widget) {
    if (std::find(marked_.begin(), marked_.end(), widget) != marked_.end()) return;
    marked_.emplace_back(widget);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, [this] { reopenAll_(); });
    reopenAll_();
  }

  void addLayer(QWidget* layer) {
    if (std::find(layers_.begin(), layers_.end(), layer) != layers_.end()) return;
    layers_.emplace_back(layer);
    layer->installEventFilter(this);
    reopen_(layer);
  }

  QRegion openings(const QWidget* layer) const {
    QRegion open;
    for (const QPointer<QWidget>& w : marked_) {
      if (!w || w == layer || w->window() != layer->window() || !w->isVisible() || layer->isAncestorOf(w))
        continue;
      // A marked widget under a sheet is out of sight: an opening there would show the sheet's own
      // controls undimmed and let their clicks through past the layer.
      QWidget* seen = shownAt(w->window(), w->mapTo(w->window(), w->rect().center()));
      if (seen != w && !w->isAncestorOf(seen)) continue;
      const QPoint at = layer->mapFrom(layer->window(), w->mapTo(w->window(), QPoint(0, 0)));
      open += QRect(at, w->size());
    }
    return open & layer->rect();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        if (auto* layer = qobject_cast<QWidget*>(watched);
            std::find(layers_.begin(), layers_.end(), layer) != layers_.end())
          reopen_(layer);
        else
          reopenAll_();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  void reopen_(QWidget* layer) {
    const QRegion open = openings(layer);
    if (open.isEmpty()) {
      layer->clearMask();
    } else {
      layer->setMask(QRegion(layer->rect()) - open);
    }
  }

  void reopenAll_() {
    std::erase_if(marked_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    std::erase_if(layers_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    for (const QPointer<QWidget>& layer : layers_) reopen_(layer);
  }

  bool isLayer_(const QWidget* w) const {
    return std::any_of(layers_.begin(), layers_.end(), [w](const QPointer<QWidget>& l) { return l == w; });
  }

  // The widget drawn topmost at `at` (in `within`'s coordinates) with the layers left out.
  QWidget* shownAt(QWidget* within, QPoint at) const {
    const QObjectList& children = within->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      auto* child = qobject_cast<QWidget*>(*it);
      if (!child || child->isWindow() || !child->isVisible() || isLayer_(child)) continue;
      if (!child->geometry().contains(at)) continue;
      const QPoint inside = at - child->pos();
      if (!child->mask().isEmpty() && !child->mask().contains(inside)) continue;
      return shownAt(child, inside);
    }
    return within;
  }

  std::vector<QPointer<QWidget>> marked_;
  std::vector<QPointer<QWidget>> layers_;
};

}  // namespace

void keepAboveOverlays(QWidget* widget) {
  if (widget) Openings::instance().mark(widget);
}

QRegion overlayOpenings(const QWidget* layer) {
  return layer ? Openings::instance().openings(layer) : QRegion();
}

void openOverMarked(QWidget* layer) {
  if (layer) Openings::instance().addLayer(layer);
}

}  // namespace dravik
