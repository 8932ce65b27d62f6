#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"

// Where each piece of a page (WebPage.h) goes in a web view of a given
// width: one after another down the page, headings large and bold by level,
// list items indented by nesting, with room between blocks (the larger of
// the room below one and above the next). A text piece's height is guessed
// from its text until it is measured; a picture takes no room until it has
// loaded and then shows at its own size, narrowed to fit.
//
// Heights are summed in runs of kRunLength pieces, so that finding the
// pieces in a stretch of the page and taking in a measured height cost
// about the number of runs, never the number of pieces: a page of a million
// blocks lays out in the time of a few thousand. Main thread only.
namespace ui {

class WebPage;
struct WebPagePiece;

// How a piece is set: its font and ink, and the room it wants above and below.
struct WebPageLook {
    gfx::Font font;
    gfx::Color ink;
    double spaceAbove;
    double spaceBelow;
};

class WebPageLayout {
public:
    static constexpr double kPageMargin = 12;
    static constexpr size_t kRunLength = 128;

    static WebPageLook lookOf(const WebPagePiece& piece);

    // Lays out `page`, which the caller keeps unchanged until the next reset.
    void reset(const WebPage* page);
    // The width of the view; a new one guesses every text piece's height again.
    void setWidth(double width);

    // A piece where it goes: `frame` is its text's or picture's, and
    // `markerFrame` its list marker's (zero for none).
    struct Place {
        size_t index;
        gfx::Rect frame;
        gfx::Rect markerFrame;
    };
    // The pieces whose room meets the stretch from `top` to `bottom`, in
    // order, at most `most` of them: text pieces, loaded pictures and the
    // pictures not yet tried (with no room), but no picture that failed.
    std::vector<Place> placesBetween(double top, double bottom, size_t most);
    // The height of the whole page, margins included.
    double contentHeight();

    // Whether a text piece's height is still a guess at this width.
    bool needsMeasuring(size_t index) const;
    void setMeasuredHeight(size_t index, double height);
    // A picture that loaded, at its own size; one that did not.
    void setPictureSize(size_t index, gfx::Size size);
    void setPictureFailed(size_t index);
    // Whether a picture has neither loaded nor failed.
    bool isPictureUntried(size_t index) const;

private:
    struct Run {
        double top = 0;
        double height = 0;
        // The room below the last piece shown before the run, and after it;
        // negative while none is shown.
        double spaceBefore = -1;
        double spaceAfter = -1;
        bool stale = true;
    };

    // What laying out a piece of a kind needs, worked out once a layout
    // rather than once a piece: by heading level, then list item, then the rest.
    struct KindMetrics {
        double fontSize = 0;
        double lineHeight = 0;
        double spaceAbove = 0;
        double spaceBelow = 0;
    };
    static size_t kindIndex(const WebPagePiece& piece);
    const KindMetrics& metricsOf(const WebPagePiece& piece) const { return m_metrics[kindIndex(piece)]; }

    double pageWidth() const;
    double indentOf(const WebPagePiece& piece) const;
    // The piece's height: measured, loaded, or guessed; 0 for a picture not loaded.
    double heightOf(size_t index) const;
    double guessedHeight(const WebPagePiece& piece) const;
    // Walks a run's pieces from its top, telling `visit` where each shown one goes.
    template <typename Visit>
    double walkRun(size_t run, double spaceBefore, double y, Visit visit) const;
    // Brings every run's top and height up to date.
    void update();
    // Sets a loaded picture's height at the present width.
    void fitPicture(size_t index);
    void markStale(size_t index);

    const WebPage* m_page = nullptr;
    double m_width = 0;
    // Per piece: its measured height, or its fitted picture's; negative while unknown.
    std::vector<float> m_heights;
    // The own size of each picture that loaded, by piece.
    std::unordered_map<size_t, gfx::Size> m_pictureSizes;
    std::vector<Run> m_runs;
    bool m_stale = true;
    std::array<KindMetrics, 8> m_metrics;
};

} // namespace ui
