#include "Core/LoadNavigation.h"
#include "UI/Button.h"
#include "UI/PageControl.h"
#include "UI/ScrollView.h"

std::shared_ptr<LoadNavigation> LoadNavigation::create()
{
    return std::shared_ptr<LoadNavigation>(new LoadNavigation());
}

const std::vector<gfx::ImagePtr>& LoadNavigation::imagesarray() { return m_imagesarray; }
const std::shared_ptr<ui::ScrollView>& LoadNavigation::scrollView() { return m_scrollView; }
const std::shared_ptr<ui::PageControl>& LoadNavigation::pageControl() { return m_pageControl; }
const std::shared_ptr<ui::Button>& LoadNavigation::action() { return m_action; }
void LoadNavigation::enterinto() {}
void LoadNavigation::scrollViewDidEndDecelerating(ui::ScrollView&) {}
void LoadNavigation::viewDidLoad() {}
