#pragma once
#include <memory>
#include <string>
#include "Graphics/Image.h"
#include "UI/ViewController.h"

// The screen that lets the user choose a picture from the photo library or
// take one with the camera; here the pictures come from the PictureLibrary,
// shown as a grid to tap. Presented modally; the delegate (held weakly) hears
// the choice or the cancel, and by default dismisses the picker.
namespace ui {

class CollectionView;
class ImagePickerController;

enum class ImagePickerSourceType { PhotoLibrary, Camera };

// The media type of a still picture.
inline constexpr const char* kMediaTypeImage = "public.image";

struct ImagePickerInfo {
    std::string mediaType = kMediaTypeImage;
    // The square the user kept (only when editing is allowed).
    gfx::ImagePtr editedImage;
    gfx::ImagePtr originalImage;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void didFinishPickingMediaWithInfo(ImagePickerController& picker, const ImagePickerInfo& info);
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ViewController {
public:
    static std::shared_ptr<ImagePickerController> create();
    ~ImagePickerController() override;

    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    ImagePickerSourceType sourceType() const { return m_sourceType; }
    // A source that is not available is logged, and the picker then offers nothing.
    void setSourceType(ImagePickerSourceType type);
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    // What the user can choose from now.
    size_t pictureCount() const;
    // The user chooses picture `index` (the driver's "pick"); false when there is no such picture.
    bool pickPicture(size_t index);
    // The user cancels.
    void cancel();

protected:
    ImagePickerController();
    void loadView() override;
    void viewDidLoad() override;

private:
    class Grid;

    ImagePickerSourceType m_sourceType = ImagePickerSourceType::PhotoLibrary;
    bool m_allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
    std::shared_ptr<Grid> m_grid;
    std::shared_ptr<CollectionView> m_collectionView;
};

} // namespace ui
