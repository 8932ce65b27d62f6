/*
 * Builds the picker's screen, a bar with a title and a cancel button over a four-column grid of
 * the PictureLibrary's pictures, and turns a tap or a cancel into a call on the weakly held
 * delegate. loadView makes the views, and viewDidLoad then wires the Grid, which both feeds the
 * collection view and forwards taps to pickPicture. pickPicture and cancel hold a strong reference
 * to the controller for the call, since the default delegate dismisses it. With no delegate the
 * picker dismisses itself.
 */
#include "UI/ImagePickerController.h"

#include <algorithm>
#include "Foundation/Log.h"
#include "UI/Button.h"
#include "UI/CollectionView.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/PictureLibrary.h"
#include "UI/Screen.h"

namespace ui {

namespace {

// The bar also covers the 20-point status bar; its title and button sit in the 44 points below it.
constexpr double kBarHeight = 64;
constexpr double kStatusBarHeight = 20;
constexpr double kGridSpacing = 4;
constexpr long kColumns = 4;
// Marks the thumbnail inside a reused cell so it is found again instead of being added twice.
constexpr long kThumbnailTag = 1;
constexpr gfx::Color kBarColor = gfx::Color::rgb(248, 248, 248);

// The centre square of a picture: what the editing box keeps unless moved.
gfx::ImagePtr centreSquare(const gfx::Image& image)
{
    int side = std::min(image.pixelWidth(), image.pixelHeight());
    if (side <= 0 || image.pixels().size() != static_cast<size_t>(image.pixelWidth()) * static_cast<size_t>(image.pixelHeight()))
        return nullptr;
    int left = (image.pixelWidth() - side) / 2;
    int top = (image.pixelHeight() - side) / 2;
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (int y = top; y < top + side; ++y) {
        auto row = image.pixels().begin() + static_cast<long>(y) * image.pixelWidth() + left;
        pixels.insert(pixels.end(), row, row + side);
    }
    return gfx::Image::fromPixels(side, side, image.scale(), std::move(pixels));
}

} // namespace

// The grid of pictures: the collection view's data source and delegate. The
// controller owns it; the collection view holds it weakly.
class ImagePickerController::Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    explicit Grid(ImagePickerController& owner) : m_owner(owner) {}

    // Counts through the controller, so an unavailable source shows an empty grid.
    long numberOfItemsInSection(CollectionView&, long) override { return static_cast<long>(m_owner.pictureCount()); }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& collectionView,
                                                               const IndexPath& indexPath) override
    {
        auto cell = collectionView.dequeueReusableCellWithReuseIdentifier("picture", indexPath);
        // A reused cell already holds its thumbnail; a fresh one gets it made and added once.
        auto* thumbnail = dynamic_cast<ImageView*>(cell->contentView()->viewWithTag(kThumbnailTag));
        if (!thumbnail) {
            auto made = ImageView::create();
            made->setTag(kThumbnailTag);
            made->setContentMode(gfx::ContentMode::ScaleAspectFill);
            made->setClipsToBounds(true);
            cell->contentView()->addSubview(made);
            thumbnail = made.get();
        }
        thumbnail->setFrame({{0, 0}, collectionView.frameForItemAtIndexPath(indexPath).size});
        const auto& pictures = PictureLibrary::shared().pictures();
        size_t index = static_cast<size_t>(indexPath.item());
        // An index past the library's pictures shows no picture instead of reading out of range.
        thumbnail->setImage(index < pictures.size() ? pictures[index] : nullptr);
        return cell;
    }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& indexPath) override
    {
        // pickPicture checks the index again and ignores one with no picture.
        m_owner.pickPicture(static_cast<size_t>(indexPath.item()));
    }

private:
    ImagePickerController& m_owner;
};

// The defaults only dismiss the picker; a delegate that overrides them must dismiss it itself.
void ImagePickerControllerDelegate::didFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerInfo&)
{
    picker.dismiss(true);
}

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker)
{
    picker.dismiss(true);
}

std::shared_ptr<ImagePickerController> ImagePickerController::create()
{
    return std::shared_ptr<ImagePickerController>(new ImagePickerController());
}

ImagePickerController::ImagePickerController() = default;

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type)
{
    // The photo library always counts as available; the camera only when the library reports one.
    return type == ImagePickerSourceType::PhotoLibrary || PictureLibrary::shared().isCameraAvailable();
}

void ImagePickerController::setSourceType(ImagePickerSourceType type)
{
    // The type is kept even when unavailable; pictureCount then gives zero.
    if (!isSourceTypeAvailable(type))
        fnd::log("ImagePickerController: this device has no camera");
    m_sourceType = type;
}

size_t ImagePickerController::pictureCount() const
{
    if (!isSourceTypeAvailable(m_sourceType))
        return 0;
    return PictureLibrary::shared().pictures().size();
}

bool ImagePickerController::pickPicture(size_t index)
{
    if (index >= pictureCount())
        return false;
    // Keeps the controller alive through the delegate's call, in case dismissing releases its last
    // other owner.
    std::shared_ptr<ViewController> protect = shared_from_this();
    ImagePickerInfo info;
    info.originalImage = PictureLibrary::shared().pictures()[index];
    // An edited picture is made only when editing is allowed and the original exists, and
    // centreSquare may still give null.
    if (m_allowsEditing && info.originalImage)
        info.editedImage = centreSquare(*info.originalImage);
    if (std::shared_ptr<ImagePickerControllerDelegate> delegate = m_delegate.lock())
        delegate->didFinishPickingMediaWithInfo(*this, info);
    else
        dismiss(true);
    return true;
}

void ImagePickerController::cancel()
{
    std::shared_ptr<ViewController> protect = shared_from_this();
    if (std::shared_ptr<ImagePickerControllerDelegate> delegate = m_delegate.lock())
        delegate->imagePickerControllerDidCancel(*this);
    else
        dismiss(true);
}

void ImagePickerController::loadView()
{
    gfx::Rect screen = Screen::main().bounds();
    auto root = View::create(screen);
    root->setBackgroundColor(gfx::Color::white());

    auto bar = View::create({0, 0, screen.width(), kBarHeight});
    bar->setBackgroundColor(kBarColor);
    auto title = Label::create({0, kStatusBarHeight, screen.width(), kBarHeight - kStatusBarHeight});
    title->setTextAlignment(gfx::TextAlignment::Center);
    // The title follows the source type at the time the view loads; a later setSourceType leaves
    // it as it is.
    title->setText(m_sourceType == ImagePickerSourceType::Camera ? "拍照" : "选择照片");
    bar->addSubview(title);
    auto cancelButton = Button::create(ButtonType::System, {8, kStatusBarHeight, 60, kBarHeight - kStatusBarHeight});
    cancelButton->setTitle("取消");
    cancelButton->setTitleColor(gfx::Color::rgb(0, 122, 255));
    // The button holds the controller weakly so its own action cannot keep the controller alive.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    cancelButton->addAction([weakSelf](Button&) {
        if (std::shared_ptr<ViewController> self = weakSelf.lock())
            static_cast<ImagePickerController&>(*self).cancel();
    });
    bar->addSubview(cancelButton);

    CollectionViewFlowLayout layout;
    // Four columns with five gaps of 4 points: a 320-point screen gives (320 − 20) / 4 = 75-point
    // squares.
    double side = (screen.width() - kGridSpacing * (kColumns + 1)) / kColumns;
    layout.itemSize = {side, side};
    layout.minimumInteritemSpacing = kGridSpacing;
    layout.minimumLineSpacing = kGridSpacing;
    layout.sectionInset = {kGridSpacing, kGridSpacing, kGridSpacing, kGridSpacing};
    m_collectionView = CollectionView::create({0, kBarHeight, screen.width(), screen.height() - kBarHeight}, layout);
    m_collectionView->setBackgroundColor(gfx::Color::white());
    m_collectionView->registerClass<CollectionViewCell>("picture");
    root->addSubview(m_collectionView);
    // The bar is added after the grid so it lies over it.
    root->addSubview(bar);
    setView(root);
}

void ImagePickerController::viewDidLoad()
{
    // Owned here, because the collection view holds its data source and delegate only weakly.
    m_grid = std::make_shared<Grid>(*this);
    m_collectionView->setDataSource(m_grid);
    m_collectionView->setDelegate(m_grid);
    // With nothing to choose, a grey line of text is centred on the screen instead.
    if (pictureCount() == 0) {
        auto empty = Label::create({0, 0, view()->frame().width(), 20});
        empty->setCenter(view()->bounds().center());
        empty->setTextAlignment(gfx::TextAlignment::Center);
        empty->setTextColor(gfx::Color::gray());
        empty->setText("没有可用的照片");
        view()->addSubview(empty);
    }
}

} // namespace ui
