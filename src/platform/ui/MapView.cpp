/*
 * A map view that keeps a visible region, lays out one view per annotation at its point, and
 * reports region changes and the user's location to a weak delegate. setRegion and
 * setCenterCoordinate go through changeRegion, which checks the region, tells the delegate "will",
 * stores the region and reports "did" later on the main run loop. The pan gesture moves the centre
 * directly. Showing the user location makes a LocationManager whose reports reach the map through
 * a LocationListener that holds only a weak reference. Annotations and their views live in two
 * parallel vectors that must stay the same length.
 */
#include "platform/ui/MapView.h"

#include <algorithm>
#include <cmath>

#include "platform/sys/LocationManager.h"
#include "platform/sys/Log.h"
#include "platform/sys/RunLoop.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace mirevo::ui {
namespace {

// The standard pin of an annotation without a view of the delegate's.
class PinAnnotationView : public View {
 public:
  using View::View;
};

// Rejects regions a map cannot show: an invalid centre, or a span that is zero, negative, or wider
// than 180 degrees of latitude or 360 of longitude. Keeping spans positive also keeps the
// conversions below from dividing by zero.
bool isValid(const CoordinateRegion& r) {
  return sys::LocationCoordinate2DIsValid(r.center) && r.span.latitudeDelta > 0 && r.span.longitudeDelta > 0 &&
         r.span.latitudeDelta <= 180 && r.span.longitudeDelta <= 360;
}

}  // namespace

// Hands the positioning's reports to the map while it lives.
class MapView::LocationListener : public sys::LocationManagerDelegate {
 public:
  explicit LocationListener(std::weak_ptr<View> map) : map_(std::move(map)) {}
  void locationManager(sys::LocationManager&, const sys::Location& location,
                       const std::optional<sys::Location>&) override {
    // The map may already be gone; when the weak reference fails to lock, the report is dropped.
    if (auto m = std::static_pointer_cast<MapView>(map_.lock())) m->locationArrived(location);
  }
  void locationManager(sys::LocationManager&, const sys::Error& error) override {
    if (auto m = std::static_pointer_cast<MapView>(map_.lock())) m->locationFailed(error);
  }

 private:
  std::weak_ptr<View> map_;
};

MapView::MapView() : MapView(Rect{}) {}

MapView::MapView(const Rect& frame) : View(frame) {
  // The kit's first region: the whole country.
  region_ = {{35.0, 105.0}, {40.0, 60.0}};
  clipsToBounds = true;
  pan_ = std::make_shared<PanGestureRecognizer>();
  pan_->addAction([](GestureRecognizer& gr) {
    // The action finds its map through the recognizer's view at call time, so the lambda holds no
    // pointer to the map.
    if (auto* map = dynamic_cast<MapView*>(gr.view())) map->handlePan(static_cast<PanGestureRecognizer&>(gr));
  });
  addGestureRecognizer(pan_);
}

MapView::~MapView() {
  if (manager_) manager_->stopUpdatingLocation();
}

void MapView::setRegion(const CoordinateRegion& region, bool animated) { changeRegion(region, animated); }

void MapView::setCenterCoordinate(LocationCoordinate2D center, bool animated) {
  changeRegion({center, region_.span}, animated);
}

void MapView::changeRegion(const CoordinateRegion& region, bool animated) {
  if (!isValid(region)) {
    sys::Log::error("ui", "map: invalid region ignored");
    return;
  }
  // Keeps the map alive while the delegate runs, in case a callback drops the last outside
  // reference.
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->regionWillChangeAnimated(*this, animated);
  region_ = region;
  setNeedsLayout();
  std::weak_ptr<View> weak = weak_from_this();
  // The report holds only a weak reference, so a map destroyed before the timer or post fires
  // reports nothing.
  auto report = [weak, animated] {
    auto self = std::static_pointer_cast<MapView>(weak.lock());
    if (!self) return;
    if (auto d = self->delegate.lock()) d->regionDidChangeAnimated(*self, animated);
  };
  if (animated) {
    sys::RunLoop::main().scheduleTimer(sys::Seconds(kAnimationDuration), false,
                                       [report](sys::Timer&) { report(); }, sys::RunLoopMode::Common);
  } else {
    sys::RunLoop::main().post(report);
  }
}

bool MapView::gestureRecognizerShouldBegin(GestureRecognizer& gr) {
  // scrollEnabled decides only for the map's own pan; other recognizers get the default answer.
  if (&gr == pan_.get()) return scrollEnabled;
  return View::gestureRecognizerShouldBegin(gr);
}

void MapView::handlePan(PanGestureRecognizer& pan) {
  auto keep = weak_from_this().lock();
  const Rect b = bounds();
  switch (pan.state()) {
    case GestureState::Began:
      panStart_ = region_;
      if (auto d = delegate.lock()) d->regionWillChangeAnimated(*this, false);
      // Began falls into Changed so the first movement applies at once, measured from the region
      // saved here.
      [[fallthrough]];
    case GestureState::Changed: {
      const Point t = pan.translationInView(this);
      if (b.width() <= 0 || b.height() <= 0) return;
      LocationCoordinate2D c = panStart_.center;
      // The translation is a share of the view, scaled by the starting span. With width 200 and a
      // 20 degree longitude span, dragging 100 points right moves the centre 10 degrees west;
      // dragging down moves it north.
      c.longitude -= t.x / b.width() * panStart_.span.longitudeDelta;
      c.latitude += t.y / b.height() * panStart_.span.latitudeDelta;
      c.latitude = std::clamp(c.latitude, -90.0, 90.0);
      // One 360 shift brings the longitude back into -180..180; latitude is clamped instead
      // because it cannot wrap.
      if (c.longitude > 180) c.longitude -= 360;
      if (c.longitude < -180) c.longitude += 360;
      region_.center = c;
      setNeedsLayout();
      break;
    }
    case GestureState::Ended:
    case GestureState::Cancelled:
      if (auto d = delegate.lock()) d->regionDidChangeAnimated(*this, false);
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- user location

void MapView::setShowsUserLocation(bool shows) {
  // The same value does nothing, so repeated calls neither make a second manager nor repeat the
  // delegate's will-start or did-stop.
  if (shows == showsUser_) return;
  auto keep = weak_from_this().lock();
  showsUser_ = shows;
  if (shows) {
    user_.updating = true;
    if (auto d = delegate.lock()) d->mapViewWillStartLocatingUser(*this);
    manager_ = sys::LocationManager::create();
    listener_ = std::make_shared<LocationListener>(weak_from_this());
    manager_->delegate = listener_;
    manager_->startUpdatingLocation();
  } else {
    if (manager_) manager_->stopUpdatingLocation();
    manager_.reset();
    listener_.reset();
    user_.updating = false;
    user_.location.reset();
    if (auto d = delegate.lock()) d->mapViewDidStopLocatingUser(*this);
  }
}

void MapView::locationArrived(const sys::Location& location) {
  // Reports still arriving after showing was turned off are dropped.
  if (!showsUser_) return;
  user_.location = location;
  if (auto d = delegate.lock()) d->didUpdateUserLocation(*this, user_);
}

void MapView::locationFailed(const sys::Error& error) {
  if (!showsUser_) return;
  if (auto d = delegate.lock()) d->didFailToLocateUserWithError(*this, error);
}

bool MapView::isUserLocationVisible() const {
  if (!user_.location) return false;
  const auto c = user_.location->coordinate;
  // Visible means within half the span of the centre on both axes.
  return std::fabs(c.latitude - region_.center.latitude) <= region_.span.latitudeDelta / 2 &&
         std::fabs(c.longitude - region_.center.longitude) <= region_.span.longitudeDelta / 2;
}

// ---------------------------------------------------------------- annotations and overlays

void MapView::addAnnotation(const std::shared_ptr<Annotation>& a) {
  if (a) {
    annotations_.push_back(a);
    // A null slot for each annotation keeps annotationViews_ parallel to annotations_;
    // layoutSubviews fills it.
    annotationViews_.push_back(nullptr);
  }
  setNeedsLayout();
}
void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
  for (const auto& a : list) addAnnotation(a);
}
void MapView::removeAnnotation(const Annotation* a) {
  // Walks backwards so that erasing at i shifts only entries already checked. Every copy of the
  // same annotation is removed, along with its view.
  for (size_t i = annotations_.size(); i-- > 0;) {
    if (annotations_[i].get() != a) continue;
    if (annotationViews_[i]) annotationViews_[i]->removeFromSuperview();
    annotations_.erase(annotations_.begin() + static_cast<long>(i));
    annotationViews_.erase(annotationViews_.begin() + static_cast<long>(i));
  }
  setNeedsLayout();
}
void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& list) {
  for (const auto& a : list) removeAnnotation(a.get());
}
void MapView::addOverlay(const std::shared_ptr<Overlay>& o) {
  if (o) overlays_.push_back(o);
}
void MapView::addOverlays(const std::vector<std::shared_ptr<Overlay>>& list) {
  for (const auto& o : list) addOverlay(o);
}
void MapView::removeOverlay(const Overlay* o) {
  std::erase_if(overlays_, [&](const auto& x) { return x.get() == o; });
}

Point MapView::convertCoordinateToPoint(LocationCoordinate2D c, const View* toView) const {
  const Rect b = bounds();
  const double west = region_.center.longitude - region_.span.longitudeDelta / 2;
  const double north = region_.center.latitude + region_.span.latitudeDelta / 2;
  const Point p{b.minX() + (c.longitude - west) / region_.span.longitudeDelta * b.width(),
                b.minY() + (north - c.latitude) / region_.span.latitudeDelta * b.height()};
  return toView ? convertPointTo(p, toView) : p;
}

LocationCoordinate2D MapView::convertPointToCoordinate(Point p, const View* fromView) const {
  if (fromView) p = convertPointFrom(p, fromView);
  const Rect b = bounds();
  // An empty view cannot be divided, so every point maps to the centre.
  if (b.width() <= 0 || b.height() <= 0) return region_.center;
  const double west = region_.center.longitude - region_.span.longitudeDelta / 2;
  const double north = region_.center.latitude + region_.span.latitudeDelta / 2;
  return {north - (p.y - b.minY()) / b.height() * region_.span.latitudeDelta,
          west + (p.x - b.minX()) / b.width() * region_.span.longitudeDelta};
}

std::shared_ptr<View> MapView::makeAnnotationView(const Annotation& a) {
  auto d = delegate.lock();
  std::shared_ptr<View> v = d ? d->viewForAnnotation(*this, a) : nullptr;
  if (!v) {
    v = std::make_shared<PinAnnotationView>(Rect{0, 0, 16, 16});
    // The standard pin is 16 by 16 points and takes the annotation's title as its accessibility
    // label.
    v->accessibilityLabel = a.title();
  }
  return v;
}

void MapView::layoutSubviews() {
  // Views are made once per annotation; a moving map only moves them. They
  // stay below the map's other subviews, in the annotations' order.
  for (size_t i = 0; i < annotations_.size(); ++i) {
    const auto& a = annotations_[i];
    // Coordinates are read again on each layout, so a moved annotation follows on the next
    // setNeedsLayout.
    const Point p = convertCoordinateToPoint(a->coordinate(), nullptr);
    auto& v = annotationViews_[i];
    if (v) {
      v->setCenter(p);
      continue;
    }
    v = makeAnnotationView(*a);
    v->setCenter(p);
    insertSubview(v, i);
  }
}

void MapView::describeState(std::vector<std::string>& out) const {
  // Base state first, then the region, then counts only when they are not zero.
  View::describeState(out);
  out.push_back("center=" + formatNumber(region_.center.latitude) + "," + formatNumber(region_.center.longitude));
  out.push_back("span=" + formatNumber(region_.span.latitudeDelta) + "x" + formatNumber(region_.span.longitudeDelta));
  if (showsUser_) out.push_back("user-location");
  if (!annotations_.empty()) out.push_back("annotations=" + std::to_string(annotations_.size()));
  if (!overlays_.empty()) out.push_back("overlays=" + std::to_string(overlays_.size()));
}

}  // namespace mirevo::ui
