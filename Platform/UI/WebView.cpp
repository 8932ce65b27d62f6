#include "UI/WebView.h"

#include <algorithm>
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Graphics/TextLayout.h"
#include "Net/Fetcher.h"
#include "Net/Url.h"
#include "UI/HtmlText.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"

namespace ui {

namespace {

constexpr double kPageMargin = 12;

} // namespace

std::shared_ptr<WebView> WebView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<WebView>(new WebView(frame));
}

WebView::WebView(const gfx::Rect& frame)
    : View(frame)
    , m_scrollView(ScrollView::create({0, 0, frame.width(), frame.height()}))
    , m_text(Label::create())
{
    setBackgroundColor(gfx::Color::white());
    m_text->setNumberOfLines(0);
    m_text->setLineBreakMode(gfx::LineBreak::WordWrap);
    m_text->setFont(gfx::Font::system(15));
    m_text->setTextColor(gfx::Color::rgb(51, 51, 51));
    m_scrollView->addSubview(m_text);
    addSubview(m_scrollView);
}

const std::string& WebView::pageText() const
{
    return m_text->text();
}

std::function<void(bool, const std::string&)> WebView::beginLoad(const std::string& url)
{
    m_url = url;
    m_loading = true;
    uint64_t load = ++m_currentLoad;
    m_text->setText({});
    setNeedsLayout();
    std::weak_ptr<View> weakSelf = weak_from_this();
    return [weakSelf, load](bool succeeded, const std::string& textOrError) {
        if (std::shared_ptr<View> self = weakSelf.lock())
            static_cast<WebView&>(*self).finishLoad(load, succeeded, textOrError);
    };
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    auto deliver = beginLoad(baseURL);
    fnd::RunLoop::main().async([deliver, text = htmlToText(html)] { deliver(true, text); });
}

void WebView::loadRequest(const std::string& url)
{
    auto deliver = beginLoad(url);
    if (!net::parseUrl(url)) {
        fnd::RunLoop::main().async([deliver] { deliver(false, "not an address"); });
        return;
    }
    net::Fetcher::current().get(url, [deliver](const net::HttpResult& result) {
        deliver(result.succeeded(), result.succeeded() ? htmlToText(result.body) : result.error);
    });
}

void WebView::finishLoad(uint64_t load, bool succeeded, const std::string& textOrError)
{
    if (load != m_currentLoad)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    m_loading = false;
    if (succeeded) {
        m_text->setText(textOrError);
    } else {
        fnd::logf("WebView: %s: %s", m_url.c_str(), textOrError.c_str());
    }
    setNeedsLayout();
    std::shared_ptr<WebViewDelegate> delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (succeeded)
        delegate->webViewDidFinishLoad(*this);
    else
        delegate->didFailLoadWithError(*this, textOrError);
}

void WebView::layoutSubviews()
{
    gfx::Size size = bounds().size;
    m_scrollView->setFrame({0, 0, size.width, size.height});
    double textWidth = std::max(0.0, size.width - 2 * kPageMargin);
    double textHeight = gfx::measure(m_text->text(), m_text->textStyle(), textWidth).size.height;
    m_text->setFrame({kPageMargin, kPageMargin, textWidth, textHeight});
    m_scrollView->setContentSize({size.width, textHeight + 2 * kPageMargin});
}

} // namespace ui
