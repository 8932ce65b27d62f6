/*
 * Keeps a grid of sectioned items on screen by asking a data source for counts and cells and a
 * delegate for sizes, placing them with a flow layout, and showing only items in the visible band.
 * Setters and reloadData only mark the frames stale. updateVisibleContent runs from layoutSubviews
 * and from each query: it rebuilds the frames when they are stale or the width changed, then
 * tileItems and tileHeaders swap views in and out. Views that leave go to reuse queues, which the
 * dequeue methods draw from. A guard flag stops re-entry while the data source is called during
 * tiling.
 */
#include "UI/CollectionView.h"

#include <algorithm>
#include "Foundation/Log.h"

namespace ui {

namespace {

// Queue key for a supplementary view; kind "sectionHeader" with identifier "hdr" gives
// "sectionHeader/hdr", so one identifier under two kinds keeps two queues.
std::string supplementaryKey(const std::string& kind, const std::string& identifier)
{
    return kind + "/" + identifier;
}

} // namespace

gfx::Size CollectionViewDelegate::sizeForItemAtIndexPath(CollectionView&, const CollectionViewFlowLayout& layout,
                                                         const IndexPath&)
{
    return layout.itemSize;
}

gfx::Size CollectionViewDelegate::referenceSizeForHeaderInSection(CollectionView&, const CollectionViewFlowLayout& layout,
                                                                  long)
{
    return layout.headerReferenceSize;
}

std::shared_ptr<CollectionView> CollectionView::create(const gfx::Rect& frame, const CollectionViewFlowLayout& layout)
{
    return std::shared_ptr<CollectionView>(new CollectionView(frame, layout));
}

CollectionView::CollectionView(const gfx::Rect& frame, const CollectionViewFlowLayout& layout)
    : ScrollView(frame)
    , m_layout(layout)
{
    setAlwaysBounceVertical(true);
    setBackgroundColor(gfx::Color::black());
}

CollectionView::~CollectionView() = default;

void CollectionView::setCollectionViewLayout(const CollectionViewFlowLayout& layout)
{
    m_layout = layout;
    // Only marks the frames stale; they are rebuilt at the next updateVisibleContent, which a
    // layout pass or any query runs.
    m_needsReload = true;
    setNeedsLayout();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource)
{
    m_dataSource = std::move(dataSource);
    m_needsReload = true;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate)
{
    // The scroll view gets its own weak reference from a locked copy; a delegate that has already
    // expired leaves the scroll view with none.
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    m_delegate = std::move(delegate);
    m_needsReload = true;
    setNeedsLayout();
}

void CollectionView::registerCellFactory(const std::string& identifier, CellFactory factory)
{
    if (!factory) {
        m_cells.registerFactory(identifier, nullptr);
        return;
    }
    // The queue's factories take the key; the wrapper drops it, since each registered factory
    // belongs to one identifier already.
    m_cells.registerFactory(identifier, [factory = std::move(factory)](const std::string&) { return factory(); });
}

void CollectionView::registerSupplementaryFactory(const std::string& kind, const std::string& identifier,
                                                  SupplementaryFactory factory)
{
    std::string key = supplementaryKey(kind, identifier);
    if (!factory) {
        m_supplementaryViews.registerFactory(key, nullptr);
        return;
    }
    m_supplementaryViews.registerFactory(key, [factory = std::move(factory)](const std::string&) { return factory(); });
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                           const IndexPath&)
{
    // A queued cell already carries this identifier, so it is returned as it is.
    if (auto queued = m_cells.takeQueued(identifier))
        return queued;
    std::shared_ptr<CollectionViewCell> cell = m_cells.makeRegistered(identifier);
    if (!cell) {
        fnd::logf("CollectionView: no cell class registered for \"%s\"; using a plain cell", identifier.c_str());
        cell = CollectionViewCell::create();
    }
    // Set even on the plain fallback cell, so it returns to this identifier's queue when it leaves
    // the screen.
    cell->setReuseIdentifier({}, identifier);
    return cell;
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                               const std::string& identifier,
                                                                                               const IndexPath&)
{
    std::string key = supplementaryKey(kind, identifier);
    if (auto queued = m_supplementaryViews.takeQueued(key))
        return queued;
    std::shared_ptr<CollectionReusableView> view = m_supplementaryViews.makeRegistered(key);
    if (!view) {
        fnd::logf("CollectionView: no %s class registered for \"%s\"; using a plain view", kind.c_str(),
                  identifier.c_str());
        view = CollectionReusableView::create();
    }
    view->setReuseIdentifier({}, identifier);
    return view;
}

void CollectionView::selectItemAtIndexPath(const IndexPath& indexPath)
{
    m_selected.insert(indexPath);
    // Cells in view show the change at once; cells placed later take it when tiled.
    showSelectionOnShownCells();
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath)
{
    m_selected.erase(indexPath);
    showSelectionOnShownCells();
}

void CollectionView::setIndexPathsForSelectedItems(const std::vector<IndexPath>& indexPaths)
{
    m_selected = {indexPaths.begin(), indexPaths.end()};
    showSelectionOnShownCells();
}

void CollectionView::showSelectionOnShownCells()
{
    for (const auto& shown : m_shownCells) {
        if (shown.view)
            shown.view->setSelected(isItemSelected(shown.indexPath));
    }
}

void CollectionView::reloadData()
{
    m_needsReload = true;
    setNeedsLayout();
    // Inside a tiling pass, such as a data source calling reloadData from cellForItemAtIndexPath,
    // only the mark is left for the next layout pass; otherwise every shown view is queued, so all
    // cells are asked for again, and the frames are rebuilt now.
    if (m_updating)
        return;
    dropAllShownContent();
    relayout();
}

void CollectionView::relayout()
{
    // Cleared first, so the next updateVisibleContent lays out again only if something marks it
    // anew.
    m_needsReload = false;
    std::shared_ptr<CollectionViewDataSource> dataSource = m_dataSource.lock();
    std::shared_ptr<CollectionViewDelegate> delegate = m_delegate.lock();
    std::vector<CollectionViewFlowLayout::SectionSizes> sections;
    // Negative counts from the data source count as zero, and no data source means no sections; a
    // section reporting -3 items is empty but keeps its header height.
    long sectionCount = dataSource ? std::max(0L, dataSource->numberOfSectionsInCollectionView(*this)) : 0;
    sections.resize(static_cast<size_t>(sectionCount));
    for (long section = 0; section < sectionCount; ++section) {
        CollectionViewFlowLayout::SectionSizes& sizes = sections[static_cast<size_t>(section)];
        long items = std::max(0L, dataSource->numberOfItemsInSection(*this, section));
        sizes.headerHeight = delegate ? delegate->referenceSizeForHeaderInSection(*this, m_layout, section).height
                                      : m_layout.headerReferenceSize.height;
        // Every item starts at the layout's fixed size; a delegate replaces each in turn, so it is
        // asked once per item per relayout.
        sizes.itemSizes.resize(static_cast<size_t>(items), m_layout.itemSize);
        if (delegate) {
            for (long item = 0; item < items; ++item)
                sizes.itemSizes[static_cast<size_t>(item)] =
                    delegate->sizeForItemAtIndexPath(*this, m_layout, IndexPath::forItem(item, section));
        }
    }
    // Remembered so updateVisibleContent can detect a resize; content width equals bounds width,
    // leaving no horizontal scroll room.
    m_laidOutWidth = bounds().width();
    m_frames = m_layout.layout(m_laidOutWidth, sections);
    setContentSize({m_laidOutWidth, m_frames.contentHeight});
}

long CollectionView::numberOfSections()
{
    // Brings the frames up to date first; during a tiling pass this returns at once and the
    // current frames answer.
    updateVisibleContent();
    return static_cast<long>(m_frames.sections.size());
}

long CollectionView::numberOfItemsInSection(long section)
{
    updateVisibleContent();
    if (section < 0 || section >= static_cast<long>(m_frames.sections.size()))
        return 0;
    return static_cast<long>(m_frames.sections[static_cast<size_t>(section)].items.size());
}

gfx::Rect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath)
{
    // A section out of range counts as zero items, so a bad section or a bad item both give an
    // empty rect.
    if (indexPath.item() < 0 || indexPath.item() >= numberOfItemsInSection(indexPath.section))
        return {};
    return m_frames.sections[static_cast<size_t>(indexPath.section)].items[static_cast<size_t>(indexPath.item())];
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath)
{
    updateVisibleContent();
    for (const auto& shown : m_shownCells) {
        if (shown.indexPath == indexPath)
            return shown.view.get();
    }
    return nullptr;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell)
{
    updateVisibleContent();
    for (const auto& shown : m_shownCells) {
        if (shown.view.get() == &cell)
            return shown.indexPath;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point point)
{
    updateVisibleContent();
    // Scans every laid-out item, not only shown ones; the first frame containing the point wins.
    for (size_t section = 0; section < m_frames.sections.size(); ++section) {
        const std::vector<gfx::Rect>& items = m_frames.sections[section].items;
        for (size_t item = 0; item < items.size(); ++item) {
            if (items[item].contains(point))
                return IndexPath::forItem(static_cast<long>(item), static_cast<long>(section));
        }
    }
    return std::nullopt;
}

std::vector<CollectionViewCell*> CollectionView::visibleCells()
{
    updateVisibleContent();
    std::vector<CollectionViewCell*> cells;
    for (const auto& shown : m_shownCells)
        cells.push_back(shown.view.get());
    return cells;
}

void CollectionView::selectItemByUser(const IndexPath& indexPath)
{
    // Items that do not exist or have an empty frame are never shown, so they cannot be selected
    // this way.
    if (frameForItemAtIndexPath(indexPath).isEmpty())
        return;
    // Keeps the collection view alive if the delegate releases it during the callback.
    std::shared_ptr<View> protect = shared_from_this();
    if (std::shared_ptr<CollectionViewDelegate> delegate = m_delegate.lock())
        delegate->didSelectItemAtIndexPath(*this, indexPath);
}

void CollectionView::touchesEnded(const Touch& touch)
{
    if (std::optional<IndexPath> indexPath = indexPathForItemAtPoint(touch.locationIn(*this)))
        selectItemByUser(*indexPath);
}

void CollectionView::layoutSubviews()
{
    // Content first: the refresh views place themselves by the content size.
    updateVisibleContent();
    ScrollView::layoutSubviews();
}

void CollectionView::updateVisibleContent()
{
    // Queries made by the data source while tiling would otherwise start a nested pass over the
    // vectors being rebuilt.
    if (m_updating)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    m_updating = true;
    // m_laidOutWidth starts at -1, so the first pass always lays out; afterwards a width change
    // alone forces a full relayout.
    if (m_needsReload || m_laidOutWidth != bounds().width()) {
        dropAllShownContent();
        relayout();
    }
    // The visible band in content coordinates: an offset of 300 and height of 600 give [300, 900).
    double top = contentOffset().y;
    double bottom = top + bounds().height();
    tileItems(top, bottom);
    tileHeaders(top, bottom);
    m_updating = false;
}

void CollectionView::tileItems(double top, double bottom)
{
    // Filled in section, then item order; the binary search and the in-step walk over kept below
    // rely on it.
    std::vector<IndexPath> wanted;
    for (size_t section = 0; section < m_frames.sections.size(); ++section) {
        const CollectionViewFlowLayout::SectionFrames& frames = m_frames.sections[section];
        if (frames.bottom <= top || frames.top >= bottom)
            continue;
        // Lines run top to bottom, so the first item that can reach `top` is found by halving.
        double reach = frames.tallestItem;
        // Using the tallest item's height, not each item's own bottom, makes the test true for a
        // leading run and false after, as partition_point needs: with top 500 and tallest 120, an
        // item at y 370 is passed over and one at y 400 stays a candidate.
        auto first = std::partition_point(frames.items.begin(), frames.items.end(),
                                          [top, reach](const gfx::Rect& item) { return item.y() + reach <= top; });
        for (auto it = first; it != frames.items.end() && it->y() < bottom; ++it) {
            // Each candidate is checked against its own bottom here; empty frames are never shown.
            if (it->maxY() > top && !it->isEmpty())
                wanted.push_back(IndexPath::forItem(static_cast<long>(it - frames.items.begin()), static_cast<long>(section)));
        }
    }
    std::vector<Shown<CollectionViewCell>> kept;
    for (auto& shown : m_shownCells) {
        // kept keeps the previous pass's order, so it can be matched in step with wanted below.
        if (std::binary_search(wanted.begin(), wanted.end(), shown.indexPath)) {
            kept.push_back(std::move(shown));
        } else {
            shown.view->removeFromSuperview();
            enqueueCell(std::move(shown.view));
        }
    }
    // The data source may look at the shown cells while it makes the new ones.
    m_shownCells = kept;
    std::shared_ptr<CollectionViewDataSource> dataSource = m_dataSource.lock();
    std::vector<Shown<CollectionViewCell>> placed;
    auto existing = kept.begin();
    for (const IndexPath& indexPath : wanted) {
        std::shared_ptr<CollectionViewCell> cell;
        // A cell already showing this item stays the same object; every other item is asked of the
        // data source.
        if (existing != kept.end() && existing->indexPath == indexPath) {
            cell = std::move(existing->view);
            ++existing;
        } else {
            cell = dataSource ? dataSource->cellForItemAtIndexPath(*this, indexPath) : nullptr;
            if (!cell) {
                fnd::logf("CollectionView: no cell for item %ld of section %ld; showing an empty one", indexPath.item(),
                          indexPath.section);
                cell = CollectionViewCell::create();
            }
            // Inserted behind the other subviews, and only if not yet a subview here.
            if (cell->superview() != this)
                insertSubview(cell, 0);
        }
        cell->setFrame(m_frames.sections[static_cast<size_t>(indexPath.section)].items[static_cast<size_t>(indexPath.item())]);
        // Every placed cell, kept or new, takes its item's selection, so a reused cell never shows
        // a previous item's.
        cell->setSelected(isItemSelected(indexPath));
        placed.push_back({indexPath, std::move(cell)});
    }
    m_shownCells = std::move(placed);
}

void CollectionView::tileHeaders(double top, double bottom)
{
    std::shared_ptr<CollectionViewDataSource> dataSource = m_dataSource.lock();
    std::vector<Shown<CollectionReusableView>> placed;
    for (size_t section = 0; section < m_frames.sections.size(); ++section) {
        const gfx::Rect& header = m_frames.sections[section].header;
        // Headers with an empty frame or outside the band get no view.
        if (header.isEmpty() || header.maxY() <= top || header.y() >= bottom)
            continue;
        IndexPath indexPath = IndexPath::forItem(0, static_cast<long>(section));
        auto found = std::find_if(m_shownHeaders.begin(), m_shownHeaders.end(),
                                  [&indexPath](const auto& shown) { return shown.indexPath == indexPath; });
        std::shared_ptr<CollectionReusableView> view;
        if (found != m_shownHeaders.end()) {
            view = std::move(found->view);
            // Erasing matched entries leaves only the headers that went out of view.
            m_shownHeaders.erase(found);
        } else if (dataSource) {
            view = dataSource->viewForSupplementaryElementOfKind(*this, kCollectionElementKindSectionHeader, indexPath);
            if (view)
                insertSubview(view, 0);
        }
        if (view)
            view->setFrame(header);
        // Also remembered when absent, so the data source is asked once per appearance.
        placed.push_back({indexPath, std::move(view)});
    }
    for (auto& gone : m_shownHeaders) {
        if (!gone.view)
            continue;
        gone.view->removeFromSuperview();
        enqueueHeader(std::move(gone.view));
    }
    m_shownHeaders = std::move(placed);
}

void CollectionView::enqueueCell(std::shared_ptr<CollectionViewCell> cell)
{
    // Read first because the cell pointer is moved into the call.
    std::string identifier = cell->reuseIdentifier();
    m_cells.enqueue(identifier, std::move(cell));
}

void CollectionView::enqueueHeader(std::shared_ptr<CollectionReusableView> view)
{
    // A view with no identifier did not come from dequeueReusableSupplementaryViewOfKind and is
    // dropped, not queued.
    if (view->reuseIdentifier().empty())
        return;
    // Filed under the header kind, since section headers are the only supplementary views placed
    // here.
    std::string key = supplementaryKey(kCollectionElementKindSectionHeader, view->reuseIdentifier());
    m_supplementaryViews.enqueue(key, std::move(view));
}

void CollectionView::dropAllShownContent()
{
    // Used before frames are rebuilt: every shown view goes off screen and into its queue, so the
    // next tiling asks for all of them again.
    for (auto& shown : m_shownCells) {
        shown.view->removeFromSuperview();
        enqueueCell(std::move(shown.view));
    }
    m_shownCells.clear();
    for (auto& shown : m_shownHeaders) {
        if (!shown.view)
            continue;
        shown.view->removeFromSuperview();
        enqueueHeader(std::move(shown.view));
    }
    m_shownHeaders.clear();
}

} // namespace ui
