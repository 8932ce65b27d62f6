#pragma once
#include <memory>
#include <string>
#include "Graphics/Geometry.h"
#include "UI/IndexPath.h"
#include "UI/ScrollViewDelegate.h"

// What a collection view asks of the screen that shows it; optional questions
// give the neutral answer (the flow layout's own sizes). Both held weakly.
namespace ui {

class CollectionReusableView;
class CollectionView;
class CollectionViewCell;
class CollectionViewFlowLayout;

// The kind of a section header view.
inline constexpr const char* kCollectionElementKindSectionHeader = "sectionHeader";

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual long numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual long numberOfItemsInSection(CollectionView& collectionView, long section) = 0;
    // A cell from dequeueReusableCellWithReuseIdentifier.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& collectionView,
                                                                       const IndexPath& indexPath) = 0;
    // A section header from dequeueReusableSupplementaryViewOfKind; index path (section, 0).
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView&, const std::string&,
                                                                                      const IndexPath&)
    {
        return nullptr;
    }
};

class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    // The flow layout's questions; the defaults are its fixed sizes.
    virtual gfx::Size sizeForItemAtIndexPath(CollectionView& collectionView, const CollectionViewFlowLayout& layout,
                                             const IndexPath& indexPath);
    virtual gfx::Size referenceSizeForHeaderInSection(CollectionView& collectionView,
                                                      const CollectionViewFlowLayout& layout, long section);
};

} // namespace ui
