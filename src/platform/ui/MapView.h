#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/sys/Error.h"
#include "platform/ui/MapTypes.h"
#include "platform/ui/View.h"

namespace mirevo::sys {
class LocationManager;
}

namespace mirevo::ui {

class MapView;
class PanGestureRecognizer;

// The device's position as a map shows it.
class UserLocation {
 public:
  LocationCoordinate2D coordinate() const {
    return location ? location->coordinate : sys::kLocationCoordinate2DInvalid;
  }
  std::optional<sys::Location> location;
  bool updating = false;
  std::string title = "Current Location";
};

class MapViewDelegate {
 public:
  virtual ~MapViewDelegate() = default;
  virtual void regionWillChangeAnimated(MapView&, bool animated) { (void)animated; }
  virtual void regionDidChangeAnimated(MapView&, bool animated) { (void)animated; }
  virtual void mapViewWillStartLocatingUser(MapView&) {}
  virtual void mapViewDidStopLocatingUser(MapView&) {}
  virtual void didUpdateUserLocation(MapView&, const UserLocation&) {}
  virtual void didFailToLocateUserWithError(MapView&, const sys::Error&) {}
  virtual std::shared_ptr<View> viewForAnnotation(MapView&, const Annotation&) { return nullptr; }
};

// A 2D map: a visible region (centre and span in degrees) laid over the
// view's bounds, annotations and overlays, and the user's position from the
// device's positioning (sys::LocationSource) while showsUserLocation is on.
// Every change of the region tells the delegate: "will" at once, "did" on
// the next turn of the run loop (0.3 s later when animated); a drag on the
// map moves the centre under the finger and reports "did" when it ends.
// The kit keeps the span as given (it does not fit it to the view's shape).
class MapView : public View {
 public:
  static constexpr double kAnimationDuration = 0.3;

  MapView();
  explicit MapView(const Rect& frame);
  ~MapView() override;

  std::weak_ptr<MapViewDelegate> delegate;
  bool zoomEnabled = true;
  bool scrollEnabled = true;

  const CoordinateRegion& region() const { return region_; }
  void setRegion(const CoordinateRegion& region, bool animated);
  LocationCoordinate2D centerCoordinate() const { return region_.center; }
  void setCenterCoordinate(LocationCoordinate2D center, bool animated);

  bool showsUserLocation() const { return showsUser_; }
  void setShowsUserLocation(bool shows);
  const UserLocation& userLocation() const { return user_; }
  bool isUserLocationVisible() const;

  void addAnnotation(const std::shared_ptr<Annotation>& annotation);
  void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
  void removeAnnotation(const Annotation* annotation);
  void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
  const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
  void addOverlay(const std::shared_ptr<Overlay>& overlay);
  void addOverlays(const std::vector<std::shared_ptr<Overlay>>& overlays);
  void removeOverlay(const Overlay* overlay);
  const std::vector<std::shared_ptr<Overlay>>& overlays() const { return overlays_; }

  Point convertCoordinateToPoint(LocationCoordinate2D c, const View* toView) const;
  LocationCoordinate2D convertPointToCoordinate(Point p, const View* fromView) const;

  void layoutSubviews() override;
  bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
  void describeState(std::vector<std::string>& out) const override;

 private:
  class LocationListener;
  void changeRegion(const CoordinateRegion& region, bool animated);
  // The delegate's view for the annotation, else a standard pin.
  std::shared_ptr<View> makeAnnotationView(const Annotation& annotation);
  void handlePan(PanGestureRecognizer& pan);
  void locationArrived(const sys::Location& location);
  void locationFailed(const sys::Error& error);

  CoordinateRegion region_;
  bool showsUser_ = false;
  UserLocation user_;
  std::shared_ptr<sys::LocationManager> manager_;
  std::shared_ptr<LocationListener> listener_;
  std::vector<std::shared_ptr<Annotation>> annotations_;
  std::vector<std::shared_ptr<Overlay>> overlays_;
  // annotationViews_[i] is the view of annotations_[i], made at the first
  // layout after the annotation was added.
  std::vector<std::shared_ptr<View>> annotationViews_;
  std::shared_ptr<PanGestureRecognizer> pan_;
  CoordinateRegion panStart_;
};

}  // namespace mirevo::ui
