#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "UI/HtmlText.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"

// A page from an address, fetched through net::Fetcher and shown as its
// readable blocks (htmlBlocks, read on a background queue) in a scroll view
// of its own: headings large and bold by level, paragraphs and list items
// (bullet or number, indented by nesting) in body text, with space between
// blocks. A picture loads through net::ImageLoader from its address resolved
// against the page's and shows at its own size, made smaller to fit the
// page's width; until then it takes no room, and one that cannot load never
// does. The delegate, held weakly, hears when the load finishes or fails; a
// failed load leaves the view empty. A new load replaces the one in flight,
// whose reply is then ignored.
//
// A page of very many blocks shows its first kSeparateBlocks blocks as above
// and the text of the rest gathered into pieces in body text (pictures past
// them do not show); only the pieces in and near the part scrolled to have a
// label, their heights estimated until then, so the views made stay few
// however long the page.
namespace ui {

class ImageView;
class Label;
class ScrollView;
class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const std::string& /*error*/) {}
};

class WebView : public View, private ScrollViewDelegate {
public:
    static constexpr size_t kSeparateBlocks = 300;

    // A page is small: a reply past this is no page the application shows,
    // and its load fails without the body being read further.
    static constexpr uint64_t kMaximumPageBytes = 4u << 20;

    static std::shared_ptr<WebView> create(const gfx::Rect& frame = {});

    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }
    // Starts loading `url`. Text that is no address fails (on the main queue) without fetching.
    void loadRequest(const std::string& url);
    // Shows a page held in memory (a file read from the documents folder);
    // `baseURL` stands as its address. Like a load, it replaces the one in
    // flight and tells the delegate on the main queue, never inside the call.
    void loadHTMLString(const std::string& html, const std::string& baseURL);
    // The address asked for last, as given; empty before any.
    const std::string& url() const { return m_url; }
    bool isLoading() const { return m_loading; }
    // The text shown, one line per block (htmlToText); empty while loading and after a failure.
    const std::string& pageText() const { return m_pageText; }
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }
    ScrollView& scrollView() { return *m_scrollView; }

protected:
    explicit WebView(const gfx::Rect& frame);
    void layoutSubviews() override;

private:
    // A block on screen: its label and, for a list item, the label of its
    // marker; or, for a picture, the view that shows it.
    struct ShownBlock {
        HtmlBlock block;
        std::shared_ptr<Label> marker;
        std::shared_ptr<Label> text;
        std::shared_ptr<ImageView> picture;
    };

    // A piece of the gathered text: its height (estimated until measured at
    // `measuredWidth`) and, while near the part shown, its label.
    struct GatheredPiece {
        std::string text;
        double height = 0;
        double measuredWidth = -1;
        std::shared_ptr<Label> label;
    };

    // A page as read for showing: its first blocks, the text of the rest
    // gathered (WebGatheredText.h), and its whole text (blocksToText).
    struct ReadPage {
        std::vector<HtmlBlock> blocks;
        std::vector<std::string> gathered;
        std::string text;
    };

    using Deliver = std::function<void(bool succeeded, ReadPage page, const std::string& error)>;
    // Starts a new load of `url`; the function that completes it.
    Deliver beginLoad(const std::string& url);
    // Reads `html` into its blocks and text on a background queue, so that no
    // page, long or deeply nested, holds up a frame, and hands them to
    // `deliver` on the main queue.
    static void readInBackground(std::string html, Deliver deliver);
    void finishLoad(uint64_t load, bool succeeded, ReadPage page, const std::string& error);
    void show(ReadPage page);
    // The view of a picture block, loading from its resolved address; null
    // when the address means nothing.
    std::shared_ptr<ImageView> pictureView(const HtmlBlock& block);
    void scrollViewDidScroll(ScrollView&) override { layoutGathered(); }
    // Places the gathered pieces from m_gatheredTop down, giving a label to
    // those in and near the part scrolled to and taking it from the others.
    void layoutGathered();

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::string m_url;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    uint64_t m_currentLoad = 0;
    std::shared_ptr<ScrollView> m_scrollView;
    std::vector<ShownBlock> m_blocks;
    std::vector<GatheredPiece> m_gathered;
    std::vector<std::shared_ptr<Label>> m_spareLabels;
    double m_gatheredTop = 0;
    double m_estimatedWidth = -1;
    std::string m_pageText;
};

} // namespace ui
