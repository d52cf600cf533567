/*
 * Caches each column's row count and selected row. These are read lazily from the data source on
 * first use and again on reload. One centred label per column shows the selected row's title from
 * the delegate. Every accessor calls ensureData first, so the counts exist before any index is
 * checked; layout rebuilds the labels from scratch each time.
 */
#include "platform/ui/PickerView.h"

#include <algorithm>

#include "platform/ui/Label.h"

namespace mirevo::ui {

PickerView::PickerView() : PickerView(Rect{0, 0, 320, 216}) {}

PickerView::PickerView(const Rect& frame) : View(frame) { setBackgroundColor(Color::whiteColor()); }

void PickerView::ensureData() {
  if (loaded_) return;
  loaded_ = true;
  auto ds = dataSource.lock();
  // With no data source or a negative count, there are no columns.
  const int n = ds ? std::max(0, ds->numberOfComponentsInPickerView(*this)) : 0;
  counts_.assign(static_cast<size_t>(n), 0);
  // resize keeps earlier selections for columns that still exist and starts new columns at row 0.
  // The clamp below then fits them to the new counts: row 5 in a column now of 3 rows becomes 2,
  // and any row in an empty column becomes 0.
  selected_.resize(static_cast<size_t>(n), 0);
  for (int c = 0; c < n; ++c) {
    counts_[static_cast<size_t>(c)] = std::max(0, ds->numberOfRowsInComponent(*this, c));
    auto& sel = selected_[static_cast<size_t>(c)];
    sel = std::clamp(sel, 0, std::max(0, counts_[static_cast<size_t>(c)] - 1));
  }
  setNeedsLayout();
}

int PickerView::numberOfComponents() {
  ensureData();
  return static_cast<int>(counts_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
  ensureData();
  if (component < 0 || component >= static_cast<int>(counts_.size())) return 0;
  return counts_[static_cast<size_t>(component)];
}

void PickerView::reloadAllComponents() {
  loaded_ = false;
  ensureData();  // reads the counts again and lays the labels out anew
}

void PickerView::reloadComponent(int component) {
  ensureData();
  auto ds = dataSource.lock();
  if (!ds || component < 0 || component >= static_cast<int>(counts_.size())) return;
  counts_[static_cast<size_t>(component)] = std::max(0, ds->numberOfRowsInComponent(*this, component));
  auto& sel = selected_[static_cast<size_t>(component)];
  sel = std::clamp(sel, 0, std::max(0, counts_[static_cast<size_t>(component)] - 1));
  setNeedsLayout();
}

void PickerView::selectRow(int row, int component, bool) {
  ensureData();
  if (component < 0 || component >= static_cast<int>(counts_.size())) return;
  const int count = counts_[static_cast<size_t>(component)];
  // An empty column keeps its selection; a row outside the range is clamped, not refused.
  if (count == 0) return;
  selected_[static_cast<size_t>(component)] = std::clamp(row, 0, count - 1);
  setNeedsLayout();
}

int PickerView::selectedRowInComponent(int component) {
  ensureData();
  if (component < 0 || component >= static_cast<int>(counts_.size())) return -1;
  if (counts_[static_cast<size_t>(component)] == 0) return -1;
  return selected_[static_cast<size_t>(component)];
}

std::string PickerView::titleForRow(int row, int component) {
  auto d = delegate.lock();
  // No delegate, or a delegate returning no title, gives an empty string.
  if (!d) return {};
  return d->titleForRow(*this, row, component).value_or("");
}

bool PickerView::userSelectRow(int row, int component) {
  ensureData();
  if (component < 0 || component >= static_cast<int>(counts_.size())) return false;
  // Unlike selectRow, an out-of-range row is refused rather than clamped.
  if (row < 0 || row >= counts_[static_cast<size_t>(component)]) return false;
  selected_[static_cast<size_t>(component)] = row;
  setNeedsLayout();
  // Keeps the picker alive while the delegate runs, in case the delegate drops the last reference
  // to it.
  auto keep = weak_from_this().lock();
  if (auto d = delegate.lock()) d->didSelectRow(*this, row, component);
  return true;
}

void PickerView::layoutSubviews() {
  ensureData();
  for (auto& l : labels_) l->removeFromSuperview();
  labels_.clear();
  const Rect b = bounds();
  const int n = static_cast<int>(counts_.size());
  if (n == 0) return;
  auto d = delegate.lock();
  // Columns share the width equally unless the delegate gives one; for example, two columns in 320
  // points get 160 each. Widths the delegate gives are not fitted to the bounds.
  std::vector<double> widths(static_cast<size_t>(n), b.width() / n);
  if (d) {
    for (int c = 0; c < n; ++c) {
      if (auto w = d->widthForComponent(*this, c)) widths[static_cast<size_t>(c)] = *w;
    }
  }
  double x = 0;
  for (int c = 0; c < n; ++c) {
    auto label = std::make_shared<Label>();
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::systemFont(21));
    if (counts_[static_cast<size_t>(c)] > 0) label->setText(titleForRow(selected_[static_cast<size_t>(c)], c));
    const double w = widths[static_cast<size_t>(c)];
    // Each label is one row high and centred vertically: at 216 high, it sits at y=92.
    label->setFrame({x, (b.height() - kRowHeight) / 2, w, kRowHeight});
    addSubview(label);
    labels_.push_back(label);
    x += w;
  }
}

void PickerView::describeState(std::vector<std::string>& out) const {
  View::describeState(out);
  std::string rows = "rows=";
  std::string sel = "selected=";
  for (size_t i = 0; i < counts_.size(); ++i) {
    rows += (i ? "," : "") + std::to_string(counts_[i]);
    // An empty column reports -1 as selected, matching selectedRowInComponent.
    sel += (i ? "," : "") + std::to_string(counts_[i] ? selected_[i] : -1);
  }
  out.push_back(rows);
  out.push_back(sel);
}

}  // namespace mirevo::ui
