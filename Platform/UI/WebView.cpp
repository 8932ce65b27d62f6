/*
 * Takes a WebView from an address to a shown page. beginLoad numbers each load; the fetched or
 * in-memory HTML goes to startReading; the read page comes back through finishLoad, which drops
 * any reply whose number is no longer m_currentLoad. show swaps in the page and resets the layout.
 * layoutPieces then asks WebPageLayout for the pieces near the visible part, measures text whose
 * height is still a guess, and gives each piece views, reusing labels kept in m_spareLabels.
 * Pictures report their size or failure back to the layout and ask for another pass.
 */
#include "UI/WebView.h"

#include <algorithm>
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/TextLayout.h"
#include "Net/Fetcher.h"
#include "Net/Url.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/WebPageReading.h"

namespace ui {

namespace {

// How many times one layout measures what came near and looks again: a
// measured piece shorter than its guess brings further pieces near.
constexpr int kMostMeasuringRounds = 8;

} // namespace

std::shared_ptr<WebView> WebView::create(const gfx::Rect& frame)
{
    std::shared_ptr<WebView> webView(new WebView(frame));
    // The delegate pointer shares the web view's own ownership but points at its private
    // ScrollViewDelegate base. It needs the shared_ptr made here, since none exists yet inside the
    // constructor.
    webView->m_scrollView->setDelegate(std::shared_ptr<ScrollViewDelegate>(webView, webView.get()));
    return webView;
}

WebView::WebView(const gfx::Rect& frame)
    : View(frame)
    , m_scrollView(ScrollView::create({0, 0, frame.width(), frame.height()}))
{
    setBackgroundColor(gfx::Color::white());
    // By this name a tour scrolls the page.
    m_scrollView->setName("pageScrollView");
    addSubview(m_scrollView);
    // The layout keeps a pointer to m_page, which show later replaces in place and hands to the
    // layout again.
    m_layout.reset(&m_page);
}

uint64_t WebView::beginLoad(const std::string& url)
{
    m_url = url;
    m_loading = true;
    // Releasing the previous reading abandons it in its destructor, so its page is never delivered
    // to this view.
    m_reading.reset();
    show({});
    // Pre-increment makes the first load number 1, and every reply carries the number current when
    // it started.
    return ++m_currentLoad;
}

void WebView::startReading(uint64_t load, std::string html)
{
    // A reply for a load that a newer one replaced is dropped here.
    if (load != m_currentLoad)
        return;
    // Held weakly, so a reading in flight does not keep the view alive; if the view is gone, the
    // page is dropped.
    std::weak_ptr<View> weakSelf = weak_from_this();
    m_reading = WebPageReading::start(std::move(html), [weakSelf, load](WebPage page) {
        if (std::shared_ptr<View> self = weakSelf.lock())
            static_cast<WebView&>(*self).finishLoad(load, std::move(page), {});
    });
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    startReading(beginLoad(baseURL), html);
}

void WebView::loadRequest(const std::string& url)
{
    const uint64_t load = beginLoad(url);
    std::weak_ptr<View> weakSelf = weak_from_this();
    // A bad address still fails through the main queue, so the delegate never hears inside
    // loadRequest itself.
    if (!net::parseUrl(url)) {
        fnd::RunLoop::main().async([weakSelf, load] {
            if (std::shared_ptr<View> self = weakSelf.lock())
                static_cast<WebView&>(*self).finishLoad(load, std::nullopt, "not an address");
        });
        return;
    }
    net::Fetcher::current().get(url, kMaximumPageBytes, [weakSelf, load](const net::HttpResult& result) {
        std::shared_ptr<View> self = weakSelf.lock();
        if (!self)
            return;
        auto& webView = static_cast<WebView&>(*self);
        if (result.succeeded())
            webView.startReading(load, result.body);
        else
            webView.finishLoad(load, std::nullopt, result.error);
    });
}

void WebView::finishLoad(uint64_t load, std::optional<WebPage> page, const std::string& error)
{
    if (load != m_currentLoad)
        return;
    // A delegate callback may release the last owner of this view; this keeps it alive until the
    // method returns.
    std::shared_ptr<View> protect = shared_from_this();
    m_loading = false;
    m_reading.reset();
    const bool succeeded = page.has_value();
    if (succeeded)
        show(std::move(*page));
    else
        fnd::logf("WebView: %s: %s", m_url.c_str(), error.c_str());
    std::shared_ptr<WebViewDelegate> delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (succeeded)
        delegate->webViewDidFinishLoad(*this);
    else
        delegate->didFailLoadWithError(*this, error);
}

void WebView::show(WebPage page)
{
    // Views of the old page go back first; the spare labels are then dropped too, so the new page
    // starts with none kept.
    for (auto& [index, views] : m_shown)
        giveBack(views);
    m_shown.clear();
    m_spareLabels.clear();
    m_page = std::move(page);
    // The layout's per-piece state belongs to the old page, so it is rebuilt for the new one.
    m_layout.reset(&m_page);
    m_scrollView->setContentOffset({0, 0});
    setNeedsLayout();
}

void WebView::layoutSubviews()
{
    const gfx::Size size = bounds().size;
    m_scrollView->setFrame({0, 0, size.width, size.height});
    layoutPieces();
}

void WebView::layoutPieces()
{
    // layoutPieces also runs from scrollViewDidScroll, and the scroll view calls below may lead
    // back here; re-entry is skipped.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const gfx::Size size = bounds().size;
    m_layout.setWidth(size.width);
    const double offset = m_scrollView->contentOffset().y;
    // The near stretch runs from one screen above to two below: offset 1000 with height 800 gives
    // 200 to 2600.
    const double nearTop = offset - size.height;
    const double nearBottom = offset + 2 * size.height;
    std::vector<WebPageLayout::Place> places;
    // A measured height moves later pieces, so the stretch is looked up again. Rounds 0 to 7 may
    // measure; round 8 only takes the places, even if some heights are still guesses.
    for (int round = 0; round <= kMostMeasuringRounds; ++round) {
        places = m_layout.placesBetween(nearTop, nearBottom, kMostShownPieces);
        bool measured = false;
        for (const WebPageLayout::Place& place : places) {
            if (round == kMostMeasuringRounds || !m_layout.needsMeasuring(place.index))
                continue;
            const WebPagePiece& piece = m_page[place.index];
            const gfx::TextStyle style(WebPageLayout::lookOf(piece).font);
            // Measured at the frame's width, which already takes the piece's indent into account.
            m_layout.setMeasuredHeight(place.index,
                                       gfx::measure(std::string(m_page.textOf(piece)), style, place.frame.width()).size.height);
            measured = true;
        }
        if (!measured)
            break;
    }
    std::map<size_t, ShownPiece> shown;
    for (const WebPageLayout::Place& place : places) {
        // Views of a piece that stays near are moved out of m_shown, so whatever remains there
        // afterwards has left the stretch.
        auto found = m_shown.find(place.index);
        ShownPiece views;
        if (found != m_shown.end()) {
            views = std::move(found->second);
            m_shown.erase(found);
        } else {
            views = makeViews(place.index);
        }
        if (views.text)
            views.text->setFrame(place.frame);
        if (views.marker)
            views.marker->setFrame(place.markerFrame);
        if (views.picture)
            views.picture->setFrame(place.frame);
        shown.emplace(place.index, std::move(views));
    }
    for (auto& [index, views] : m_shown)
        giveBack(views);
    m_shown = std::move(shown);
    // The content height includes every guessed height, so the scroll range can change as pieces
    // are measured.
    m_scrollView->setContentSize({size.width, m_layout.contentHeight()});
    m_layingOut = false;
}

WebView::ShownPiece WebView::makeViews(size_t index)
{
    const WebPagePiece& piece = m_page[index];
    ShownPiece views;
    if (piece.kind == HtmlBlockKind::Image) {
        // A null view means the picture has no address and is already marked failed, so the layout
        // gives it no room.
        views.picture = pictureView(index);
        if (views.picture)
            m_scrollView->addSubview(views.picture);
        return views;
    }
    const WebPageLook look = WebPageLayout::lookOf(piece);
    views.text = label(std::string(m_page.textOf(piece)), look);
    m_scrollView->addSubview(views.text);
    if (piece.markerLength > 0) {
        views.marker = label(std::string(m_page.markerOf(piece)), look);
        // Right-aligned, so the marker ends against the text's indent.
        views.marker->setTextAlignment(gfx::TextAlignment::Right);
        m_scrollView->addSubview(views.marker);
    }
    return views;
}

std::shared_ptr<ImageView> WebView::pictureView(size_t index)
{
    const std::string source(m_page.textOf(m_page[index]));
    // Resolved against m_url, which is the fetched address or the baseURL passed in.
    std::optional<std::string> address = net::resolveUrl(m_url, source);
    if (!address) {
        fnd::logf("WebView: %s: no picture at '%s'", m_url.c_str(), source.c_str());
        m_layout.setPictureFailed(index);
        return nullptr;
    }
    auto picture = ImageView::create();
    picture->setContentMode(gfx::ContentMode::ScaleAspectFit);
    std::weak_ptr<View> weakSelf = weak_from_this();
    const uint64_t load = m_currentLoad;
    picture->setImageWithURL(*address, nullptr, [weakSelf, load, index](gfx::ImagePtr image) {
        std::shared_ptr<View> self = weakSelf.lock();
        if (!self)
            return;
        auto& webView = static_cast<WebView&>(*self);
        // Piece indices belong to one page, so a picture from an earlier load must not touch the
        // new layout.
        if (load != webView.m_currentLoad)
            return;
        if (image)
            webView.m_layout.setPictureSize(index, image->size());
        else
            webView.m_layout.setPictureFailed(index);
        // A new size or a failure moves everything below the picture, so layout runs again.
        webView.setNeedsLayout();
    });
    return picture;
}

std::shared_ptr<Label> WebView::label(const std::string& text, const WebPageLook& look)
{
    std::shared_ptr<Label> made;
    if (m_spareLabels.empty()) {
        made = Label::create();
        // Wrapping is set once per label; font, ink, alignment and text are set on every use,
        // because a spare label may have been a right-aligned marker.
        made->setNumberOfLines(0);
        made->setLineBreakMode(gfx::LineBreak::WordWrap);
    } else {
        made = std::move(m_spareLabels.back());
        m_spareLabels.pop_back();
    }
    made->setFont(look.font);
    made->setTextColor(look.ink);
    made->setTextAlignment(gfx::TextAlignment::Left);
    made->setText(text);
    return made;
}

void WebView::giveBack(ShownPiece& views)
{
    // Both labels go to the spare pool; picture views are dropped rather than kept.
    for (std::shared_ptr<Label>* label : {&views.text, &views.marker}) {
        if (!*label)
            continue;
        (*label)->removeFromSuperview();
        m_spareLabels.push_back(std::move(*label));
    }
    if (views.picture)
        views.picture->removeFromSuperview();
    views.picture.reset();
}

} // namespace ui
