#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "UI/CollectionViewCell.h"
#include "UI/CollectionViewDataSource.h"
#include "UI/CollectionViewFlowLayout.h"
#include "UI/IndexPath.h"
#include "UI/ReuseQueue.h"
#include "UI/ScrollView.h"

// A vertically scrolling grid of items in sections, placed by a flow layout,
// each section with an optional header view. Like a table, only the items on
// screen have cells; a cell stays the same object while its item stays in
// view, and goes to the reuse queue of its identifier when it leaves.
namespace ui {

class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    static std::shared_ptr<CollectionView> create(const gfx::Rect& frame, const CollectionViewFlowLayout& layout);
    ~CollectionView() override;

    const CollectionViewFlowLayout& collectionViewLayout() const { return m_layout; }
    void setCollectionViewLayout(const CollectionViewFlowLayout& layout);
    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource);
    // Also the scroll view's delegate.
    void setDelegate(std::weak_ptr<CollectionViewDelegate> delegate);

    void registerCellFactory(const std::string& identifier, CellFactory factory);
    template <typename Cell>
    void registerClass(const std::string& identifier)
    {
        registerCellFactory(identifier, [] { return std::shared_ptr<CollectionViewCell>(Cell::create(gfx::Rect{})); });
    }
    void registerSupplementaryFactory(const std::string& kind, const std::string& identifier, SupplementaryFactory factory);
    template <typename ReusableView>
    void registerSupplementaryClass(const std::string& kind, const std::string& identifier)
    {
        registerSupplementaryFactory(kind, identifier, [] {
            return std::shared_ptr<CollectionReusableView>(ReusableView::create(gfx::Rect{}));
        });
    }
    // A queued cell of that identifier or a new one of its registered class;
    // an unregistered identifier is a mistake: logged, and a plain cell.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                               const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& kind,
                                                                                   const std::string& identifier,
                                                                                   const IndexPath& indexPath);

    // The selection: the items the screen chose, shown by their cells'
    // selected state. A cell takes its item's state each time it is placed, so
    // a reused cell never shows another item's. A tap never changes the
    // selection by itself: the delegate hears didSelectItemAtIndexPath and
    // selects or deselects. A reload keeps it.
    void selectItemAtIndexPath(const IndexPath& indexPath);
    void deselectItemAtIndexPath(const IndexPath& indexPath);
    void setIndexPathsForSelectedItems(const std::vector<IndexPath>& indexPaths);
    // In index path order.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {m_selected.begin(), m_selected.end()}; }
    bool isItemSelected(const IndexPath& indexPath) const { return m_selected.count(indexPath) > 0; }

    void reloadData();
    long numberOfSections();
    long numberOfItemsInSection(long section);
    // The cell on screen for the item, or nullptr.
    CollectionViewCell* cellForItemAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
    std::optional<IndexPath> indexPathForItemAtPoint(gfx::Point point);
    std::vector<CollectionViewCell*> visibleCells();
    // The item's frame in content coordinates; empty for no such item.
    gfx::Rect frameForItemAtIndexPath(const IndexPath& indexPath);
    void touchesEnded(const Touch& touch) override;

protected:
    CollectionView(const gfx::Rect& frame, const CollectionViewFlowLayout& layout);
    void layoutSubviews() override;

private:
    template <typename ViewType>
    struct Shown {
        IndexPath indexPath;
        std::shared_ptr<ViewType> view;
    };

    void updateVisibleContent();
    void relayout();
    void tileItems(double top, double bottom);
    void tileHeaders(double top, double bottom);
    void dropAllShownContent();
    void enqueueCell(std::shared_ptr<CollectionViewCell> cell);
    void enqueueHeader(std::shared_ptr<CollectionReusableView> view);
    // Tells the delegate as a tap on the item does.
    void selectItemByUser(const IndexPath& indexPath);
    void showSelectionOnShownCells();

    CollectionViewFlowLayout m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
    ReuseQueue<CollectionViewCell> m_cells{32};
    // Under "kind/identifier".
    ReuseQueue<CollectionReusableView> m_supplementaryViews{32};
    CollectionViewFlowLayout::Result m_frames;
    double m_laidOutWidth = -1;
    bool m_needsReload = true;
    bool m_updating = false;
    std::vector<Shown<CollectionViewCell>> m_shownCells;
    std::vector<Shown<CollectionReusableView>> m_shownHeaders;
    std::set<IndexPath> m_selected;
};

} // namespace ui
