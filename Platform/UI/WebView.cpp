#include "UI/WebView.h"

#include <algorithm>
#include <cmath>
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/TextLayout.h"
#include "Net/Fetcher.h"
#include "Net/Url.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/WebGatheredText.h"

namespace ui {

namespace {

constexpr double kPageMargin = 12;
// How far each level of list moves in; the marker sits in the room it leaves.
constexpr double kListIndent = 26;
// However deep a list, its text keeps this share of the page's width.
constexpr double kLeastTextShare = 0.5;
constexpr double kMarkerGap = 4;
constexpr gfx::Color kHeadingInk = gfx::Color::rgb(34, 34, 34);
constexpr gfx::Color kBodyInk = gfx::Color::rgb(51, 51, 51);
constexpr double kBodySize = 15;
// The room between two pieces of a long page's gathered text.
constexpr double kGatheredSpace = 10;

// How a block is set: its font and ink, and the room it wants above and below.
// Between two blocks the larger of the two rooms is left.
struct BlockLook {
    gfx::Font font;
    gfx::Color ink;
    double spaceAbove;
    double spaceBelow;
};

BlockLook lookOf(const HtmlBlock& block)
{
    switch (block.kind) {
    case HtmlBlockKind::Heading: {
        constexpr double kHeadingSizes[] = {22, 19, 17, 16, 15, 15};
        const double size = kHeadingSizes[std::clamp(block.level, 1, 6) - 1];
        return {gfx::Font::boldSystem(size), kHeadingInk, block.level <= 2 ? 16.0 : 12.0, 8};
    }
    case HtmlBlockKind::ListItem:
        return {gfx::Font::system(kBodySize), kBodyInk, 0, 6};
    case HtmlBlockKind::Paragraph:
    case HtmlBlockKind::Image:
        break;
    }
    return {gfx::Font::system(kBodySize), kBodyInk, 0, 10};
}

// The size a picture shows at: its own, made smaller to fit `width`; none
// before it has loaded.
gfx::Size fittedSize(const gfx::ImagePtr& image, double width)
{
    if (!image || image->size().width <= 0 || image->size().height <= 0)
        return {0, 0};
    const gfx::Size size = image->size();
    const double fittedWidth = std::min(width, size.width);
    return {fittedWidth, size.height * fittedWidth / size.width};
}

// How tall `text` sets in lines `width` wide of `lineHeight`, from the widths
// its characters commonly have in `fontSize` (a Chinese character square, a
// Latin one a little over half); near enough to scroll by until measured.
double estimatedHeight(const std::string& text, double width, double fontSize, double lineHeight)
{
    double lines = 0;
    double lineWidth = 0;
    const auto endLine = [&] { lines += std::max(1.0, std::ceil(lineWidth / std::max(width, 1.0))); lineWidth = 0; };
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (byte == '\n')
            endLine();
        else if (code < 0x80)
            lineWidth += 0.55 * fontSize;
        else if ((code & 0xC0) != 0x80)
            lineWidth += fontSize;
    }
    endLine();
    return lines * lineHeight;
}

std::shared_ptr<Label> blockLabel(const std::string& text, const BlockLook& look)
{
    auto label = Label::create();
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreak::WordWrap);
    label->setFont(look.font);
    label->setTextColor(look.ink);
    label->setText(text);
    return label;
}

} // namespace

std::shared_ptr<WebView> WebView::create(const gfx::Rect& frame)
{
    std::shared_ptr<WebView> webView(new WebView(frame));
    webView->m_scrollView->setDelegate(std::shared_ptr<ScrollViewDelegate>(webView, webView.get()));
    return webView;
}

WebView::WebView(const gfx::Rect& frame)
    : View(frame)
    , m_scrollView(ScrollView::create({0, 0, frame.width(), frame.height()}))
{
    setBackgroundColor(gfx::Color::white());
    addSubview(m_scrollView);
}

WebView::Deliver WebView::beginLoad(const std::string& url)
{
    m_url = url;
    m_loading = true;
    uint64_t load = ++m_currentLoad;
    show({});
    std::weak_ptr<View> weakSelf = weak_from_this();
    return [weakSelf, load](bool succeeded, ReadPage page, const std::string& error) {
        if (std::shared_ptr<View> self = weakSelf.lock())
            static_cast<WebView&>(*self).finishLoad(load, succeeded, std::move(page), error);
    };
}

void WebView::readInBackground(std::string html, Deliver deliver)
{
    fnd::DispatchQueue::global().async([html = std::move(html), deliver = std::move(deliver)]() mutable {
        ReadPage page;
        TextGatherer rest;
        forEachHtmlBlock(html, [&page, &rest](HtmlBlock&& block) {
            appendBlockText(page.text, block);
            if (page.blocks.size() < kSeparateBlocks)
                page.blocks.push_back(std::move(block));
            else
                rest.add(block);
        });
        page.gathered = rest.finish();
        html = std::string(); // the markup is freed here rather than on the main thread
        fnd::RunLoop::main().postFromAnyThread([deliver = std::move(deliver), page = std::move(page)]() mutable {
            deliver(true, std::move(page), {});
        });
    });
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    readInBackground(html, beginLoad(baseURL));
}

void WebView::loadRequest(const std::string& url)
{
    Deliver deliver = beginLoad(url);
    if (!net::parseUrl(url)) {
        fnd::RunLoop::main().async([deliver] { deliver(false, {}, "not an address"); });
        return;
    }
    net::Fetcher::current().get(url, kMaximumPageBytes, [deliver](const net::HttpResult& result) {
        if (result.succeeded())
            readInBackground(result.body, deliver);
        else
            deliver(false, {}, result.error);
    });
}

void WebView::finishLoad(uint64_t load, bool succeeded, ReadPage page, const std::string& error)
{
    if (load != m_currentLoad)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    m_loading = false;
    if (succeeded)
        show(std::move(page));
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

void WebView::show(ReadPage page)
{
    const auto remove = [](View* view) {
        if (view)
            view->removeFromSuperview();
    };
    for (const ShownBlock& shown : m_blocks) {
        remove(shown.text.get());
        remove(shown.marker.get());
        remove(shown.picture.get());
    }
    m_blocks.clear();
    for (const GatheredPiece& piece : m_gathered)
        remove(piece.label.get());
    m_gathered.clear();
    m_spareLabels.clear();
    m_estimatedWidth = -1;
    for (std::string& text : page.gathered)
        m_gathered.push_back({std::move(text), 0, -1, nullptr});
    m_pageText = std::move(page.text);
    for (HtmlBlock& block : page.blocks) {
        const BlockLook look = lookOf(block);
        ShownBlock shown{std::move(block), nullptr, nullptr, nullptr};
        if (shown.block.kind == HtmlBlockKind::Image) {
            shown.picture = pictureView(shown.block);
            if (!shown.picture)
                continue;
            m_scrollView->addSubview(shown.picture);
            m_blocks.push_back(std::move(shown));
            continue;
        }
        shown.text = blockLabel(shown.block.text, look);
        m_scrollView->addSubview(shown.text);
        if (!shown.block.marker.empty()) {
            shown.marker = blockLabel(shown.block.marker, look);
            shown.marker->setTextAlignment(gfx::TextAlignment::Right);
            m_scrollView->addSubview(shown.marker);
        }
        m_blocks.push_back(std::move(shown));
    }
    setNeedsLayout();
}

std::shared_ptr<ImageView> WebView::pictureView(const HtmlBlock& block)
{
    std::optional<std::string> address = net::resolveUrl(m_url, block.source);
    if (!address) {
        fnd::logf("WebView: %s: no picture at '%s'", m_url.c_str(), block.source.c_str());
        return nullptr;
    }
    auto picture = ImageView::create();
    picture->setContentMode(gfx::ContentMode::ScaleAspectFit);
    std::weak_ptr<View> weakSelf = weak_from_this();
    picture->setImageWithURL(*address, nullptr, [weakSelf](gfx::ImagePtr image) {
        std::shared_ptr<View> self = weakSelf.lock();
        if (self && image)
            self->setNeedsLayout();
    });
    return picture;
}

void WebView::layoutSubviews()
{
    const gfx::Size size = bounds().size;
    m_scrollView->setFrame({0, 0, size.width, size.height});
    const double pageWidth = std::max(0.0, size.width - 2 * kPageMargin);
    double y = kPageMargin;
    double spaceBelowPrevious = 0;
    bool first = true;
    for (const ShownBlock& shown : m_blocks) {
        const BlockLook look = lookOf(shown.block);
        const double indent = std::min(pageWidth * (1 - kLeastTextShare), kListIndent * shown.block.depth);
        const double width = pageWidth - indent;
        const double x = kPageMargin + indent;
        const gfx::Size fitted = shown.picture ? fittedSize(shown.picture->image(), width) : gfx::Size{0, 0};
        if (shown.picture && fitted.height <= 0) {
            shown.picture->setFrame({x, y, 0, 0});
            continue;
        }
        if (!first)
            y += std::max(spaceBelowPrevious, look.spaceAbove);
        first = false;
        double height = fitted.height;
        if (shown.picture) {
            shown.picture->setFrame({x, y, fitted.width, height});
        } else {
            height = gfx::measure(shown.block.text, shown.text->textStyle(), width).size.height;
            shown.text->setFrame({x, y, width, height});
        }
        if (shown.marker) {
            const double markerWidth = std::max(0.0, std::min(indent, kListIndent) - kMarkerGap);
            const double markerHeight = gfx::measure(shown.block.marker, shown.marker->textStyle(), markerWidth).size.height;
            shown.marker->setFrame({x - kListIndent, y, markerWidth, markerHeight});
        }
        y += height;
        spaceBelowPrevious = look.spaceBelow;
    }
    if (m_gathered.empty()) {
        m_scrollView->setContentSize({size.width, y + kPageMargin});
        return;
    }
    m_gatheredTop = first ? y : y + std::max(spaceBelowPrevious, kGatheredSpace);
    layoutGathered();
}

void WebView::layoutGathered()
{
    if (m_gathered.empty())
        return;
    const gfx::Size size = bounds().size;
    const double width = std::max(0.0, size.width - 2 * kPageMargin);
    const gfx::TextStyle style(gfx::Font::system(kBodySize));
    if (m_estimatedWidth != width) {
        const double lineHeight = gfx::measure("字", style, width).size.height;
        for (GatheredPiece& piece : m_gathered)
            piece.height = estimatedHeight(piece.text, width, kBodySize, lineHeight);
        m_estimatedWidth = width;
    }
    const double nearTop = m_scrollView->contentOffset().y - size.height;
    const double nearBottom = m_scrollView->contentOffset().y + 2 * size.height;
    double y = m_gatheredTop;
    for (GatheredPiece& piece : m_gathered) {
        const bool near = y < nearBottom && y + piece.height > nearTop;
        if (near) {
            if (piece.measuredWidth != width) {
                piece.height = gfx::measure(piece.text, style, width).size.height;
                piece.measuredWidth = width;
            }
            if (!piece.label) {
                if (m_spareLabels.empty()) {
                    piece.label = blockLabel(piece.text, {style.font, kBodyInk, 0, kGatheredSpace});
                } else {
                    piece.label = std::move(m_spareLabels.back());
                    m_spareLabels.pop_back();
                    piece.label->setText(piece.text);
                }
                m_scrollView->addSubview(piece.label);
            }
            piece.label->setFrame({kPageMargin, y, width, piece.height});
        } else if (piece.label) {
            piece.label->removeFromSuperview();
            m_spareLabels.push_back(std::move(piece.label));
        }
        y += piece.height + kGatheredSpace;
    }
    m_scrollView->setContentSize({size.width, y - kGatheredSpace + kPageMargin});
}

} // namespace ui
