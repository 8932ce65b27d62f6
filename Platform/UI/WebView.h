#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"
#include "UI/WebPage.h"
#include "UI/WebPageLayout.h"

// A page from an address, fetched through net::Fetcher and shown as its
// readable blocks (WebPage.h, read off the main thread by WebPageReading) in
// a scroll view of its own, laid out by WebPageLayout: headings large and
// bold by level, paragraphs and list items (bullet or number, indented by
// nesting) in body text, with space between blocks. A picture loads through
// net::ImageLoader from its address resolved against the page's and shows at
// its own size, made smaller to fit the page's width; until then it takes no
// room, and one that cannot load never does. The delegate, held weakly,
// hears when the load finishes or fails; a failed load leaves the view
// empty. A new load replaces the one in flight, whose reply is then ignored
// and whose reading stops.
//
// Every block of a page shows the same however long the page: only the
// pieces in and near the part scrolled to have views (labels, markers,
// pictures), made as they come near and given back as they leave, so the
// views made stay few.
namespace ui {

class ImageView;
class Label;
class ScrollView;
class WebPageReading;
class WebView;

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const std::string& /*error*/) {}
};

class WebView : public View, private ScrollViewDelegate {
public:
    // A page is small: a reply past this is no page the application shows,
    // and its load fails without the body being read further.
    static constexpr uint64_t kMaximumPageBytes = 4u << 20;
    // The most pieces with views at once, however many fit near the part
    // scrolled to (pictures not yet loaded take no room).
    static constexpr size_t kMostShownPieces = 256;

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
    const std::string& pageText() const { return m_page.text(); }
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }
    ScrollView& scrollView() { return *m_scrollView; }

protected:
    explicit WebView(const gfx::Rect& frame);
    void layoutSubviews() override;

private:
    // The views of a piece with views: its label and, for a list item's
    // first piece, its marker's; or, for a picture, the view that shows it.
    struct ShownPiece {
        std::shared_ptr<Label> text;
        std::shared_ptr<Label> marker;
        std::shared_ptr<ImageView> picture;
    };

    // Starts a new load of `url`, dropping the one before; its number.
    uint64_t beginLoad(const std::string& url);
    // Reads `html` for load `load` (if it is still the current one).
    void startReading(uint64_t load, std::string html);
    // Ends load `load` (if current) with its page, or with `error`.
    void finishLoad(uint64_t load, std::optional<WebPage> page, const std::string& error);
    void show(WebPage page);
    void scrollViewDidScroll(ScrollView&) override { layoutPieces(); }
    // Measures the pieces in and near the part scrolled to, gives them views
    // and takes the views of the others back.
    void layoutPieces();
    ShownPiece makeViews(size_t index);
    std::shared_ptr<ImageView> pictureView(size_t index);
    std::shared_ptr<Label> label(const std::string& text, const WebPageLook& look);
    void giveBack(ShownPiece& views);

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::string m_url;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    uint64_t m_currentLoad = 0;
    std::shared_ptr<WebPageReading> m_reading;
    std::shared_ptr<ScrollView> m_scrollView;
    WebPage m_page;
    WebPageLayout m_layout;
    // By piece.
    std::map<size_t, ShownPiece> m_shown;
    std::vector<std::shared_ptr<Label>> m_spareLabels;
    bool m_layingOut = false;
};

} // namespace ui
